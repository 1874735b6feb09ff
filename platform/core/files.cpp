#include "files.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString FileTooLargeReason(qint64 limit) {
    return QStringLiteral("The file is larger than %1 MB.").arg(limit / (1024 * 1024));
}

QString KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not an ordinary file");
}

// Worded as the system words its reasons ("Is a directory").
QString KindReason(const QString& kind) {
    return QStringLiteral("Is ") + kind;
}

// Closes a descriptor when its reader is done, however it ends.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (FFd >= 0)
            ::close(FFd);
    }
    int Fd() const { return FFd; }

private:
    int FFd;
};

} // namespace

QString SpecialFileKind(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return KindOf(st.st_mode);
}

int OpenUserFile(const QString& path, QString& reason) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening, so that no device is opened at all; the check after opening
    // is the one that holds should the file be replaced in between.
    struct stat st;
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        reason = KindReason(KindOf(st.st_mode));
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = qt_error_string(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        reason = qt_error_string(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = KindReason(KindOf(st.st_mode));
        ::close(fd);
        return -1;
    }
    // An ordinary file never makes a read wait; the flag goes so that none can fail for it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 limit, QString& reason) {
    const TDescriptor file(OpenUserFile(path, reason));
    if (file.Fd() < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(file.Fd(), &st) != 0) {
        reason = qt_error_string(errno);
        return std::nullopt;
    }
    if (st.st_size > limit) {
        reason = FileTooLargeReason(limit);
        return std::nullopt;
    }
    // Room for what the size says; a file that grows while it is read (or that, like the
    // system's own files, says 0) goes on through a small piece at a time, up to the bound.
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 done = 0;
    char piece[4096];
    for (;;) {
        const bool intoBytes = done < bytes.size();
        char* into = intoBytes ? bytes.data() + done : piece;
        const qint64 room =
            intoBytes ? bytes.size() - done : std::min<qint64>(sizeof piece, limit + 1 - done);
        const ssize_t got = ::read(file.Fd(), into, size_t(room));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = qt_error_string(errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (!intoBytes)
            bytes.append(piece, got);
        done += got;
        if (done > limit) {
            reason = FileTooLargeReason(limit);
            return std::nullopt;
        }
    }
    bytes.truncate(done); // the file became shorter while it was read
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
