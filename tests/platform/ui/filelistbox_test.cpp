/*
 * Tests TFileListBox, which lists the ordinary files that match a wildcard pattern. The list keeps
 * the folder that was current when it was created, reads that folder on first access, makes it
 * current, and keeps that first reading afterwards. The fixture fills one temporary folder with
 * matching and near-miss names, and a second folder serves as somewhere else to move to. The
 * destructor restores the process's starting folder, because every test changes it.
 */
#include "errors.h"
#include "filelistbox.h"
#include "fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Each test starts and ends in the folder the process was in.
class FileListBoxTest : public ::testing::Test {
protected:
    // A hidden file, a prefix mismatch, a longer suffix and a folder named like a match must all
    // be left out, leaving only the four ev files.
    FileListBoxTest() : FStart(QDir::currentPath()) {
        for (const char* name : {"ev2.ini", "EV1.INI", "ev10.ini", "Ev3.Ini", ".ev4.ini",
                                 "notes.txt", "xev5.ini", "ev6.ini.bak"})
            Tests.Write(name, "[TestInfo]\r\n");
        QDir(Tests.Path()).mkdir("ev7.ini");
    }
    // Restores the starting folder even after a failed test, so later tests do not start inside a
    // deleted temporary folder.
    ~FileListBoxTest() override { QDir::setCurrent(FStart); }

    TTempFolder Tests, Elsewhere;

private:
    QString FStart;
};

// Case is ignored in both matching and order, and the order compares characters rather than
// numbers, so "ev10.ini" sorts before "ev2.ini".
TEST_F(FileListBoxTest, ListsMatchingOrdinaryFilesSortedWithoutRegardToCase) {
    ASSERT_TRUE(QDir::setCurrent(Tests.Path()));
    TFileListBox list(QStringLiteral("ev*.ini"));
    EXPECT_EQ(list.Items(), (QStringList{"EV1.INI", "ev10.ini", "ev2.ini", "Ev3.Ini"}));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(1), "ev10.ini");
}

TEST_F(FileListBoxTest, KeepsTheFolderOfItsCreationAndMakesItCurrentWhenFirstRead) {
    ASSERT_TRUE(QDir::setCurrent(Tests.Path()));
    TFileListBox list(QStringLiteral("ev*.ini"));
    ASSERT_TRUE(QDir::setCurrent(Elsewhere.Path()));
    EXPECT_EQ(QDir(list.Directory()), QDir(Tests.Path()));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(QDir(QDir::currentPath()), QDir(Tests.Path()));

    // Read once: later reads neither list again nor move the current folder.
    ASSERT_TRUE(QDir::setCurrent(Elsewhere.Path()));
    Tests.Write("ev9.ini", "");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(QDir(QDir::currentPath()), QDir(Elsewhere.Path()));
}

// Index 4 is one past the last of four items. A folder removed between creation and first read
// makes that first read throw EPlatformError.
TEST_F(FileListBoxTest, IndexOutsideTheListAndAVanishedFolderRaise) {
    ASSERT_TRUE(QDir::setCurrent(Tests.Path()));
    TFileListBox list(QStringLiteral("ev*.ini"));
    EXPECT_THROW(
        {
            try {
                list.Item(4);
            } catch (const EListError& e) {
                EXPECT_EQ(e.Message(), "List index out of bounds (4)");
                throw;
            }
        },
        EListError);

    QDir(Elsewhere.Path()).mkdir("gone");
    ASSERT_TRUE(QDir::setCurrent(Elsewhere.File("gone")));
    TFileListBox vanished(QStringLiteral("ev*.ini"));
    ASSERT_TRUE(QDir::setCurrent(Elsewhere.Path()));
    QDir(Elsewhere.Path()).rmdir("gone");
    EXPECT_THROW(vanished.Count(), EPlatformError);
}

} // namespace
