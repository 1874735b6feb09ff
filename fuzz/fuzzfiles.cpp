/*
 * Shared by the fuzz targets: one scratch folder, writes that abort on failure, reads that give
 * empty bytes when the file will not open, and a scan of text for section and key names.
 */
#include "fuzzfiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

QString ScratchFolder() {
    // Created once, on the first call; the targets cannot run without it.
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    return folder.path();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<TNamedValue> NamesIn(const QString& text, qsizetype limit) {
    QList<TNamedValue> names;
    QString section;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& rawLine : lines) {
        // Sections count toward the limit as well as keys.
        if (names.size() >= limit)
            break;
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // Without ']' the rest is the name: "[ab" gives "ab", "[a]b]" gives "a".
            section = line.mid(1, end < 0 ? -1 : end - 1);
            names.append({section, QString()});
        } else if (const qsizetype equals = line.indexOf(u'='); equals > 0) {
            names.append({section, line.left(equals).trimmed()});
        }
    }
    return names;
}
