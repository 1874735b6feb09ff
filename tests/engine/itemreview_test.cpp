// The item review: its list, the jumps to an item, the start of browsing, grading, printing.
#include "driving.h"
#include "questionsfixture.h"

#include "controlform.h"
#include "dbcontrols.h"
#include "itemreview.h"
#include "questions.h"
#include "results.h"
#include "rslistbox.h"
#include "timer.h"
#include "tzdbf.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Builds a record whose question text carries its number, whose Checks string makes answer A the
// only right one by default, and whose fifth answer text is `fifth`.
TQuestionRecord Question(int number, const QString& checks = QStringLiteral("TFFFF"),
                         const QString& fifth = {}) {
    TQuestionRecord r;
    r.Question = QStringLiteral("Question %1?").arg(number);
    r.Checks = checks;
    r.Answers[4] = fifth;
    return r;
}

// Gives records numbered 1..count, each with A as its only right answer.
QList<TQuestionRecord> Questions(int count) {
    QList<TQuestionRecord> records;
    for (int k = 1; k <= count; ++k)
        records << Question(k);
    return records;
}

// Drives a question-screen fixture through a test and into the item review, with shortcuts to the
// screens and devices the tests check.
class ItemReviewTest : public ::testing::Test {
protected:
    // Items 1..N are the records in `order`; their keys as `keys` says (item k at k - 1).
    void Begin(const QList<TQuestionRecord>& records, const QList<int>& order,
               const QStringList& keys = {}) {
        Q.Open(records);
        Q.Start(order);
        // Slot 0 of the key holds "0", so item k's key sits at index k. Items with no entry in
        // `keys` get A.
        QStringList correct{QStringLiteral("0")};
        for (qsizetype k = 0; k < order.size(); ++k)
            correct << keys.value(k, QStringLiteral("A"));
        // The fixture reorders the draw; the key follows the items.
        Q.Control().correctAnswers = correct;
    }
    // Leaves item CurrentItem with `letters` checked and the mark box as `mark` says.
    void Leave(const QString& letters, bool mark = false) {
        Q.Answer(letters);
        // The mark box is set after the answer and before Next, so the item is left with both.
        Screen().MarkCheckBox->setChecked(mark);
        Q.Next();
    }
    // Goes from the question screen back to the review, as its Item Review button does.
    void BackToReview() { Click(&Screen(), QStringLiteral("ItemReviewBtn")); }
    // Types the number into the review's edit box and presses Review Item, so the jump passes
    // through the same input check a user meets.
    void ReviewItem(const QString& text) {
        SetText(&Review(), QStringLiteral("Edit1"), text);
        Click(&Review(), QStringLiteral("Button4"));
    }
    void DoubleClickLine(int row) {
        TrsListBox* list = Review().rsListBox1;
        // Rows are 0-based, so row 1 is item 2.
        const QPoint at = list->ItemRect(row).center();
        // The single click selects the row first, because the double-click acts on the selected
        // line; with none selected, the review stays put.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    TItemReview& Review() { return *Q.Program().ItemReview; }
    TQuestions& Screen() { return Q.Screen(); }
    TControlForm& Control() { return Q.Control(); }
    int CurrentItem() { return Q.Program().CurrentItem; }
    TScriptedDialogs& Dialogs() { return Q.F.Dialogs(); }
    // The cast throws std::bad_cast unless the fixture's application has a TTestPrinter as its
    // printer.
    TTestPrinter& Printer() { return dynamic_cast<TTestPrinter&>(Q.F.App().Printer()); }
    QString Title() { return Q.F.App().Title(); }
    // Tests visibility relative to the question screen, so a control counts as shown if it would
    // appear whenever that screen does.
    bool Shown(QWidget* control) { return control->isVisibleTo(&Screen()); }

    void TearDown() override {
        // Fails the test on any message box it did not expect. The check is skipped when the
        // program never started, since the dialogs belong to it.
        if (Q.F.Started())
            Dialogs().ExpectNoMoreBoxes();
    }

    TQuestionScreenFixture Q;
};

// Twelve items: 3 marked and unanswered, 5 answered A and C, 7 marked and answered B, the
// others unanswered.
class TwelveItemsTest : public ItemReviewTest {
protected:
    void SetUp() override {
        QList<int> order;
        for (int k = 1; k <= 12; ++k)
            order << k;
        QList<TQuestionRecord> records = Questions(12);
        // Two T's in the Checks string allow two answers, so item 5 (index 4) can take AC.
        records[4].Checks = "TFTFF"; // two answers can be checked
        Begin(records, order);
        // Every item is left, and leaving the last one opens the review, as the assertion below
        // requires.
        for (int k = 1; k <= 12; ++k)
            Leave(k == 5 ? "AC" : k == 7 ? "B" : "", k == 3 || k == 7);
        ASSERT_TRUE(Review().Visible());
    }
};

} // namespace

TEST_F(ItemReviewTest, LaysOutTheControlsAtTheirDesignPlaces) {
    TProgram& program = Q.F.Start();
    TItemReview& review = *program.ItemReview;
    // The review is built with the program but is not shown until a test reaches it.
    EXPECT_FALSE(review.Visible());
    EXPECT_EQ(review.Caption(), "Item Review");
    EXPECT_EQ(review.size(), QSize(629, 431));
    // Without a close box or system menu, the window system offers no way to close the review; the
    // last test checks that close() is ignored as well.
    EXPECT_FALSE(review.windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
    EXPECT_FALSE(review.windowFlags() & Qt::WindowSystemMenuHint);
    // Minimizing the review is expected to minimize the whole application.
    EXPECT_TRUE(review.MinimizesApplication());

    struct TPlace {
        const char* Name;
        QRect Rect;
        const char* Caption;
        const char* Hint;
    };
    // Lists each control's design geometry, tooltip and, for buttons, caption; Name is what
    // FindControl looks up.
    const TPlace places[] = {
        {"TimeLabel", {435, 7, 185, 17}, nullptr, ""},
        {"rsListBox1",
         {8, 28, 616, 341},
         nullptr,
         "Double-click any item in this list to jump directly to that question."},
        {"Button1",
         {5, 401, 105, 25},
         "Review &Marked",
         "Browse through questions you have marked."},
        {"Button2",
         {117, 401, 105, 25},
         "Review &Incomplete",
         "Browse through questions which are incomplete."},
        {"Button3", {228, 401, 97, 25}, "Grade Now", "Exit Test and display your Score."},
        {"Button6", {344, 401, 75, 25}, "&Help", ""},
        {"Button5", {424, 401, 75, 25}, "Print", "Print this screen."},
        {"Button4",
         {504, 401, 75, 25},
         "&Review Item",
         "Go to any question, according to its number."},
        {"Edit1",
         {584, 402, 33, 21},
         nullptr,
         "Enter a question number here, then press the Review Item button to jump to that "
         "question."},
        {"Image1", {24, 376, 16, 16}, nullptr, ""},
        {"Image2", {136, 376, 16, 16}, nullptr, ""},
    };
    for (const TPlace& place : places) {
        SCOPED_TRACE(place.Name);
        const auto* control = FindControl<QWidget>(&review, place.Name);
        EXPECT_EQ(control->geometry(), place.Rect);
        EXPECT_TRUE(control->isVisibleTo(&review));
        EXPECT_EQ(control->toolTip(), place.Hint);
        // Only buttons carry a caption entry, so the cast below is never made on a non-button.
        if (place.Caption) {
            EXPECT_EQ(qobject_cast<const QPushButton*>(control)->text(), place.Caption);
        }
    }
    EXPECT_EQ(review.Label1->text(), "= Marked Items");
    EXPECT_EQ(review.Label1->pos(), QPoint(41, 377));
    EXPECT_EQ(review.Label2->text(), "= Incomplete Items");
    EXPECT_EQ(review.Label2->pos(), QPoint(153, 377));
    // The legend images are the list's own glyphs: glyph 1 beside the marked legend, glyph 2
    // beside the incomplete one.
    EXPECT_EQ(review.Image1->pixmap().toImage(), TrsListBox::Glyph(1).toImage());
    EXPECT_EQ(review.Image2->pixmap().toImage(), TrsListBox::Glyph(2).toImage());
    EXPECT_TRUE(review.TimeLabel->font().bold());
    EXPECT_EQ(review.TimeLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The list is plain, with 16-pixel rows in an 11-pixel fixed-width face, which keeps its
    // columns aligned.
    EXPECT_FALSE(review.rsListBox1->CheckBoxes());
    EXPECT_EQ(review.rsListBox1->ItemHeight(), 16);
    EXPECT_EQ(review.rsListBox1->font().pixelSize(), 11);
    EXPECT_EQ(review.rsListBox1->font().styleHint(), QFont::TypeWriter);
    // RichEdit1 stays hidden; the print test shows it holds the text of the last printout.
    EXPECT_FALSE(review.RichEdit1->isVisibleTo(&review));
    EXPECT_EQ(review.RichEdit1->geometry(), QRect(16, 344, 600, 17));
    EXPECT_EQ(review.RichEdit1->font().pixelSize(), 13);
    EXPECT_TRUE(review.Edit1->text().isEmpty());
}

TEST_F(TwelveItemsTest, ListsEveryItemWithItsGlyphCodesAnswerAndExcerpt) {
    const QStringList lines = Review().rsListBox1->Items();
    // Numbers are right-aligned in three places, so both " 12." and "  1." put the first glyph
    // code at index 5, as the loop at the end asserts for every line.
    ASSERT_EQ(lines.size(), 12);
    // Comparing rows: the first code is ^1 for a marked item and ^3 otherwise, and the second is
    // ^2 for an unanswered item and ^3 otherwise. The answer follows in its own column, then the
    // question.
    EXPECT_EQ(lines[0], "  1. ^3   ^2         Question 1?");
    EXPECT_EQ(lines[2], "  3. ^1   ^2         Question 3?");
    EXPECT_EQ(lines[4], "  5. ^3   ^3    AC   Question 5?");
    EXPECT_EQ(lines[6], "  7. ^1   ^3    B    Question 7?");
    EXPECT_EQ(lines[11], " 12. ^3   ^2         Question 12?");
    EXPECT_EQ(Review().rsListBox1->ItemIndex(), -1) << "no line selected";
    // The columns line up in the fixed-width face.
    for (const QString& line : lines)
        EXPECT_EQ(line.indexOf(u'^'), 5) << line.toStdString();
}

TEST_F(TwelveItemsTest, PrintsTheListWithColumnsInPlaceOfTheGlyphCodes) {
    Click(&Review(), QStringLiteral("Button5"));
    // Printing twice checks that a second press makes a new job rather than reusing the first.
    Click(&Review(), QStringLiteral("Button5"));
    ASSERT_EQ(Printer().Printouts.size(), 2) << "each print is a job of its own";
    for (const TPrintout& printout : Printer().Printouts) {
        EXPECT_EQ(printout.Job.Title, "Item Review");
        const QStringList& lines = printout.Job.Lines;
        // Twelve item lines plus the heading and its empty line make 14.
        ASSERT_EQ(lines.size(), 14) << "the list once, after the heading and an empty line";
        EXPECT_EQ(lines[0], "Quillmont Item Review Printout");
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], QString("  1. ") + "    I " + "         Question 1?");
        // The print has letters where the codes stood: row 3, marked and unanswered, shows both M
        // and I, while row 5, answered and unmarked, shows neither.
        EXPECT_EQ(lines[4], QString("  3. ") + " M  I " + "         Question 3?");
        EXPECT_EQ(lines[6], QString("  5. ") + "      " + "    AC   Question 5?");
        EXPECT_EQ(lines[8], QString("  7. ") + " M    " + "    B    Question 7?");
        EXPECT_EQ(lines[13], QString(" 12. ") + "    I " + "         Question 12?");
        EXPECT_EQ(printout.PrintedLines(), lines) << "on the page as composed";
    }
    // The hidden RichEdit1 is left holding the second job's text, with its lines joined by
    // newlines.
    EXPECT_EQ(Review().RichEdit1->toPlainText(), Printer().Printouts[1].Job.Lines.join('\n'));
    EXPECT_TRUE(Review().Visible());
}

TEST_F(TwelveItemsTest, APrintWithoutAPrinterShowsTheErrorAndKeepsTheReview) {
    // With no default printer, the press ends in an error box and the review stays open.
    Printer().NoPrinter = true;
    Click(&Review(), QStringLiteral("Button5"));
    Dialogs().ExpectBoxes({ErrorBox(Title(), "There is no default printer currently selected")});
    EXPECT_TRUE(Review().Visible());
}

TEST_F(ItemReviewTest, ShowingEnablesReviewButtonsByTheItemNumberLists) {
    Begin(Questions(3), {1, 2, 3});
    Leave("A");
    Leave("B");
    // Marked on the visit from which the review opens: listed as marked, but the marked
    // list was last rebuilt when the table moved here.
    Leave("", true);
    ASSERT_TRUE(Review().Visible());
    EXPECT_FALSE(Screen().Visible());
    // Item 3 shows as marked and unanswered in the list, even though the buttons below follow the
    // lists as rebuilt before the mark was set.
    EXPECT_TRUE(Review().rsListBox1->Item(2).startsWith("  3. ^1   ^2"));
    // Button1 reviews marked items and Button2 incomplete ones; each is enabled only when its list
    // has an entry.
    EXPECT_FALSE(Review().Button1->isEnabled());
    EXPECT_FALSE(Review().Button2->isEnabled()) << "items 1 and 2 were answered";
    EXPECT_TRUE(Shown(Screen().ItemReviewBtn));

    // Back on item 3 and returned: the move rebuilt the lists, and the review its list.
    ReviewItem("3");
    BackToReview();
    // Moving away from item 3 rebuilt the lists with item 3 marked and unanswered, so both buttons
    // are now enabled.
    EXPECT_TRUE(Review().Button1->isEnabled());
    EXPECT_TRUE(Review().Button2->isEnabled());
    ReviewItem("1");
    // After clearing item 1's answer and returning, its list line is rebuilt as unanswered and
    // unmarked.
    Q.Answer("");
    BackToReview();
    EXPECT_EQ(Review().rsListBox1->Item(0), "  1. ^3   ^2         Question 1?");
    // The list is rebuilt rather than appended to, so it still has three lines.
    EXPECT_EQ(Review().rsListBox1->Count(), 3);
}

TEST_F(ItemReviewTest, DoubleClickJumpsToTheItemOfTheLine) {
    // Items 1..3 are records 3, 1 and 2.
    Begin(Questions(3), {3, 1, 2});
    Leave("A");
    Leave("C", true);
    Leave("");
    ASSERT_TRUE(Review().Visible());

    DoubleClickLine(1);
    EXPECT_FALSE(Review().Visible());
    EXPECT_TRUE(Screen().Visible());
    // The jump restores the item's record, caption, question text, checks and mark, and a plain
    // jump shows Next and Previous.
    EXPECT_EQ(CurrentItem(), 2);
    EXPECT_EQ(Screen().TzDbf1->RecNo(), 1);
    EXPECT_EQ(Screen().Caption(), "Item 2 of 3");
    EXPECT_EQ(Screen().RichEdit6->Text(), "Question 1?");
    EXPECT_EQ(Q.Checked(), "..C..");
    EXPECT_TRUE(Screen().MarkCheckBox->isChecked());
    EXPECT_TRUE(Shown(Screen().NewNextBtn));
    EXPECT_TRUE(Shown(Screen().newPrevBtn));
}

TEST_F(ItemReviewTest, ADoubleClickWithNoLineSelectedStaysInTheReview) {
    Begin(Questions(2), {1, 2});
    Leave("A");
    Leave("B");
    // Calls the handler directly with the selection cleared; the item number stays at the last
    // item left.
    Review().rsListBox1->SetItemIndex(-1);
    Review().rsListBox1DblClick();
    EXPECT_TRUE(Review().Visible());
    EXPECT_EQ(CurrentItem(), 2);
}

TEST_F(ItemReviewTest, AJumpSetsTheAnswerStyleFromTheNumberOfCorrectAnswers) {
    // Item 2 has no correct answer: its record leaves the style as the last one set it.
    Begin({Question(1, "TFTFF", "Fifth answer"), Question(2, "FFFFF"), Question(3, "FTFFF")},
          {1, 2, 3}, {"AC", "", "B"});
    // Each item is left with exactly its key checked, and item 3 is also marked.
    Leave("AC");
    Leave("");
    Leave("B", true);
    ASSERT_TRUE(Review().Visible());

    struct TCase {
        int Item;
        TCheckStyle Style;
        int Group;
        const char* Checked;
        bool Marked;
        bool FifthBox;
    };
    // Two right answers give square checks in group 0, and one gives round boxes in group 1. The
    // fifth box shows only for the record with fifth answer text. Item 1 comes back last to show
    // that the square style returns after the round one.
    const TCase cases[] = {
        {1, csSquareCheck, 0, "A.C..", false, true},
        {2, csRound, 1, ".....", false, false},
        {3, csRound, 1, ".B...", true, false},
        {1, csSquareCheck, 0, "A.C..", false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        ReviewItem(QString::number(c.Item));
        ASSERT_TRUE(Screen().Visible());
        EXPECT_EQ(CurrentItem(), c.Item);
        for (int i = 0; i < 5; ++i) {
            // All five boxes take the same style and group.
            EXPECT_EQ(Screen().AnswerBox(i)->Style(), c.Style);
            EXPECT_EQ(Screen().AnswerBox(i)->GroupID(), c.Group);
        }
        EXPECT_EQ(Q.Checked(), c.Checked);
        EXPECT_EQ(Screen().MarkCheckBox->isChecked(), c.Marked);
        EXPECT_EQ(Shown(Screen().rsSuperCheck5), c.FifthBox);
        // Each case returns to the review, so the next jump starts from there.
        BackToReview();
    }
}

TEST_F(ItemReviewTest, ReviewItemRefusesAMissingOrOutOfRangeNumber) {
    Begin(Questions(3), {1, 2, 3});
    Leave("A");
    Leave("B");
    Leave("C");
    const QString empty = "You must enter a question number to review.";
    const QString invalid = "Invalid question number";
    struct TCase {
        QString Text, Message;
    };
    // Empty text, zero, a negative number and one past the three items are each refused with a
    // plain box.
    const QList<TCase> cases = {{"", empty}, {"0", invalid}, {"-2", invalid}, {"4", invalid}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        ReviewItem(c.Text);
        Dialogs().ExpectBoxes({PlainBox(Title(), c.Message)});
        EXPECT_TRUE(Review().Visible());
        EXPECT_FALSE(Screen().Visible());
        EXPECT_EQ(CurrentItem(), 3);
        // After a refusal, the edit box has the focus with its whole text selected, ready to
        // retype.
        EXPECT_EQ(Review().focusWidget(), Review().Edit1);
        EXPECT_EQ(Review().Edit1->selectedText(), c.Text);
    }

    // Text that is not an integer fails the conversion itself, which gives an error box instead of
    // the plain message.
    ReviewItem("x");
    Dialogs().ExpectBoxes({ErrorBox(Title(), "'x' is not a valid integer value")});
    EXPECT_TRUE(Review().Visible());
    EXPECT_EQ(CurrentItem(), 3);

    ReviewItem("2");
    EXPECT_TRUE(Screen().Visible());
    EXPECT_EQ(CurrentItem(), 2);
    BackToReview();
    EXPECT_EQ(Review().Edit1->text(), "2") << "the number stays between showings";
}

TEST_F(ItemReviewTest, ReviewMarkedStartsBrowsingOnTheFirstMarkedItem) {
    // Items 1..4 are records 3, 1, 4 and 2; items 1 and 3 marked, 3 and 4 unanswered.
    Begin(Questions(4), {3, 1, 4, 2});
    Leave("B", true);
    Leave("A");
    Leave("", true);
    Leave("");
    ASSERT_TRUE(Review().Visible());
    Click(&Review(), QStringLiteral("Button1"));

    EXPECT_FALSE(Review().Visible());
    EXPECT_TRUE(Screen().Visible());
    // Browsing starts on item 1, the first marked item, which is drawn from record 3.
    EXPECT_EQ(CurrentItem(), 1);
    EXPECT_EQ(Screen().TzDbf1->RecNo(), 3);
    EXPECT_EQ(Screen().Caption(), "Item 1 of 4");
    EXPECT_EQ(Q.Checked(), ".B...");
    EXPECT_TRUE(Screen().MarkCheckBox->isChecked());
    // Browsing marked items swaps Next and Previous for the marked-browse buttons. Previous is
    // disabled on the first marked item, and Next is enabled because item 3 is marked too.
    EXPECT_FALSE(Shown(Screen().NewNextBtn));
    EXPECT_FALSE(Shown(Screen().newPrevBtn));
    EXPECT_TRUE(Shown(Screen().NextMarkedBtn));
    EXPECT_TRUE(Screen().NextMarkedBtn->isEnabled());
    EXPECT_TRUE(Shown(Screen().PrevMarkedBtn));
    EXPECT_FALSE(Screen().PrevMarkedBtn->isEnabled());
    // The incomplete-browse buttons stay hidden while marked items are browsed.
    EXPECT_FALSE(Shown(Screen().NextIncompleteBtn));
    EXPECT_FALSE(Shown(Screen().PrevIncompleteBtn));

    // Back in the review and a jump: Next and Previous return, browsing ends.
    BackToReview();
    ReviewItem("2");
    EXPECT_TRUE(Shown(Screen().NewNextBtn));
    EXPECT_TRUE(Shown(Screen().newPrevBtn));
    EXPECT_FALSE(Shown(Screen().NextMarkedBtn));
    EXPECT_FALSE(Shown(Screen().PrevMarkedBtn));
}

TEST_F(ItemReviewTest, ReviewIncompleteCountsTheListAsTheMoveRebuiltIt) {
    Begin(Questions(4), {1, 2, 3, 4});
    Leave("A", true);
    Leave("B");
    Leave("");
    Leave(""); // item 4 was not yet recorded when the list was last rebuilt
    ASSERT_EQ(Screen().incompleteList->Items(), QStringList{"3"});
    Click(&Review(), QStringLiteral("Button2"));

    EXPECT_EQ(CurrentItem(), 3);
    EXPECT_EQ(Screen().Caption(), "Item 3 of 4");
    // The move to item 3 rebuilt the incomplete list, which now holds item 4 as well.
    EXPECT_EQ(Screen().incompleteList->Items(), QStringList({"3", "4"}));
    EXPECT_TRUE(Screen().NextIncompleteBtn->isEnabled()) << "item 4 came in with the move";
    EXPECT_FALSE(Screen().PrevIncompleteBtn->isEnabled());
    EXPECT_TRUE(Shown(Screen().NextIncompleteBtn));
    EXPECT_TRUE(Shown(Screen().PrevIncompleteBtn));
    EXPECT_FALSE(Shown(Screen().NextMarkedBtn));
    EXPECT_FALSE(Shown(Screen().PrevMarkedBtn));
    EXPECT_FALSE(Screen().MarkCheckBox->isChecked());
}

// Holds the review button to press and the names of the browse buttons it should show on the
// question screen.
struct TBrowseCase {
    const char* Button;
    const char* Next;
    const char* Previous;
};

class BrowsingOneEntryTest : public ItemReviewTest,
                             public ::testing::WithParamInterface<TBrowseCase> {};

TEST_P(BrowsingOneEntryTest, DisablesBothBrowsingButtons) {
    // Only item 2 is marked and only item 2 is unanswered.
    Begin(Questions(3), {1, 2, 3});
    Leave("A");
    Leave("", true);
    Leave("C");
    Click(&Review(), GetParam().Button);
    // With a single entry, browsing starts on item 2 and has nowhere to go either way, so both
    // buttons show but are disabled.
    EXPECT_EQ(CurrentItem(), 2);
    EXPECT_TRUE(Screen().MarkCheckBox->isChecked());
    auto* next = FindControl<QPushButton>(&Screen(), GetParam().Next);
    auto* previous = FindControl<QPushButton>(&Screen(), GetParam().Previous);
    EXPECT_TRUE(Shown(next));
    EXPECT_TRUE(Shown(previous));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
}

// Runs the single-entry case once for Review Marked and once for Review Incomplete.
INSTANTIATE_TEST_SUITE_P(MarkedAndIncomplete, BrowsingOneEntryTest,
                         ::testing::Values(TBrowseCase{"Button1", "NextMarkedBtn", "PrevMarkedBtn"},
                                           TBrowseCase{"Button2", "NextIncompleteBtn",
                                                       "PrevIncompleteBtn"}));

TEST_F(ItemReviewTest, GradeNowGradesAndLeavesTheScoreReport) {
    Begin(Questions(2), {1, 2}, {"A", "B"});
    Leave("A");
    Leave("C");
    Click(&Review(), QStringLiteral("Button3"));
    TResults& results = *Q.Program().Results;
    EXPECT_TRUE(results.Visible());
    EXPECT_FALSE(Review().Visible());
    EXPECT_FALSE(Screen().Visible());
    EXPECT_FALSE(Screen().Timer1->Enabled());
    // One right answer of two gives 500. Grading also stops the timer and hides the review and
    // question screen, leaving only the score report.
    EXPECT_EQ(results.UserScore->text(), "500");
}

TEST_F(ItemReviewTest, HelpOpensTheScreensTopic) {
    Begin(Questions(1), {1});
    Leave("A");
    Click(&Review(), QStringLiteral("Button6"));
    // The help viewer is started from the program folder with the help file and the review
    // screen's topic, using that folder as its working directory.
    const QString folder = Q.F.ProgramFolder();
    ASSERT_EQ(Q.F.Launcher().Started.size(), 1);
    EXPECT_EQ(Q.F.Launcher().Started[0],
              (TLaunchCommand{folder + "/helpviewer",
                              {folder + "/quillmont.hlp", "The_Item_Review_Screen"},
                              folder}));
}

TEST_F(ItemReviewTest, TheWindowSystemCannotCloseTheReview) {
    Begin(Questions(1), {1});
    Leave("A");
    // close() stands in for a window-system close request, which the review ignores.
    Review().close();
    EXPECT_TRUE(Review().Visible()) << "without a close box the user would be left with no screen";
}
