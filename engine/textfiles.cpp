/*
 * Reads and writes the user's text files through the whole-file helpers, turning a failure reason
 * into an EPlatformError that names the path.
 */
#include "textfiles.h"

#include "codepage.h"
#include "errors.h"
#include "files.h"
#include "paths.h"

QString LoadTextFile(const QString& path, qint64 limit) {
    QString reason;
    const auto bytes = ReadWholeFile(ResolvePath(path), limit, reason);
    if (!bytes)
        throw EPlatformError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
    QString text = FromUtf8OrCp1252(*bytes);
    // Pairs go first: replacing lone CRs first would turn each CR LF into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void SaveTextFile(const QString& path, const QString& text, qint64 limit) {
    const QByteArray bytes = text.toUtf8();
    QString reason;
    // A non-empty reason skips ReplaceWholeFile, so nothing is written.
    if (bytes.size() > limit)
        reason = QStringLiteral("The text is larger than %1 MB.").arg(limit / (1024 * 1024));
    if (!reason.isEmpty() || !ReplaceWholeFile(ResolvePath(path), bytes, reason))
        throw EPlatformError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}
