// The Practice question screen: its layout, the time label and the end of the time, Exit,
// and the edition's help commands and score names on the screens that follow it.
#include "driving.h"
#include "practicefixture.h"

#include "controlform.h"
#include "dbcontrols.h"
#include "disclaimer.h"
#include "itemreview.h"
#include "misseditemswnd.h"
#include "questions.h"
#include "results.h"
#include "rslistbox.h"
#include "startup.h"
#include "supercheck.h"
#include "timer.h"
#include "tzdbf.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Text of the warning box shown when the time runs out.
const QString ExpiryText =
    QStringLiteral("The time allocated for this test has expired. Your test will now be graded.");

// One question of the test's table.
struct TItem {
    // Defaults are five answers with only the first correct and objective A; the other fields are
    // empty.
    QStringList Answers = {"First", "Second", "Third", "Fourth", "Fifth"};
    QString Checks = "TFFFF"; // checka..checke
    QString Objective = "A";
    QString SelectNote;
    QString Exhibit;
    QString Chapter;
    QString Feedback;
};

// Each record holds the question in column 0, answers in 1-5 with their T/F checks in 6-10, then
// objective 11, chapter 12, select note 13, exhibit 14 and feedback 24. Record r+1 asks "Question
// r+1?", and missing answers become empty strings through value().
TDbfTableSpec Table(const QList<TItem>& items) {
    TDbfTableSpec spec = SimpleQuestionTable(int(items.size()));
    for (qsizetype r = 0; r < items.size(); ++r) {
        const TItem& item = items[r];
        QStringList& values = spec.Records[r].Values;
        values[0] = QStringLiteral("Question %1?").arg(r + 1);
        for (int i = 0; i < 5; ++i) {
            values[1 + i] = item.Answers.value(i);
            values[6 + i] = item.Checks.mid(i, 1);
        }
        values[11] = item.Objective;
        values[12] = item.Chapter;
        values[13] = item.SelectNote;
        values[14] = item.Exhibit;
        values[24] = item.Feedback;
    }
    return spec;
}

class PracticeQuestionsTest : public ::testing::Test {
protected:
    // Starts a test of `items` with `minutes` and brings up item 1. The draw is random, so
    // the items are then put in table order with their keys, and item 1 is shown again as
    // Start Test shows it.
    TProgram& Begin(const QList<TItem>& items, int minutes = 60, const QString& moreSettings = {}) {
        // Objectives are listed in first-seen order without repeats, so items on A, B, A list A
        // then B.
        QStringList objectives;
        for (const TItem& item : items)
            if (!objectives.contains(item.Objective))
                objectives << item.Objective;
        // The count equals the number of items, so every item is drawn.
        TProgram& program = P->Start(
            PracticeSettings("T", int(items.size()), minutes, 700, objectives) + moreSettings,
            Table(items));
        Click(program.StartUp, "NextBtn");
        Click(program.Disclaimer, "Button1");
        EXPECT_TRUE(Screen().Visible());

        TControlForm& control = *program.ControlForm;
        // Replaces the random draw. Entry 0 stays a placeholder and item r+1 is record r+1, keyed
        // by the letters of its T checks, so Checks "TFTFF" gives key "AC".
        control.RecordNo = QStringList{"0"};
        control.correctAnswers = QStringList{"0"};
        for (qsizetype r = 0; r < items.size(); ++r) {
            control.RecordNo << QString::number(r + 1);
            QString key;
            for (int i = 0; i < 5; ++i)
                if (items[r].Checks.mid(i, 1) == "T")
                    key += QChar(u'A' + i);
            control.correctAnswers << key;
        }
        program.CurrentItem = 1;
        Screen().TzDbf1->Go(1);
        return program;
    }
    // A new program for the next case of a table.
    void Restart() {
        if (P->F.Started())
            P->F.Dialogs().ExpectNoMoreBoxes();
        P = std::make_unique<TPracticeFixture>();
    }
    void TearDown() override {
        if (P->F.Started())
            P->F.Dialogs().ExpectNoMoreBoxes();
    }

    TProgram& Program() const { return P->Program(); }
    TQuestions& Screen() const { return *Program().Questions; }
    template <typename T = QWidget> T* Control(const char* name) const {
        return FindControl<T>(&Screen(), name);
    }
    TTimer& Timer() const { return *Screen().Timer1; }
    QString TimeLabel() const { return Control<QLabel>("Label1")->text(); }
    QString ReviewTimeLabel() const { return Program().ItemReview->TimeLabel->text(); }
    // Checks exactly the boxes whose letters `letters` holds, as the user would.
    void Answer(const QString& letters) const {
        for (int i = 0; i < 5; ++i) {
            TrsSuperCheck* box = Screen().AnswerBox(i);
            // A box is clicked only when its state differs, so boxes already right are left alone.
            // For example, "C" on a fresh item clicks box C and no other.
            if (box->Checked() != letters.contains(QChar(u'A' + i)))
                box->click();
        }
    }
    // One character per box, its letter when checked and a dot otherwise, so a lone C reads
    // "..C..".
    QString Checked() const {
        QString shown;
        for (int i = 0; i < 5; ++i)
            shown += Screen().AnswerBox(i)->Checked() ? QChar(u'A' + i) : QChar(u'.');
        return shown;
    }
    void Next() const { Click(&Screen(), "NewNextBtn"); }
    // Results are shown, the questions and item review are hidden, and the timer is stopped.
    void ExpectGraded() const {
        EXPECT_TRUE(Program().Results->Visible());
        EXPECT_FALSE(Screen().Visible());
        EXPECT_FALSE(Program().ItemReview->Visible());
        EXPECT_FALSE(Timer().Enabled());
    }
    // Folder where the score file 101.INI is written.
    QString WindowsFolder() const { return P->F.App().UserFolders().WindowsFolder(); }

    // Held by pointer so Restart can swap in a new fixture within one test.
    std::unique_ptr<TPracticeFixture> P = std::make_unique<TPracticeFixture>();
};

TEST_F(PracticeQuestionsTest, LaysOutTheScreenWithoutMenuStatusLineAnswersOrReferences) {
    TItem first;
    first.SelectNote = "Choose one.";
    first.Exhibit = "net.txt";
    Begin({first, TItem()}, 45);
    const TQuestions& screen = Screen();
    EXPECT_EQ(screen.size(), QSize(629, 431));
    EXPECT_EQ(screen.ClientArea->geometry(), QRect(0, 0, 629, 431));
    // The caption counts from item 1 of the two begun.
    EXPECT_EQ(screen.Caption(), "Item 1 of 2");
    EXPECT_FALSE(screen.MinimizesApplication()) << "minimising hides this window alone";

    struct TPlace {
        const char* Name;
        QRect Place; // in the client area, Shape1 in Panel1
        QString Text;
    };
    const QList<TPlace> shown = {
        {"MarkCheckBox", {14, 3, 97, 17}, "&Mark"},
        {"Label1", {435, 5, 185, 13}, "Time Remaining = 90 minutes"},
        {"Panel1", {10, 22, 614, 356}, {}},
        {"Shape1", {-1, -1, 616, 103}, {}},
        // The data change gives the question its width.
        {"RichEdit6", {19, 32, 577, 80}, {}},
        {"rsSuperCheck1", {21, 139, 29, 15}, "A."},
        {"rsSuperCheck2", {21, 186, 29, 15}, "B."},
        {"rsSuperCheck3", {21, 234, 29, 15}, "C."},
        {"rsSuperCheck4", {21, 281, 30, 15}, "D."},
        {"rsSuperCheck5", {21, 328, 29, 15}, "E."},
        {"RichEdit1", {55, 140, 537, 40}, {}},
        {"RichEdit2", {55, 187, 537, 40}, {}},
        {"RichEdit3", {55, 235, 537, 41}, {}},
        {"RichEdit4", {55, 282, 537, 40}, {}},
        {"RichEdit5", {55, 329, 537, 40}, {}},
        {"TzText1", {11, 383, 359, 17}, "Choose one."},
        {"newPrevBtn", {5, 401, 90, 25}, "&Previous"},
        {"NewNextBtn", {105, 401, 90, 25}, "&Next"},
        {"ExhibitBtn", {203, 401, 90, 25}, "&Exhibit"},
        {"HelpBtn", {440, 401, 90, 25}, "&Help"},
        {"ExitBtn", {534, 401, 90, 25}, "Exit"},
    };
    // Labels and buttons must also match their text; other controls' text is not checked.
    for (const TPlace& c : shown) {
        const QWidget* control = Control(c.Name);
        EXPECT_EQ(control->geometry(), c.Place) << c.Name;
        EXPECT_TRUE(control->isVisible()) << c.Name;
        if (auto* label = qobject_cast<const QLabel*>(control)) {
            EXPECT_EQ(label->text(), c.Text) << c.Name;
        }
        if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), c.Text) << c.Name;
        }
    }
    // Shape1 lies in Panel1, so its place (-1, -1) is relative to the panel.
    EXPECT_EQ(Control("Shape1")->parentWidget(), Control("Panel1"));
    EXPECT_TRUE(Control("ExhibitBtn")->isEnabled());
    EXPECT_EQ(Control("ExhibitBtn")->toolTip(),
              "Press this button to display supplemental materal (diagram, text file, etc) for "
              "this question.");
    EXPECT_EQ(Control("ItemReviewBtn")->toolTip(), "Return to Item Review Screen");
    EXPECT_TRUE(Control("MarkCheckBox")->toolTip().isEmpty());
    EXPECT_EQ(screen.RichEdit1->Text(), "First");
    EXPECT_EQ(screen.RichEdit6->Text(), "Question 1?");

    // These buttons are present but hidden, some at the places of the visible Previous and Next
    // buttons.
    const QList<TPlace> hidden = {
        {"ItemReviewBtn", {300, 401, 90, 25}, "Item Review"},
        {"PrevMarkedBtn", {5, 401, 90, 25}, "Previous Marked"},
        {"PrevIncompleteBtn", {5, 401, 90, 25}, "Prev Incomplete"},
        {"NextMarkedBtn", {105, 401, 90, 25}, "Next &Marked"},
        {"NextIncompleteBtn", {105, 401, 90, 25}, "Next &Incomplete"},
    };
    for (const TPlace& c : hidden) {
        const auto* button = Control<QPushButton>(c.Name);
        EXPECT_EQ(button->geometry(), c.Place) << c.Name;
        EXPECT_EQ(button->text(), c.Text) << c.Name;
        EXPECT_FALSE(button->isVisible()) << c.Name;
    }
    // These exist but stay hidden, unlike the names below, which have no child at all.
    for (const char* name : {"ChapterRef", "TzMemo6", "QuestionMemo", "TzMemo1", "Objective"})
        EXPECT_FALSE(Control(name)->isVisible()) << name;

    EXPECT_EQ(screen.findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(screen.findChild<QStatusBar*>(), nullptr);
    for (const char* name :
         {"MainMenu1", "StatusBar1", "ShowAnswersBtn", "ShowRefsBtn", "ReferenceBox", "ListBox2",
          "GoToBtn", "FeedBackEdit", "top1help", "top3acropg", "PausedIcon", "Panel3",
          "TzSelectNote", "RichEdit7", "SendKeys1"})
        EXPECT_EQ(screen.findChild<QObject*>(name), nullptr) << name;

    // The base screen widens the question on a resize request; this one keeps it.
    emit screen.RichEdit6->ResizeRequest();
    EXPECT_EQ(screen.RichEdit6->width(), 577);
}

TEST_F(PracticeQuestionsTest, TheRowsKeepTheirPlacesAndEmptyAnswersLoseOnlyTheirBoxes) {
    struct TCase {
        TItem Item;
        QString Boxes; // the visible answer boxes
        bool Exhibit;
        TCheckStyle Style;
    };
    TItem five;
    five.Exhibit = "net.txt";
    five.SelectNote = "Choose two.";
    five.Checks = "TTFFF";
    TItem four;
    four.Answers = {"First", "Second", "Third", "Fourth", ""};
    TItem gaps;
    gaps.Answers = {"", "", "", "", "E"};
    gaps.Checks = "FFFFF";
    // Boxes lists each answer box by letter, or a dot when hidden. Two correct answers give square
    // boxes and one gives round ones.
    const QList<TCase> cases = {
        {five, "ABCDE", true, csSquareCheck},
        {four, "ABCD.", false, csRound},
        // No key at all keeps the style of the last item that had one.
        {gaps, "AB..E", false, csRound},
    };
    QList<TItem> items;
    for (const TCase& c : cases)
        items << c.Item;
    Begin(items);

    // The fixed places of the five answer rows and boxes, the same for every item whatever its
    // text.
    const QRect rows[] = {{55, 140, 537, 40},
                          {55, 187, 537, 40},
                          {55, 235, 537, 41},
                          {55, 282, 537, 40},
                          {55, 329, 537, 40}};
    const QRect boxes[] = {{21, 139, 29, 15},
                           {21, 186, 29, 15},
                           {21, 234, 29, 15},
                           {21, 281, 30, 15},
                           {21, 328, 29, 15}};
    for (qsizetype k = 0; k < cases.size(); ++k) {
        const TCase& c = cases[k];
        SCOPED_TRACE(k + 1);
        // Each further case is one Next away, since the items are in table order.
        if (k > 0)
            Next();
        ASSERT_EQ(Program().CurrentItem, k + 1);
        QString visible;
        for (int i = 0; i < 5; ++i) {
            TLazyRichEdit* edit = Screen().AnswerEdit(i);
            EXPECT_TRUE(edit->isVisible()) << i;
            EXPECT_EQ(edit->geometry(), rows[i]) << i;
            EXPECT_EQ(edit->Text(), c.Item.Answers[i]) << i;
            EXPECT_EQ(Screen().AnswerBox(i)->geometry(), boxes[i]) << i;
            EXPECT_EQ(Screen().AnswerBox(i)->Style(), c.Style) << i;
            visible += Screen().AnswerBox(i)->isVisible() ? QChar(u'A' + i) : QChar(u'.');
            // A memo shown with its box lies beneath the answer's text.
            const QWidget* top = Screen().ClientArea->childAt(rows[i].center());
            EXPECT_TRUE(top == edit || edit->isAncestorOf(top)) << i;
        }
        EXPECT_EQ(visible, c.Boxes);
        EXPECT_EQ(Control("ExhibitBtn")->isVisible(), c.Exhibit);
        EXPECT_EQ(Control("ExhibitBtn")->geometry(), QRect(203, 401, 90, 25));
        EXPECT_EQ(Control("ItemReviewBtn")->geometry(), QRect(300, 401, 90, 25));
        EXPECT_EQ(Control<QLabel>("TzText1")->text(), c.Item.SelectNote);
    }
    // The last item leaves the forward browse buttons as they were.
    EXPECT_TRUE(Control("NextMarkedBtn")->isEnabled());
    EXPECT_TRUE(Control("NextIncompleteBtn")->isEnabled());
}

TEST_F(PracticeQuestionsTest, AnItemComesBackWithItsAnswersAndMark) {
    Begin({TItem(), TItem(), TItem()});
    Answer("C");
    // Marked before leaving, to be read back on return.
    SetChecked(&Screen(), "MarkCheckBox", true);
    Next();
    // The next item starts blank and unmarked.
    EXPECT_EQ(Checked(), ".....");
    EXPECT_FALSE(Control<QCheckBox>("MarkCheckBox")->isChecked());
    // Previous brings item 1 back as it was left.
    Click(&Screen(), "newPrevBtn");
    EXPECT_EQ(Screen().Caption(), "Item 1 of 3");
    EXPECT_EQ(Checked(), "..C..");
    EXPECT_TRUE(Control<QCheckBox>("MarkCheckBox")->isChecked());
    // The marked list is rebuilt by the move, for the item review to read.
    EXPECT_EQ(Screen().markedList->Count(), 1);
}

TEST_F(PracticeQuestionsTest, AFailedMoveLeavesTheItemAsItWasAndShowsTheError) {
    TItem item;
    // Longer than one read of the memo file: every move to another record reads the file.
    item.Feedback = QString("Feedback. ").repeated(40000);
    struct TCase {
        const char* Button;
        int From;
    };
    // Next from item 1 and Previous from item 2, each on a new program.
    for (const TCase& c : {TCase{"NewNextBtn", 1}, TCase{"newPrevBtn", 2}}) {
        SCOPED_TRACE(c.Button);
        Restart();
        TProgram& program = Begin({item, item});
        if (c.From == 2)
            Next();
        Answer("B");
        SetChecked(&Screen(), "MarkCheckBox", true);
        const QString caption = Screen().Caption();
        // Copied before the move, because the expected list is built from it.
        const QStringList answers = program.ControlForm->userAnswers;

        // The memo file is the table's name with .dbt. Cutting it to 512 bytes makes the next
        // record read fail.
        QString memo = Screen().TzDbf1->FileName();
        memo.replace(".dbf", ".dbt");
        ASSERT_TRUE(QFile::resize(memo, 512));
        Click(&Screen(), c.Button);
        // The error box carries the application title and the memo file's path.
        P->F.Dialogs().ExpectBoxes(
            {ErrorBox(P->F.App().Title(),
                      QStringLiteral("Memo file '%1' changed while it was open").arg(memo))});
        EXPECT_EQ(program.CurrentItem, c.From);
        EXPECT_EQ(Screen().TzDbf1->RecNo(), c.From);
        EXPECT_EQ(Screen().Caption(), caption);
        EXPECT_EQ(Checked(), ".B...");
        EXPECT_TRUE(Control<QCheckBox>("MarkCheckBox")->isChecked());
        // Only the item on screen is recorded, as it stands.
        QStringList expected = answers.mid(0, c.From);
        // After entry 0 and the entries of earlier items as they stood comes the current item's
        // entry: its checked letter followed by spaces to five characters.
        expected << "B    ";
        EXPECT_EQ(program.ControlForm->userAnswers, expected);
    }
}

TEST_F(PracticeQuestionsTest, TheTimeLabelCountsDownFromTheFirstTick) {
    // A limit of 45 minutes with two items.
    Begin({TItem(), TItem()}, 45);
    EXPECT_TRUE(Timer().Enabled());
    // Until the first tick the label shows its design text, whatever the limit.
    EXPECT_EQ(TimeLabel(), "Time Remaining = 90 minutes");
    EXPECT_EQ(ReviewTimeLabel(), "Time Remaining: 45 minutes");

    struct TCase {
        int Before;
        QString Label;
    };
    // Before is the MinutesLeft set just before the tick. The label then shows one less, using
    // "minute" only at 1.
    const QList<TCase> cases = {
        {45, "Time remaining: 44 minutes"},
        {2, "Time remaining: 1 minute"},
        // A limit of 0 or less never runs out.
        {0, "Time remaining: -1 minutes"},
        {-1, "Time remaining: -2 minutes"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Before);
        // Set directly, so each case ticks from its own value.
        Program().Settings.MinutesLeft = c.Before;
        ASSERT_TRUE(Timer().Tick());
        EXPECT_EQ(TimeLabel(), c.Label);
        EXPECT_EQ(ReviewTimeLabel(), c.Label);
        EXPECT_EQ(Program().Settings.MinutesLeft, c.Before - 1);
        EXPECT_TRUE(Timer().Enabled());
        EXPECT_TRUE(Screen().Visible());
    }
}

TEST_F(PracticeQuestionsTest, TheEndOfTheTimeGradesTheItemsAsTheyWereLeft) {
    struct TCase {
        int Minutes;
        QStringList Labels; // after each tick
        bool FromReview;    // the time runs out on the item review
        QString Score;
    };
    // Each tick lowers the minutes by one, and the tick that reaches 0 ends the test.
    const QList<TCase> cases = {
        // Item 2 is on screen, answered but never left: it counts as wrong.
        {1, {"Time remaining: 0 minutes"}, false, "500"},
        {2, {"Time remaining: 1 minute", "Time remaining: 0 minutes"}, false, "500"},
        {1, {"Time remaining: 0 minutes"}, true, "1000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Minutes);
        Restart();
        Begin({TItem(), TItem()}, c.Minutes);
        // Item 1 is answered and then left, so its answer is recorded.
        Answer("A");
        Next();
        Answer("A");
        // A second Next leaves item 2 for the item review, which records its answer before the
        // time runs out.
        if (c.FromReview) {
            Next();
            ASSERT_TRUE(Program().ItemReview->Visible());
        }
        for (qsizetype t = 0; t < c.Labels.size(); ++t) {
            ASSERT_TRUE(Timer().Tick());
            EXPECT_EQ(TimeLabel(), c.Labels[t]);
            EXPECT_EQ(ReviewTimeLabel(), c.Labels[t]);
        }
        P->F.Dialogs().ExpectBoxes(
            {SystemBox(QStringLiteral("Time Expired"), ExpiryText, QMessageBox::Warning)});
        ExpectGraded();
        EXPECT_EQ(Program().Results->UserScore->text(), c.Score);
        // After grading the timer no longer ticks.
        EXPECT_FALSE(Timer().Tick());
    }
}

TEST_F(PracticeQuestionsTest, ComingBackFromTheItemReviewRewritesNothing) {
    TItem noted;
    noted.SelectNote = "Choose one.";
    noted.Chapter = "Chapter 1";
    Begin({noted, TItem()}, 45);
    // 45 becomes 44 on the questions screen.
    ASSERT_TRUE(Timer().Tick());
    Next();
    Next();
    ASSERT_TRUE(Program().ItemReview->Visible());
    // The timer ticks on the item review too, so 44 becomes 43.
    ASSERT_TRUE(Timer().Tick());
    EXPECT_EQ(ReviewTimeLabel(), "Time remaining: 43 minutes");

    // Edit1 takes the item number and Button4 goes to that item.
    SetText(Program().ItemReview, "Edit1", "1");
    Click(Program().ItemReview, "Button4");
    ASSERT_TRUE(Screen().Visible());
    EXPECT_EQ(Program().CurrentItem, 1);
    // The label shows the current time, not its design text.
    EXPECT_EQ(TimeLabel(), "Time remaining: 43 minutes");
    EXPECT_EQ(Control<QLabel>("TzText1")->text(), "Choose one.");
    // The chapter stays hidden although item 1 has one, and the ItemReviewBtn now shows.
    EXPECT_FALSE(Control("ChapterRef")->isVisible());
    EXPECT_TRUE(Control("ItemReviewBtn")->isVisible());
    EXPECT_TRUE(Timer().Enabled());
    EXPECT_EQ(Program().Settings.MinutesLeft, 43);
}

TEST_F(PracticeQuestionsTest, ExitEndsTheProgramWithNothingRecordedOrGraded) {
    // Write Scores is on, so the empty folder checked below shows that Exit wrote nothing.
    Begin({TItem(), TItem()}, 45, "[Menu Options]\nWrite Scores=1\n");
    Answer("A");
    Next();
    Answer("A");
    Click(&Screen(), "ExitBtn");
    EXPECT_TRUE(P->F.App().Terminating());
    // The placeholder and item 1; item 2 was answered but never left.
    EXPECT_EQ(Program().ControlForm->userAnswers.size(), 2) << "item 2 was not recorded";
    EXPECT_FALSE(Program().Results->Visible());
    EXPECT_TRUE(Program().ControlForm->ObjectiveNo.size() <= 1);
    EXPECT_TRUE(QDir(WindowsFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(PracticeQuestionsTest, EveryLaterHelpCommandOpensItsTopicInTheViewer) {
    struct TCase {
        const char* Button;
        QString Topic;
    };
    // HelpBtn belongs to the questions screen, Button6 to the item review and Button3 to the
    // results screen.
    const QList<TCase> cases = {
        {"HelpBtn", "The_Questions_Screen"},
        {"Button6", "The_Item_Review_Screen"},
        {"Button3", "The_Results_Screen"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        Restart();
        Begin({TItem()});
        QWidget* screen = &Screen();
        if (c.Topic != "The_Questions_Screen") {
            // With one item a single Next reaches the item review, whose Button3 grades the test
            // and shows the results.
            Next();
            screen = Program().ItemReview;
        }
        if (c.Topic == "The_Results_Screen") {
            Click(screen, "Button3");
            screen = Program().Results;
        }
        ASSERT_TRUE(screen->isVisible());
        Click(screen, c.Button);
        const QList<TLaunched> expected = {
            {"winhlp32.exe", "-i " + c.Topic + " " + P->ParentFolder() + "/practice.hlp",
             P->F.ProgramFolder(), 1}};
        EXPECT_EQ(P->F.Launcher().Launched, expected);
        EXPECT_TRUE(P->F.Launcher().Started.isEmpty());
        EXPECT_TRUE(screen->isVisible());
    }
}

TEST_F(PracticeQuestionsTest, TheViewersParametersAreCutAfter255Characters) {
    Begin({TItem()});
    // A 301-character parent pushes the parameters past 255 characters, so they end inside the run
    // of x.
    const QString deep = "/" + QString(300, u'x');
    Program().Location.ExeFolder = deep + "/Practice";
    Click(&Screen(), "HelpBtn");
    ASSERT_EQ(P->F.Launcher().Launched.size(), 1);
    const TLaunched& launched = P->F.Launcher().Launched.first();
    EXPECT_EQ(launched.Parameters, ("-i The_Questions_Screen " + deep).left(255));
    EXPECT_EQ(launched.Folder, deep + "/Practice");
}

TEST_F(PracticeQuestionsTest, GradingWritesTheScoreFileUnderThePracticeNames) {
    TItem first;
    TItem second;
    second.Objective = "B";
    second.Chapter = "Chapter two";
    // Write Scores makes grading write the score file, and Show Chapter is on for the missed-items
    // report.
    Begin({first, second}, 45, "[Menu Options]\nWrite Scores=1\nShow Chapter=1\n");
    // A Quillmont run of the same test has left its values in the same file.
    ASSERT_TRUE(QDir().mkpath(WindowsFolder()));
    const QString path = WindowsFolder() + "/101.INI";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Overall Test Scores]\r\nQuillmontScore=500\r\nQuillmontGrade=Fail\r\n"
                   "[A]\r\nQuillmontScore=0\r\n");
    }
    Answer("A");
    Next();
    Answer("B");
    Next();
    Click(Program().ItemReview, "Button3");
    ExpectGraded();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The Practice keys follow the existing keys of each section and [B] is added at the end; the
    // Quillmont values stay as they were.
    EXPECT_EQ(file.readAll(), QByteArray("[Overall Test Scores]\r\n"
                                         "QuillmontScore=500\r\n"
                                         "QuillmontGrade=Fail\r\n"
                                         "PracticeExamScore=500\r\n"
                                         "PracticeExamGrade=Fail\r\n"
                                         "[A]\r\n"
                                         "QuillmontScore=0\r\n"
                                         "PracticeExamScore=100\r\n"
                                         "[B]\r\n"
                                         "PracticeExamScore=0\r\n"));
    // No other file is written to that folder.
    EXPECT_EQ(QDir(WindowsFolder()).entryList(QDir::Files), QStringList{"101.INI"});

    // The missed-questions report takes the chapter from the question screen's table.
    Click(Program().Results, "ShowMeWhatIMissedBtn");
    ASSERT_TRUE(Program().MissedItemsWnd->Visible());
    EXPECT_TRUE(Program().MissedItemsWnd->Lines().contains("Chapter two"));
}

// One correct answer: round boxes of one group, a click moves the choice. Several: square
// boxes, each ticked and unticked on its own.
TEST_F(PracticeQuestionsTest, OneChoiceBoxesFormAGroupAndSquareBoxesStandAlone) {
    TItem single, multiple;
    multiple.Checks = "TFTFF";
    Begin({single, multiple});
    // Each click goes through the box itself, as the user's would.
    auto click = [this](int box) { Screen().AnswerBox(box)->click(); };

    // Item 1 has one correct answer.
    EXPECT_EQ(Screen().AnswerBox(0)->Style(), csRound);
    click(0);
    click(2);
    EXPECT_EQ(Checked(), "..C..");
    click(2); // a click toggles, in a group too
    EXPECT_EQ(Checked(), ".....");

    Next();
    // Item 2 has two correct answers.
    EXPECT_NE(Screen().AnswerBox(0)->Style(), csRound);
    click(0);
    click(2);
    EXPECT_EQ(Checked(), "A.C..");
    // Unticking A leaves C ticked.
    click(0);
    EXPECT_EQ(Checked(), "..C..");
}

} // namespace
