// The Brisquet program's start: its title, help commands, reference book name and literals.
#include "brisquetfixture.h"

#include "brisquetprogram.h"
#include "disclaimer.h"
#include "driving.h"
#include "paths.h"
#include "startup.h"
#include "testpicker.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Objective section appended to every settings file these tests write, which gives each installed
// test one objective.
const QString Objectives =
    QStringLiteral("[Objectives]\nObjectiveCount=1\nObjective0=Objective 1\n");

// Each test starts the Brisquet program through F. TearDown checks for message boxes left
// unchecked only when F's program was started, so tests that build their own fixture leave F idle
// and unchecked.
class BrisquetStartUpTest : public ::testing::Test {
protected:
    // Installs ev101 in the program folder and lets the start-up decision show the start screen.
    TProgram& StartWith(const QString& settings) {
        F.WriteTest(F.ProgramFolder(), "ev101.ini", settings + Objectives);
        TProgram& program = F.Start({}, {}, BrisquetFactory());
        // FireSplash must come after Start, because the start screen is only checked once the
        // splash has fired.
        F.FireSplash();
        EXPECT_TRUE(program.StartUp->Visible());
        return program;
    }
    void TearDown() override {
        if (F.Started())
            F.Dialogs().ExpectNoMoreBoxes();
    }

    TProgramFixture F;
};

TEST_F(BrisquetStartUpTest, TitleAndHelpFileAreSetBeforeTheScreens) {
    // Filled inside the factory, right after the program object is made and before the splash, so
    // it holds the help file the program's constructor set.
    QString helpFileBeforeScreens;
    // With two tests installed, the splash leads to the test picker and not to the start screen
    // that StartWith expects.
    F.WriteTest(F.ProgramFolder(), "ev1.ini", "[TestInfo]\nTest Name=One\n" + Objectives);
    F.WriteTest(F.ProgramFolder(), "ev2.ini", "[TestInfo]\nTest Name=Two\n" + Objectives);
    const TProgram& program = F.Start({}, {}, [&](TApplication& app) {
        auto made = std::make_unique<TBrisquetProgram>(app);
        helpFileBeforeScreens = app.HelpFile();
        return made;
    });
    EXPECT_EQ(helpFileBeforeScreens, "brisquets.hlp");
    EXPECT_EQ(F.App().Title(), "Brisquet");
    F.FireSplash();

    EXPECT_TRUE(program.TestPicker->Visible());
    EXPECT_EQ(program.TestPicker->windowTitle(), "Brisquet");
    EXPECT_EQ(program.StartUp->windowTitle(), "Brisquet");
    EXPECT_EQ(program.Disclaimer->windowTitle(), "Brisquet");
    EXPECT_EQ(program.StartUp->Image1->size(), QSize(323, 58));
    EXPECT_FALSE(program.StartUp->Image1->pixmap().isNull());
}

TEST_F(BrisquetStartUpTest, LiteralsOfTheLaterScreens) {
    const TProgram& program = StartWith("[TestInfo]\nTest Name=T\n");
    const TEditionLiterals& literals = program.Literals;
    EXPECT_EQ(literals.NotesPrefix, "BQnotes");
    EXPECT_EQ(literals.StartOverProgram, "Brisquet.exe");
    EXPECT_EQ(literals.HelpFile, "brisquets.hlp");
    // Both value names are empty for this edition, while the other three literals are set.
    EXPECT_TRUE(literals.ScoreValueName.isEmpty());
    EXPECT_TRUE(literals.GradeValueName.isEmpty());
}

TEST_F(BrisquetStartUpTest, HelpButtonsStartTheHelpViewerOnTheFileAboveTheProgramFolder) {
    TProgram& program = StartWith("[TestInfo]\nTest Name=T\n");
    const QString folder = F.ProgramFolder();
    // The expected help file sits in DirectoryPart of the program folder, while the viewer's
    // working folder stays the program folder itself.
    const QString helpFile = DirectoryPart(folder) + "/brisquets.hlp";

    // Button1 on the start screen launches the welcome topic and NextBtn only moves to the
    // disclaimer. The disclaimer's HelpBtn then launches the options topic, so exactly two
    // launches are expected, in this order.
    Click(program.StartUp, "Button1");
    Click(program.StartUp, "NextBtn");
    Click(program.Disclaimer, "HelpBtn");

    // Each launch records the viewer, its parameters "-i <topic> <help file>", the working folder
    // and a last value of 1.
    EXPECT_EQ(F.Launcher().Launched,
              (QList<TLaunched>{
                  {"winhlp32.exe", "-i The_Welcome_Screen " + helpFile, folder, 1},
                  {"winhlp32.exe", "-i The_Options_Screen " + helpFile, folder, 1},
              }));
    EXPECT_TRUE(F.Launcher().Started.isEmpty()) << "not through the application's help";
    // The application's own help file keeps the bare name and is untouched by the launches.
    EXPECT_EQ(F.App().HelpFile(), "brisquets.hlp");
    EXPECT_TRUE(program.Disclaimer->Visible());
}

TEST_F(BrisquetStartUpTest, HelpParametersAreCutAfter255Characters) {
    TProgram& program = StartWith("[TestInfo]\nTest Name=T\n");
    // A 301-character parent makes "-i The_Welcome_Screen " plus the path far longer than 255
    // characters, so the expected parameters end inside the run of x and carry no file name.
    const QString parent = "/" + QString(300, u'x');
    // Set after the start, so the help command reads the location at the click. The folder passed
    // to the viewer, checked below, is not shortened.
    program.Location.ExeFolder = parent + "/Drill";

    Click(program.StartUp, "Button1");

    ASSERT_EQ(F.Launcher().Launched.size(), 1);
    const TLaunched& launched = F.Launcher().Launched.front();
    EXPECT_EQ(launched.Parameters, ("-i The_Welcome_Screen " + parent).left(255));
    EXPECT_EQ(launched.Folder, parent + "/Drill");
}

TEST_F(BrisquetStartUpTest, BookFileIsTheTablesNameWithoutAFolder) {
    struct TCase {
        QString BookFormat;
        QString BookFile;
    };
    // Format must be exactly Acrobat or Help. The lower-case spelling and a missing section both
    // leave BookFile empty.
    const QList<TCase> cases = {
        {"[BookFormat]\nFormat=Acrobat\n", "ev101.pdf"},
        {"[BookFormat]\nFormat=Help\n", "ev101.hlp"},
        {"[BookFormat]\nFormat=acrobat\n", ""},
        {"", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.BookFormat.toStdString());
        // A fresh fixture per case, since each case starts its own program. Its boxes are checked
        // inside the loop, before the fixture is destroyed.
        TProgramFixture fixture;
        fixture.WriteTest(fixture.ProgramFolder(), "ev101.ini",
                          "[TestInfo]\nTest Name=T\n" + c.BookFormat + Objectives);
        const TProgram& program = fixture.Start({}, {}, BrisquetFactory());
        fixture.FireSplash();
        EXPECT_EQ(program.Settings.BookFile, c.BookFile);
        fixture.Dialogs().ExpectNoMoreBoxes();
    }
}

TEST_F(BrisquetStartUpTest, RegisteredBookPathWinsWhenItHasTwoCharactersOrMore) {
    struct TCase {
        QString BookPath;
        QString BookFile;
    };
    // A registered path of two characters is used as it stands, while one character falls back to
    // the table's name.
    const QList<TCase> cases = {{"/books/ev123.pdf", "/books/ev123.pdf"}, {"ab", "ab"}, {"b", ""}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.BookPath.toStdString());
        TProgramFixture fixture;
        const QString table = fixture.OtherFolder() + "/ev123.dbf";
        fixture.WriteTest(fixture.OtherFolder(), "ev123.ini",
                          "[TestInfo]\nTest Name=T\n[BookFormat]\nFormat=Acrobat\n" + Objectives);
        // Registers the table's path under the database key and the case's book path under the
        // book key, both for ev123, which the command line then names.
        fixture.WriteRegistry("[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev123]\r\n"
                              "\"Path\"=\"" +
                              table +
                              "\"\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Examvale\\Book\\ev123]\r\n"
                              "\"Path\"=\"" +
                              c.BookPath + "\"\r\n");
        const TProgram& program = fixture.Start({"ev123.ini"}, {}, BrisquetFactory());
        fixture.FireSplash();
        // Without a usable registered path the book is the registered table's, renamed.
        EXPECT_EQ(program.Settings.BookFile,
                  c.BookFile.isEmpty() ? fixture.OtherFolder() + "/ev123.pdf" : c.BookFile);
        fixture.Dialogs().ExpectNoMoreBoxes();
    }
}

} // namespace
