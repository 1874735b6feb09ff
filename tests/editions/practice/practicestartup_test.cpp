// The Practice start-up and start screen: the edition's title, the greeting with the
// test's rules, and the settings it reads.
#include "driving.h"
#include "practicefixture.h"

#include "disclaimer.h"
#include "itemreview.h"
#include "practiceprogram.h"
#include "questions.h"
#include "startup.h"
#include "testpicker.h"
#include "tzdbf.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Expected caption of the application, the start screen and the test picker, and the title of the
// box shown when required files are missing.
const QString Title = QStringLiteral("Practice Exam");

// Each test gets a fresh fixture P. Table-driven tests build their own fixture for each case,
// because every case needs its own settings and its own program.
class PracticeStartScreenTest : public ::testing::Test {
protected:
    // Starts the practice program with the given settings text and a three-entry list. The first
    // test reads that list back as RecordCount 3.
    TProgram& Start(const QString& settings, const QStringList& arguments = {}) {
        return P.Start(settings, {"A", "A", "B"}, arguments);
    }
    // Memo1 is a QPlainTextEdit, so the memo lookup is tried first. Any other name is read as a
    // QLabel through FindControl.
    QString Text(const QString& name) const {
        const QWidget* screen = P.Program().StartUp;
        if (auto* memo = screen->findChild<QPlainTextEdit*>(name))
            return memo->toPlainText();
        return FindControl<QLabel>(screen, name)->text();
    }
    // Leftover message boxes are checked only when the fixture's program was started. Tests with
    // their own fixtures check theirs inside their loops.
    void TearDown() override {
        if (P.F.Started())
            P.F.Dialogs().ExpectNoMoreBoxes();
    }

    TPracticeFixture P;
};

// Settings of 50 questions, 75 minutes and a passing score of 700 should appear in the greeting
// and in the settings read.
TEST_F(PracticeStartScreenTest, GreetsTheUserWithTheTestsRules) {
    TProgram& program = Start(PracticeSettings("Networking Basics", 50, 75, 700, {"A", "B"}));
    EXPECT_EQ(program.App.Title(), Title);

    const TStartUp& screen = *program.StartUp;
    EXPECT_EQ(screen.Caption(), Title);
    // The start screen has a fixed size of 629 by 431.
    EXPECT_EQ(screen.size(), QSize(629, 431));
    EXPECT_EQ(Text("Label1"), "Networking Basics");
    EXPECT_EQ(Text("Label2"), "Welcome!");
    EXPECT_EQ(Text("Memo1"),
              "This exam will present 50 questions.  The time limit for this exam is 75 "
              "minutes.  You will be allowed to review previous questions and to mark those you "
              "wish to review later.  When you end the test, the test will be scored and you "
              "will no longer be able to see questions or change your answers.  A score of 700 "
              "or higher is required to pass this test. The test will also end if the specified "
              "time limit expires.");
    // The rules memo is read-only, so the user cannot edit the instructions.
    EXPECT_TRUE(FindControl<QPlainTextEdit>(&screen, "Memo1")->isReadOnly());

    // The settings the later screens need are read as in the base edition.
    const TTestSettings& settings = program.Settings;
    // The passing score is stored as a percent, the score divided by ten: 700 gives 70, and 850
    // gives 85 in a later test.
    EXPECT_EQ(settings.PassPercent, 70);
    EXPECT_EQ(settings.MinutesLeft, 75);
    EXPECT_EQ(settings.RecordCount, 3);
    // The question table is already open once the start screen is shown.
    EXPECT_TRUE(program.Questions->TzDbf1->Active());
    EXPECT_EQ(program.ItemReview->TimeLabel->text(), "Time Remaining: 75 minutes");
    // The exhibit folder is the program folder plus "/EX101"; none of the settings passed here
    // supplies that name.
    EXPECT_EQ(settings.ExhibitFolder, P.F.ProgramFolder() + "/EX101");
    // Without a reference book or Start Over, neither the book file nor the folder is set.
    EXPECT_EQ(settings.BookFile, "");
    EXPECT_EQ(settings.CurrentFolder, "");
}

// Checks the layout: no group boxes, no rich-text edits, and no default button, so Enter does not
// press any button.
TEST_F(PracticeStartScreenTest, HasNoGroupBoxesNoDisclaimerAndNoDefaultButton) {
    const TStartUp& screen = *Start(PracticeSettings("T", 10, 20, 700, {"A"})).StartUp;
    EXPECT_TRUE(screen.findChildren<QGroupBox*>().isEmpty());
    EXPECT_TRUE(screen.findChildren<QTextEdit*>().isEmpty());
    EXPECT_EQ(screen.DefaultButton(), nullptr);
    for (const QPushButton* button : screen.findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();

    // Each expected control is paired with its exact size. isVisibleTo is used because it checks
    // visibility relative to the screen itself.
    struct TControl {
        const char* Name;
        QSize Size;
    };
    for (const TControl& c :
         {TControl{"Image1", {355, 61}}, TControl{"Label1", {620, 24}},
          TControl{"Panel2", {555, 105}}, TControl{"Memo1", {519, 57}}, TControl{"Logo1", {89, 81}},
          TControl{"Logo2", {89, 81}}, TControl{"Logo3", {89, 81}}, TControl{"NextBtn", {90, 25}},
          TControl{"Button1", {90, 25}}, TControl{"ExitBtn", {90, 25}}}) {
        const QWidget* control = FindControl<QWidget>(&screen, c.Name);
        EXPECT_EQ(control->size(), c.Size) << c.Name;
        EXPECT_TRUE(control->isVisibleTo(&screen)) << c.Name;
    }
    // Next at the bottom left; Help, then Exit, at the bottom right.
    const auto place = [&](const char* name) {
        // Geometry is in the screen's coordinates, so left and right edges can be compared across
        // buttons.
        return FindControl<QWidget>(&screen, name)->geometry();
    };
    // The buttons run Next, Help, Exit from left to right. On the 629-wide screen, Next starts
    // within 20 pixels of the left edge and Exit ends past 600.
    EXPECT_LT(place("NextBtn").right(), place("Button1").left());
    EXPECT_LT(place("Button1").right(), place("ExitBtn").left());
    EXPECT_LT(place("NextBtn").left(), 20);
    EXPECT_GT(place("ExitBtn").right(), 600);
    // The ampersands mark the mnemonic letters N, H and x.
    EXPECT_EQ(FindControl<QPushButton>(&screen, "NextBtn")->text(), "&Next");
    EXPECT_EQ(FindControl<QPushButton>(&screen, "Button1")->text(), "&Help");
    EXPECT_EQ(FindControl<QPushButton>(&screen, "ExitBtn")->text(), "E&xit");
}

// Numbers are read as integers and written back in plain decimal: "007" shows as 7 and "0750" as
// 750. A missing passing score shows as 0, and -3 is kept as it is.
TEST_F(PracticeStartScreenTest, InstructionsWriteTheNumbersAsPlainDecimals) {
    struct TCase {
        QString TestInfo;
        QString Begins; // up to the time limit
        QString Score;
    };
    const QList<TCase> cases = {
        // A missing count on the first showing leaves it at 0.
        {"Time Limit=90\nPassing Score=800\n",
         "This exam will present 0 questions.  The time limit for this exam is 90 minutes.  ",
         "A score of 800 or higher"},
        {"Number of Questions=007\nTime Limit=1200\nPassing Score=0750\n",
         "This exam will present 7 questions.  The time limit for this exam is 1200 minutes.  ",
         "A score of 750 or higher"},
        {"Number of Questions=-3\nTime Limit=0\n",
         "This exam will present -3 questions.  The time limit for this exam is 0 minutes.  ",
         "A score of 0 or higher"},
    };
    for (const TCase& c : cases) {
        // A separate fixture per case, started with a single objective "A".
        TPracticeFixture fixture;
        // Each settings text is a [TestInfo] section followed by one objective, so only the
        // test-info values differ between cases.
        fixture.Start(
            "[TestInfo]\n" + c.TestInfo + "[Objectives]\nObjectiveCount=1\nObjective0=A\n", {"A"});
        const QString text =
            FindControl<QPlainTextEdit>(fixture.Program().StartUp, "Memo1")->toPlainText();
        EXPECT_TRUE(text.startsWith(c.Begins)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.Score)) << text.toStdString();
        // The memo text is a single paragraph without line breaks.
        EXPECT_FALSE(text.contains(u'\n'));
        fixture.F.Dialogs().ExpectNoMoreBoxes();
    }
}

// Going back from the disclaimer with Button2 rebuilds the start screen from the current settings
// file.
TEST_F(PracticeStartScreenTest, ComingBackFromTheDisclaimerReadsTheSettingsAgain) {
    TProgram& program = Start(PracticeSettings("First", 50, 75, 700, {"A"}));
    Click(program.StartUp, "NextBtn");
    ASSERT_TRUE(program.Disclaimer->Visible());
    // Set to 3 here so that the later 30 proves the time limit was read again rather than left
    // over.
    program.Settings.MinutesLeft = 3;

    // The count is missing now: the text keeps the one read before.
    P.Rewrite("[TestInfo]\nTest Name=Second\nTime Limit=30\nPassing Score=850\n");
    Click(program.Disclaimer, "Button2");
    ASSERT_TRUE(program.StartUp->Visible());
    EXPECT_EQ(Text("Label1"), "Second");
    const QString text = Text("Memo1");
    EXPECT_TRUE(text.startsWith("This exam will present 50 questions.  The time limit for this "
                                "exam is 30 minutes.  "))
        << text.toStdString();
    EXPECT_TRUE(text.contains("A score of 850 or higher")) << text.toStdString();
    EXPECT_EQ(program.Settings.MinutesLeft, 30);
    // 850 divided by ten gives 85.
    EXPECT_EQ(program.Settings.PassPercent, 85);
}

// Next hides the start screen and shows the disclaimer. Button2 returns to the start screen, and
// only Exit there ends the program.
TEST_F(PracticeStartScreenTest, NextShowsTheDisclaimerAndExitEndsTheProgram) {
    TProgram& program = Start(PracticeSettings("T", 10, 20, 700, {"A"}));
    Click(program.StartUp, "NextBtn");
    EXPECT_TRUE(program.Disclaimer->Visible());
    EXPECT_FALSE(program.StartUp->Visible());

    Click(program.Disclaimer, "Button2");
    // Coming back from the disclaimer does not end the program.
    EXPECT_FALSE(program.App.Terminating());
    Click(program.StartUp, "ExitBtn");
    EXPECT_TRUE(program.App.Terminating());
}

// The program starts without settings text and with a factory that creates the practice program.
// It then reports the required files as missing.
TEST_F(PracticeStartScreenTest, MissingFilesEndTheProgramUnderTheEditionsTitle) {
    P.F.WriteTest(P.F.ProgramFolder(), "ev101.ini", PracticeSettings("T", 10, 20, 700, {"A"}), -1);
    TProgram& program = P.F.Start(
        {}, {}, [](TApplication& app) { return std::make_unique<TPracticeProgram>(app); });
    // Firing the splash makes the program look for its test files.
    P.F.FireSplash();
    // The table is tested twice; once the end is under way the second box closes by itself.
    const TShownBox missing =
        PlainBox(Title, "Required files cannot be found. Quitting application.");
    P.F.Dialogs().ExpectBoxes({missing, missing});
    // The first box waits to be closed. The second, raised while the program is already ending,
    // closes at once.
    EXPECT_FALSE(P.F.Dialogs().Boxes().at(0).ClosedAtOnce);
    EXPECT_TRUE(P.F.Dialogs().Boxes().at(1).ClosedAtOnce);
    EXPECT_TRUE(program.App.Terminating());
}

// With two settings files in the program folder, the picker is shown, and its caption is the
// edition's title rather than a test name.
TEST_F(PracticeStartScreenTest, ThePickerCarriesTheEditionsTitle) {
    for (const char* name : {"ev101.ini", "ev102.ini"})
        P.F.WriteTest(P.F.ProgramFolder(), name, PracticeSettings(name, 10, 20, 700, {"A"}));
    TProgram& program = P.F.Start(
        {}, {}, [](TApplication& app) { return std::make_unique<TPracticeProgram>(app); });
    P.F.FireSplash();
    ASSERT_TRUE(program.TestPicker->Visible());
    EXPECT_EQ(program.TestPicker->Caption(), Title);
}

// Help is Button1 on the start screen and Button3 on the disclaimer. Each opens practice.hlp at
// its own topic.
TEST_F(PracticeStartScreenTest, HelpStartsTheViewerOnTheEditionsHelpFile) {
    struct TCase {
        const char* Screen;
        const char* Button;
        QString Topic;
    };
    for (const TCase& c : {TCase{"StartUp", "Button1", "Online_Guide"},
                           TCase{"Disclaimer", "Button3", "The_Options_Screen"}}) {
        TPracticeFixture fixture;
        TProgram& program = fixture.Start(PracticeSettings("T", 10, 20, 700, {"A"}), {"A"});
        // The disclaimer is reached through Next, so its fixture must first pass the start screen.
        if (QString(c.Screen) == "Disclaimer")
            Click(program.StartUp, "NextBtn");
        // The casts give both branches of the conditional the same QWidget pointer type.
        const QWidget* screen = QString(c.Screen) == "StartUp"
                                    ? static_cast<QWidget*>(program.StartUp)
                                    : static_cast<QWidget*>(program.Disclaimer);
        Click(screen, c.Button);

        // The help file sits in the folder above the program folder.
        const QList<TLaunched> expected = {
            {"winhlp32.exe", "-i " + c.Topic + " " + fixture.ParentFolder() + "/practice.hlp",
             fixture.F.ProgramFolder(), 1}};
        EXPECT_EQ(fixture.F.Launcher().Launched, expected) << c.Screen;
        // Help goes only into the Launched list, never into Started.
        EXPECT_TRUE(fixture.F.Launcher().Started.isEmpty()) << c.Screen;
        // The screen stays visible while the help viewer runs.
        EXPECT_TRUE(screen->isVisible()) << c.Screen;
        fixture.F.Dialogs().ExpectNoMoreBoxes();
    }
}

} // namespace
