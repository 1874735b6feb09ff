// The question screen's minute count, its expiry and the pause command.
#include "driving.h"
#include "questionsfixture.h"

#include "aboutbox.h"
#include "controlform.h"
#include "exhibitwnd.h"
#include "itemreview.h"
#include "notes.h"
#include "questions.h"
#include "results.h"
#include "timer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QThread>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// Text of the warning system box shown when the count runs out.
const QString ExpiryText =
    QStringLiteral("The time allocated for this test has expired. Your test will now be graded.");

// The question-screen fixture is held through a pointer so that Restart can replace the whole
// program between the cases of a table.
class TestTimerTest : public ::testing::Test {
protected:
    // Three items, records 1 to 3 in order; item 1 has a select note.
    TProgram& Begin(int minutes = 60) {
        TQuestionRecord noted;
        noted.SelectNote = QStringLiteral("Pick one.");
        // Item 1 carries the select note that appears at the front of the status text.
        TProgram& program = Q().Open({noted, TQuestionRecord(), TQuestionRecord()}, minutes);
        Q().Start({1, 2, 3});
        return program;
    }
    TQuestions& Screen() const { return Q().Screen(); }
    TTimer& Timer() const { return *Screen().Timer1; }
    // Returns a reference into the program's settings, so tests can set the count directly before
    // a tick.
    int& MinutesLeft() const { return Q().Program().Settings.MinutesLeft; }
    QString Status() const { return Screen().StatusBar1->currentMessage(); }
    QString TimeLabel() const { return Q().Program().ItemReview->TimeLabel->text(); }
    // Expects exactly one warning system box, titled "Time Has Expired".
    void ExpectExpiryBox() const {
        Q().F.Dialogs().ExpectBoxes(
            {SystemBox(QStringLiteral("Time Has Expired"), ExpiryText, QMessageBox::Warning)});
    }
    // Grading means the results are up, the question screen and the item review are hidden, and
    // the timer is stopped.
    void ExpectGraded() const {
        TProgram& program = Q().Program();
        EXPECT_TRUE(program.Results->Visible());
        EXPECT_FALSE(Screen().Visible());
        EXPECT_FALSE(program.ItemReview->Visible());
        EXPECT_FALSE(Timer().Enabled());
    }

    // Three items with a text exhibit each.
    TProgram& BeginWithExhibits() {
        TQuestionRecord record;
        record.ExhibFile = QStringLiteral("routes.txt");
        TProgram& program = Q().Open({record, record, record});
        // EXPECT rather than ASSERT on the open below, because gtest allows ASSERT only in
        // functions returning void.
        QDir().mkpath(program.Settings.ExhibitFolder);
        QFile exhibit(program.Settings.ExhibitFolder + QStringLiteral("/routes.txt"));
        EXPECT_TRUE(exhibit.open(QIODevice::WriteOnly));
        exhibit.write("10.0.0.0/8 via eth0\n");
        exhibit.close();
        Q().Start({1, 2, 3});
        return program;
    }

    TQuestionScreenFixture& Q() const { return *FQ; }
    // A new program for the next case of a table.
    void Restart() {
        // Checks the old program's boxes before discarding it, because TearDown only sees the last
        // fixture.
        FQ->F.Dialogs().ExpectNoMoreBoxes();
        FQ = std::make_unique<TQuestionScreenFixture>();
    }
    void TearDown() override {
        if (FQ->F.Started())
            FQ->F.Dialogs().ExpectNoMoreBoxes();
    }

    std::unique_ptr<TQuestionScreenFixture> FQ = std::make_unique<TQuestionScreenFixture>();
};

} // namespace

TEST_F(TestTimerTest, RunsFromTheFirstActivationOfTheQuestionScreen) {
    TProgram& program = Q().Open({TQuestionRecord(), TQuestionRecord()});
    // Before Start the timer is off, and a tick reports that it did not run.
    EXPECT_FALSE(Timer().Enabled());
    EXPECT_FALSE(Timer().Tick());
    Q().Start({1, 2});
    EXPECT_TRUE(Timer().Enabled());
    // One tick per minute: 60000 ms. The count starts at the default limit of 60.
    EXPECT_EQ(Timer().Interval(), 60000);
    EXPECT_EQ(program.Settings.MinutesLeft, 60);
}

TEST_F(TestTimerTest, ATickCountsDownOnTheStatusLineAndTheItemReview) {
    struct TCase {
        int Before;
        QString Status, Label;
    };
    const QList<TCase> cases = {
        {45, "Pick one.  Time remaining: 44 minutes", "Time remaining: 44 minutes"},
        {3, "Pick one.  Time remaining: 2 minutes", "Time remaining: 2 minutes"},
        // Only the tick writes the singular.
        {2, "Pick one.  Time remaining: 1 minute", "Time remaining: 1 minute"},
    };
    Begin();
    for (const TCase& c : cases) {
        // The count is set before each tick, so cases do not depend on one another.
        MinutesLeft() = c.Before;
        ASSERT_TRUE(Timer().Tick());
        EXPECT_EQ(Status(), c.Status);
        EXPECT_EQ(TimeLabel(), c.Label);
        EXPECT_EQ(MinutesLeft(), c.Before - 1);
        EXPECT_TRUE(Timer().Enabled());
        EXPECT_TRUE(Screen().Visible());
    }
}

TEST_F(TestTimerTest, TheLastMinuteEndsTheTestWithAWarningAndGradesIt) {
    constexpr int Lowest = std::numeric_limits<int>::min();
    struct TCase {
        // The time limit given to Begin.
        int Minutes;   // the time limit entered
        // Because 0 means "keep the limit", a case cannot set the count to 0 directly.
        int SetBefore; // or, when not 0, the count just before the tick
        int After;
        QString Label;
    };
    const QList<TCase> cases = {
        {60, 1, 0, "Time remaining: 0 minutes"},
        // A limit of 0 or less runs out at the first tick.
        {0, 0, -1, "Time remaining: -1 minutes"},
        {-5, 0, -6, "Time remaining: -6 minutes"},
        // The count cannot go below the lowest whole number.
        {60, Lowest, Lowest, QStringLiteral("Time remaining: %1 minutes").arg(Lowest)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Minutes);
        Begin(c.Minutes);
        if (c.SetBefore != 0)
            MinutesLeft() = c.SetBefore;
        ASSERT_TRUE(Timer().Tick());
        ExpectExpiryBox();
        EXPECT_EQ(MinutesLeft(), c.After);
        EXPECT_EQ(TimeLabel(), c.Label);
        // Coming back from the system box does not activate the question screen again,
        // which would write the minutes over the expiry.
        EXPECT_EQ(Status(), "Time Expired");
        ExpectGraded();
        // After grading, the timer no longer runs, and a tick reports that.
        EXPECT_FALSE(Timer().Tick());
        Restart();
    }
}

TEST_F(TestTimerTest, ExpiryGradesTheItemsAsTheyWereLastLeft) {
    TProgram& program = Begin();
    Q().Answer("A");
    Q().Next();
    // Item 2 is answered on screen but never left.
    Q().Answer("A");
    // One minute left, so the next tick is the last.
    MinutesLeft() = 1;
    Timer().Tick();
    ExpectExpiryBox();
    ExpectGraded();
    EXPECT_EQ(Q().Control().userAnswers, QStringList({"0", "A    "}));
    EXPECT_EQ(program.ObjectiveAsked[1], 1);
    EXPECT_EQ(program.ObjectiveCorrect[1], 1);
}

TEST_F(TestTimerTest, TimeRunsOutWhileTheItemReviewIsShown) {
    TProgram& program = Begin();
    // Moving past item 3 leaves the question screen for the item review.
    for (int i = 0; i < 3; ++i)
        Q().Next();
    ASSERT_TRUE(program.ItemReview->Visible());
    ASSERT_FALSE(Screen().Visible());
    MinutesLeft() = 2;
    // Ticks still count down while only the item review is up, and they write to its label.
    ASSERT_TRUE(Timer().Tick());
    EXPECT_EQ(TimeLabel(), "Time remaining: 1 minute");
    ASSERT_TRUE(Timer().Tick());
    EXPECT_EQ(TimeLabel(), "Time remaining: 0 minutes");
    ExpectExpiryBox();
    ExpectGraded();
    // All three items were left before the expiry.
    EXPECT_EQ(program.ObjectiveAsked[1], 3);
}

TEST_F(TestTimerTest, ActivationStartsTheTimerAndWritesTheMinutesLeft) {
    TProgram& program = Begin();
    // The timer is stopped by hand so the checks below can see that activation restarts it.
    Timer().SetEnabled(false);
    MinutesLeft() = 1;
    // Back from the plain message box.
    program.App.MessageBox(QStringLiteral("Note"));
    Q().F.Dialogs().ExpectBoxes({PlainBox(program.App.Title(), QStringLiteral("Note"))});
    EXPECT_TRUE(Timer().Enabled());
    // Written with "minutes" even for 1, because only the tick writes the singular.
    EXPECT_EQ(Status(), "Pick one.  Time remaining: 1 minutes");

    // Shown again after the item review.
    for (int i = 0; i < 3; ++i)
        Q().Next();
    Timer().SetEnabled(false);
    MinutesLeft() = 7;
    Screen().Show();
    EXPECT_TRUE(Timer().Enabled());
    // The select note is missing, so the status begins with the two spaces alone.
    EXPECT_EQ(Status(), "  Time remaining: 7 minutes") << "item 3 has no select note";
}

TEST_F(TestTimerTest, PauseStopsTheCountAndResumeStartsAFullMinute) {
    Begin();
    // A count of 30 must stay the same through the pause.
    MinutesLeft() = 30;
    Screen().PauseTimer1->trigger();
    EXPECT_EQ(Screen().PauseTimer1->text(), "Resume Timer");
    EXPECT_TRUE(Screen().PausedIcon->isVisibleTo(&Screen()));
    EXPECT_FALSE(Timer().Enabled());
    EXPECT_FALSE(Timer().Tick());
    EXPECT_EQ(MinutesLeft(), 30);

    Screen().PauseTimer1->trigger();
    EXPECT_EQ(Screen().PauseTimer1->text(), "Pause Timer");
    EXPECT_FALSE(Screen().PausedIcon->isVisibleTo(&Screen()));
    EXPECT_TRUE(Timer().Enabled());
    // Resuming starts a fresh 60000 ms minute, so the time left on it is above 59000 ms.
    EXPECT_GT(Timer().RemainingTime(), 59000);
    EXPECT_TRUE(Timer().Tick());
    EXPECT_EQ(MinutesLeft(), 29);
}

TEST_F(TestTimerTest, AnActivationEndsAPauseButLeavesTheMenuAndIconAsTheyWere) {
    TProgram& program = Begin();
    Screen().PauseTimer1->trigger();
    // Coming back from the box activates the question screen while it is paused.
    program.App.MessageBox(QStringLiteral("Note"));
    Q().F.Dialogs().ExpectBoxes({PlainBox(program.App.Title(), QStringLiteral("Note"))});
    EXPECT_TRUE(Timer().Enabled());
    EXPECT_EQ(Screen().PauseTimer1->text(), "Resume Timer");
    EXPECT_TRUE(Screen().PausedIcon->isVisibleTo(&Screen()));

    // One more trigger switches the menu and icon back, and the timer keeps running.
    Screen().PauseTimer1->trigger();
    EXPECT_EQ(Screen().PauseTimer1->text(), "Pause Timer");
    EXPECT_FALSE(Screen().PausedIcon->isVisibleTo(&Screen()));
    EXPECT_TRUE(Timer().Enabled());
}

namespace {

// The user opens another screen of the program from the question screen, closes it and so
// comes back to the question screen.
struct TVisit {
    // Name used in the trace.
    const char* Screen;
    // Opens the other screen from the question screen.
    std::function<void(TQuestions&)> Open;
    // Returns the screen that Open is expected to bring up.
    std::function<TForm*(TProgram&)> Opened;
};

// The exhibit entry needs an exhibit file for the current item, which is why the test begins with
// BeginWithExhibits.
const TVisit Visits[] = {
    {"about box", [](TQuestions& q) { q.About1->trigger(); },
     [](TProgram& p) -> TForm* { return p.AboutBox; }},
    {"exhibit", [](TQuestions& q) { Click(&q, QStringLiteral("ExhibitBtn")); },
     [](TProgram& p) -> TForm* { return p.ExhibitWnd; }},
    {"notes", [](TQuestions& q) { q.OpenNotes1->trigger(); },
     [](TProgram& p) -> TForm* { return p.Notes; }},
};

} // namespace

TEST_F(TestTimerTest, ComingBackFromAnotherScreenEndsAPauseButNotTheRunningMinute) {
    for (const TVisit& visit : Visits) {
        SCOPED_TRACE(visit.Screen);
        TProgram& program = BeginWithExhibits();
        // Opens the other screen, checks it is up, closes it and activates the question screen
        // again, as a user returning to it would.
        auto goAndComeBack = [&] {
            visit.Open(Screen());
            TForm* other = visit.Opened(program);
            ASSERT_TRUE(other->Visible());
            other->Close();
            Screen().UserActivates();
        };

        MinutesLeft() = 20;
        Screen().PauseTimer1->trigger();
        goAndComeBack();
        EXPECT_TRUE(Timer().Enabled()) << "the pause outlived the activation";
        EXPECT_EQ(Screen().PauseTimer1->text(), "Resume Timer");
        EXPECT_TRUE(Screen().PausedIcon->isVisibleTo(&Screen()));
        // The item has no select note, so the status starts with the two spaces.
        EXPECT_EQ(Status(), "  Time remaining: 20 minutes");
        EXPECT_EQ(MinutesLeft(), 20);

        // Running again (the menu item only catches up); part of a minute goes by.
        Screen().PauseTimer1->trigger();
        // Lets a few milliseconds of the running minute pass.
        QThread::msleep(5);
        const int remaining = Timer().RemainingTime();
        goAndComeBack();
        EXPECT_TRUE(Timer().Enabled());
        // The time left on the minute must not grow on return. If it did, the minute would have
        // started over and the count would lag.
        EXPECT_LE(Timer().RemainingTime(), remaining) << "the minute started over";
        EXPECT_EQ(MinutesLeft(), 20);
        Restart();
    }
}

TEST_F(TestTimerTest, TimeRunsOutWhileAMessageBoxIsOpen) {
    TProgram& program = Begin();
    // Moving past item 3 shows the item review, whose invalid-number box is used below.
    for (int i = 0; i < 3; ++i)
        Q().Next();
    ASSERT_TRUE(program.ItemReview->Visible());
    MinutesLeft() = 1;
    // The last minute ends while the item review's box waits for the user.
    Q().F.Dialogs().WhileNextBoxIsOpen([this] { EXPECT_TRUE(Timer().Tick()); });
    // There are only three items, so "9" is rejected with the "Invalid question number" box.
    SetText(program.ItemReview, QStringLiteral("Edit1"), QStringLiteral("9"));
    Click(program.ItemReview, QStringLiteral("Button4"));
    // The item review's box comes first, then the expiry warning.
    Q().F.Dialogs().ExpectBoxes(
        {PlainBox(program.App.Title(), QStringLiteral("Invalid question number")),
         SystemBox(QStringLiteral("Time Has Expired"), ExpiryText, QMessageBox::Warning)});
    // Closing the first box brings back neither the question screen nor its timer.
    ExpectGraded();
    EXPECT_FALSE(Timer().Tick());
    EXPECT_EQ(program.ObjectiveAsked[1], 3);
}
