// The start screen: the test's settings, its files and the screens it prepares.
#include "driving.h"
#include "programfixture.h"

#include "disclaimer.h"
#include "itemreview.h"
#include "questions.h"
#include "startup.h"
#include "stregini.h"
#include "tzdbf.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Text of the plain box shown when the settings file or the question table cannot be found.
const QString MissingFiles =
    QStringLiteral("Required files cannot be found. Quitting application.");

// Sets every key the start screen reads. A passing score of 745 gives 74.5, which rounds half to
// even to a pass percent of 74.
const QString FullSettings = QStringLiteral(
    "[TestInfo]\nTest Name=Networking Basics\nNumber of Questions=40\nTime Limit=90\n"
    "Passing Score=745\n"
    "[Menu Options]\nWrite Scores=1\nShow Links=1\nShow Chapter=1\nShow References=1\n"
    "[BookFormat]\nFormat=Acrobat\n"
    "[Objectives]\nObjectiveCount=1\nObjective0=Objective 1\n");

// Appends a one-objective section, so settings text written without one still names an objective.
QString WithObjectives(const QString& text) {
    return text + QStringLiteral("[Objectives]\nObjectiveCount=1\nObjective0=Objective 1\n");
}

class StartScreenTest : public ::testing::Test {
protected:
    // Installs ev101 in the program folder and lets the start-up decision show the start screen.
    TProgram& StartWith(const QString& settings) {
        F.WriteTest(F.ProgramFolder(), "ev101.ini", settings);
        TProgram& program = F.Start();
        F.FireSplash();
        EXPECT_TRUE(program.StartUp->Visible());
        return program;
    }
    // The start screen shown again, as when the options screen returns to it.
    void ShowAgain(const QString& settings) {
        // Rewrites only the settings file, then hides and shows the start screen so its showing
        // reads the file again.
        WriteIniText(F.ProgramFolder() + "/ev101.ini", settings);
        F.Program().StartUp->Hide();
        F.Program().StartUp->Show();
    }
    // Only a started program can have shown boxes to account for.
    void TearDown() override {
        if (F.Started())
            F.Dialogs().ExpectNoMoreBoxes();
    }

    TProgramFixture F;
};

// The table is written here rather than by WriteTest. It has four records with record 3 marked
// deleted, yet RecordCount is still 4.
TEST_F(StartScreenTest, ReadsTheTestsSettings) {
    // One record marked deleted still counts.
    F.WriteTest(F.ProgramFolder(), "ev101.ini", FullSettings, -1);
    TDbfTableSpec table = SimpleQuestionTable(4);
    table.Records[2].Deleted = true;
    WriteDbf(F.ProgramFolder() + "/ev101.dbf", table);
    const TProgram& program = F.Start();
    F.FireSplash();

    const TTestSettings& settings = program.Settings;
    EXPECT_EQ(settings.TestName, "Networking Basics");
    EXPECT_EQ(settings.NumberOfQuestions, 40);
    EXPECT_EQ(settings.TimeLimit, 90);
    EXPECT_EQ(settings.PassingScore, 745);
    EXPECT_EQ(settings.PassPercent, 74);
    EXPECT_EQ(settings.WriteScores, 1);
    EXPECT_EQ(settings.ShowLinks, 1);
    EXPECT_EQ(settings.ShowChapter, 1);
    EXPECT_EQ(settings.ShowReferences, 1);
    EXPECT_EQ(settings.BookFileFormat, "Acrobat");
    // MinutesLeft starts at the time limit.
    EXPECT_EQ(settings.MinutesLeft, 90);
    EXPECT_EQ(settings.CurrentFolder, F.ProgramFolder() + "/");
    EXPECT_EQ(settings.BookFile, F.ProgramFolder() + "/ev101.pdf");
    EXPECT_EQ(settings.ExhibitFolder, F.ProgramFolder() + "/EX101");
    EXPECT_EQ(settings.RecordCount, 4);
    EXPECT_EQ(program.Location.TestFileName, "ev101.ini");
    EXPECT_TRUE(program.Questions->TzDbf1->Active());

    const TStartUp& screen = *program.StartUp;
    EXPECT_EQ(screen.Caption(), "Quillmont");
    EXPECT_EQ(screen.size(), QSize(629, 431));
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    // The screen's position is the primary screen's top-left plus the offset ScreenPlace gives for
    // its size.
    EXPECT_EQ(screen.pos(), area.topLeft() + ScreenPlace(area.size(), screen.size()));
    EXPECT_EQ(screen.GroupBox1->title(), "Networking Basics");
    EXPECT_EQ(program.ItemReview->TimeLabel->text(), "Time Remaining: 90 minutes");
}

// MinutesLeft is set to 12 before the second showing. That showing resets it to the time limit of
// 90, which the label shows too.
TEST_F(StartScreenTest, ShowingAgainReadsTheSettingsWithThePreviousValuesAsDefaults) {
    TProgram& program = StartWith(FullSettings);
    program.Settings.MinutesLeft = 12; // as the options screen and the timer change it

    // Missing keys, empty values and non-numbers keep what the first showing read.
    ShowAgain(WithObjectives("[TestInfo]\nTest Name=\nNumber of Questions=25\nTime Limit=abc\n"
                             "[Menu Options]\nShow Links=0\n"
                             "[BookFormat]\nFormat=Help\n"));
    const TTestSettings& settings = program.Settings;
    EXPECT_EQ(settings.TestName, "Networking Basics");
    EXPECT_EQ(settings.NumberOfQuestions, 25);
    EXPECT_EQ(settings.TimeLimit, 90);
    EXPECT_EQ(settings.PassingScore, 745);
    EXPECT_EQ(settings.WriteScores, 1);
    EXPECT_EQ(settings.ShowLinks, 0);
    EXPECT_EQ(settings.ShowChapter, 1);
    EXPECT_EQ(settings.ShowReferences, 1);
    EXPECT_EQ(settings.BookFileFormat, "Help");
    EXPECT_EQ(settings.BookFile, F.ProgramFolder() + "/ev101.hlp");
    EXPECT_EQ(settings.MinutesLeft, 90);
    EXPECT_EQ(program.ItemReview->TimeLabel->text(), "Time Remaining: 90 minutes");
    EXPECT_EQ(program.StartUp->GroupBox1->title(), "Networking Basics");
}

// Each showing after the first rereads the score. 745 → 74 and 750 → 75, and 755 gives 75.5 → 76
// by half to even. A score of 0 after a real score, or -5, keeps the previous percent, while 1
// gives 0.1 → 0.
TEST_F(StartScreenTest, PassPercentRoundsHalvesToEvenAndKeepsItsValueWithoutAScore) {
    struct TShowing {
        QString PassingScore;
        int PassPercent;
    };
    const QList<TShowing> showings = {{"0", 0},   {"745", 74}, {"0", 74}, {"750", 75},
                                      {"-5", 75}, {"755", 76}, {"1", 0}};
    const auto settings = [](const QString& score) {
        return WithObjectives("[TestInfo]\nTest Name=T\nPassing Score=" + score + "\n");
    };
    const TProgram& program = StartWith(settings(showings.first().PassingScore));
    for (qsizetype i = 0; i < showings.size(); ++i) {
        if (i > 0)
            ShowAgain(settings(showings[i].PassingScore));
        EXPECT_EQ(program.Settings.PassPercent, showings[i].PassPercent)
            << "Passing Score " << showings[i].PassingScore.toStdString();
    }
}

// Each case uses its own fixture so nothing carries over. The format is matched with exact case:
// only "Acrobat" and "Help" give a book file, and a missing section gives an empty one.
TEST_F(StartScreenTest, BookFileFollowsTheFormatExactly) {
    struct TCase {
        QString BookFormat; // the section, or nothing
        QString BookFile;   // relative to the program folder, or empty
    };
    const QList<TCase> cases = {
        {"[BookFormat]\nFormat=Acrobat\n", "/ev101.pdf"},
        {"[BookFormat]\nFormat=Help\n", "/ev101.hlp"},
        {"[BookFormat]\nFormat=acrobat\n", ""},
        {"[BookFormat]\nFormat=HELP\n", ""},
        {"", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.BookFormat.toStdString());
        TProgramFixture fixture;
        fixture.WriteTest(fixture.ProgramFolder(), "ev101.ini",
                          WithObjectives("[TestInfo]\nTest Name=T\n" + c.BookFormat));
        const TProgram& program = fixture.Start();
        fixture.FireSplash();
        EXPECT_EQ(program.Settings.BookFile,
                  c.BookFile.isEmpty() ? QString() : fixture.ProgramFolder() + c.BookFile);
        fixture.Dialogs().ExpectNoMoreBoxes();
    }
}

// The registry points the table at the other folder and supplies a book path. Any path of two or
// more characters is used as written, even a relative "ab". A shorter one falls back to the
// format's book beside the registered table.
TEST_F(StartScreenTest, RegisteredBookPathOfTwoCharactersOrMoreIsTheBook) {
    struct TCase {
        QString RegisteredBook;
        QString BookFile; // relative to the table's folder when it starts with '/'
    };
    const QList<TCase> cases = {
        {"/books/net.pdf", "/books/net.pdf"},
        {"ab", "ab"},
        // Too short to be a path: the book comes from the format, beside the registered table.
        {"b", "/ev123.pdf"},
        {"", "/ev123.pdf"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.RegisteredBook.toStdString());
        TProgramFixture fixture;
        fixture.WriteTest(fixture.OtherFolder(), "ev123.ini", FullSettings);
        fixture.WriteRegistry("[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev123]\r\n"
                              "\"Path\"=\"" +
                              fixture.OtherFolder() +
                              "/ev123.dbf\"\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Examvale\\Book\\ev123]\r\n"
                              "\"Path\"=\"" +
                              c.RegisteredBook + "\"\r\n");
        const TProgram& program = fixture.Start({"ev123.ini"});
        fixture.FireSplash();
        // Only the fallback case is resolved against the other folder; the others are compared as
        // written.
        const QString expected =
            c.BookFile == "/ev123.pdf" ? fixture.OtherFolder() + c.BookFile : c.BookFile;
        EXPECT_EQ(program.Settings.BookFile, expected);
        fixture.Dialogs().ExpectNoMoreBoxes();
    }
}

// In the Table case, the settings are written with -1, as in ReadsTheTestsSettings where the table
// was written separately. In the Settings case, ev101.ini goes to the other folder while the
// program folder is searched. In both cases the first box stays open, any later boxes close at
// once, the program ends and the table stays inactive.
TEST_F(StartScreenTest, MissingTestFileIsReportedOnceAndEndsTheProgram) {
    enum class TMissing { Settings, Table };
    for (TMissing missing : {TMissing::Settings, TMissing::Table}) {
        SCOPED_TRACE(int(missing));
        TProgramFixture fixture;
        if (missing == TMissing::Table)
            fixture.WriteTest(fixture.ProgramFolder(), "ev101.ini", FullSettings, -1);
        else
            fixture.WriteTest(fixture.OtherFolder(), "ev101.ini", FullSettings);
        // Named on the command line, so the start screen is shown whatever is there.
        const TProgram& program = fixture.Start({"ev101.ini"});
        fixture.FireSplash();

        const QList<TShownBox> boxes = fixture.Dialogs().Boxes();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.first(), PlainBox("Quillmont", MissingFiles));
        EXPECT_FALSE(boxes.first().ClosedAtOnce);
        for (qsizetype i = 1; i < boxes.size(); ++i)
            EXPECT_TRUE(boxes[i].ClosedAtOnce) << "box " << i;
        fixture.Dialogs().ExpectBoxes(boxes);
        EXPECT_TRUE(fixture.App().Terminating());
        EXPECT_FALSE(program.Questions->TzDbf1->Active());
    }
}

// Padding with MaxIniFileSize semicolons pushes the file past the limit. The error box names the
// full path, and none of the settings are taken, so the test name is not read.
TEST_F(StartScreenTest, ASettingsFileFarTooLargeIsRefusedNamingIt) {
    const QString path = F.ProgramFolder() + "/ev101.ini";
    F.WriteTest(F.ProgramFolder(), "ev101.ini",
                FullSettings + QString(TStRegIni::MaxIniFileSize, u';'));
    const TProgram& program = F.Start();
    F.FireSplash();
    F.Dialogs().ExpectBoxes({ErrorBox(
        "Quillmont",
        QStringLiteral("Cannot read the settings file \"%1\": The file is larger than 4 MB.")
            .arg(path))});
    EXPECT_NE(program.Settings.TestName, "Networking Basics");
}

// Only LOGO2.bmp exists, so only Logo2 gets a picture and the other two stay null.
TEST_F(StartScreenTest, LogosAreLoadedFromTheProgramFolderWhenPresent) {
    F.WriteLogo("LOGO2.bmp");
    const TProgram& program = StartWith(FullSettings);
    const TStartUp& screen = *program.StartUp;
    EXPECT_TRUE(screen.Logo1->pixmap().isNull());
    EXPECT_FALSE(screen.Logo2->pixmap().isNull());
    EXPECT_TRUE(screen.Logo3->pixmap().isNull());
}

// Among these cases, the button shows only when Links or Chapter is "1"; a "2" with an empty
// Chapter hides it. Visibility is checked relative to the questions form, which is not itself
// shown.
TEST_F(StartScreenTest, ShowReferencesButtonFollowsLinksAndChapter) {
    struct TCase {
        QString Links, Chapter;
        bool Visible;
    };
    const QList<TCase> cases = {
        {"1", "0", true}, {"0", "1", true}, {"1", "1", true}, {"0", "0", false}, {"2", "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((c.Links + "/" + c.Chapter).toStdString());
        TProgramFixture fixture;
        fixture.WriteTest(fixture.ProgramFolder(), "ev101.ini",
                          WithObjectives("[TestInfo]\nTest Name=T\n[Menu Options]\nShow Links=" +
                                         c.Links + "\nShow Chapter=" + c.Chapter + "\n"));
        const TProgram& program = fixture.Start();
        fixture.FireSplash();
        const QPushButton* button = program.Questions->ShowRefsBtn;
        EXPECT_EQ(button->isVisibleTo(program.Questions), c.Visible);
        fixture.Dialogs().ExpectNoMoreBoxes();
    }
}

// Next swaps the start screen for the options screen without ending the program.
TEST_F(StartScreenTest, NextShowsTheOptionsScreen) {
    const TProgram& program = StartWith(FullSettings);
    Click(program.StartUp, "NextBtn");
    EXPECT_TRUE(program.Disclaimer->Visible());
    EXPECT_FALSE(program.StartUp->Visible());
    EXPECT_FALSE(F.App().Terminating());
}

// Help sets the help file and starts one process, with that file and the guide's topic as its
// arguments.
TEST_F(StartScreenTest, HelpOpensTheReferenceGuide) {
    const TProgram& program = StartWith(FullSettings);
    Click(program.StartUp, "Button1");
    EXPECT_EQ(F.App().HelpFile(), F.ProgramFolder() + "/quillmont.hlp");
    ASSERT_EQ(F.Launcher().Started.size(), 1);
    EXPECT_EQ(
        F.Launcher().Started.first().Arguments,
        QStringList({F.ProgramFolder() + "/quillmont.hlp", "Quillmont_Online_Reference_Guide"}));
}

// Both the Exit button and closing the window end the program, each checked on a fresh fixture.
TEST_F(StartScreenTest, ExitAndClosingEndTheProgram) {
    for (bool viaButton : {true, false}) {
        TProgramFixture fixture;
        fixture.WriteTest(fixture.ProgramFolder(), "ev101.ini", FullSettings);
        const TProgram& program = fixture.Start();
        fixture.FireSplash();
        if (viaButton)
            Click(program.StartUp, "ExitBtn");
        else
            program.StartUp->close();
        EXPECT_TRUE(fixture.App().Terminating()) << viaButton;
    }
}

} // namespace
