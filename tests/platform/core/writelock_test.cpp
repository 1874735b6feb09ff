#include "files.h"
#include "fixtures.h"
#include "writelock.h"

#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Whether another taker of the lock would get it now rather than wait.
bool OthersCanLock(const QString& folder) {
    const int handle = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    const bool free = handle >= 0 && flock(handle, LOCK_EX | LOCK_NB) == 0;
    if (handle >= 0)
        close(handle);
    return free;
}

TEST(WriteLockTest, HoldsOthersOffWhileTheFileIsReplaced) {
    TTempFolder temp;
    const QString path = temp.Write("123.INI", "[A]\r\nB=1\r\n");
    {
        const TWriteLock lock(path);
        EXPECT_TRUE(lock.Held());
        EXPECT_FALSE(OthersCanLock(temp.Path()));
        // A write replaces the file by a rename: the lock stays.
        QString reason;
        ASSERT_TRUE(ReplaceWholeFile(path, "[A]\r\nB=2\r\n", reason)) << reason.toStdString();
        EXPECT_FALSE(OthersCanLock(temp.Path()));
    }
    EXPECT_TRUE(OthersCanLock(temp.Path()));
}

// A holder that does not let go (a program stopped in its writes) is waited for a while, not
// for ever.
TEST(WriteLockTest, AHolderThatDoesNotLetGoLeavesTheLockBusyAfterTheWait) {
    TTempFolder temp;
    const QString path = temp.Write("123.INI", "[A]\r\nB=1\r\n");
    const int other = open(QFile::encodeName(temp.Path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    QElapsedTimer waited;
    waited.start();
    {
        const TWriteLock lock(path, 200);
        EXPECT_FALSE(lock.Held());
        EXPECT_TRUE(lock.Busy());
    }
    EXPECT_GE(waited.elapsed(), 200);
    close(other);
    const TWriteLock lock(path, 200);
    EXPECT_TRUE(lock.Held());
    EXPECT_FALSE(lock.Busy());
}

TEST(WriteLockTest, GoesOnWithoutTheLockWhereItCannotBeTaken) {
    TTempFolder temp;
    const QString file = temp.Write("plain", "x");
    for (const QString& path : {temp.File("missing/123.INI"), file + "/123.INI"}) {
        const TWriteLock lock(path);
        EXPECT_FALSE(lock.Held()) << path.toStdString();
        EXPECT_FALSE(lock.Busy()) << path.toStdString();
    }
}

} // namespace
