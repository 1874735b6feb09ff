#include "files.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {

QString FileTooLargeReason(qint64 limit) {
    return QStringLiteral("The file is larger than %1 MB.").arg(limit / (1024 * 1024));
}

} // namespace

std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 limit, QString& reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return std::nullopt;
    }
    if (file.size() > limit) {
        reason = FileTooLargeReason(limit);
        return std::nullopt;
    }
    // Read in pieces up to the bound: a device or a file still growing can hold more than its
    // size says, and a read of the bound at once would reserve all of it.
    QByteArray bytes;
    bytes.reserve(file.size());
    while (bytes.size() <= limit) {
        const QByteArray piece = file.read(std::min<qint64>(1024 * 1024, limit + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > limit) {
        reason = FileTooLargeReason(limit);
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

bool ReplaceWholeFile(const QString& path, const QByteArray& bytes, QString& reason) {
    QSaveFile file(path);
    // Unbuffered, so that a write cut short is retried and its failure keeps the system's
    // reason, which Qt's buffer loses.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qsizetype done = 0; written && done < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + done, bytes.size() - done);
        written = count > 0;
        done += count;
    }
    if (written && file.flush() && file.commit())
        return true;
    reason = file.errorString();
    file.cancelWriting();
    return false;
}
