#pragma once

#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

// Ways to make the writing of a file fail for real, as a full disk or a read-only folder do.

// For one scope no file of the process may grow past `bytes`: a longer write fails with "File
// too large" as a full disk fails with "No space left on device", and a small one only when Qt
// flushes its buffer. Needs no privileges, so it works on every machine.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    struct sigaction FOldAction {};
};

// A tmpfs of a few kilobytes mounted for one test, where the machine lets the test mount one
// (root on a machine without a sandbox that forbids it); Mounted() tells.
class TTinyFilesystem {
public:
    TTinyFilesystem();
    ~TTinyFilesystem();
    TTinyFilesystem(const TTinyFilesystem&) = delete;
    TTinyFilesystem& operator=(const TTinyFilesystem&) = delete;

    bool Mounted() const { return FMounted; }
    QString Path() const { return FDir.path(); }
    // Writes a filler file until the filesystem has no room left.
    void Fill() const;
    bool MakeReadOnly() const;

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};
