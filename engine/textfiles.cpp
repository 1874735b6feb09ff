#include "textfiles.h"

#include "codepage.h"
#include "errors.h"
#include "files.h"
#include "paths.h"

QString LoadTextFile(const QString& path) {
    QString reason;
    const auto bytes = ReadWholeFile(ResolvePath(path), MaxTextFileSize, reason);
    if (!bytes)
        throw EPlatformError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
    QString text = FromUtf8OrCp1252(*bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void SaveTextFile(const QString& path, const QString& text) {
    QString reason;
    if (!ReplaceWholeFile(ResolvePath(path), text.toUtf8(), reason))
        throw EPlatformError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}
