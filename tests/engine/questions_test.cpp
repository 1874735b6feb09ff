// The question screen: its layout and what every move of the question table puts on it.
#include "driving.h"
#include "questionsfixture.h"

#include "controlform.h"
#include "dbcontrols.h"
#include "itemreview.h"
#include "questions.h"
#include "rslistbox.h"
#include "timer.h"
#include "tzdbf.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The colour ShowAnswers gives to the text of each correct answer. It is compared by value with
// AnswerEdit's Color.
const QColor Yellow(0xFF, 0xFF, 0x00);

// A record with only its fifth answer and its check letters set. The fifth answer's length drives
// the layout tests: two or more characters switch to five answers.
TQuestionRecord Record(const QString& fifth, const QString& checks = QStringLiteral("TFFFF")) {
    TQuestionRecord r;
    r.Answers[4] = fifth;
    r.Checks = checks;
    return r;
}

class QuestionScreenTest : public ::testing::Test {
protected:
    TProgram& Open(const QList<TQuestionRecord>& records, int minutes = 60) {
        return Q.Open(records, minutes);
    }
    TQuestions& Screen() { return Q.Screen(); }
    TControlForm& Control() { return Q.Control(); }
    // Moves the table to `record` with `item` on screen.
    void Go(int record, int item = 1) {
        // CurrentItem is set before the move, so the caption and the forward buttons that the move
        // refreshes read the new item number.
        Q.Program().CurrentItem = item;
        Screen().TzDbf1->Go(record);
    }
    // Only a started program can have raised boxes. Any box left in the queue at teardown fails
    // the test.
    void TearDown() override {
        if (Q.F.Started())
            Q.F.Dialogs().ExpectNoMoreBoxes();
    }

    TQuestionScreenFixture Q;
};

// Expected state of one control. Unset members default to visible, enabled and without a tooltip.
struct TPlace {
    const char* Name;
    const char* Parent;
    QRect Rect;
    const char* Text; // caption; nullptr for none
    bool Visible = true;
    bool Enabled = true;
    const char* Hint = nullptr;
};

// Only buttons and checkboxes yield a caption here. Other widgets give an empty string, which is
// why Text is nullptr for them in the table.
QString TextOf(const QWidget* control) {
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return {};
}

} // namespace

TEST_F(QuestionScreenTest, LaysOutTheControlsAtTheirDesignPlaces) {
    // Started without Open: before any test is built the screen exists hidden, shows item 0, and
    // holds a disabled one-minute timer of 60000 ms.
    TProgram& program = Q.F.Start();
    TQuestions& screen = *program.Questions;
    EXPECT_EQ(program.CurrentItem, 0);
    EXPECT_EQ(screen.Caption(), "Item 1");
    EXPECT_FALSE(screen.Visible());
    EXPECT_EQ(screen.ClientArea->size(), QSize(628, 413));
    EXPECT_EQ(screen.ClientArea->y(), screen.MainMenu1->height())
        << "the client area lies below the menu";
    EXPECT_TRUE(screen.MinimizesApplication());
    EXPECT_EQ(screen.Border(), TForm::TBorder::Single);
    EXPECT_EQ(screen.Timer1->Interval(), 60000);
    EXPECT_FALSE(screen.Timer1->Enabled());

    const TPlace places[] = {
        {"Panel1", "ClientArea", {4, 5, 623, 343}, nullptr},
        {"Panel3", "Panel1", {7, 6, 612, 259}, nullptr},
        {"Shape1", "Panel3", {-1, -1, 614, 70}, nullptr},
        {"RichEdit6", "ClientArea", {22, 15, 577, 64}, nullptr},
        {"RichEdit1", "ClientArea", {54, 84, 537, 41}, nullptr},
        {"RichEdit2", "ClientArea", {54, 127, 537, 41}, nullptr},
        {"RichEdit3", "ClientArea", {54, 171, 537, 41}, nullptr},
        {"RichEdit4", "ClientArea", {54, 214, 537, 41}, nullptr},
        {"RichEdit5", "ClientArea", {54, 241, 537, 27}, nullptr, false},
        {"rsSuperCheck1", "ClientArea", {19, 83, 29, 15}, "A."},
        {"rsSuperCheck2", "ClientArea", {19, 126, 29, 15}, "B."},
        {"rsSuperCheck3", "ClientArea", {19, 169, 29, 15}, "C."},
        {"rsSuperCheck4", "ClientArea", {19, 212, 30, 15}, "D."},
        {"rsSuperCheck5", "ClientArea", {19, 248, 29, 15}, "E.", false},
        {"ShowAnswersBtn",
         "Panel1",
         {512, 273, 105, 30},
         "Show &Answers",
         true,
         true,
         "Display correct answer(s) to this question."},
        {"ShowRefsBtn",
         "Panel1",
         {512, 307, 105, 30},
         "Show &References",
         true,
         true,
         "Where you can locate background information concerning this topic."},
        {"ReferenceBox", "ClientArea", {13, 272, 496, 71}, nullptr},
        {"ListBox2", "ReferenceBox", {8, 12, 401, 53}, nullptr},
        {"GoToBtn", "ReferenceBox", {416, 11, 74, 54}, "&Goto"},
        {"ChapterRef", "ReferenceBox", {8, 11, 482, 54}, nullptr},
        {"FeedBackEdit", "ReferenceBox", {8, 11, 482, 54}, nullptr},
        {"MarkCheckBox",
         "ClientArea",
         {11, 364, 107, 17},
         "&Mark Question",
         true,
         true,
         "Check this box to more easily return to this question."},
        {"ItemReviewBtn",
         "ClientArea",
         {185, 352, 105, 40},
         "Item Review",
         false,
         true,
         "Press this button to return to the Item Review screen."},
        {"ExhibitBtn",
         "ClientArea",
         {296, 352, 105, 40},
         "&Exhibit",
         true,
         false,
         "Press this button to display supplemental material (diagram, text file, etc) for "
         "this question."},
        {"newPrevBtn", "ClientArea", {408, 352, 103, 40}, "&Previous"},
        {"NewNextBtn", "ClientArea", {517, 352, 104, 40}, "&Next"},
        {"NextMarkedBtn", "ClientArea", {516, 352, 105, 40}, "Next &Marked", false},
        {"NextIncompleteBtn", "ClientArea", {516, 352, 105, 40}, "Next &Incomplete", false},
        {"PrevMarkedBtn", "ClientArea", {406, 352, 105, 40}, "Previous Marked", false},
        {"PrevIncompleteBtn", "ClientArea", {406, 352, 105, 40}, "Prev Incomplete", false},
        {"StatusBar1", "ClientArea", {0, 394, 628, 19}, nullptr},
        {"PausedIcon",
         "ClientArea",
         {136, 360, 25, 25},
         nullptr,
         false,
         true,
         "Timer is paused. Select menu item Option | Resume Timer to resume."},
    };
    // SCOPED_TRACE adds the control's name to every failure in this iteration.
    for (const TPlace& place : places) {
        SCOPED_TRACE(place.Name);
        const auto* control = FindControl<QWidget>(&screen, place.Name);
        EXPECT_EQ(control->parentWidget()->objectName(), place.Parent);
        EXPECT_EQ(control->geometry(), place.Rect);
        if (place.Text) {
            EXPECT_EQ(TextOf(control), place.Text);
        }
        EXPECT_EQ(control->isVisibleTo(&screen), place.Visible);
        EXPECT_EQ(control->isEnabled(), place.Enabled);
        // A null Hint means no tooltip is expected, and that is compared as an empty string.
        EXPECT_EQ(control->toolTip(), place.Hint ? QString(place.Hint) : QString());
    }

    // The design styles: a tick-square for A, cross-squares for the rest, all independent.
    EXPECT_EQ(screen.rsSuperCheck1->Style(), csSquareCheck);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(screen.AnswerBox(i)->Style(), csSquareX) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(screen.AnswerBox(i)->GroupID(), 0) << i;
    EXPECT_TRUE(screen.MarkCheckBox->font().bold());
    EXPECT_TRUE(screen.RichEdit6->font().bold());

    // The answer boxes come first in the tab order, then the mark box.
    QWidget* next = screen.rsSuperCheck1;
    // nextInFocusChain follows the tab order from box A. Each step must land on the next name
    // listed.
    for (const char* name :
         {"rsSuperCheck2", "rsSuperCheck3", "rsSuperCheck4", "rsSuperCheck5", "MarkCheckBox"}) {
        next = next->nextInFocusChain();
        EXPECT_EQ(next->objectName(), name);
    }

    // Hidden and never shown here.
    for (const char* name :
         {"QuestionMemo",   "TzMemo1",         "TzMemo5",    "TzCheckBox1", "TzCheckBox5",
          "Objective",      "ExhibitFile",     "Topic1",     "Topic3",      "TzSelectNote",
          "TzMemo6",        "top1help",        "top3acropg", "markedList",  "markedListP",
          "incompleteList", "incompleteListP", "RichEdit7",  "RecNoEdit",   "CurrRecEdit"})
        EXPECT_FALSE(FindControl<QWidget>(&screen, name)->isVisibleTo(&screen)) << name;
    EXPECT_EQ(screen.TzSelectNote->parentWidget(), screen.Panel1);
    EXPECT_EQ(screen.TzMemo6->parentWidget(), screen.ReferenceBox);
}

// Checks the top-level menus in order, each item's caption and shortcut, and that every menu holds
// exactly its listed items in order.
TEST_F(QuestionScreenTest, HasTheMenuWithItsCaptionsAndShortcuts) {
    TProgram& program = Q.F.Start();
    TQuestions& screen = *program.Questions;
    QStringList titles;
    for (QAction* menu : screen.MainMenu1->actions())
        titles << menu->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Options", "&Help"}));

    struct TItem {
        const char* Menu;
        const char* Name;
        const char* Caption;
        QKeySequence Shortcut;
    };
    const TItem items[] = {
        {"File1", "Exit1", "E&xit", {}},
        {"Edit1", "Copy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Edit1", "CopyQuestiontoClipboard1", "Copy Question to Clipboard",
         QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"Options1", "OpenNotes1", "&Open Notes", {}},
        {"Options1", "StartOver1", "Start Over", {}},
        {"Options1", "ShowHints1", "Show Hints", {}},
        {"Options1", "PauseTimer1", "Pause Timer", {}},
        {"Help1", "About1", "&About", {}},
        {"Help1", "Help2", "&Help", {}},
    };
    QMap<QString, QStringList> inMenu;
    for (const TItem& item : items) {
        SCOPED_TRACE(item.Name);
        auto* action = FindControl<QAction>(&screen, item.Name);
        EXPECT_EQ(action->text(), item.Caption);
        EXPECT_EQ(action->shortcut(), item.Shortcut);
        // The expected item names are collected per menu in table order, to be compared below with
        // what each QMenu really holds.
        inMenu[item.Menu] << item.Name;
    }
    for (auto it = inMenu.cbegin(); it != inMenu.cend(); ++it) {
        QStringList names;
        for (QAction* action : FindControl<QMenu>(&screen, it.key())->actions())
            names << action->objectName();
        // Comparing whole lists means an extra, missing or reordered item fails the test.
        EXPECT_EQ(names, it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(screen.ShowHints1->isCheckable());
    EXPECT_TRUE(screen.ShowHints1->isChecked());
}

TEST_F(QuestionScreenTest, StartTestFillsTheScreenWithItemOne) {
    TQuestionRecord first;
    // The question carries a CRLF break, so the raw field and the shown text can be checked
    // separately.
    first.Question = "Which layer routes?\r\nChoose one.";
    first.Answers = QStringList{"Network", "Session", "", "Physical", "All of them"};
    first.SelectNote = "Select one.";
    TQuestionRecord second;
    second.Question = "Second question";
    TProgram& program = Open({first, second}, 45);
    EXPECT_EQ(program.CurrentItem, 0);
    Q.Start({1, 2});
    TQuestions& screen = Screen();

    EXPECT_EQ(screen.Caption(), "Item 1 of 2");
    // Text keeps the field with its CRLF, while toPlainText shows a single line break.
    EXPECT_EQ(screen.RichEdit6->Text(), first.Question);
    EXPECT_EQ(screen.RichEdit6->toPlainText(), "Which layer routes?\nChoose one.");
    const QStringList shown = {screen.RichEdit1->toPlainText(), screen.RichEdit2->toPlainText(),
                               screen.RichEdit3->toPlainText(), screen.RichEdit4->toPlainText(),
                               screen.RichEdit5->toPlainText()};
    EXPECT_EQ(shown, first.Answers);
    // The select note, two spaces, then the minutes from the settings' 45.
    EXPECT_EQ(screen.StatusBar1->currentMessage(), "Select one.  Time remaining: 45 minutes");
    EXPECT_EQ(screen.focusWidget(), screen.rsSuperCheck1);
    // Q.Checked gives one character per box, A to E: the box's letter when it is checked, a dot
    // when it is not.
    EXPECT_EQ(Q.Checked(), ".....");
    EXPECT_FALSE(screen.MarkCheckBox->isChecked());
    // An empty answer C hides its box; its text stays, empty.
    EXPECT_FALSE(screen.rsSuperCheck3->isVisible());
    EXPECT_TRUE(screen.RichEdit3->isVisible());
    EXPECT_TRUE(screen.rsSuperCheck4->isVisible());
    EXPECT_TRUE(screen.rsSuperCheck5->isVisible());
    for (const char* hidden : {"ChapterRef", "FeedBackEdit", "ListBox2", "GoToBtn"})
        EXPECT_FALSE(FindControl<QWidget>(&screen, hidden)->isVisible()) << hidden;
    // Widths end as designed, whatever the texts asked for.
    EXPECT_EQ(screen.RichEdit6->width(), 577);
    // The edits end at their design widths of 577 and 537.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(screen.AnswerEdit(i)->width(), 537) << i;
}

// While the test is built the hidden screen follows the walk with item 0.
TEST_F(QuestionScreenTest, TheBuildFillsTheHiddenScreenWithItemZero) {
    // BuildTest is called directly, with a count of 2 and the lists reset to their placeholders.
    // CurrentItem stays 0 throughout the walk, so the hidden screen shows "Item 0 of 2".
    TProgram& program = Open({Record(""), Record(""), Record("")});
    program.Settings.NumberOfQuestions = 2;
    for (QStringList* list : {&Control().userAnswers, &Control().marked, &Control().incompletes})
        *list = QStringList{"0"};
    Control().BuildTest();
    EXPECT_EQ(program.CurrentItem, 0);
    EXPECT_EQ(Screen().Caption(), "Item 0 of 2");
    EXPECT_EQ(Screen().focusWidget(), Screen().rsSuperCheck1);
    EXPECT_EQ(Q.Checked(), ".....");
}

TEST_F(QuestionScreenTest, AOneQuestionTestShowsItemOneOfOne) {
    Open({Record("")});
    Q.Start({1});
    EXPECT_EQ(Screen().Caption(), "Item 1 of 1");
    // The last item: nothing to browse forward to.
    EXPECT_FALSE(Screen().NextMarkedBtn->isEnabled());
    EXPECT_FALSE(Screen().NextIncompleteBtn->isEnabled());
}

// ShowRefsBtn is enabled when Topic1 or Chapter is non-empty. ExhibitBtn is enabled when ExhibFile
// is non-empty.
TEST_F(QuestionScreenTest, ReferencesAndExhibitAreEnabledByTheirFields) {
    struct TCase {
        QString Topic1, Chapter, Topic2, Topic3, Exhibit;
        bool References, ExhibitEnabled;
    };
    const QList<TCase> cases = {
        {"Routing basics", "", "", "", "", true, false},
        {"", "Chapter 4", "", "", "diagram.bmp", true, true},
        {"Routing basics", "Chapter 4", "", "", "", true, false},
        // Topics 2 and 3 play no part.
        {"", "", "Switching", "Frames", "notes.txt", false, true},
        {"", "", "", "", "", false, false},
    };
    QList<TQuestionRecord> records;
    for (const TCase& c : cases) {
        TQuestionRecord r;
        r.Topic1 = c.Topic1;
        r.Chapter = c.Chapter;
        r.Topic2 = c.Topic2;
        r.Topic3 = c.Topic3;
        r.ExhibFile = c.Exhibit;
        records << r;
    }
    Open(records);
    Q.Start({1, 2, 3, 4, 5});
    for (int i = 0; i < cases.size(); ++i) {
        Go(i + 1);
        EXPECT_EQ(Screen().ShowRefsBtn->isEnabled(), cases[i].References) << i;
        EXPECT_EQ(Screen().ExhibitBtn->isEnabled(), cases[i].ExhibitEnabled) << i;
    }
}

// The buttons are enabled by hand first. Item 2 of 3 leaves Next Marked enabled, and item 3
// disables both forward buttons. Going back to item 1 does not enable them again, while Previous
// Marked stays enabled.
TEST_F(QuestionScreenTest, TheLastItemDisablesBrowsingForwardForGood) {
    Open({Record(""), Record(""), Record("")});
    Q.Start({1, 2, 3});
    TQuestions& screen = Screen();
    screen.NextMarkedBtn->setEnabled(true);
    screen.NextIncompleteBtn->setEnabled(true);
    screen.PrevMarkedBtn->setEnabled(true);
    Go(2, 2);
    EXPECT_TRUE(screen.NextMarkedBtn->isEnabled());
    Go(3, 3);
    EXPECT_FALSE(screen.NextMarkedBtn->isEnabled());
    EXPECT_FALSE(screen.NextIncompleteBtn->isEnabled());
    EXPECT_TRUE(screen.PrevMarkedBtn->isEnabled());
    Go(1, 1);
    EXPECT_FALSE(screen.NextMarkedBtn->isEnabled());
    EXPECT_FALSE(screen.NextIncompleteBtn->isEnabled());
}

// The five-answer layout follows a fifth answer of two or more characters; a one-character
// fifth answer shows box E wherever it last stood.
TEST_F(QuestionScreenTest, SwitchesBetweenTheFourAndFiveAnswerLayouts) {
    Open({Record(""), Record("Fifth answer"), Record("X"), Record("")});
    Q.Start({1, 2, 3, 4});
    struct TStep {
        int Record;
        std::array<int, 5> EditTops;
        int Height; // of answers A to D
        std::array<int, 5> BoxTops;
        bool Edit5, Box5;
    };
    // In the five-answer layout the edit tops run 85 to 222 and answers A to D are 27 high. In the
    // four-answer layout they sit at 84, 127, 170 and 213 and are 42 high. Edit E stays at 222 and
    // box E at 221 in both.
    const TStep five = {2, {85, 119, 156, 189, 222}, 27, {84, 118, 155, 188, 221}, true, true};
    const TStep four = {3, {84, 127, 170, 213, 222}, 42, {84, 126, 169, 212, 221}, false, true};
    const QList<TStep> steps = {
        five,
        five, // a record that does not change the condition leaves the layout
        four, // "X": back to four answers, box E shown at its last place
        {4, four.EditTops, 42, four.BoxTops, false, false},
        {3, four.EditTops, 42, four.BoxTops, false, true},
        five,
    };
    TQuestions& screen = Screen();
    for (int s = 0; s < steps.size(); ++s) {
        const TStep& step = steps[s];
        SCOPED_TRACE(s);
        Go(step.Record);
        for (int i = 0; i < 5; ++i) {
            // Answer E's edit is always 27 high. Only answers A to D change height between the
            // layouts.
            const int height = i == 4 ? 27 : step.Height;
            EXPECT_EQ(screen.AnswerEdit(i)->geometry(), QRect(54, step.EditTops[i], 537, height))
                << i;
            EXPECT_EQ(screen.AnswerBox(i)->y(), step.BoxTops[i]) << i;
        }
        EXPECT_EQ(screen.RichEdit5->isVisible(), step.Edit5);
        EXPECT_EQ(screen.rsSuperCheck5->isVisible(), step.Box5);
    }
}

// Until a record with a long fifth answer has passed, the design layout stays.
TEST_F(QuestionScreenTest, AOneCharacterFifthAnswerKeepsTheDesignLayout) {
    // Record 2's fifth answer is one character, so the design rectangles stay. Box E shows at its
    // design top of 248 only while record 2 is current.
    Open({Record(""), Record("X")});
    Q.Start({1, 2});
    TQuestions& screen = Screen();
    for (int record : {2, 1, 2}) {
        Go(record);
        EXPECT_EQ(screen.RichEdit1->geometry(), QRect(54, 84, 537, 41));
        EXPECT_EQ(screen.RichEdit4->geometry(), QRect(54, 214, 537, 41));
        EXPECT_EQ(screen.rsSuperCheck1->y(), 83);
        EXPECT_FALSE(screen.RichEdit5->isVisible());
        EXPECT_EQ(screen.rsSuperCheck5->isVisible(), record == 2);
        EXPECT_EQ(screen.rsSuperCheck5->y(), 248);
    }
}

// The style is that of the last record with a true check field that the table passed.
TEST_F(QuestionScreenTest, TheAnswerStyleFollowsTheCheckFields) {
    // The check letters are FFFFF, FTFFF, TFTFF and FFFFT. Here one true field gives round boxes
    // in group 1, two true fields give square ticks in group 0, and record 1 keeps whatever style
    // came before it.
    Open({Record("", "FFFFF"), Record("", "FTFFF"), Record("", "TFTFF"), Record("", "FFFFT")});
    Q.Start({1, 2, 3, 4});
    struct TStep {
        int Record;
        TCheckStyle Style;
        int Group;
    };
    const QList<TStep> steps = {
        {2, csRound, 1},       {1, csRound, 1}, {3, csSquareCheck, 0},
        {1, csSquareCheck, 0}, {4, csRound, 1},
    };
    for (const TStep& step : steps) {
        Go(step.Record);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Screen().AnswerBox(i)->Style(), step.Style) << step.Record << " box " << i;
            EXPECT_EQ(Screen().AnswerBox(i)->GroupID(), step.Group) << step.Record << " box " << i;
        }
    }
}

TEST_F(QuestionScreenTest, WithoutATrueCheckFieldEverTheDesignStylesStay) {
    Open({Record("", "FFFFF"), Record("", "FFFFF")});
    // Both records have no true field, so neither order of the draw changes the design styles.
    Q.Start({2, 1});
    TQuestions& screen = Screen();
    EXPECT_EQ(screen.rsSuperCheck1->Style(), csSquareCheck);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(screen.AnswerBox(i)->Style(), csSquareX);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(screen.AnswerBox(i)->GroupID(), 0);
    // Independent boxes: several can be checked.
    Q.Answer("AB");
    EXPECT_EQ(Q.Checked(), "AB...");
}

TEST_F(QuestionScreenTest, TheStatusLineCarriesTheSelectNoteAndTheMinutes) {
    TQuestionRecord noted;
    noted.SelectNote = "Choose two.";
    // The second record has no select note, so its status line starts with the two separating
    // spaces.
    TProgram& program = Open({noted, TQuestionRecord()}, 90);
    Q.Start({1, 2});
    EXPECT_EQ(Screen().StatusBar1->currentMessage(), "Choose two.  Time remaining: 90 minutes");
    // The minutes are read from MinutesLeft at each move, so setting it to 1 shows "1 minutes" on
    // the next item.
    program.Settings.MinutesLeft = 1;
    Go(2);
    EXPECT_EQ(Screen().StatusBar1->currentMessage(), "  Time remaining: 1 minutes");
}

TEST_F(QuestionScreenTest, RestoresTheRecordedStateOfTheItem) {
    Open({Record("", "TFTFF"), Record("", "FTFFF")});
    Q.Start({1, 2});
    TControlForm& control = Control();
    control.marked = QStringList{"0", "M", "o"};
    // Each answer entry holds up to five letters padded with spaces. Each letter checks its box,
    // and a "M" in marked checks the mark box.
    control.userAnswers = QStringList{"0", "AC   ", "B    "};
    control.incompletes = QStringList{"0", "o", "o"};

    Go(1, 1);
    EXPECT_EQ(Q.Checked(), "A.C..");
    EXPECT_TRUE(Screen().MarkCheckBox->isChecked());
    EXPECT_EQ(Screen().Caption(), "Item 1 of 2");

    Go(2, 2);
    EXPECT_EQ(Q.Checked(), ".B...");
    EXPECT_FALSE(Screen().MarkCheckBox->isChecked());
    EXPECT_EQ(Screen().Caption(), "Item 2 of 2");

    // Not recorded yet: everything clear.
    control.marked.removeLast();
    control.userAnswers.removeLast();
    // The mark box is checked by hand, and the move still clears it, because item 2 has no entry.
    Screen().MarkCheckBox->setChecked(true);
    Go(2, 2);
    EXPECT_EQ(Q.Checked(), ".....");
    EXPECT_FALSE(Screen().MarkCheckBox->isChecked());
}

TEST_F(QuestionScreenTest, RebuildsTheItemNumberListsOnEveryMove) {
    Open({Record(""), Record("")});
    Q.Start({1, 2});
    TControlForm& control = Control();
    // Only the exact flags count; index 0 is the placeholder.
    control.marked = QStringList{"M", "M", "o", "MM", "M", "m", "M"};
    control.incompletes = QStringList{"I", "o", "I", "I", "o", " I", "o"};
    control.userAnswers = QStringList(7, "     ");
    Go(2, 1);
    TQuestions& screen = Screen();
    EXPECT_EQ(screen.markedList->Items(), QStringList({"1", "4", "6"}));
    EXPECT_EQ(screen.markedListP->Items(), QStringList({"6", "4", "1"}));
    EXPECT_EQ(screen.incompleteList->Items(), QStringList({"2", "3"}));
    EXPECT_EQ(screen.incompleteListP->Items(), QStringList({"3", "2"}));

    // A marked list holding only the placeholder gives empty marked lists. The lone "I" at index 1
    // lists item 1.
    control.marked = QStringList{"0"};
    control.incompletes = QStringList{"0", "I"};
    Go(1, 1);
    EXPECT_TRUE(screen.markedList->Items().isEmpty());
    EXPECT_TRUE(screen.markedListP->Items().isEmpty());
    EXPECT_EQ(screen.incompleteList->Items(), QStringList({"1"}));
}

TEST_F(QuestionScreenTest, ShowAnswersShowsTheFeedbackAndColoursTheCorrectAnswers) {
    TQuestionRecord explained = Record("Fifth", "TFTFT");
    explained.Feedback = "Because A, C and E.";
    explained.Chapter = "Chapter 2";
    TQuestionRecord bare = Record("", "FFFFF");
    Open({explained, bare});
    Q.Start({1, 2});
    TQuestions& screen = Screen();
    Q.Answer("B");

    Click(&screen, "ShowAnswersBtn");
    EXPECT_TRUE(screen.FeedBackEdit->isVisible());
    EXPECT_EQ(screen.FeedBackEdit->toPlainText(), "Because A, C and E.");
    for (const char* hidden : {"ChapterRef", "ListBox2", "GoToBtn"})
        EXPECT_FALSE(FindControl<QWidget>(&screen, hidden)->isVisible()) << hidden;
    // TFTFT colours the texts of answers A, C and E.
    const QList<bool> yellow = {true, false, true, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(screen.AnswerEdit(i)->Color() == Yellow, yellow[i]) << i;
    EXPECT_EQ(Q.Checked(), ".B...") << "the user's choices stay";

    // The next move takes the colours back.
    Go(2, 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(screen.AnswerEdit(i)->Color(), QColor(Qt::white)) << i;
    EXPECT_FALSE(screen.FeedBackEdit->isVisible());

    // No feedback: the whole reference box is empty; no true field: nothing coloured.
    Click(&screen, "ShowAnswersBtn");
    EXPECT_FALSE(screen.FeedBackEdit->isVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(screen.AnswerEdit(i)->Color(), QColor(Qt::white)) << i;
}

TEST_F(QuestionScreenTest, AClickOnAnAnswerTextTogglesItsBox) {
    TQuestionRecord r = Record("", "FTFFF");
    // The ASSERT on box C's visibility below relies on this empty answer.
    r.Answers[2] = QString(); // box C hidden, its text still there to click
    Open({r});
    Q.Start({1});
    TQuestions& screen = Screen();
    auto press = [&](int i) {
        QTest::mouseClick(screen.AnswerEdit(i)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    };
    press(1);
    EXPECT_EQ(Q.Checked(), ".B...");
    press(0);
    EXPECT_EQ(Q.Checked(), "A....") << "round boxes hold one choice";
    press(0);
    EXPECT_EQ(Q.Checked(), ".....");
    // A right-button click toggles box D just as a left-button click does.
    QTest::mouseClick(screen.RichEdit4->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(Q.Checked(), "...D.") << "any button";
    ASSERT_FALSE(screen.rsSuperCheck3->isVisible());
    press(2);
    EXPECT_EQ(Q.Checked(), "..C..") << "the hidden box is toggled all the same";
    // A double-click is two presses: the box ends as it was. Qt sends the second press as a
    // double-click event alone.
    QWidget* textC = screen.RichEdit3->viewport();
    QTest::mouseClick(textC, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Q.Checked(), ".....");
    // The double-click event alone acts as the second press, which toggles C back on. The release
    // that follows does not toggle it again.
    QTest::mouseDClick(textC, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(textC, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Q.Checked(), "..C..");
}

TEST_F(QuestionScreenTest, ResizeRequestsWidenTheRichEditsUntilTheNextMove) {
    Open({Record(""), TQuestionRecord()});
    Q.Start({1, 2});
    TQuestions& screen = Screen();
    emit screen.RichEdit2->ResizeRequest();
    emit screen.RichEdit6->ResizeRequest();
    // Each request widens its edit by 17: 537 becomes 554, and 577 becomes 594. Edits that were
    // not asked keep their width.
    EXPECT_EQ(screen.RichEdit2->width(), 554);
    EXPECT_EQ(screen.RichEdit6->width(), 594);
    EXPECT_EQ(screen.RichEdit1->width(), 537);
    Go(2);
    // The move puts both widths back to the design values.
    EXPECT_EQ(screen.RichEdit2->width(), 537);
    EXPECT_EQ(screen.RichEdit6->width(), 577);
}

TEST_F(QuestionScreenTest, ClosingTheScreenEndsTheProgram) {
    TProgram& program = Open({Record("")});
    Q.Start({1});
    Screen().Close();
    // Unlike closing the options screen, closing the question screen terminates the application.
    EXPECT_TRUE(program.App.Terminating());
}
