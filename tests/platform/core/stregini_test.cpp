#include "errors.h"
#include "fixtures.h"
#include "stregini.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <optional>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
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
};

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
};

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
    temp.Write("Ev123.Ini", "[TestInfo]\r\nTitle=Old\r\n");
    TStRegIni ini(temp.File("EV123.ini"));
    ini.SelectSection("TestInfo");
    EXPECT_EQ(ini.ReadText("Title", ""), "Old");
    ini.WriteText("Title", "New");
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files), QStringList{"Ev123.Ini"});
    EXPECT_EQ(ReadBytes(temp.File("Ev123.Ini")), QByteArray("[TestInfo]\r\nTitle=New\r\n"));
}

TEST(IniWriteTest, FailedWriteThrowsNamingFile) {
    TTempFolder temp;
    TStRegIni ini(temp.File("missing/score.ini"));
    ini.SelectSection("A");
    try {
        ini.WriteText("x", "1");
        FAIL() << "no error";
    } catch (const EIniError& e) {
        EXPECT_TRUE(e.Message().contains("SCORE.INI")) << e.Message().toStdString();
    }
}

TEST(IniWriteTest, RefusesLineBreaksThatWouldAddLines) {
    TTempFolder temp;
    const QString path = temp.Write("EV1.INI", "[A]\r\nx=1\r\n");
    TStRegIni ini(path);
    ini.SelectSection("A");
    EXPECT_THROW(ini.WriteText("x", "1\r\n[B]"), EIniError);
    EXPECT_THROW(ini.WriteText("a=b", "1"), EIniError);
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\r\nx=1\r\n"));
}

// ---- the registry ------------------------------------------------------------------

// Sets an environment variable for one test and puts the old value back.
class TEnvGuard {
public:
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
    const char* FName;
    std::optional<QByteArray> FOld;
};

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

QByteArray Utf16LeWithBom(const QString& text) {
    return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
}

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
        TEnvGuard env("EXAMVALE_REGISTRY", temp.Write("user.reg", bytes).toLocal8Bit());
        TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
        EXPECT_FALSE(reg.IsIniFile());

        EXPECT_TRUE(reg.SectionExists("software\\EXAMVALE\\database\\Ev123"));
        EXPECT_TRUE(reg.SectionExists("Software\\Examvale")); // only keys below it are listed
        EXPECT_FALSE(reg.SectionExists("Software\\Examvale\\Database\\ev124"));
        EXPECT_FALSE(reg.SectionExists("Software\\Examvale\\Data"));

        reg.SelectSection("Software\\examvale\\Database\\ev123");
        EXPECT_EQ(reg.ReadText("path", ""), "C:\\Exams\\ev123.dbf");
        EXPECT_EQ(reg.ReadText("Quoted", ""), "say \"hi\"");
        EXPECT_EQ(reg.ReadText("", ""), "default text");
        EXPECT_EQ(reg.ReadNumber("Count", -1), 42);
        EXPECT_EQ(reg.ReadNumber("Minutes", -1), 90);
        EXPECT_EQ(reg.ReadNumber("Bad", -1), -1);
        EXPECT_EQ(reg.ReadText("Broken", "DEF"), "DEF");
        EXPECT_EQ(reg.ReadText("Binary", "DEF"), "DEF");

        reg.SelectSection("Software\\Examvale\\Book\\ev123");
        EXPECT_EQ(reg.ReadText("Path", ""), "/books/ev123.pdf");
    }
}

TEST(RegistryTest, MissingFileHasNoKeys) {
    TTempFolder temp;
    TEnvGuard env("EXAMVALE_REGISTRY", temp.File("none.reg").toLocal8Bit());
    TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
    EXPECT_FALSE(reg.SectionExists("Software\\Examvale\\Database\\ev123"));
    reg.SelectSection("Software\\Examvale\\Database\\ev123");
    EXPECT_EQ(reg.ReadText("Path", "DEF"), "DEF");
    EXPECT_EQ(reg.ReadNumber("Count", 7), 7);
}

TEST(RegistryTest, IsReadOnly) {
    TTempFolder temp;
    const QString path = temp.Write("user.reg", RegistryText);
    TEnvGuard env("EXAMVALE_REGISTRY", path.toLocal8Bit());
    TStRegIni reg(TStRegIni::TRegRoot::CurrentUser);
    reg.SelectSection("Software\\Examvale\\Database\\ev123");
    EXPECT_THROW(reg.WriteText("Path", "x"), EIniError);
    EXPECT_EQ(ReadBytes(path), QByteArray(RegistryText));
}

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
