#pragma once

#include <QString>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>
#include <thread>

// A temporary folder for one test; removed when the test ends.
class TTempFolder {
public:
    TTempFolder();
    QString Path() const { return FDir.path(); }
    QString File(const QString& name) const { return FDir.filePath(name); }
    // Writes `bytes` to `name` inside the folder and returns the full path.
    QString Write(const QString& name, const QByteArray& bytes) const;
    // Makes a named pipe `name` inside the folder that nothing writes to, so that a plain open
    // for reading waits for ever, and returns its full path.
    QString Fifo(const QString& name) const;
    // Makes `name` inside the folder a link to `target` (a device such as /dev/zero) and
    // returns its full path.
    QString Link(const QString& name, const QString& target) const;

private:
    QTemporaryDir FDir;
};

// Makes a named pipe at `path` (throws when it cannot).
void MakeFifo(const QString& path);

// Waits until the file system's clock has passed the change time of the file at `path`, so
// that whatever is done to the file next moves it (at most a few seconds).
void WaitForTheFileClock(const QString& path);

// Leaves a socket file at `path`, bound and closed again: nothing listens on it (throws when
// it cannot be made).
void MakeSocket(const QString& path);

// Ends the test program with a message when the steps within its lifetime have not come to an
// end within `seconds`: a read that waits for ever fails its test instead of hanging the suite.
class TWatchdog {
public:
    explicit TWatchdog(const char* what, int seconds = 60);
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;
    ~TWatchdog();

private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    std::thread FThread;
};
