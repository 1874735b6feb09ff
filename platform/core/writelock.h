#pragma once

#include <QString>

// Makes one program's group of writes to a file one transaction against other programs that
// take the same lock: an advisory lock (flock), exclusive and waited for, held while the
// object lives. Each write replaces the file by a rename, so the lock cannot sit on the file
// itself; it sits on the file's folder, which adds no file a user would see. When the lock
// cannot be taken (a missing or unreadable folder, a file system without such locks) the
// writes go on without it and report their own errors.
// Another program's lock is waited for up to `waitMs` milliseconds: a group of writes takes a
// few, and a program stopped in the middle of its writes must not freeze this one for good.
// Past that the lock is Busy, and the writes should not go ahead.
class TWriteLock {
public:
    static constexpr int DefaultWaitMs = 5000;

    explicit TWriteLock(const QString& filePath, int waitMs = DefaultWaitMs);
    ~TWriteLock();
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;

    bool Held() const { return FHandle >= 0; }
    bool Busy() const { return FBusy; }

private:
    int FHandle = -1;
    bool FBusy = false;
};
