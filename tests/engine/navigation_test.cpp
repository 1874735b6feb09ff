// Recording the item being left, and Next, Previous and Item Review on the question screen.
#include "driving.h"
#include "questionsfixture.h"

#include "controlform.h"
#include "itemreview.h"
#include "questions.h"
#include "rslistbox.h"
#include "tzdbf.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each control list starts with this "0" entry so that index n belongs to item n; a list still
// equal to it has recorded no item.
const QStringList Placeholder = {"0"};

// Builds one question record; Checks holds one T or F per answer, and a single T, as in "FTFFF",
// gives the item round boxes (see OnlyLeavingTheItemRecordsIt).
TQuestionRecord Question(const QString& question, const QString& objective,
                         const QString& checks = QStringLiteral("TFTFF")) {
    TQuestionRecord r;
    r.Question = question;
    r.Objective = objective;
    r.Checks = checks;
    r.Answers[4] = QStringLiteral("Fifth answer");
    return r;
}

class NavigationTest : public ::testing::Test {
protected:
    // Items 1 to 3 are records 2, 3 and 1.
    TProgram& OpenThree() {
        // Record 2, shown as item 1, starts with blanks and a CRLF and has a second line, so its
        // excerpt comes out as "First question?..."; record 3, shown as item 2, has one correct
        // answer.
        TProgram& program = Q.Open({Question("Third question?", "Switching"),
                                    Question("  \r\nFirst question?\r\nPick two.", "Routing"),
                                    Question("Second question?", "Naming", "FTFFF")});
        Q.Start({2, 3, 1});
        return program;
    }
    TQuestions& Screen() { return Q.Screen(); }
    TControlForm& Control() { return Q.Control(); }
    int CurrentItem() const { return Q.Program().CurrentItem; }
    // The record number the question table stands on; with the order {2, 3, 1}, item 2 shows
    // record 3.
    int Record() { return Screen().TzDbf1->RecNo(); }
    // RecordsTheAnswerStringAndTheIncompleteFlag uses its own fixtures and never starts Q, so the
    // check for unclaimed message boxes runs only when Q was started.
    void TearDown() override {
        if (Q.F.Started())
            Q.F.Dialogs().ExpectNoMoreBoxes();
    }

    TQuestionScreenFixture Q;
};

} // namespace

TEST(QuestionExcerptTest, CutsAtAnEarlyCarriageReturnOrAfter64Characters) {
    // 61 and 64 characters sit just under and at the 64-character cut, so the cases can put a
    // carriage return at positions 62 and 63.
    const QString x61 = QString(61, u'x');
    const QString y64 = QString(64, u'y');
    struct TCase {
        QString Question, Excerpt;
    };
    // y64 fits and gets no marker; y64 + "z" has 65 characters, so the first 64 stay and "..." is
    // added, since the marker shows only that text was dropped. "\tQuestion?\r\n\r\n" has nothing
    // left after trimming, so it gets none.
    const QList<TCase> cases = {
        {"Short question?", "Short question?"},
        {"", ""},
        {y64, y64},
        {y64 + "z", y64 + "..."},
        // A carriage return at position 62 cuts before it; at 63 the 64 characters hold it.
        {x61 + "\r\nrest", x61 + "..."},
        {x61 + "x\r\nmore", x61 + "x\r\n..."},
        {"Which one?\r\nChoose two.", "Which one?..."},
        // Blanks and line breaks at both ends go first.
        {"\r\n   Which one?\r\nChoose two.\r\n", "Which one?..."},
        {"\tQuestion?\r\n\r\n", "Question?"},
        // Only a carriage return ends the first line.
        {"Line one\nLine two", "Line one\nLine two"},
    };
    // The input goes into the failure message so that a failing case names itself.
    for (const TCase& c : cases)
        EXPECT_EQ(TQuestions::QuestionExcerpt(c.Question), c.Excerpt) << c.Question.toStdString();
}

TEST_F(NavigationTest, NextRecordsTheItemAndShowsTheNextOne) {
    OpenThree();
    Q.Answer("AC");
    Screen().MarkCheckBox->setChecked(true);
    Q.Next();

    TControlForm& control = Control();
    // Index 1 is item 1: the excerpt of record 2, trimmed and cut at its carriage return.
    EXPECT_EQ(control.QuestionList, QStringList({"0", "First question?..."}));
    // "M" marks a marked item and "o" an unmarked one; in incompletes "o" is an answered item and
    // "I" an unanswered one, as the next test shows.
    EXPECT_EQ(control.marked, QStringList({"0", "M"}));
    EXPECT_EQ(control.incompletes, QStringList({"0", "o"}));
    // One place per answer, padded with blanks to five characters.
    EXPECT_EQ(control.userAnswers, QStringList({"0", "AC   "}));
    EXPECT_EQ(control.Objective, QStringList({"0", "Routing"}));
    EXPECT_EQ(CurrentItem(), 2);
    EXPECT_EQ(Record(), 3);
    EXPECT_EQ(Screen().Caption(), "Item 2 of 3");
    EXPECT_EQ(Screen().RichEdit6->Text(), "Second question?");
    // One character per box, the letter when checked and a dot when not; the new item starts with
    // no box checked and its mark cleared.
    EXPECT_EQ(Q.Checked(), ".....");
    EXPECT_FALSE(Screen().MarkCheckBox->isChecked());
    // The lists of the new item already know the item just left.
    EXPECT_EQ(Screen().markedList->Items(), QStringList({"1"}));
    // Item 1 was answered, so it is not in the incomplete list.
    EXPECT_TRUE(Screen().incompleteList->Items().isEmpty());
}

TEST_F(NavigationTest, RecordsTheAnswerStringAndTheIncompleteFlag) {
    struct TCase {
        QString Checked, AnswerString, Flag;
    };
    // Any checked letter makes the item complete; only no letter at all gives five blanks and "I".
    // The letters are left aligned, so "E" is recorded as "E    ".
    const QList<TCase> cases = {
        {"", "     ", "I"},
        {"AC", "AC   ", "o"},
        {"E", "E    ", "o"},
        {"ABCDE", "ABCDE", "o"},
    };
    for (const TCase& c : cases) {
        // A fresh fixture per case, so index 1 is the only item recorded.
        TQuestionScreenFixture q;
        q.Open({Question("One?", "Routing"), Question("Two?", "Routing")});
        q.Start({1, 2});
        q.Answer(c.Checked);
        q.Next();
        // value(1) yields an empty string if nothing was recorded, so a missing entry fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(q.Control().userAnswers.value(1), c.AnswerString) << c.Checked.toStdString();
        EXPECT_EQ(q.Control().incompletes.value(1), c.Flag) << c.Checked.toStdString();
    }
}

TEST_F(NavigationTest, PreviousRecordsWithoutTheExcerptAndGoesBack) {
    OpenThree();
    Q.Answer("A");
    Q.Next();
    Q.Answer("B");
    Screen().MarkCheckBox->setChecked(true);
    Q.Previous();

    TControlForm& control = Control();
    // Previous from item 2 records it at index 2 in every list but QuestionList, which keeps only
    // item 1's excerpt.
    EXPECT_EQ(control.QuestionList, QStringList({"0", "First question?..."}));
    EXPECT_EQ(control.marked, QStringList({"0", "o", "M"}));
    EXPECT_EQ(control.incompletes, QStringList({"0", "o", "o"}));
    EXPECT_EQ(control.userAnswers, QStringList({"0", "A    ", "B    "}));
    EXPECT_EQ(control.Objective, QStringList({"0", "Routing", "Naming"}));
    EXPECT_EQ(CurrentItem(), 1);
    // Back on item 1, which is record 2; its saved answer "A" shows again, and since item 1 was
    // unmarked the mark box is cleared.
    EXPECT_EQ(Record(), 2);
    EXPECT_EQ(Screen().Caption(), "Item 1 of 3");
    EXPECT_EQ(Q.Checked(), "A....");
    EXPECT_FALSE(Screen().MarkCheckBox->isChecked());

    // Back on item 2 its answer and mark are restored; leaving it by Next adds its excerpt.
    Q.Next();
    EXPECT_EQ(Q.Checked(), ".B...");
    EXPECT_TRUE(Screen().MarkCheckBox->isChecked());
    Q.Next();
    // "Second question?" is short and has no carriage return, so it gets no "...".
    EXPECT_EQ(control.QuestionList, QStringList({"0", "First question?...", "Second question?"}));
    EXPECT_EQ(CurrentItem(), 3);
}

TEST_F(NavigationTest, RevisitingAnItemReplacesItsEntries) {
    OpenThree();
    Q.Answer("AC");
    Q.Next();
    Q.Previous();
    // Previous shows the answer recorded for item 1.
    EXPECT_EQ(Q.Checked(), "A.C..");
    Q.Answer("");
    Screen().MarkCheckBox->setChecked(true);
    Q.Next();

    TControlForm& control = Control();
    // Entries are replaced at the item's index, not appended: item 1 was "o" and is now "M"; item
    // 2 was recorded, empty and unmarked, by the Previous.
    EXPECT_EQ(control.marked, QStringList({"0", "M", "o"}));
    EXPECT_EQ(control.incompletes, QStringList({"0", "I", "I"}));
    EXPECT_EQ(control.userAnswers, QStringList({"0", "     ", "     "}));
    EXPECT_EQ(control.QuestionList.size(), 2) << "an excerpt is never written twice";
    EXPECT_EQ(control.Objective.size(), 3);
    EXPECT_EQ(Screen().markedList->Items(), QStringList({"1"}));
    // Both items are unanswered; incompleteList holds them ascending and incompleteListP holds the
    // same numbers the other way round.
    EXPECT_EQ(Screen().incompleteList->Items(), QStringList({"1", "2"}));
    EXPECT_EQ(Screen().incompleteListP->Items(), QStringList({"2", "1"}));
}

// Previous writes the objective only where there is none; Next and Item Review replace it.
TEST_F(NavigationTest, PreviousAddsAMissingObjectiveButReplacesNone) {
    OpenThree();
    Q.Next();
    TControlForm& control = Control();
    // Index 1 already exists, so Previous must leave this value while Next overwrites it.
    control.Objective[1] = "Stale";
    Q.Previous();
    // Leaving item 2 by Previous filled its missing index 2; index 1 is untouched.
    EXPECT_EQ(control.Objective, QStringList({"0", "Stale", "Naming"}));
    Q.Previous(); // item 1 again
    EXPECT_EQ(control.Objective, QStringList({"0", "Stale", "Naming"}));
    Q.Next();
    // Next replaces the stale objective with item 1's own.
    EXPECT_EQ(control.Objective, QStringList({"0", "Routing", "Naming"}));
}

TEST_F(NavigationTest, PreviousOnItemOneRecordsItAndStays) {
    OpenThree();
    Q.Answer("C");
    Q.Previous();
    EXPECT_EQ(CurrentItem(), 1);
    // Previous on item 1 stays on record 2 and keeps the answer on screen, but still records the
    // item.
    EXPECT_EQ(Record(), 2);
    EXPECT_EQ(Screen().Caption(), "Item 1 of 3");
    EXPECT_EQ(Q.Checked(), "..C..");
    EXPECT_EQ(Control().userAnswers, QStringList({"0", "C    "}));
    EXPECT_EQ(Control().Objective, QStringList({"0", "Routing"}));
    EXPECT_EQ(Control().QuestionList, Placeholder) << "no excerpt below the last item";
}

TEST_F(NavigationTest, NextOnTheLastItemOpensTheItemReviewEachTime) {
    TProgram& program = OpenThree();
    Q.Next();
    Q.Next();
    Q.Answer("A");
    Q.Previous(); // on the last item Previous writes the excerpt
    // Indices 1 and 2 come from the two Next calls, index 3 from the Previous on item 3.
    EXPECT_EQ(Control().QuestionList.size(), 4);
    EXPECT_EQ(Control().QuestionList[3], "Third question?");
    Q.Next();
    Q.Answer("C");
    Q.Next();
    // Next on item 3 of 3 has no item to move to: it hides the screen and shows the review,
    // leaving CurrentItem and the caption at item 3.
    EXPECT_TRUE(program.ItemReview->Visible());
    EXPECT_FALSE(Screen().Visible());
    EXPECT_EQ(CurrentItem(), 3);
    EXPECT_EQ(Screen().Caption(), "Item 3 of 3");
    EXPECT_EQ(Control().userAnswers.value(3), "C    ");

    // Back from the review (its jump shows the screen again), changed, and Next once more.
    program.ItemReview->Hide();
    Screen().Show();
    Q.Answer("");
    Screen().MarkCheckBox->setChecked(true);
    Q.Next();
    EXPECT_TRUE(program.ItemReview->Visible());
    EXPECT_FALSE(Screen().Visible());
    TControlForm& control = Control();
    // The second Next replaced item 3's entries; items 1 and 2 were left unanswered and unmarked.
    EXPECT_EQ(control.marked, QStringList({"0", "o", "o", "M"}));
    EXPECT_EQ(control.incompletes, QStringList({"0", "I", "I", "I"}));
    // Leaving item 3 twice by Next adds no second entry to any list.
    for (const QStringList* list :
         {&control.userAnswers, &control.Objective, &control.QuestionList})
        EXPECT_EQ(list->size(), 4);
}

TEST_F(NavigationTest, ItemReviewRecordsWithoutTheExcerptAndEndsBrowsing) {
    TProgram& program = OpenThree();
    Q.Next();
    Q.Next();
    Q.Next(); // the review
    program.ItemReview->Hide();
    Screen().ItemReviewBtn->show();
    Screen().Show();
    // Browsing the marked items, as the review starts it.
    Screen().NewNextBtn->hide();
    Screen().newPrevBtn->hide();
    Screen().NextMarkedBtn->show();
    Screen().PrevMarkedBtn->show();
    // A stale objective on item 3 shows whether Item Review replaces it.
    Control().Objective[3] = "Stale";
    // A copy, to show that Item Review writes no excerpt.
    const QStringList excerpts = Control().QuestionList;
    Q.Answer("B");
    // Clicks the button by its object name, as a user would.
    Click(&Screen(), "ItemReviewBtn");

    TControlForm& control = Control();
    EXPECT_EQ(control.userAnswers.value(3), "B    ");
    EXPECT_EQ(control.incompletes.value(3), "o");
    // Item 3 is record 1, whose objective is "Switching".
    EXPECT_EQ(control.Objective.value(3), "Switching");
    EXPECT_EQ(control.QuestionList, excerpts);
    EXPECT_TRUE(program.ItemReview->Visible());
    EXPECT_FALSE(Screen().Visible());
    // The screen is hidden by now, so isVisible would be false for every button; isVisibleTo asks
    // whether each one would show inside the screen, which is the state the click left behind.
    for (QPushButton* button : {Screen().NextMarkedBtn, Screen().PrevMarkedBtn,
                                Screen().NextIncompleteBtn, Screen().PrevIncompleteBtn})
        EXPECT_FALSE(button->isVisibleTo(&Screen())) << button->objectName().toStdString();
    // NewNextBtn was hidden before the click and stays hidden: Item Review hides the browse
    // buttons but shows none.
    EXPECT_FALSE(Screen().NewNextBtn->isVisibleTo(&Screen())) << "Next keeps its visibility";
}

TEST_F(NavigationTest, AOneItemTest) {
    TProgram& program = Q.Open({Question("Only question?", "Routing")});
    Q.Start({1});
    Q.Answer("A");
    // With one item, item 1 is also the last, so Previous writes its excerpt and the screen stays
    // up.
    Q.Previous();
    EXPECT_EQ(CurrentItem(), 1);
    EXPECT_EQ(Control().QuestionList, QStringList({"0", "Only question?"}));
    EXPECT_EQ(Control().userAnswers, QStringList({"0", "A    "}));
    EXPECT_TRUE(Screen().Visible());
    Q.Next();
    EXPECT_TRUE(program.ItemReview->Visible());
    EXPECT_FALSE(Screen().Visible());
    // Next on the last item adds no second excerpt.
    EXPECT_EQ(Control().QuestionList.size(), 2);
    EXPECT_EQ(Screen().Caption(), "Item 1 of 1");
}

// A round group restores one letter; the choice on screen counts only when the item is left.
TEST_F(NavigationTest, OnlyLeavingTheItemRecordsIt) {
    OpenThree();
    Q.Next(); // item 2: one correct answer, round boxes
    // Asserted, as the rest relies on a round group keeping only one letter.
    ASSERT_EQ(Screen().rsSuperCheck1->Style(), csRound);
    Q.Answer("B");
    // Only item 1, left by Next unanswered, is recorded; checking B on item 2 records nothing yet.
    EXPECT_EQ(Control().userAnswers, QStringList({"0", "     "}));
    Q.Previous();
    Q.Next();
    EXPECT_EQ(Q.Checked(), ".B...");
    Q.Answer("D");
    // Checking D in the round group unchecks B.
    EXPECT_EQ(Q.Checked(), "...D.");
    Q.Previous();
    EXPECT_EQ(Control().userAnswers.value(2), "D    ");
}
