// The Practice disclaimer screen: the options screen with its choices hidden, whose Start
// builds the test from the settings file and the command line.
#include "driving.h"
#include "practicefixture.h"

#include "controlform.h"
#include "disclaimer.h"
#include "questions.h"
#include "rslistbox.h"
#include "startup.h"
#include "tzdbf.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

// Caption of the screen and of its message boxes.
const QString Title = QStringLiteral("Practice Exam");
const QString NoObjective = QStringLiteral("You must select at least one objective to test on.");

// Four questions on each of A, B and C, in that order: records 1-4 are A, 5-8 B, 9-12 C.
const QStringList Table = {"A", "A", "A", "A", "B", "B", "B", "B", "C", "C", "C", "C"};

// Each test opens the disclaimer through the start screen. TearDown checks for message boxes left
// unchecked only when P's program was started.
class PracticeDisclaimerTest : public ::testing::Test {
protected:
    // The program brought to the disclaimer screen through the start screen's Next.
    TProgram& Open(const QString& settings, const QStringList& arguments = {}) {
        // Writes the settings and the table as ev101, starts with the given arguments and fires
        // the splash before Next can be clicked.
        TProgram& program = P.Start(settings, Table, arguments);
        Click(program.StartUp, "NextBtn");
        EXPECT_TRUE(program.Disclaimer->Visible());
        return program;
    }
    // Valid only after Open has started the program.
    TDisclaimer& Screen() const { return *P.Program().Disclaimer; }
    // Button1 is the screen's Start button.
    void Start() { Click(&Screen(), "Button1"); }
    // The objectives of the drawn records, without repeats.
    QSet<QString> DrawnObjectives() const {
        QSet<QString> objectives;
        // Entry 0 of RecordNo is a placeholder, so the loop starts at 1. Record numbers count from
        // 1, so record 6 reads Table[5], which is B.
        const QStringList& recordNo = P.Program().ControlForm->RecordNo;
        for (qsizetype i = 1; i < recordNo.size(); ++i)
            objectives << Table.at(recordNo[i].toInt() - 1);
        return objectives;
    }
    void TearDown() override {
        if (P.F.Started())
            P.F.Dialogs().ExpectNoMoreBoxes();
    }

    TPracticeFixture P;
};

TEST_F(PracticeDisclaimerTest, ShowsTheTestNameTheDisclaimerAndFourButtons) {
    // Name, 6 questions, 45 minutes, passing score 700 and objectives A, B and C.
    Open(PracticeSettings("Networking Basics", 6, 45, 700, {"A", "B", "C"}));
    const TDisclaimer& screen = Screen();
    EXPECT_EQ(screen.Caption(), Title);
    EXPECT_EQ(screen.size(), QSize(629, 431));

    struct TControl {
        const char* Name;
        QRect Place;
        QString Caption; // buttons only
    };
    // Each place is the control's geometry within its own parent.
    const QList<TControl> visible = {
        {"Label2", {5, 136, 620, 24}, {}},
        {"Panel2", {37, 184, 555, 105}, {}},
        {"Memo2", {10, 17, 531, 72}, {}},
        {"Label4", {18, 294, 586, 16}, {}},
        {"Logo1", {14, 314, 89, 81}, {}},
        {"Logo2", {110, 314, 89, 81}, {}},
        {"Logo3", {206, 314, 89, 81}, {}},
        {"Button1", {5, 401, 90, 25}, "&Start"},
        {"Button2", {112, 401, 90, 25}, "&Previous"},
        {"Button3", {427, 401, 90, 25}, "&Help"},
        {"ExitBtn", {534, 401, 90, 25}, "E&xit"},
    };
    for (const TControl& c : visible) {
        const QWidget* control = FindControl<QWidget>(&screen, c.Name);
        EXPECT_EQ(control->geometry(), c.Place) << c.Name;
        EXPECT_TRUE(control->isVisibleTo(&screen)) << c.Name;
        // Only buttons carry a caption to check, and none of them is the default button.
        if (auto* button = qobject_cast<const QPushButton*>(control)) {
            EXPECT_EQ(button->text(), c.Caption) << c.Name;
            EXPECT_FALSE(button->isDefault()) << c.Name;
        }
    }
    EXPECT_EQ(FindControl<QLabel>(&screen, "Label2")->text(), "Networking Basics");
    EXPECT_FALSE(FindControl<QPlainTextEdit>(&screen, "Memo2")->toPlainText().isEmpty());
    EXPECT_FALSE(FindControl<QLabel>(&screen, "Label4")->text().isEmpty());

    // The options screen's choices exist on this screen but stay hidden.
    for (const char* name : {"GroupBox1", "GroupBox2", "GroupBox3", "rsListBox1", "SelectAllBtn",
                             "SelectNoneBtn", "NumberOfQuestionsEdit", "TotalTime", "NextBtn"})
        EXPECT_FALSE(FindControl<QWidget>(&screen, name)->isVisibleTo(&screen)) << name;
    // Help here is Button3, and there is no HelpBtn child at all.
    EXPECT_EQ(screen.findChild<QWidget*>("HelpBtn"), nullptr);
    EXPECT_EQ(screen.findChild<QStatusBar*>(), nullptr);
    EXPECT_EQ(screen.DefaultButton(), nullptr);
}

TEST_F(PracticeDisclaimerTest, ShowsTheLogosThatExist) {
    // Only Logo1 and Logo3 have files, so Logo2 must stay without a picture.
    P.F.WriteLogo("Logo1.bmp");
    P.F.WriteLogo("Logo3.bmp");
    Open(PracticeSettings("T", 6, 45, 700, {"A"}));
    const auto picture = [&](const char* name) {
        return FindControl<QLabel>(&Screen(), name)->pixmap();
    };
    EXPECT_FALSE(picture("Logo1").isNull());
    EXPECT_TRUE(picture("Logo2").isNull());
    EXPECT_FALSE(picture("Logo3").isNull());
}

TEST_F(PracticeDisclaimerTest, StartBuildsTheTestFromEveryObjectiveAndTheSettingsFile) {
    TProgram& program = Open(PracticeSettings("T", 6, 45, 700, {"A", "B", "C"}));
    Start();

    EXPECT_TRUE(program.Questions->Visible());
    EXPECT_FALSE(program.Disclaimer->Visible());
    // Count and time come from the settings file as written.
    EXPECT_EQ(program.Settings.NumberOfQuestions, 6);
    EXPECT_EQ(program.Settings.MinutesLeft, 45);
    const TControlForm& control = *program.ControlForm;
    // Six drawn records plus the placeholder at entry 0. userAnswers holds only the placeholder
    // until an item is left.
    EXPECT_EQ(control.RecordNo.size(), 7);
    EXPECT_EQ(control.correctAnswers.size(), 7);
    EXPECT_EQ(control.userAnswers, QStringList{"0"});
    EXPECT_EQ(control.AllObjectives, QStringList({"A", "B", "C"}));
    EXPECT_EQ(DrawnObjectives(), QSet<QString>({"A", "B", "C"}));
    EXPECT_EQ(program.CurrentItem, 1);
    // The question table stands on the first drawn record.
    EXPECT_EQ(program.Questions->TzDbf1->RecNo(), control.RecordNo.at(1).toInt());
}

TEST_F(PracticeDisclaimerTest, CountsAboveWhatTheTableHoldsAreLowered) {
    struct TCase {
        QStringList Arguments;
        int Questions; // in the settings file
        int Expected;
        QSet<QString> Objectives;
    };
    // Command-line numbers choose objectives counting from 1. "2" is B with four records, so 6
    // becomes 4; "1 3" are A and C with eight records, so 20 becomes 8.
    const QList<TCase> cases = {
        // Start Test lowers the count to the table's records...
        {{}, 50, 12, {"A", "B", "C"}},
        // ...and the selection to the questions of the chosen objectives.
        {{"ev101.ini", "2"}, 6, 4, {"B"}},
        {{"ev101.ini", "1", "3"}, 20, 8, {"A", "C"}},
    };
    for (const TCase& c : cases) {
        // A fresh fixture per case, whose boxes are checked inside the loop before it is
        // destroyed.
        TPracticeFixture fixture;
        TProgram& program = fixture.Start(
            PracticeSettings("T", c.Questions, 30, 700, {"A", "B", "C"}), Table, c.Arguments);
        Click(program.StartUp, "NextBtn");
        Click(program.Disclaimer, "Button1");
        const QString label = c.Arguments.join(' ');
        EXPECT_TRUE(program.Questions->Visible()) << label.toStdString();
        EXPECT_EQ(program.Settings.NumberOfQuestions, c.Expected) << label.toStdString();
        const QStringList& recordNo = program.ControlForm->RecordNo;
        // One more than the count, for the placeholder at entry 0.
        EXPECT_EQ(recordNo.size(), c.Expected + 1) << label.toStdString();
        QSet<QString> drawn;
        for (qsizetype i = 1; i < recordNo.size(); ++i)
            drawn << Table.at(recordNo[i].toInt() - 1);
        EXPECT_EQ(drawn, c.Objectives) << label.toStdString();
        fixture.F.Dialogs().ExpectNoMoreBoxes();
    }
}

// A refused Start shows only the message box: nothing is drawn and the disclaimer stays up.
TEST_F(PracticeDisclaimerTest, NothingToTestKeepsTheScreenAndItsOnlyWayOutIsBack) {
    // The command line names no objective of the list.
    TProgram& program =
        Open(PracticeSettings("T", 6, 45, 700, {"A", "B", "C"}), {"ev101.ini", "9"});
    Start();
    P.F.Dialogs().ExpectBoxes({PlainBox(Title, NoObjective)});
    EXPECT_TRUE(program.Disclaimer->Visible());
    EXPECT_FALSE(program.Questions->Visible());
    // Nothing was drawn.
    EXPECT_TRUE(program.ControlForm->RecordNo.isEmpty());

    // Coming back from the box gives the same choice, so Start refuses again.
    Start();
    P.F.Dialogs().ExpectBoxes({PlainBox(Title, NoObjective)});
    // Button2 is Previous.
    Click(program.Disclaimer, "Button2");
    EXPECT_TRUE(program.StartUp->Visible());
    EXPECT_FALSE(program.Disclaimer->Visible());
}

TEST_F(PracticeDisclaimerTest, PreviousNextAndStartUseTheSettingsReadAgain) {
    TProgram& program = Open(PracticeSettings("First", 6, 45, 700, {"A", "B", "C"}));
    // Rewritten while the disclaimer is up. The screen keeps the old name until Previous and Next
    // read the file again.
    P.Rewrite(PracticeSettings("Second", 3, 20, 700, {"C"}));
    Click(&Screen(), "Button2");
    ASSERT_TRUE(program.StartUp->Visible());
    EXPECT_FALSE(program.Disclaimer->Visible());

    Click(program.StartUp, "NextBtn");
    EXPECT_EQ(FindControl<QLabel>(&Screen(), "Label2")->text(), "Second");
    Start();
    EXPECT_EQ(program.Settings.NumberOfQuestions, 3);
    EXPECT_EQ(program.Settings.MinutesLeft, 20);
    EXPECT_EQ(program.ControlForm->AllObjectives, QStringList{"C"});
    EXPECT_EQ(DrawnObjectives(), QSet<QString>{"C"});
}

TEST_F(PracticeDisclaimerTest, ExitEndsTheProgramAndClosingGoesBack) {
    TProgram& program = Open(PracticeSettings("T", 6, 45, 700, {"A"}));
    // Closing the window returns to the start screen without ending the program; only ExitBtn ends
    // it.
    program.Disclaimer->Close();
    EXPECT_TRUE(program.StartUp->Visible());
    EXPECT_FALSE(program.App.Terminating());

    Click(program.StartUp, "NextBtn");
    Click(&Screen(), "ExitBtn");
    EXPECT_TRUE(program.App.Terminating());
    EXPECT_FALSE(program.Questions->Visible());
}

} // namespace
