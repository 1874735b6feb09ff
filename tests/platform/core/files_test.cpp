#include "files.h"
#include "fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ReadWholeFileTest, StopsAtItsBoundWhateverTheSizeSays) {
    // A device reports no size and never ends.
    TTempFolder temp;
    const QString endless = temp.File("endless.txt");
    ASSERT_TRUE(QFile::link("/dev/zero", endless));
    QString reason;
    EXPECT_FALSE(ReadWholeFile(endless, 1024 * 1024, reason));
    EXPECT_EQ(reason.toStdString(), "The file is larger than 1 MB.");

    const QString exact = temp.Write("exact.txt", QByteArray(1024 * 1024, 'x'));
    const auto bytes = ReadWholeFile(exact, 1024 * 1024, reason);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 1024 * 1024);
}

} // namespace
