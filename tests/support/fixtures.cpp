/*
 * Provides temporary-folder helpers and low-level file and timing tools for tests on POSIX.
 * TTempFolder writes, links and makes named pipes inside its folder, throwing std::runtime_error
 * whenever a step fails. WaitForTheFileClock blocks until the clock has passed a file's change
 * time, MakeSocket leaves a bound Unix socket file behind, and TWatchdog ends the whole process if
 * it is not destroyed within its time.
 */
#include "fixtures.h"

#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

TTempFolder::TTempFolder() {
    if (!FDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TTempFolder::Write(const QString& name, const QByteArray& bytes) const {
    const QString path = File(name);
    QFile f(path);
    // A short write counts as failure just like a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

QString TTempFolder::Fifo(const QString& name) const {
    const QString path = File(name);
    MakeFifo(path);
    return path;
}

QString TTempFolder::Link(const QString& name, const QString& target) const {
    const QString path = File(name);
    if (!QFile::link(target, path))
        throw std::runtime_error("cannot link " + path.toStdString());
    return path;
}

void WaitForTheFileClock(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw std::runtime_error("cannot look at " + path.toStdString());
    auto passed = [&] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        // Compares against the file's change time using the same coarse real-time clock, seconds
        // first and then nanoseconds.
        return now.tv_sec > st.st_ctim.tv_sec ||
               (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every millisecond and returns without error after 5 seconds even if the clock never
    // passed.
    while (!passed() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void MakeFifo(const QString& path) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        throw std::runtime_error("cannot make the named pipe " + path.toStdString());
}

void MakeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the closing NUL, which the zeroed address already supplies, so a
    // name of exactly its size is refused.
    if (size_t(name.size()) >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path.toStdString());
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Binding creates the socket file; the descriptor is closed at once and the file stays at the
    // path.
    if (fd >= 0)
        ::close(fd);
    if (!bound)
        throw std::runtime_error("cannot make the socket " + path.toStdString());
}

TWatchdog::TWatchdog(const char* what, int seconds) {
    FThread = std::thread([this, what, seconds] {
        std::unique_lock lock(FMutex);
        // The predicate form covers spurious wakeups and a finish signalled before the wait began.
        if (FDone.wait_for(lock, std::chrono::seconds(seconds), [this] { return FFinished; }))
            return;
        std::fprintf(stderr, "%s: still not done after %d seconds\n", what, seconds);
        std::fflush(stderr);
        // _Exit ends the process without running destructors, so a hung test cannot block the run.
        std::_Exit(EXIT_FAILURE);
    });
}

TWatchdog::~TWatchdog() {
    {
        std::lock_guard lock(FMutex);
        // The flag is set under the lock the watchdog thread reads it with, then the thread is
        // woken and joined.
        FFinished = true;
    }
    FDone.notify_one();
    FThread.join();
}
