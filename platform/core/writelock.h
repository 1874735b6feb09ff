#pragma once

#include <QString>

// Makes one program's group of writes to a file one transaction against other programs that
// take the same lock: an advisory lock (flock), exclusive and waited for, held while the
// object lives. Each write replaces the file by a rename, so the lock cannot sit on the file
// itself; it sits on the file's folder, which adds no file a user would see. When the lock
// cannot be taken (a missing or unreadable folder, a file system without such locks) the
// writes go on without it and report their own errors.
class TWriteLock {
public:
    explicit TWriteLock(const QString& filePath);
    ~TWriteLock();
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;

    bool Held() const { return FHandle >= 0; }

private:
    int FHandle = -1;
};
