/*
 * Checks the path helpers. FileNamePart and DirectoryPart split a path at its last '/'.
 * ResolvePath matches each existing folder and file whatever its case, preferring the exact
 * spelling. FileExists matches the same way but holds only for ordinary files.
 */
#include "fixtures.h"
#include "paths.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct TPartCase {
    const char* Path;
    const char* FileName;
    const char* Directory;
};

class PathPartsTest : public testing::TestWithParam<TPartCase> {};

TEST_P(PathPartsTest, SplitsAtLastDelimiter) {
    const TPartCase& c = GetParam();
    EXPECT_EQ(FileNamePart(c.Path), QString(c.FileName));
    EXPECT_EQ(DirectoryPart(c.Path), QString(c.Directory));
}

// A trailing '/' leaves an empty file name and is dropped from the directory, except for the root
// alone, whose directory stays "/".
INSTANTIATE_TEST_SUITE_P(
    Cases, PathPartsTest,
    testing::Values(TPartCase{"/", "", "/"}, TPartCase{"/a", "a", "/"}, TPartCase{"a", "a", ""},
                    TPartCase{"", "", ""}, TPartCase{"a/b/c", "c", "a/b"},
                    TPartCase{"/opt/exams/ev123.ini", "ev123.ini", "/opt/exams"},
                    TPartCase{"a/b/", "", "a/b"}));

class ResolvePathTest : public testing::Test {
protected:
    // The three notes files differ only in case, which the filesystem keeps apart as three names.
    void SetUp() override {
        ASSERT_TRUE(QDir(Temp.Path()).mkpath("Exams/Data"));
        Temp.Write("Exams/Data/Ev123.INI", "[A]\r\n");
        Temp.Write("Exams/notes.txt", "");
        Temp.Write("Exams/NOTES.TXT", "");
        Temp.Write("Exams/Notes.Txt", "");
    }
    TTempFolder Temp;
};

TEST_F(ResolvePathTest, MatchesFolderAndFileIgnoringCase) {
    EXPECT_EQ(ResolvePath(Temp.File("exams/DATA/ev123.ini")), Temp.File("Exams/Data/Ev123.INI"));
    // A trailing '/' survives resolution.
    EXPECT_EQ(ResolvePath(Temp.File("EXAMS/data/")), Temp.File("Exams/Data/"));
}

TEST_F(ResolvePathTest, PrefersExactNameThenFirstInNameOrder) {
    EXPECT_EQ(ResolvePath(Temp.File("exams/Notes.Txt")), Temp.File("Exams/Notes.Txt"));
    // No "notes.TXT" exists as spelt, so the first of the three in name order, NOTES.TXT, is
    // taken, since upper-case letters sort before lower-case ones.
    EXPECT_EQ(ResolvePath(Temp.File("exams/notes.TXT")), Temp.File("Exams/NOTES.TXT"));
}

// Where any part has no match, the whole path comes back as given, so "exams" stays lower-case
// even though Exams exists.
TEST_F(ResolvePathTest, LeavesUnmatchedPathUnchanged) {
    const QString missingFolder = Temp.File("exams/other/ev123.ini");
    const QString missingFile = Temp.File("exams/data/ev124.ini");
    EXPECT_EQ(ResolvePath(missingFolder), missingFolder);
    EXPECT_EQ(ResolvePath(missingFile), missingFile);
}

// The result stays relative. The current folder is put back before the check, so a failure does
// not leave the process in the temp folder.
TEST_F(ResolvePathTest, ResolvesRelativePathFromCurrentFolder) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Temp.Path()));
    const QString resolved = ResolvePath("exams/data/EV123.ini");
    QDir::setCurrent(before);
    EXPECT_EQ(resolved, "Exams/Data/Ev123.INI");
}

// Case is ignored here too, but a folder, a missing file and an empty path all give false.
TEST_F(ResolvePathTest, FileExistsOnlyForOrdinaryFiles) {
    EXPECT_TRUE(FileExists(Temp.File("EXAMS/Data/ev123.ini")));
    EXPECT_FALSE(FileExists(Temp.File("exams/data")));
    EXPECT_FALSE(FileExists(Temp.File("exams/data/ev124.ini")));
    EXPECT_FALSE(FileExists(""));
}

} // namespace
