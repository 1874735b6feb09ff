#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Whole-file reads and writes of the user's files (settings, scores, notes, exhibits, help).

// What the file at `path` is when it is there but is not an ordinary file, for messages:
// "a folder", "a named pipe (FIFO)", "a device", "a socket". Empty for an ordinary file and for
// a path that names nothing. Links are followed.
QString SpecialFileKind(const QString& path);

// Opens the user's file at `path` for reading without waiting on it: opening a named pipe
// would wait for a writer for ever, and a device may never end. Anything but an ordinary file
// is refused, `reason` naming what it is ("Is a named pipe (FIFO)"), as the system's reasons
// read; so is a file that cannot be opened, with the system's reason. Returns the descriptor,
// which the caller closes, or -1.
int OpenUserFile(const QString& path, QString& reason);

// The bytes of the file at `path`, or nothing with `reason` set (the system's reason, what
// the file is when it is no ordinary file, or that it is larger than `limit` bytes). A reader
// bounds what it reads so that a damaged or foreign file is refused with a message instead of
// filling the memory.
std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 limit, QString& reason);

// Replaces the file at `path` with `bytes` through a temporary file and a rename. Every write
// and the final flush are checked before the rename: a full disk often shows only at the
// flush. On failure the old file is left as it was and `reason` says why.
bool ReplaceWholeFile(const QString& path, const QByteArray& bytes, QString& reason);
