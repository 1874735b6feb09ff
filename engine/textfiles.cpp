#include "textfiles.h"

#include "errors.h"
#include "paths.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

QString LoadTextFile(const QString& path) {
    QFile file(ResolvePath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EPlatformError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void SaveTextFile(const QString& path, const QString& text) {
    QSaveFile file(ResolvePath(path));
    const auto fail = [&] {
        return EPlatformError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw fail();
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        throw fail();
    if (!file.commit())
        throw fail();
}
