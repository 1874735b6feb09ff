#include "writelock.h"

#include "paths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TWriteLock::TWriteLock(const QString& filePath, int waitMs) {
    QString folder = DirectoryPart(filePath);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    const QByteArray name = QFile::encodeName(ResolvePath(folder));
    const int handle = open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    // Asked again and again rather than waited for in the kernel, so that the wait ends.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (flock(handle, LOCK_EX | LOCK_NB) == 0) {
            FHandle = handle;
            return;
        }
        if (errno != EINTR && errno != EWOULDBLOCK) {
            close(handle);
            return;
        }
        if (errno == EWOULDBLOCK && deadline.hasExpired()) {
            FBusy = true;
            close(handle);
            return;
        }
        QThread::msleep(10);
    }
}

TWriteLock::~TWriteLock() {
    // Closing the folder's only handle releases the lock.
    if (FHandle >= 0)
        close(FHandle);
}
