/*
 * Makes file writes fail for real. TFileSizeLimit lowers the process's soft file-size limit and
 * ignores SIGXFSZ, and its destructor puts both back. TTinyFilesystem mounts a 16k tmpfs over a
 * temporary folder and detaches it on destruction. Fill uses up its space, and MakeReadOnly
 * remounts it read-only.
 */
#include "writefaults.h"

#include <QByteArray>
#include <QFile>
#include <stdexcept>
#include <sys/mount.h>

TFileSizeLimit::TFileSizeLimit(rlim_t bytes) {
    // Past the limit the kernel also sends SIGXFSZ, which would end the test run.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // Saves the old action so the destructor can put it back.
    sigaction(SIGXFSZ, &ignore, &FOldAction);
    getrlimit(RLIMIT_FSIZE, &FOld);
    // Copies the old limits so only the soft limit changes and the hard limit stays.
    rlimit limit = FOld;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("cannot limit the file size");
}

TFileSizeLimit::~TFileSizeLimit() {
    // The limit is restored before SIGXFSZ gets its old action back.
    setrlimit(RLIMIT_FSIZE, &FOld);
    sigaction(SIGXFSZ, &FOldAction, nullptr);
}

TTinyFilesystem::TTinyFilesystem() {
    if (!FDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const QByteArray path = FDir.path().toLocal8Bit();
    // A failed mount does not throw: Mounted() stays false.
    FMounted = mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") == 0;
}

TTinyFilesystem::~TTinyFilesystem() {
    if (FMounted)
        umount2(FDir.path().toLocal8Bit().constData(), MNT_DETACH);
}

void TTinyFilesystem::Fill() const {
    QFile filler(FDir.filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error("cannot fill the tiny filesystem");
    const QByteArray block(512, 'x');
    // Writes 512-byte blocks until one falls short, then single bytes to fill the rest.
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
}

bool TTinyFilesystem::MakeReadOnly() const {
    // A remount replaces the mount flags, so nosuid and nodev are given again.
    return mount(nullptr, FDir.path().toLocal8Bit().constData(), nullptr,
                 MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}
