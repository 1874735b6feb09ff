// A command that moves to another item while another program has shortened the question
// table's memo file: the move fails, the error is shown, and the user stays on the item as it
// was, with nothing recorded against another item.
#include "driving.h"
#include "fixtures.h"
#include "questionsfixture.h"

#include "controlform.h"
#include "dbcontrols.h"
#include "grader.h"
#include "itemreview.h"
#include "misseditemswnd.h"
#include "questions.h"
#include "results.h"
#include "rslistbox.h"
#include "timer.h"
#include "tzdbf.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace {

// Longer than what one read of the memo file brings in, so that every move to another
// record reads the file afresh rather than what an earlier read left in memory.
const QString LongFeedback = QStringLiteral("Feedback. ").repeated(40000);

// Checks that a move off the current item fails cleanly when the memo file, the .dbt beside the
// table's .dbf, is cut to its 512-byte header while the program runs. Records builds items whose
// long feedback makes every record change read the memo file again. Seen captures the question
// screen, the review window and the control form's per-item lists, and the parameterised test
// compares a capture taken before each moving command in the TRoad values with one taken after.
// Each road's Before runs while the file is still whole, and ShortenMemo follows it, since a
// shortened file would make Before's own moves fail. Two more tests cover grading after failed
// moves and a permissions change that leaves the file's bytes alone.
QList<TQuestionRecord> Records(int count) {
    QList<TQuestionRecord> records;
    for (int k = 1; k <= count; ++k) {
        TQuestionRecord r;
        r.Question = QStringLiteral("Question %1?").arg(k);
        r.Objective = QStringLiteral("Objective %1").arg(k);
        r.Checks = QStringLiteral("TFTFF"); // independent boxes: any letters can be checked
        r.Feedback = LongFeedback;
        records << r;
    }
    return records;
}

// What the user sees and what the test has recorded.
struct TSeen {
    int CurrentItem = 0;
    // RecNo is the table's cursor. It is kept apart from CurrentItem so that a cursor left on
    // another record shows even when the item number has not changed.
    int RecNo = 0;
    QString Caption, Question, Objective;
    bool ScreenShown = false, ReviewShown = false;
    QString Checked;
    bool Marked = false;
    QStringList Buttons;
    // These mirror the control form's lists, where index 0 holds the placeholder "0" and item k
    // sits at index k.
    QStringList userAnswers, marked, incompletes, Objectives, QuestionList;
};

class FailedMoveTest : public ::testing::Test {
public:
    TQuestions& Screen() const { return Q.Screen(); }
    TItemReview& Review() const { return *Q.Program().ItemReview; }
    TControlForm& Control() const { return Q.Control(); }
    QString Title() const { return Q.F.App().Title(); }

    // Another program cuts the memo file down to its header.
    QString ShortenMemo() const {
        QString memo = Screen().TzDbf1->FileName();
        memo.replace(QStringLiteral(".dbf"), QStringLiteral(".dbt"));
        // EXPECT rather than ASSERT lets the helper still return the name for the box check.
        EXPECT_TRUE(QFile::resize(memo, 512)) << memo.toStdString();
        return memo;
    }
    void ExpectChangedBox(const QString& memo) const {
        Q.F.Dialogs().ExpectBoxes({ErrorBox(
            Title(), QStringLiteral("Memo file '%1' changed while it was open").arg(memo))});
    }

    void Leave(const QString& letters, bool mark) const {
        // The answer and the mark are recorded only by moving on with Next; empty letters leave
        // the item incomplete.
        Q.Answer(letters);
        Screen().MarkCheckBox->setChecked(mark);
        Q.Next();
    }
    void DoubleClickLine(int row) const {
        TrsListBox* list = Review().rsListBox1;
        // Both clicks land on the viewport at the centre of the row: the single click selects the
        // line and the double click then acts on it.
        const QPoint at = list->ItemRect(row).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    void ClickScreen(const char* name) const { Click(&Screen(), QString::fromLatin1(name)); }
    void ClickReview(const char* name) const { Click(&Review(), QString::fromLatin1(name)); }

    TSeen Seen() const {
        TQuestions& screen = Screen();
        TSeen seen;
        seen.CurrentItem = Q.Program().CurrentItem;
        seen.RecNo = screen.TzDbf1->RecNo();
        seen.Caption = screen.Caption();
        seen.Question = screen.QuestionMemo->Text();
        seen.Objective = screen.Objective->Text();
        seen.ScreenShown = screen.Visible();
        seen.ReviewShown = Review().Visible();
        seen.Checked = Q.Checked();
        seen.Marked = screen.MarkCheckBox->isChecked();
        for (QPushButton* button :
             {screen.NewNextBtn, screen.newPrevBtn, screen.NextMarkedBtn, screen.PrevMarkedBtn,
              screen.NextIncompleteBtn, screen.PrevIncompleteBtn, screen.ItemReviewBtn})
            seen.Buttons << button->objectName() + (button->isVisibleTo(&screen) ? " shown" : "") +
                                (button->isEnabled() ? " enabled" : "");
        const TControlForm& control = Control();
        seen.userAnswers = control.userAnswers;
        seen.marked = control.marked;
        seen.incompletes = control.incompletes;
        seen.Objectives = control.Objective;
        seen.QuestionList = control.QuestionList;
        return seen;
    }

    void TearDown() override {
        if (Q.F.Started())
            Q.F.Dialogs().ExpectNoMoreBoxes();
    }

    TQuestionScreenFixture Q;
};

// One command that moves: `Before` brings the user to where it starts, the file still whole;
// `Take` is the command.
struct TRoad {
    const char* Name;
    std::function<void(const FailedMoveTest&)> Before;
    std::function<void(const FailedMoveTest&)> Take;
};

// This lets gtest print a road by its Name in failure messages.
void PrintTo(const TRoad& road, std::ostream* out) {
    *out << road.Name;
}

class FailedMoveRoadTest : public FailedMoveTest, public ::testing::WithParamInterface<TRoad> {};

} // namespace

TEST_P(FailedMoveRoadTest, LeavesTheItemAsItWasAndShowsTheError) {
    const TRoad& road = GetParam();
    // Four items, records 1 to 4; items 1 and 3 marked, 2 and 4 incomplete.
    Q.Open(Records(4));
    Q.Start({1, 2, 3, 4});
    // After the fourth Leave the test has moved past the last item, so the review window is shown.
    Leave("A", true);
    Leave("", false);
    Leave("B", true);
    Leave("", false);
    ASSERT_TRUE(Review().Visible());
    // Before moves from the review to the starting item; the review roads leave it empty and start
    // from the review itself.
    road.Before(*this);
    if (Screen().Visible()) {
        // Changed on screen and not yet recorded.
        Q.Answer("CD");
        Screen().MarkCheckBox->toggle();
    }
    const TSeen before = Seen();
    // The memo file is shortened only after the first capture, so Seen still reads a whole file.
    const QString memo = ShortenMemo();

    road.Take(*this);
    ExpectChangedBox(memo);

    const TSeen after = Seen();
    EXPECT_EQ(after.CurrentItem, before.CurrentItem);
    EXPECT_EQ(after.RecNo, before.RecNo);
    EXPECT_EQ(after.Caption, before.Caption);
    EXPECT_EQ(after.Question, before.Question);
    EXPECT_EQ(after.Objective, before.Objective);
    EXPECT_EQ(after.ScreenShown, before.ScreenShown);
    EXPECT_EQ(after.ReviewShown, before.ReviewShown);
    EXPECT_EQ(after.Checked, before.Checked);
    EXPECT_EQ(after.Marked, before.Marked);
    EXPECT_EQ(after.Buttons, before.Buttons);
    EXPECT_EQ(after.QuestionList, before.QuestionList);

    // Only the item on screen may have been recorded, and only as it stands there.
    const int k = before.CurrentItem;
    // If the move started from the question screen, the item on it may have been recorded at index
    // k before the move failed. Starting from item 1 with "CD" typed, userAnswers[1] becomes "CD
    // " (padded to five), marked[1] follows the toggled box and incompletes[1] becomes "o".
    // Starting from the review, every list must be unchanged.
    auto recorded = [&](QStringList list, const QString& entry) {
        if (before.ScreenShown)
            list[k] = entry;
        return list;
    };
    EXPECT_EQ(after.userAnswers, recorded(before.userAnswers, "CD   "));
    EXPECT_EQ(after.marked, recorded(before.marked, before.Marked ? "M" : "o"));
    EXPECT_EQ(after.incompletes, recorded(before.incompletes, "o"));
    EXPECT_EQ(after.Objectives, before.Objectives);
}

// The ReviewMarked and ReviewIncomplete roads show that the review's Button1 starts the round of
// marked items and Button2 the round of incomplete ones. Each Previous road first steps forward
// once so that there is a previous item to go back to.
INSTANTIATE_TEST_SUITE_P(
    Roads, FailedMoveRoadTest,
    ::testing::Values(TRoad{"Next", [](const FailedMoveTest& t) { t.DoubleClickLine(0); },
                            [](const FailedMoveTest& t) { t.ClickScreen("NewNextBtn"); }},
                      TRoad{"Previous", [](const FailedMoveTest& t) { t.DoubleClickLine(1); },
                            [](const FailedMoveTest& t) { t.ClickScreen("newPrevBtn"); }},
                      TRoad{"NextMarked", [](const FailedMoveTest& t) { t.ClickReview("Button1"); },
                            [](const FailedMoveTest& t) { t.ClickScreen("NextMarkedBtn"); }},
                      TRoad{"PreviousMarked",
                            [](const FailedMoveTest& t) {
                                t.ClickReview("Button1");
                                t.ClickScreen("NextMarkedBtn");
                            },
                            [](const FailedMoveTest& t) { t.ClickScreen("PrevMarkedBtn"); }},
                      TRoad{"NextIncomplete",
                            [](const FailedMoveTest& t) { t.ClickReview("Button2"); },
                            [](const FailedMoveTest& t) { t.ClickScreen("NextIncompleteBtn"); }},
                      TRoad{"PreviousIncomplete",
                            [](const FailedMoveTest& t) {
                                t.ClickReview("Button2");
                                t.ClickScreen("NextIncompleteBtn");
                            },
                            [](const FailedMoveTest& t) { t.ClickScreen("PrevIncompleteBtn"); }},
                      TRoad{"ReviewDoubleClick", [](const FailedMoveTest&) {},
                            [](const FailedMoveTest& t) { t.DoubleClickLine(1); }},
                      TRoad{"ReviewItem", [](const FailedMoveTest&) {},
                            [](const FailedMoveTest& t) {
                                // Item number 2 is typed into Edit1 and then Button4 is pressed.
                                SetText(&t.Review(), QStringLiteral("Edit1"), QStringLiteral("2"));
                                t.ClickReview("Button4");
                            }},
                      TRoad{"ReviewMarked", [](const FailedMoveTest&) {},
                            [](const FailedMoveTest& t) { t.ClickReview("Button1"); }},
                      TRoad{"ReviewIncomplete", [](const FailedMoveTest&) {},
                            [](const FailedMoveTest& t) { t.ClickReview("Button2"); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FailedMoveTest, AShortenedMemoFileKeepsTheAnswersOnTheItemTheUserSaw) {
    // Three items of three objectives; item 1's key is A and C.
    TProgram& program = Q.Open(Records(3));
    Q.Start({1, 2, 3});
    // The file is shortened before any move, so every Next in this test fails.
    const QString memo = ShortenMemo();

    // The first Next fails and leaves the user on item 1, who then changes the answer to AC before
    // two more Next presses fail as well.
    Q.Answer("A");
    Q.Next();
    ExpectChangedBox(memo);
    EXPECT_EQ(Screen().Caption(), "Item 1 of 3");
    Q.Answer("AC");
    Q.Next();
    ExpectChangedBox(memo);
    Q.Next();
    ExpectChangedBox(memo);
    EXPECT_EQ(Screen().Caption(), "Item 1 of 3");
    EXPECT_EQ(program.CurrentItem, 1);
    EXPECT_FALSE(Review().Visible());
    // Checked letters are shown by position, with a dot for each box left unchecked.
    EXPECT_EQ(Q.Checked(), "A.C..");

    // Items 2 and 3 were never seen, so nothing is recorded for them.
    EXPECT_EQ(Control().userAnswers, QStringList({"0", "AC   "}));
    EXPECT_EQ(Control().Objective, QStringList({"0", "Objective 1"}));
    EXPECT_EQ(Control().QuestionList, QStringList({"0", "Question 1?"}));

    // The time runs out: item 1 counts under its objective, the others under none.
    program.Settings.MinutesLeft = 1;
    Screen().Timer1->Tick();
    Q.F.Dialogs().ExpectBoxes({SystemBox(
        QStringLiteral("Time Has Expired"),
        QStringLiteral(
            "The time allocated for this test has expired. Your test will now be graded."),
        QMessageBox::Warning)});
    ASSERT_TRUE(program.Results->Visible());
    // Item 1's answer of AC matches its key (TFTFF checks A and C), so objective 1 scores one of
    // one.
    EXPECT_EQ(program.ObjectiveAsked[1], 1);
    EXPECT_EQ(program.ObjectiveCorrect[1], 1);
    EXPECT_EQ(program.ObjectiveAsked[2] + program.ObjectiveAsked[3], 0);
    QStringList analysis;
    for (int i = 0; i < program.Results->ObjectiveAnalysisList->count(); ++i)
        analysis << program.Results->ObjectiveAnalysisList->item(i)->text();
    EXPECT_EQ(analysis, QStringList({ObjectiveAnalysisLine(1, "Objective 1", 100)}));
}

// A change of the memo file's permissions, put back at once, changes none of its bytes: the
// user moves on from item 1, and after grading the missed-questions report reads the questions
// again, after another such change.
TEST_F(FailedMoveTest, APermissionsChangeOfTheMemoFileLeavesTheTestRunning) {
    TProgram& program = Q.Open(Records(3));
    Q.Start({1, 2, 3});
    QString memo = Screen().TzDbf1->FileName();
    memo.replace(QStringLiteral(".dbf"), QStringLiteral(".dbt"));
    const QByteArray name = QFile::encodeName(memo);
    // Was keeps the original mode; only its permission bits (07777) are put back, because st_mode
    // also holds the file-type bits.
    struct stat was {};
    ASSERT_EQ(stat(name.constData(), &was), 0);
    auto chmodAndBack = [&] {
        WaitForTheFileClock(memo);
        ASSERT_EQ(chmod(name.constData(), 0640), 0);
        ASSERT_EQ(chmod(name.constData(), was.st_mode & 07777), 0);
    };

    chmodAndBack();
    Q.Answer("A");
    Q.Next();
    // The move succeeds because no byte of the file has changed.
    EXPECT_EQ(Screen().Caption(), "Item 2 of 3");
    EXPECT_EQ(Screen().QuestionMemo->Text(), "Question 2?");
    Q.Answer("AC");
    Q.Next();
    Q.Answer("B");
    Q.Next();
    ASSERT_TRUE(Review().Visible());
    EXPECT_EQ(Control().userAnswers, QStringList({"0", "A    ", "AC   ", "B    "}));

    program.Settings.WriteScores = 0;
    program.App.Guard([this] { Control().GradeTest(); });
    ASSERT_TRUE(program.Results->Visible());
    chmodAndBack();
    Click(program.Results, QStringLiteral("ShowMeWhatIMissedBtn"));
    ASSERT_TRUE(program.MissedItemsWnd->Visible());
    const QStringList lines = program.MissedItemsWnd->Lines();
    // Item 1 (A) and item 3 (B) both miss the AC key, while item 2's AC is right, so only
    // questions 1 and 3 are listed.
    EXPECT_EQ(lines.filter(QStringLiteral("?")), QStringList({"Question 1?", "Question 3?"}));
    // The long feedback of both missed items is read after the second permissions change.
    EXPECT_EQ(lines.filter(QStringLiteral("Feedback. Feedback.")).size(), 2);
}
