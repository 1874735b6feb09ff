#include "writelock.h"

#include "paths.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TWriteLock::TWriteLock(const QString& filePath) {
    QString folder = DirectoryPart(filePath);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    const QByteArray name = QFile::encodeName(ResolvePath(folder));
    const int handle = open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    int result;
    // A signal caught while waiting (the end request) interrupts the wait, not the writes.
    do
        result = flock(handle, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        close(handle);
        return;
    }
    FHandle = handle;
}

TWriteLock::~TWriteLock() {
    // Closing the folder's only handle releases the lock.
    if (FHandle >= 0)
        close(FHandle);
}
