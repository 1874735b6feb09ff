/*
 * Checks ReadWholeFile(path, bound, reason), which gives the file's bytes, or nothing with reason
 * filled in. Anything that is no ordinary file is refused before it is read, with a reason naming
 * what it is. An ordinary file is read to its end whatever size it reports, and refused once it
 * holds more than the bound.
 */
#include "files.h"
#include "fixtures.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket bound at `path`, closed when the test ends; the file stays.
class TBoundSocket {
public:
    // The socket is made in the initializer, so FFd is set before any early return, and the
    // destructor closes only a descriptor that was made.
    explicit TBoundSocket(const QString& path) : FFd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // sun_path must keep a zero after the name, which the zeroed address gives only when the
        // name is shorter than the array. A longer name or a failed socket leaves Bound false, and
        // the test's ASSERT stops there.
        if (FFd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return;
        memcpy(address.sun_path, name.constData(), size_t(name.size()));
        Bound = ::bind(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~TBoundSocket() {
        if (FFd >= 0)
            ::close(FFd);
    }
    bool Bound = false;

private:
    int FFd;
};

TEST(ReadWholeFileTest, RefusesAtOnceWhatIsNoOrdinaryFileNamingWhatItIs) {
    TTempFolder temp;
    TBoundSocket socket(temp.File("socket.txt"));
    ASSERT_TRUE(socket.Bound);
    const struct {
        QString Path;
        const char* Reason;
    } cases[] = {
        {temp.Fifo("pipe.txt"), "Is a named pipe (FIFO)"},
        // A device reports no size and never ends.
        {temp.Link("endless.txt", "/dev/zero"), "Is a device"},
        {QStringLiteral("/dev/null"), "Is a device"},
        {temp.Path(), "Is a folder"},
        {temp.File("socket.txt"), "Is a socket"},
        {temp.File("missing.txt"), "No such file or directory"},
    };
    // The watchdog bounds the loop: a pipe with no writer, or /dev/zero, would block or never end
    // if it were read as a file.
    TWatchdog watchdog("reading files that are no ordinary files");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        QString reason;
        EXPECT_FALSE(ReadWholeFile(c.Path, 1024 * 1024, reason));
        EXPECT_EQ(reason.toStdString(), c.Reason);
    }
}

TEST(ReadWholeFileTest, ReadsToTheEndWhateverTheSizeSaysButNeverPastItsBound) {
    TTempFolder temp;
    QString reason;
    const QString exact = temp.Write("exact.txt", QByteArray(1024 * 1024, 'x'));
    const auto bytes = ReadWholeFile(exact, 1024 * 1024, reason);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, QByteArray(1024 * 1024, 'x'));
    // One byte past the bound is refused; the message gives the bound of 1024 * 1024 bytes as 1
    // MB.
    const QString over = temp.Write("over.txt", QByteArray(1024 * 1024 + 1, 'x'));
    EXPECT_FALSE(ReadWholeFile(over, 1024 * 1024, reason));
    EXPECT_EQ(reason.toStdString(), "The file is larger than 1 MB.");

    const QString empty = temp.Write("empty.txt", QByteArray());
    const auto none = ReadWholeFile(empty, 1024 * 1024, reason);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());

    // The system's own files are ordinary files whose size says 0, whatever they hold.
    const QString status = QStringLiteral("/proc/self/status");
    // The reported size is 0 while the file holds text, so only reading to the end can give the
    // whole content.
    ASSERT_EQ(QFile(status).size(), 0);
    const auto whole = ReadWholeFile(status, 1024 * 1024, reason);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->startsWith("Name:")) << whole->left(40).toStdString();
    EXPECT_GT(whole->size(), 200);
    // A bound of 100 bytes is overrun by the content read rather than by the size, and the message
    // names that bound as 0 MB.
    EXPECT_FALSE(ReadWholeFile(status, 100, reason));
    EXPECT_EQ(reason.toStdString(), "The file is larger than 0 MB.");
}

} // namespace
