#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Whole-file reads and writes of the user's files (settings, scores, notes, exhibits, help).

// The bytes of the file at `path`, or nothing with `reason` set (the system's reason, or that
// the file is larger than `limit` bytes). A reader bounds what it reads so that a damaged or
// foreign file is refused with a message instead of filling the memory.
std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 limit, QString& reason);

// Replaces the file at `path` with `bytes` through a temporary file and a rename. Every write
// and the final flush are checked before the rename: a full disk often shows only at the
// flush. On failure the old file is left as it was and `reason` says why.
bool ReplaceWholeFile(const QString& path, const QByteArray& bytes, QString& reason);
