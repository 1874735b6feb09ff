/*
 * Tests TStRegIni in two roles: a reader and writer of settings files addressed by section and
 * key, and a read-only reader of the registry export named by EXAMVALE_REGISTRY. Each test builds
 * its files in a TTempFolder or a tiny mounted filesystem, selects a section, then reads or writes
 * and compares the result or the file's bytes. Writes are checked to change only what they set, to
 * keep line ends and code page, and to leave the old file whole on any failure. BeginUpdate and
 * CommitUpdate gather several writes into one replace of the file.
 */
#include "errors.h"
#include "fixtures.h"
#include "stregini.h"
#include "writefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// The message of the settings reader's error that `step` raises; empty when it raises none.
QString IniErrorOf(const std::function<void()>& step) {
    // Only EIniError is caught, so any other exception fails the calling test; a step that throws
    // nothing gives an empty message.
    try {
        step();
    } catch (const EIniError& e) {
        return e.Message();
    }
    return {};
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A missing file reads as the marker "<missing>", which no test file holds, so a comparison
    // tells an absent file from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// ---- reading settings files --------------------------------------------------------

struct TIniReadCase {
    const char* Name;
    const char* File; // nullptr: no file
    const char* Section;
    const char* Key;
    const char* Expected; // "DEF" is the default passed
};

// Names match ignoring case and surrounding blanks, and one matching pair of quotes is taken off a
// value. An empty value, quoted or not, gives the default. ';' starts a comment only at a line's
// start, and CR, LF and CRLF all end lines. Only the first matching section is searched. A section
// name runs to its first ']' or, without one, to the end of its line, and a '[' alone names the
// empty section.
const TIniReadCase IniReadCases[] = {
    {"names ignore case", "[Menu Options]\r\nTimeLimit=90\r\n", "menu OPTIONS", "TIMELIMIT", "90"},
    {"blanks around names and value", "  [ TestInfo ]  \r\n\t Title  =  Two  words \t\r\n",
     "TestInfo", " title ", "Two  words"},
    {"double quotes removed", "[A]\r\nx=\"  padded \"\r\n", "A", "x", "  padded "},
    {"single quotes removed", "[A]\r\nx='a=b'\r\n", "A", "x", "a=b"},
    {"unmatched quotes kept", "[A]\r\nx=\"a'\r\n", "A", "x", "\"a'"},
    {"one quote kept", "[A]\r\nx=\"\r\n", "A", "x", "\""},
    {"empty quotes give default", "[A]\r\nx=\"\"\r\n", "A", "x", "DEF"},
    {"commented key skipped", "[A]\r\n  ;x=hidden\r\nx=shown\r\n", "A", "x", "shown"},
    {"only a commented key", "[A]\r\n;x=hidden\r\n", "A", "x", "DEF"},
    {"no comment after value", "[A]\r\nx=a ; b\r\n", "A", "x", "a ; b"},
    {"LF line ends", "[A]\ny=1\nx=2\n", "A", "x", "2"},
    {"CR line ends", "[A]\ry=1\rx=2\r", "A", "x", "2"},
    {"mixed line ends", "[B]\rz=0\n[A]\r\ny=1\nx=2", "A", "x", "2"},
    {"first of two equal keys", "[A]\r\nx=first\r\nX=second\r\n", "A", "x", "first"},
    {"only first equal section searched", "[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n", "A", "y", "DEF"},
    {"key of another section", "[A]\r\n[B]\r\nx=1\r\n", "A", "x", "DEF"},
    {"key before any section", "x=1\r\n[A]\r\n", "A", "x", "DEF"},
    {"line without equals is no key", "[A]\r\nx\r\nx=2\r\n", "A", "x", "2"},
    {"empty value gives default", "[A]\r\nx=   \r\n", "A", "x", "DEF"},
    {"missing section", "[A]\r\nx=1\r\n", "C", "x", "DEF"},
    {"missing file", nullptr, "A", "x", "DEF"},
    {"Windows-1252 text", "[A]\r\nx=Caf\xE9 \x80\x35\r\n", "A", "x", "Caf\u00E9 \u20AC5"},
    {"section name ends at the first bracket", "[TestInfo] ; see [notes]\r\nx=1\r\n", "TestInfo",
     "x", "1"},
    {"bracket inside a name cuts it", "[Routing [IPv4]]\r\nx=1\r\n", "Routing [IPv4", "x", "1"},
    {"section without closing bracket", "[  Menu Options \r\nx=1\r\n", "Menu Options", "x", "1"},
    {"opening bracket alone", "[B]\r\nx=2\r\n[\r\nx=1\r\n", "", "x", "1"},
    {"key of a section without closing bracket", "[A]\r\n[B\r\nx=1\r\n", "A", "x", "DEF"},
};

// Each case gets its own folder, so a case with no file reads a path nothing was ever written to.
TEST(IniReadTest, FollowsProfileRules) {
    for (const TIniReadCase& c : IniReadCases) {
        SCOPED_TRACE(c.Name);
        TTempFolder temp;
        const QString path = c.File ? temp.Write("ev1.ini", c.File) : temp.File("ev1.ini");
        TStRegIni ini(path);
        ini.SelectSection(QString::fromUtf8(c.Section));
        EXPECT_EQ(ini.ReadText(QString::fromUtf8(c.Key), "DEF"), QString::fromUtf8(c.Expected));
    }
}

struct TNumberCase {
    const char* Text;
    int Expected; // -999 is the default passed
};

// The value is trimmed first, so " 42 " is 42. Hexadecimal wraps at 32 bits, so "$FFFFFFFF" is -1,
// while "$100000000" and "2147483648" fall back to the default, as do inner blanks and a bare sign
// or prefix.
TEST(IniReadTest, ReadsWholeNumbersOrDefault) {
    const TNumberCase cases[] = {
        {" 42 ", 42},
        {"-7", -7},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -999},
        {"12a", -999},
        {"4 2", -999},
        {"abc", -999},
        {"-", -999},
        {"1.5", -999},
        {"", -999},
        {"$1F", 31},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"$100000000", -999},
        {"0x", -999},
    };
    TTempFolder temp;
    // Each case rewrites the same file and opens a new reader, which reads it anew.
    for (const TNumberCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TStRegIni ini(
            temp.Write("ev1.ini", QByteArray("[Menu Options]\r\nTimeLimit=") + c.Text + "\r\n"));
        ini.SelectSection("Menu Options");
        EXPECT_EQ(ini.ReadNumber("TimeLimit", -999), c.Expected);
    }
}

TEST(IniReadTest, SectionExistsIgnoresCaseAndBlanks) {
    TTempFolder temp;
    TStRegIni ini(temp.Write("ev1.ini", "[ Objectives ]\r\n;[Hidden]\r\n"));
    // Blanks inside the brackets and case are ignored, a header behind ';' is a comment, and a
    // missing file has no sections rather than failing.
    EXPECT_TRUE(ini.SectionExists("OBJECTIVES"));
    EXPECT_FALSE(ini.SectionExists("Hidden"));
    EXPECT_FALSE(TStRegIni(temp.File("none.ini")).SectionExists("Objectives"));
}

// ---- writing settings files --------------------------------------------------------

struct TIniWriteCase {
    const char* Name;
    const char* Before;
    const char* Section;
    const char* Key;
    const char* Value;
    const char* After;
};

// An existing key's value is replaced in its own line, keeping the key's spelling and the blanks
// around it. A new key goes after the section's last key line, before blank and comment lines. A
// new section goes at the end. Line ends follow the file's own, CRLF in a new or empty file, and a
// last line without a break gets one. Bytes outside the edit, undecodable ones included, stay as
// they were.
const TIniWriteCase IniWriteCases[] = {
    {"replace in place keeping spelling", "[TestInfo]\r\n  TITLE = old  \r\n; note\r\n", "testinfo",
     "Title", "new", "[TestInfo]\r\n  TITLE = new  \r\n; note\r\n"},
    {"replace quoted value", "[A]\r\nx=\"old\"\r\n", "A", "x", "new", "[A]\r\nx=new\r\n"},
    {"replace empty value", "[A]\r\nx=\r\ny=2", "A", "x", "5", "[A]\r\nx=5\r\ny=2"},
    {"replace first equal key of first equal section", "[A]\r\nx=1\r\nx=2\r\n[A]\r\nx=3\r\n", "a",
     "X", "9", "[A]\r\nx=9\r\nx=2\r\n[A]\r\nx=3\r\n"},
    {"new key after last key line", "[A]\r\nx=1\r\n\r\n; c=1\r\n[B]\r\ny=2\r\n", "A", "z", "3",
     "[A]\r\nx=1\r\nz=3\r\n\r\n; c=1\r\n[B]\r\ny=2\r\n"},
    {"new key in section without keys", "[A]\r\n; c\r\n[B]\r\n", "A", "z", "3",
     "[A]\r\nz=3\r\n; c\r\n[B]\r\n"},
    {"new key after last line without break", "[A]\r\nx=1", "A", "z", "3", "[A]\r\nx=1\r\nz=3\r\n"},
    {"new key keeps LF line ends", "[A]\nx=1\n[B]\n", "A", "z", "3", "[A]\nx=1\nz=3\n[B]\n"},
    {"new section at end", "[A]\r\nx=1\r\n", "Overall Test Scores", "QuillmontScore", "800",
     "[A]\r\nx=1\r\n[Overall Test Scores]\r\nQuillmontScore=800\r\n"},
    {"new section without final break", "[A]\r\nx=1", "B", "y", "2",
     "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"empty file", "", "B", "y", "2", "[B]\r\ny=2\r\n"},
    {"Windows-1252 kept and written", "[A]\r\nn=\x80\x81\r\nx=1\r\n", "A", "x", "Caf\u00E9",
     "[A]\r\nn=\x80\x81\r\nx=Caf\xE9\r\n"},
    {"replaced last line without break gets one", "[A]\nx=1", "A", "x", "22", "[A]\nx=22\n"},
    {"replaced in a section named up to its first bracket", "[A] ; see [B]\r\nx=1\r\n", "A", "x",
     "2", "[A] ; see [B]\r\nx=2\r\n"},
    {"new key in a section without closing bracket", "[A\r\nx=1\r\n", "A", "y", "2",
     "[A\r\nx=1\r\ny=2\r\n"},
};

// After each write the same reader must read the new value back, and the folder must hold only
// EV1.INI, with no other file left beside it.
TEST(IniWriteTest, EditsOnlyWhatItWrites) {
    for (const TIniWriteCase& c : IniWriteCases) {
        SCOPED_TRACE(c.Name);
        TTempFolder temp;
        const QString path = temp.Write("EV1.INI", c.Before);
        TStRegIni ini(path);
        ini.SelectSection(QString::fromUtf8(c.Section));
        ini.WriteText(QString::fromUtf8(c.Key), QString::fromUtf8(c.Value));
        EXPECT_EQ(ReadBytes(path), QByteArray(c.After));
        EXPECT_EQ(ini.ReadText(QString::fromUtf8(c.Key), "DEF"), QString::fromUtf8(c.Value));
        EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files), QStringList{"EV1.INI"});
    }
}

// The folder is found whatever its case, but a new file takes the given name upper-cased, so
// "windows/123.ini" becomes Windows/123.INI; the second write adds to the file the first made.
TEST(IniWriteTest, NewFileGetsUpperCaseNameInExistingFolder) {
    TTempFolder temp;
    ASSERT_TRUE(QDir(temp.Path()).mkdir("Windows"));
    TStRegIni ini(temp.File("windows/123.ini"));
    ini.SelectSection("Overall Test Scores");
    ini.WriteText("QuillmontScore", "800");
    ini.WriteText("QuillmontGrade", "Pass");
    EXPECT_EQ(QDir(temp.File("Windows")).entryList(QDir::Files), QStringList{"123.INI"});
    EXPECT_EQ(ReadBytes(temp.File("Windows/123.INI")),
              QByteArray("[Overall Test Scores]\r\nQuillmontScore=800\r\nQuillmontGrade=Pass\r\n"));
    EXPECT_EQ(ini.ReadText("quillmontscore", ""), "800");
}

TEST(IniWriteTest, ExistingFileFoundWhateverItsCase) {
    TTempFolder temp;
    // An existing file found under another case keeps its own name when it is written.
    temp.Write("Ev123.Ini", "[TestInfo]\r\nTitle=Old\r\n");
    TStRegIni ini(temp.File("EV123.ini"));
    ini.SelectSection("TestInfo");
    EXPECT_EQ(ini.ReadText("Title", ""), "Old");
    ini.WriteText("Title", "New");
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files), QStringList{"Ev123.Ini"});
    EXPECT_EQ(ReadBytes(temp.File("Ev123.Ini")), QByteArray("[TestInfo]\r\nTitle=New\r\n"));
}

// With no folder the write fails, and the message names the file upper-cased, as it would have
// been created.
TEST(IniWriteTest, FailedWriteThrowsNamingFile) {
    TTempFolder temp;
    TStRegIni ini(temp.File("missing/score.ini"));
    ini.SelectSection("A");
    const QString message = IniErrorOf([&] { ini.WriteText("x", "1"); });
    EXPECT_TRUE(message.contains("SCORE.INI")) << message.toStdString();
}

// Each of these would read back as something else: a value with a line break, and a key that holds
// '=', starts with ';' or '[' after blanks, is empty or blank, has a line break or has a character
// Windows-1252 lacks. Each is refused, as is a section name with a line break, and the file stays
// as it was.
TEST(IniWriteTest, RefusesNamesAndValuesThatWouldNotReadBack) {
    TTempFolder temp;
    const QString path = temp.Write("EV1.INI", "[A]\r\nx=1\r\n");
    TStRegIni ini(path);
    ini.SelectSection("A");
    EXPECT_THROW(ini.WriteText("x", "1\r\n[B]"), EIniError);
    for (const char* key : {"a=b", ";x", " ; x", "[x]", "\t[x", "", "  ", "a\nb", "\u4E2D"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(ini.WriteText(QString::fromUtf8(key), "1"), EIniError);
    }
    ini.SelectSection("B\r\n[C]");
    EXPECT_THROW(ini.WriteText("x", "1"), EIniError);
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\r\nx=1\r\n"));
    // Brackets and semicolons inside a key read back.
    ini.SelectSection("A");
    // '[' and ';' mean something only at a line's start, so inside a key they are written and read
    // back by a fresh reader.
    ini.WriteText("a[1];b", "2");
    TStRegIni again(path);
    again.SelectSection("A");
    EXPECT_EQ(again.ReadText("a[1];b", ""), "2");
}

TEST(IniWriteTest, ASectionNamedWithABracketIsReplacedNotAddedAgain) {
    // Objective names may hold ']', which the reader takes as the end of the name.
    TTempFolder temp;
    const QString path = temp.File("123.ini");
    // Three rounds, each with a new reader, must leave one header for each section. The writer
    // must find "[Routing [IPv4]]" again even though readers take its name as "Routing [IPv4".
    for (const char* score : {"75", "88", "90"}) {
        TStRegIni ini(path);
        ini.SelectSection("Routing [IPv4]");
        ini.WriteText("QuillmontScore", score);
        ini.SelectSection("Routing");
        ini.WriteText("QuillmontScore", score);
    }
    EXPECT_EQ(ReadBytes(temp.File("123.INI")),
              QByteArray("[Routing [IPv4]]\r\nQuillmontScore=90\r\n"
                         "[Routing]\r\nQuillmontScore=90\r\n"));
}

// A reader reads the file once and keeps it for later reads, but each write starts from the file
// as it is on disk.
TEST(IniReadTest, ReadsTheFileOnceAndWritesReadItFresh) {
    TTempFolder temp;
    const QString path = temp.Write("EV1.INI", "[A]\r\nx=1\r\n");
    TStRegIni ini(path);
    ini.SelectSection("A");
    EXPECT_EQ(ini.ReadText("x", ""), "1");
    // Another program adds a value: this reader's reads keep the file it read...
    temp.Write("EV1.INI", "[A]\r\nx=1\r\ny=other\r\n");
    EXPECT_EQ(ini.ReadText("y", "DEF"), "DEF");
    // ...and its write keeps what the other program wrote, and its reads follow the write.
    ini.WriteText("x", "2");
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\r\nx=2\r\ny=other\r\n"));
    EXPECT_EQ(ini.ReadText("y", "DEF"), "other");
    EXPECT_EQ(ini.ReadText("x", "DEF"), "2");
}

TEST(IniReadTest, AFileFarLargerThanAnySettingsFileIsRefusedNamingIt) {
    TTempFolder temp;
    QByteArray bytes = "[TestInfo]\r\nTest Name=Huge\r\nNotes=";
    // MaxIniFileSize bytes of value on top of the header make the file larger than the limit.
    bytes += QByteArray(TStRegIni::MaxIniFileSize, 'x');
    const QString path = temp.Write("ev1.ini", bytes);
    TStRegIni ini(path);
    ini.SelectSection("TestInfo");
    EXPECT_EQ(IniErrorOf([&] { ini.ReadText("Test Name", ""); }).toStdString(),
              QStringLiteral("Cannot read the settings file \"%1\": The file is larger than 4 MB.")
                  .arg(path)
                  .toStdString());
    // The write refuses the file too, and the file keeps its size.
    EXPECT_THROW(ini.WriteText("Test Name", "Small"), EIniError);
    EXPECT_EQ(QFileInfo(path).size(), bytes.size());
}

// ---- failed writes -----------------------------------------------------------------

const QByteArray OldScores = "[Overall Test Scores]\r\nQuillmontScore=800\r\n";

// One way a filesystem can refuse a write, with the text its reason must hold.
struct TWriteFaultCase {
    const char* Name;
    const char* Reason;
    // Breaks the filesystem that holds the old file; false when it cannot.
    std::function<bool(const TTinyFilesystem&)> Break;
};

TEST(IniWriteTest, AFullOrReadOnlyDiskLeavesTheOldFileAndSaysWhy) {
    // A throw-away TTinyFilesystem tells whether mounting works on this machine.
    if (!TTinyFilesystem().Mounted())
        GTEST_SKIP() << "this machine does not let the test mount a tiny filesystem";
    const TWriteFaultCase cases[] = {
        {"full disk", "No space left on device",
         [](const TTinyFilesystem& fs) {
             fs.Fill();
             return true;
         }},
        {"read-only filesystem", "is not writable",
         [](const TTinyFilesystem& fs) { return fs.MakeReadOnly(); }},
    };
    for (const TWriteFaultCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTinyFilesystem fs;
        const QString path = fs.Path() + "/123.INI";
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(OldScores);
        }
        ASSERT_TRUE(c.Break(fs));
        TStRegIni ini(path);
        ini.SelectSection("Overall Test Scores");
        const QString message = IniErrorOf([&] { ini.WriteText("QuillmontScore", "801"); });
        const QString prefix = QStringLiteral("Cannot write the settings file \"%1\": ").arg(path);
        // The message must name the settings file and carry the system's reason.
        EXPECT_TRUE(message.startsWith(prefix) && message.contains(c.Reason))
            << message.toStdString();
        EXPECT_EQ(ReadBytes(path), OldScores);
        // Only 123.INI may match, hidden entries included, so the failed write leaves no other
        // file starting with its name.
        EXPECT_EQ(QDir(fs.Path()).entryList({"123*"}, QDir::Files | QDir::Hidden),
                  QStringList{"123.INI"});
    }
}

TEST(IniWriteTest, AWriteCutShortLeavesTheOldFileAndSaysWhy) {
    TTempFolder temp;
    const QString path = temp.Write("123.INI", OldScores);
    TStRegIni ini(path);
    ini.SelectSection("Overall Test Scores");
    {
        // OldScores alone is longer than 16 bytes, so while the limit lives, writing the file
        // again fails with the system's "File too large".
        TFileSizeLimit limit(16);
        EXPECT_EQ(IniErrorOf([&] { ini.WriteText("QuillmontGrade", "Pass"); }).toStdString(),
                  QStringLiteral("Cannot write the settings file \"%1\": File too large")
                      .arg(path)
                      .toStdString());
    }
    EXPECT_EQ(ReadBytes(path), OldScores);
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"123.INI"});
    // Once the limit has ended, the same write succeeds and appends the key after the section's
    // last key.
    ini.WriteText("QuillmontGrade", "Pass");
    EXPECT_EQ(ReadBytes(path), OldScores + "QuillmontGrade=Pass\r\n");
}

TEST(IniWriteTest, AReadOnlyFolderLeavesTheOldFile) {
    // Permission bits do not stop root, so the case would not fail there.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root; the read-only filesystem case covers it";
    TTempFolder temp;
    const QString path = temp.Write("123.INI", OldScores);
    // With write permission taken from the folder, nothing can be made or replaced in it.
    ASSERT_TRUE(QFile::setPermissions(temp.Path(), QFile::ReadOwner | QFile::ExeOwner));
    TStRegIni ini(path);
    ini.SelectSection("Overall Test Scores");
    EXPECT_THROW(ini.WriteText("QuillmontScore", "801"), EIniError);
    // Permissions are put back after the attempt whatever it did, so the folder can be changed
    // again.
    QFile::setPermissions(temp.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadBytes(path), OldScores);
}

TEST(IniWriteTest, AVanishedFolderIsReportedAndNotMadeAgain) {
    TTempFolder temp;
    ASSERT_TRUE(QDir(temp.Path()).mkdir("windows"));
    const QString path = temp.Write("windows/123.INI", OldScores);
    TStRegIni ini(path);
    ini.SelectSection("Overall Test Scores");
    EXPECT_EQ(ini.ReadText("QuillmontScore", ""), "800");
    // The folder is removed after the reader has read the file, and the write must fail rather
    // than make the folder again.
    ASSERT_TRUE(QDir(temp.File("windows")).removeRecursively());
    EXPECT_THROW(ini.WriteText("QuillmontScore", "801"), EIniError);
    EXPECT_FALSE(QFileInfo::exists(temp.File("windows")));
}

// ---- updates: several writes, one replace of the file -------------------------------

struct TIniWrite {
    // One write: the section to select, then the key and value for WriteText.
    QString Section, Key, Value;
};

// Every write of the table above, then a score report's writes over its own sections again.
QList<TIniWrite> ManyWrites() {
    QList<TIniWrite> writes;
    for (const TIniWriteCase& c : IniWriteCases)
        writes.append(
            {QString::fromUtf8(c.Section), QString::fromUtf8(c.Key), QString::fromUtf8(c.Value)});
    // Two rounds over four sections, so the second round replaces what the first wrote; "Routing
    // [IPv4]" holds a ']' and "A" is the section most table writes use.
    for (const char* score : {"75", "100"})
        for (const char* section : {"Overall Test Scores", "Routing [IPv4]", "routing", "A"})
            writes.append({QString::fromUtf8(section), "QuillmontScore", score});
    return writes;
}

TEST(IniUpdateTest, WritesTheBytesTheWritesOneByOneWrite) {
    const QList<TIniWrite> writes = ManyWrites();
    // The starting files are: none, an empty one, one with a bracketed section name, one with LF
    // ends and no final break, and one with CR ends, a key before any section and a key given
    // twice.
    const char* const befores[] = {
        nullptr, // no file yet
        "",
        "[A]\r\nx=1\r\n\r\n; c=1\r\n[Routing [IPv4]]\r\nQuillmontScore=40\r\n",
        "[a]\nx=1\n[B]\ny=2",
        "x=0\r[Overall Test Scores]\rQuillmontScore=1\rQuillmontScore=2\r",
    };
    for (const char* before : befores) {
        SCOPED_TRACE(before ? before : "no file");
        TTempFolder oneByOne, updated;
        if (before) {
            oneByOne.Write("123.ini", before);
            updated.Write("123.ini", before);
        }
        TStRegIni each(oneByOne.File("123.ini"));
        for (const TIniWrite& w : writes) {
            each.SelectSection(w.Section);
            each.WriteText(w.Key, w.Value);
        }
        // The file written one by one decides the expected name: a new file is named 123.INI,
        // while an existing one keeps 123.ini.
        const QStringList names = QDir(oneByOne.Path()).entryList(QDir::Files);
        ASSERT_EQ(names.size(), 1);

        TStRegIni ini(updated.File("123.ini"));
        // From BeginUpdate to CommitUpdate the reader holds the writes itself; only CommitUpdate
        // puts them in the file.
        ini.BeginUpdate();
        for (const TIniWrite& w : writes) {
            ini.SelectSection(w.Section);
            ini.WriteText(w.Key, w.Value);
        }
        // Nothing reaches the file before the commit; the update's reads see the writes.
        EXPECT_EQ(ReadBytes(updated.File(names[0])), before ? QByteArray(before) : "<missing>");
        // The last section selected is "A", whose QuillmontScore the last write set to "100".
        EXPECT_EQ(ini.ReadText("QuillmontScore", ""), "100");
        ini.CommitUpdate();
        EXPECT_EQ(QDir(updated.Path()).entryList(QDir::Files), names);
        // The committed file must equal, byte for byte and under the same name, the one written
        // one by one.
        EXPECT_EQ(ReadBytes(updated.File(names[0])), ReadBytes(oneByOne.File(names[0])));
    }
}

// A failure anywhere in an update leaves the old file byte for byte, where writes one by one
// would have left the first values beside the old others.
TEST(IniUpdateTest, AFailureAnywhereLeavesTheOldFile) {
    // The first write keeps the size; the second grows the file past a limit of 50 bytes.
    const QByteArray old = OldScores + "[Cabling]\r\nQuillmontScore=40\r\n";
    // The third write goes to a second section, so writes one by one would have changed the first
    // section before the failure.
    const QList<TIniWrite> writes = {{"Overall Test Scores", "QuillmontScore", "801"},
                                     {"Overall Test Scores", "QuillmontGrade", "Pass"},
                                     {"Cabling", "QuillmontScore", "75"}};
    // One way an update can fail, with the steps that make it fail.
    struct Case {
        const char* Name;
        const char* Reason; // empty: a refused write, whose reason is its own
        std::function<void(TStRegIni&, const TTempFolder&)> Steps;
    };
    auto writeAll = [&writes](TStRegIni& ini) {
        for (const TIniWrite& w : writes) {
            ini.SelectSection(w.Section);
            ini.WriteText(w.Key, w.Value);
        }
    };
    const Case cases[] = {
        {"file-size limit half-way", "File too large",
         [&](TStRegIni& ini, const TTempFolder&) {
             // The limit is old.size() + 10 bytes; the commit writes the whole new file and so
             // runs into it.
             TFileSizeLimit limit(old.size() + 10);
             ini.BeginUpdate();
             writeAll(ini);
             ini.CommitUpdate();
         }},
        {"folder gone before the commit", "",
         [&](TStRegIni& ini, const TTempFolder& temp) {
             ini.BeginUpdate();
             writeAll(ini);
             // The folder is moved away only after the writes are held, so only the commit finds
             // it gone.
             ASSERT_TRUE(QFile::rename(temp.File("windows"), temp.File("gone")));
             // TBack moves the folder back however the lambda leaves, by return, a failed ASSERT
             // or an exception from CommitUpdate, so the checks after it find the folder again.
             struct TBack {
                 const TTempFolder& Temp;
                 ~TBack() { QFile::rename(Temp.File("gone"), Temp.File("windows")); }
             } back{temp};
             ini.CommitUpdate();
         }},
        {"a write refused half-way", "cannot be stored there",
         [&](TStRegIni& ini, const TTempFolder&) {
             ini.BeginUpdate();
             writeAll(ini);
             // A section name with a line break makes WriteText throw before CommitUpdate is
             // reached, and the held writes must then be dropped.
             ini.SelectSection("Line\r\nbreak");
             ini.WriteText("QuillmontScore", "1");
             ini.CommitUpdate();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder temp;
        ASSERT_TRUE(QDir(temp.Path()).mkdir("windows"));
        const QString path = temp.Write("windows/123.INI", old);
        TStRegIni ini(path);
        const QString message = IniErrorOf([&] { c.Steps(ini, temp); });
        // An empty Reason is contained in any message, so the second condition still requires that
        // an error was raised.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Reason)) && !message.isEmpty())
            << message.toStdString();
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(QDir(temp.File("windows")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"123.INI"});
        // Reads go to the file again, not to what the update held.
        ini.SelectSection("Overall Test Scores");
        // After the failed update the reader reads the file again and finds the old 800.
        EXPECT_EQ(ini.ReadText("QuillmontScore", ""), "800");
    }
}

// ---- the registry ------------------------------------------------------------------

// Sets an environment variable for one test and puts the old value back.
class TEnvGuard {
public:
    // The old value is taken only when the variable is set.
    TEnvGuard(const char* name, const QByteArray& value) : FName(name) {
        if (qEnvironmentVariableIsSet(name))
            FOld = qgetenv(name);
        qputenv(name, value);
    }
    ~TEnvGuard() {
        if (FOld)
            qputenv(FName, *FOld);
        else
            qunsetenv(FName);
    }

private:
    // Kept as given; every caller passes a string literal, which outlives the guard.
    const char* FName;
    // Stays empty when the variable was unset, so the destructor unsets it rather than setting it
    // to an empty value.
    std::optional<QByteArray> FOld;
};

// A user export with text values holding escaped backslashes and quotes, a dword, numbers with
// blanks and with letters, and an unfinished string. It also has a binary value continued over two
// lines, a line that is no value, the default value '@', a machine key and a second user key spelt
// in another case.
const char* const RegistryText = "Windows Registry Editor Version 5.00\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev123]\r\n"
                                 "\"Path\"=\"C:\\\\Exams\\\\ev123.dbf\"\r\n"
                                 "\"Quoted\"=\"say \\\"hi\\\"\"\r\n"
                                 "\"Count\"=dword:0000002a\r\n"
                                 "\"Minutes\"=\" 90 \"\r\n"
                                 "\"Bad\"=\"12a\"\r\n"
                                 "\"Broken\"=\"no end\r\n"
                                 "\"Binary\"=hex:01,02,\\\r\n"
                                 "  03,04\r\n"
                                 "garbage line\r\n"
                                 "@=\"default text\"\r\n"
                                 "\r\n"
                                 "[HKEY_LOCAL_MACHINE\\Software\\Examvale\\Book\\ev123]\r\n"
                                 "\"Path\"=\"machine\"\r\n"
                                 "\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Examvale\\Book\\EV123]\r\n"
                                 "\"Path\"=\"/books/ev123.pdf\"\r\n";

// FF FE is the UTF-16LE byte-order mark, put before the encoded text.
QByteArray Utf16LeWithBom(const QString& text) {
    return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
}

// The same text as UTF-8, as UTF-8 with its mark and as UTF-16LE with its mark must read alike.
TEST(RegistryTest, ReadsExportFileInEachEncoding) {
    const QString text = QString::fromUtf8(RegistryText);
    const std::pair<const char*, QByteArray> files[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16LE with BOM", Utf16LeWithBom(text)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TTempFolder temp;
        // EXAMVALE_REGISTRY names the export that the reader takes for the current user's root.
        TEnvGuard env("EXAMVALE_REGISTRY", temp.Write("user.reg", bytes).toLocal8Bit());
        TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
        EXPECT_FALSE(reg.IsIniFile());

        EXPECT_TRUE(reg.SectionExists("software\\EXAMVALE\\database\\Ev123"));
        // A key also exists as the parent of listed keys, but "Data", only a prefix of a name,
        // does not.
        EXPECT_TRUE(reg.SectionExists("Software\\Examvale")); // only keys below it are listed
        EXPECT_FALSE(reg.SectionExists("Software\\Examvale\\Database\\ev124"));
        EXPECT_FALSE(reg.SectionExists("Software\\Examvale\\Data"));

        reg.SelectSection("Software\\examvale\\Database\\ev123");
        // Doubled backslashes and escaped quotes inside a string are undone.
        EXPECT_EQ(reg.ReadText("path", ""), "C:\\Exams\\ev123.dbf");
        EXPECT_EQ(reg.ReadText("Quoted", ""), "say \"hi\"");
        // An empty value name reads the '@' line.
        EXPECT_EQ(reg.ReadText("", ""), "default text");
        // dword values are hexadecimal, so 0000002a is 42; " 90 " reads as 90, and "12a" gives the
        // default.
        EXPECT_EQ(reg.ReadNumber("Count", -1), 42);
        EXPECT_EQ(reg.ReadNumber("Minutes", -1), 90);
        EXPECT_EQ(reg.ReadNumber("Bad", -1), -1);
        // A string without its closing quote and a hex binary value are not read as text, so both
        // give the default.
        EXPECT_EQ(reg.ReadText("Broken", "DEF"), "DEF");
        EXPECT_EQ(reg.ReadText("Binary", "DEF"), "DEF");

        reg.SelectSection("Software\\Examvale\\Book\\ev123");
        // Only the HKEY_CURRENT_USER key counts, found though its name is spelt EV123; the machine
        // key's "machine" is not read.
        EXPECT_EQ(reg.ReadText("Path", ""), "/books/ev123.pdf");
    }
}

// What a registry reader gives for one value of one key after reading `file`.
struct TRegistryCase {
    const char* Name;
    QByteArray File;
    const char* Key;
    const char* Value;
    const char* Expected; // "DEF" is the default passed
};

// The text in UTF-16LE with two zero bytes ending it, written as comma-separated hexadecimal the
// way hex(2) values are: "/a" becomes 2f,00,61,00,00,00.
QByteArray Utf16LeHex(const QString& text) {
    const QByteArray bytes =
        QStringEncoder(QStringEncoder::Utf16LE).encode(text) + QByteArray(2, 0);
    return bytes.toHex(',');
}

// Header lines for a user key and a key below it, followed by the same keys as passed to
// SelectSection.
const char* const Db = "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1]\r\n";
const char* const DbSub = "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1\\Sub]\r\n";
const char* const DbKey = "Software\\Examvale\\Database\\ev1";
const char* const SubKey = "Software\\Examvale\\Database\\ev1\\Sub";

// A ';' after a value or at a line's start begins a comment. "=-" deletes a value; "[-...]"
// deletes a key and all below it but no sibling sharing a prefix. Values after a deletion line
// belong to no key. Without a byte-order mark, text is UTF-8, or Windows-1252 in a REGEDIT4 file.
// hex(2) is UTF-16LE in a version 5.00 file and one byte per character under REGEDIT4, and it
// continues over lines ending in ",\".
const TRegistryCase RegistryCases[] = {
    {"comment after a text", QByteArray(Db) + "\"Path\"=\"/exams/ev1.dbf\" ;moved in May\r\n",
     DbKey, "Path", "/exams/ev1.dbf"},
    {"comment after a number", QByteArray(Db) + "\"Count\"=dword:00000010 ; sixteen\r\n", DbKey,
     "Count", "16"},
    {"a comment line is no value", QByteArray(Db) + ";\"Path\"=\"x\"\r\n", DbKey, "Path", "DEF"},
    {"value deleted", QByteArray(Db) + "\"Path\"=\"/a\"\r\n\"Path\"=-\r\n", DbKey, "Path", "DEF"},
    {"value deleted then written again",
     QByteArray(Db) + "\"Path\"=\"/a\"\r\n\"PATH\" = - ;gone\r\n\"Path\"=\"/b\"\r\n", DbKey, "Path",
     "/b"},
    {"key deleted",
     QByteArray(Db) +
         "\"Path\"=\"/a\"\r\n[-HKEY_CURRENT_USER\\Software\\Examvale\\Database\\EV1]\r\n",
     DbKey, "Path", "DEF"},
    {"key deletion takes the keys below",
     QByteArray(DbSub) + "\"Path\"=\"/a\"\r\n[-HKEY_CURRENT_USER\\Software\\Examvale]\r\n", SubKey,
     "Path", "DEF"},
    {"key deletion spares its siblings",
     QByteArray(
         "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev10]\r\n\"Path\"=\"/ten\"\r\n") +
         "[-HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1]\r\n",
     "Software\\Examvale\\Database\\ev10", "Path", "/ten"},
    {"values after a deletion line are not read",
     "[-HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1]\r\n\"Path\"=\"/a\"\r\n", DbKey,
     "Path", "DEF"},
    {"key made again after its deletion",
     QByteArray(Db) +
         "\"Path\"=\"/a\"\r\n[-HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1]\r\n" + Db +
         "\"Path\"=\"/b\"\r\n",
     DbKey, "Path", "/b"},
    {"UTF-8 without byte-order mark",
     QByteArray(Db) + "\"Path\"=\"/Pr\xC3\xBC"
                      "fung\"\r\n",
     DbKey, "Path", "/Pr\u00FCfung"},
    {"Windows-1252 without byte-order mark",
     QByteArray("REGEDIT4\r\n\r\n") + Db +
         "\"Path\"=\"C:\\\\Pr\xFC"
         "fung \x80\"\r\n",
     DbKey, "Path", "C:\\Pr\u00FCfung \u20AC"},
    {"expandable string in UTF-16",
     QByteArray("Windows Registry Editor Version 5.00\r\n") + Db +
         "\"Path\"=hex(2):" + Utf16LeHex(QString::fromUtf8("%HOME%/Pr\u00FCfung")) + "\r\n",
     DbKey, "Path", "%HOME%/Pr\u00FCfung"},
    {"expandable string over several lines",
     QByteArray(Db) + "\"Path\"=hex(2):2f,00,61,00,\\\r\n  62,00,63,00,\\\r\n  00,00 ;abc\r\n",
     DbKey, "Path", "/abc"},
    {"expandable string of a REGEDIT4 file",
     QByteArray("REGEDIT4\r\n") + Db + "\"Path\"=hex(2):2f,50,72,fc,00\r\n", DbKey, "Path",
     "/Pr\u00FC"},
    {"broken expandable string", QByteArray(Db) + "\"Path\"=hex(2):2f,zz\r\n", DbKey, "Path",
     "DEF"},
    // Only ",\" continues a value: a damaged one ends at its line and is not read.
    {"backslash without a comma ends the value",
     QByteArray(Db) + "\"Path\"=hex(2):2f,00,61,00\\\r\n\"Path\"=\"/b\"\r\n", DbKey, "Path", "/b"},
    {"blanks after the continuation", QByteArray(Db) + "\"Path\"=hex(2):2f,00,\\  \r\n  61,00\r\n",
     DbKey, "Path", "/a"},
};

// Each case is written to its own folder and named through EXAMVALE_REGISTRY for a fresh reader.
TEST(RegistryTest, ReadsAsRegeditImports) {
    for (const TRegistryCase& c : RegistryCases) {
        SCOPED_TRACE(c.Name);
        TTempFolder temp;
        TEnvGuard env("EXAMVALE_REGISTRY", temp.Write("user.reg", c.File).toLocal8Bit());
        TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
        reg.SelectSection(QString::fromUtf8(c.Key));
        EXPECT_EQ(reg.ReadText(QString::fromUtf8(c.Value), "DEF").toStdString(), c.Expected);
    }
}

// Deleting Database takes it, ev1 and ev1\Sub. Book\ev1 was read before the deletion but is not
// below it, so it stays.
TEST(RegistryTest, ADeletedKeyIsNoLongerThere) {
    TTempFolder temp;
    TEnvGuard env(
        "EXAMVALE_REGISTRY",
        temp.Write("user.reg", QByteArray(Db) + "\"Path\"=\"/a\"\r\n" + DbSub +
                                   "[HKEY_CURRENT_USER\\Software\\Examvale\\Book\\ev1]\r\n"
                                   "[-HKEY_CURRENT_USER\\Software\\Examvale\\Database]\r\n")
            .toLocal8Bit());
    TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
    EXPECT_FALSE(reg.SectionExists(DbKey));
    EXPECT_FALSE(reg.SectionExists(SubKey));
    EXPECT_FALSE(reg.SectionExists("Software\\Examvale\\Database"));
    EXPECT_TRUE(reg.SectionExists("Software\\Examvale\\Book\\ev1"));
}

// A damaged hexadecimal value ends where it is damaged: the next key's line stays a key line.
TEST(RegistryTest, ADamagedHexValueLeavesTheNextKeyItsOwn) {
    // In each of the three ways a hex value can end damaged, the next line's key header must still
    // start its own key.
    const char* endings[] = {
        "\"Note\"=hex(2):41,00,42,00\\\r\n",        // a '\' without the comma
        "\"Note\"=hex(2):41,00,\\\r\n",             // continued onto a key line
        "\"Note\"=hex(2):41,00,\\\r\n42,00,\\\r\n", // the same after one good line
    };
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        TTempFolder temp;
        TEnvGuard env(
            "EXAMVALE_REGISTRY",
            temp.Write("user.reg",
                       QByteArray("Windows Registry Editor Version 5.00\r\n"
                                  "\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1]\r\n") +
                           ending +
                           "[HKEY_CURRENT_USER\\Software\\Examvale\\Book\\ev1]\r\n"
                           "\"Path\"=\"/books/ev1.pdf\"\r\n")
                .toLocal8Bit());
        TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
        EXPECT_TRUE(reg.SectionExists("Software\\Examvale\\Book\\ev1"));
        reg.SelectSection("Software\\Examvale\\Book\\ev1");
        EXPECT_EQ(reg.ReadText("Path", "DEF"), "/books/ev1.pdf");
        reg.SelectSection(DbKey);
        // Had the Book header been swallowed by the damaged value, its Path would have been read
        // here.
        EXPECT_EQ(reg.ReadText("Path", "DEF"), "DEF");
        EXPECT_EQ(reg.ReadText("Note", "DEF"), "DEF"); // malformed: not read
    }
}

TEST(RegistryTest, AKeyDeletionTakesTheKeyAndTheKeysBelowItAndNoOther) {
    // The ev1 deletion, spelt in another case, takes ev1 and all below it. ev1\Later is read after
    // the deletion and brings ev1 back as its parent, without its old values. The ev3 deletion
    // names a key that was never made.
    const QByteArray file =
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1]\r\n"
        "\"Path\"=\"/one\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1\\Sub]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1\\Sub\\Deeper]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev10]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1 b]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1-x\\Sub]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1]]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1a]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev2\\Sub]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Book\\ev1]\r\n"
        "[-HKEY_CURRENT_USER\\SOFTWARE\\examvale\\database\\EV1]\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev2\\Sub]\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev3]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1\\Later]\r\n";
    // ev2 appeared only as the parent of ev2\Sub, so it goes with ev2\Sub; the siblings whose
    // names begin with "ev1" must all remain.
    const struct {
        const char* Key;
        bool Exists;
    } cases[] = {
        {"Software\\Examvale\\Database\\ev1\\Sub", false},
        {"Software\\Examvale\\Database\\ev1\\Sub\\Deeper", false},
        // Keys below it read after the deletion are there, and so is it, above them.
        {"Software\\Examvale\\Database\\ev1\\Later", true},
        {"Software\\Examvale\\Database\\ev1", true},
        // Siblings whose names start with its name, sorting before, between and after its
        // subkeys.
        {"Software\\Examvale\\Database\\ev10", true},
        {"Software\\Examvale\\Database\\ev1 b", true},
        {"Software\\Examvale\\Database\\ev1-x\\Sub", true},
        {"Software\\Examvale\\Database\\ev1]", true},
        {"Software\\Examvale\\Database\\ev1a", true},
        {"Software\\Examvale\\Database\\ev2\\Sub", false},
        {"Software\\Examvale\\Database\\ev2", false},
        {"Software\\Examvale\\Book\\ev1", true},
    };
    TTempFolder temp;
    TEnvGuard env("EXAMVALE_REGISTRY", temp.Write("user.reg", file).toLocal8Bit());
    TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
    for (const auto& c : cases)
        EXPECT_EQ(reg.SectionExists(c.Key), c.Exists) << c.Key;
    reg.SelectSection(DbKey);
    EXPECT_EQ(reg.ReadText("Path", "DEF"), "DEF"); // its values went with it

    // The root takes everything read so far.
    TEnvGuard root("EXAMVALE_REGISTRY",
                   temp.Write("root.reg", file + "[-HKEY_CURRENT_USER]\r\n").toLocal8Bit());
    // The second guard is destroyed first and puts back the first guard's value, which the first
    // then replaces with the value from before the test.
    TStRegIni emptied(TStRegIni::TRegRoot::CurrentUser);
    EXPECT_FALSE(emptied.SectionExists("Software"));
    EXPECT_FALSE(emptied.SectionExists("Software\\Examvale\\Book\\ev1"));
}

// A pipe and a link to /dev/zero would block or never end if read. Under the watchdog, both the
// registry reader and the settings reader must refuse each of them with what it is.
TEST(RegistryTest, ASettingsOrRegistryFileThatIsNoOrdinaryFileIsRefusedAtOnce) {
    TTempFolder temp;
    const QString pipe = temp.Fifo("pipe");
    const QString zero = temp.Link("zero", "/dev/zero");
    const struct {
        QString Path;
        const char* Reason;
    } cases[] = {{pipe, "Is a named pipe (FIFO)"}, {zero, "Is a device"}};
    TWatchdog watchdog("reading settings that are no ordinary files");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        TEnvGuard env("EXAMVALE_REGISTRY", c.Path.toLocal8Bit());
        try {
            TStRegIni(TStRegIni::TRegRoot::CurrentUser).SectionExists(DbKey);
            ADD_FAILURE() << "no error";
        } catch (const EIniError& e) {
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("Cannot read the registry file \"%1\": %2").arg(c.Path, c.Reason));
        }
        try {
            TStRegIni(c.Path).SectionExists("TestInfo");
            ADD_FAILURE() << "no error";
        } catch (const EIniError& e) {
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("Cannot read the settings file \"%1\": %2").arg(c.Path, c.Reason));
        }
    }
}

// A reader keeps the registry file it read first, while a new reader reads the file as it is now.
TEST(RegistryTest, ReadsTheFileOnceAndRefusesOneFarTooLarge) {
    TTempFolder temp;
    const QString path = temp.Write("user.reg", QByteArray(Db) + "\"Path\"=\"/a\"\r\n");
    TEnvGuard env("EXAMVALE_REGISTRY", path.toLocal8Bit());
    TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
    reg.SelectSection(DbKey);
    EXPECT_EQ(reg.ReadText("Path", ""), "/a");
    temp.Write("user.reg", QByteArray(Db) + "\"Path\"=\"/b\"\r\n");
    EXPECT_EQ(reg.ReadText("Path", ""), "/a");
    EXPECT_EQ(TStRegIni(TStRegIni::TRegRoot::CurrentUser).SectionExists(DbKey), true);

    // MaxRegistryFileSize bytes of value make the file larger than the limit, and a new reader
    // refuses it, naming the file.
    temp.Write("user.reg", QByteArray(Db) + "\"Path\"=\"" +
                               QByteArray(TStRegIni::MaxRegistryFileSize, 'x') + "\"\r\n");
    EXPECT_EQ(IniErrorOf([] {
                  TStRegIni(TStRegIni::TRegRoot::CurrentUser).SectionExists(DbKey);
              }).toStdString(),
              QStringLiteral("Cannot read the registry file \"%1\": The file is larger than 4 MB.")
                  .arg(path)
                  .toStdString());
}

// A missing registry file gives no keys and the defaults, not an error.
TEST(RegistryTest, MissingFileHasNoKeys) {
    TTempFolder temp;
    TEnvGuard env("EXAMVALE_REGISTRY", temp.File("none.reg").toLocal8Bit());
    TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
    EXPECT_FALSE(reg.SectionExists("Software\\Examvale\\Database\\ev123"));
    reg.SelectSection("Software\\Examvale\\Database\\ev123");
    EXPECT_EQ(reg.ReadText("Path", "DEF"), "DEF");
    EXPECT_EQ(reg.ReadNumber("Count", 7), 7);
}

// Registry writes throw, and the export stays byte for byte.
TEST(RegistryTest, IsReadOnly) {
    TTempFolder temp;
    const QString path = temp.Write("user.reg", RegistryText);
    TEnvGuard env("EXAMVALE_REGISTRY", path.toLocal8Bit());
    TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
    reg.SelectSection("Software\\Examvale\\Database\\ev123");
    EXPECT_THROW(reg.WriteText("Path", "x"), EIniError);
    EXPECT_EQ(ReadBytes(path), QByteArray(RegistryText));
}

// An empty EXAMVALE_REGISTRY counts as unset and falls back to examvale/registry.reg under
// XDG_CONFIG_HOME. An empty XDG_CONFIG_HOME in turn falls back to .config in the home folder.
TEST(RegistryTest, FilePathFromEnvironment) {
    TEnvGuard config("XDG_CONFIG_HOME", "/tmp/cfg");
    {
        TEnvGuard reg("EXAMVALE_REGISTRY", "/tmp/elsewhere/my.reg");
        EXPECT_EQ(TStRegIni::RegistryFilePath(), "/tmp/elsewhere/my.reg");
    }
    {
        TEnvGuard reg("EXAMVALE_REGISTRY", "");
        EXPECT_EQ(TStRegIni::RegistryFilePath(), "/tmp/cfg/examvale/registry.reg");
        TEnvGuard noConfig("XDG_CONFIG_HOME", "");
        EXPECT_EQ(TStRegIni::RegistryFilePath(),
                  QDir::homePath() + "/.config/examvale/registry.reg");
    }
}

} // namespace
