#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace {

const QChar PathDelimiter = u'/';

// The entry of `folder` that equals `name` ignoring case; the first in name order when
// several do. Empty when none does or the folder cannot be read.
QString MatchIgnoringCase(const QString& folder, const QString& name) {
    QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(entries.begin(), entries.end());
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

} // namespace

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(PathDelimiter) + 1);
}

QString DirectoryPart(const QString& path) {
    const qsizetype last = path.lastIndexOf(PathDelimiter);
    if (last < 0)
        return {};
    if (last == 0)
        return QString(PathDelimiter);
    return path.left(last);
}

QString ResolvePath(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    const QStringList parts = path.split(PathDelimiter);
    QString resolved;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i > 0)
            resolved += PathDelimiter;
        if (part.isEmpty() || part == u"." || part == u"..") {
            resolved += part;
            continue;
        }
        if (QFileInfo::exists(resolved + part)) {
            resolved += part;
            continue;
        }
        // Relative paths are looked up from the current folder.
        const QString folder = resolved.isEmpty() ? QStringLiteral(".") : resolved;
        const QString match = MatchIgnoringCase(folder, part);
        if (match.isEmpty())
            return path;
        resolved += match;
    }
    return resolved;
}

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    return QFileInfo(ResolvePath(path)).isFile();
}
