// The Brisquet question screen: the answer pad, showing and hiding the answers, the end of
// the set, the clock that runs out without grading, and the edition's menus.
#include "brisquetfixture.h"

#include "brisquetprogram.h"
#include "brisquetquestions.h"
#include "controlform.h"
#include "dbcontrols.h"
#include "driving.h"
#include "itemreview.h"
#include "notes.h"
#include "paths.h"
#include "results.h"
#include "timer.h"
#include "tzdbf.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// One drill question; the fields the screen shows.
struct TDrillQuestion {
    QString Question = QStringLiteral("What is asked?");
    // Five answer texts, the fifth empty. Checks gives one letter per answer, and T marks it
    // correct, as the show-answers cases bear out.
    QStringList Answers = {QStringLiteral("First"), QStringLiteral("Second"),
                           QStringLiteral("Third"), QStringLiteral("Fourth"), QString()};
    QString Checks = QStringLiteral("TFFFF"); // checka..checke
    QString Chapter;
    QString SelectNote;
    QString Feedback;
    QString ExhibFile;
    QString Topic1;
};

// Every record is marked T under "Objective 1". Each question then fills column 0 with the
// question and columns 1 to 5 with the answers. Columns 6 to 10 get one check letter each, 12 the
// chapter, 13 the select note, 14 the exhibit file, 15 the first topic and 24 the feedback. The
// objective column DrillTable set is left as it is.
TDbfTableSpec DrillQuestionTable(const QList<TDrillQuestion>& questions) {
    TDbfTableSpec spec = DrillTable(QList<TDrillRow>(questions.size(), {"Objective 1", "T"}));
    for (qsizetype k = 0; k < questions.size(); ++k) {
        const TDrillQuestion& q = questions[k];
        QStringList& values = spec.Records[k].Values;
        values[0] = q.Question;
        for (int i = 0; i < 5; ++i) {
            // value(i) gives an empty string past the end of Answers, and mid(i, 1) does the same
            // for a Checks string shorter than five.
            values[1 + i] = q.Answers.value(i);
            values[6 + i] = q.Checks.mid(i, 1);
        }
        values[12] = q.Chapter;
        values[13] = q.SelectNote;
        values[14] = q.ExhibFile;
        values[15] = q.Topic1;
        values[24] = q.Feedback;
    }
    return spec;
}

class BrisquetQuestionsTest : public ::testing::Test {
protected:
    // Start Test on a set of the given questions, items 1..N being records 1..N in order.
    TProgram& Begin(const QList<TDrillQuestion>& questions = QList<TDrillQuestion>(3),
                    const QString& moreSettings = {}, int minutes = 60) {
        // With n questions, the settings and the typed count both ask for n, so every record is
        // drawn.
        const int n = int(questions.size());
        TProgram& program = D.Open(DrillSettings({"Objective 1"}, n, minutes) + moreSettings,
                                   DrillQuestionTable(questions));
        D.StartTest(n);
        EXPECT_TRUE(Screen().Visible());
        // The draw is random; put the items in record order and show item 1 again.
        QStringList recordNo{QStringLiteral("0")};
        for (int k = 1; k <= n; ++k)
            recordNo << QString::number(k);
        // Replaces the random order with the placeholder "0" followed by 1..n, so item k is record
        // k.
        program.ControlForm->RecordNo = recordNo;
        program.CurrentItem = 1;
        // Moves the table to record 1 so that the record on screen matches CurrentItem 1.
        Screen().TzDbf1->Go(1);
        return program;
    }
    TBrisquetQuestions& Screen() const {
        // Questions is cast to the edition's own screen type to reach controls such as RichEdit8
        // and Brisquet.
        return *static_cast<TBrisquetQuestions*>(D.Program().Questions);
    }
    // RichEdit8 is the pad the user types an answer into.
    QTextEdit& Pad() const { return *Screen().RichEdit8; }
    QColor PadColor() const { return Pad().palette().color(QPalette::Base); }
    // The colour Qt's palette gives a QTextEdit by default, which is what an untouched pad shows.
    static QColor WindowColor() { return QApplication::palette("QTextEdit").color(QPalette::Base); }
    QString SavedPadText() const {
        // The text the program keeps while the answers are on the pad, so that Hide can give it
        // back.
        return static_cast<const TBrisquetProgram&>(D.Program()).SavedPadText;
    }
    QString Status() const { return Screen().StatusBar1->currentMessage(); }
    // isVisibleTo looks at the control and its parents up to the screen, so it answers even while
    // the screen window itself is hidden.
    bool Shown(const QWidget* control) const { return control->isVisibleTo(&Screen()); }
    void Next() const { Click(&Screen(), QStringLiteral("NewNextBtn")); }
    void Previous() const { Click(&Screen(), QStringLiteral("newPrevBtn")); }
    void ShowAnswers() const { Click(&Screen(), QStringLiteral("ShowAnswersBtn")); }
    void HideAnswers() const { Click(&Screen(), QStringLiteral("HideAnswersBtn")); }
    // Which of Previous and Next are enabled, as "PN", "P.", ".N" or "..".
    QString Navigation() const {
        // On item 1 of 3 only Next is enabled, which gives ".N".
        return QString(Screen().newPrevBtn->isEnabled() ? u'P' : u'.') +
               QString(Screen().NewNextBtn->isEnabled() ? u'N' : u'.');
    }
    // The keys as the user presses them on the active screen: shortcuts first.
    void PressCtrl(QWidget* focused, Qt::Key key) const {
        // QTest delivers the key to focused. Making the screen the active window first lets its
        // menu shortcuts, such as Ctrl+C and Ctrl+V, take the key as they would for a real user.
        QApplication::setActiveWindow(&Screen());
        QTest::keyClick(focused, key, Qt::ControlModifier);
    }
    // The anchor goes to from and the caret to to, selecting [from, to). Equal values just place
    // the caret, as the paste test uses.
    static void Select(QTextEdit& edit, int from, int to) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        edit.setFocus();
    }
    void TearDown() override {
        if (D.F.Started())
            D.F.Dialogs().ExpectNoMoreBoxes();
    }

    TDrillFixture D;
};

} // namespace

// The rectangles are pixel places of the drill screen. ShowAnswersBtn and HideAnswersBtn share one
// rectangle because only one of them is shown at a time.
TEST_F(BrisquetQuestionsTest, TheDrillLayout) {
    Begin();
    TBrisquetQuestions& screen = Screen();
    EXPECT_EQ(screen.ClientArea->size(), QSize(629, 412));
    EXPECT_FALSE(screen.MinimizesApplication());

    struct TPlace {
        const char* Name;
        const char* Parent;
        QRect Place;
    };
    const TPlace places[] = {
        {"Panel3", "Panel1", {7, 6, 610, 259}},
        {"Shape1", "Panel3", {-1, -1, 610, 106}},
        {"RichEdit8", "Panel3", {0, 104, 611, 161}},
        {"RichEdit6", "ClientArea", {22, 15, 577, 90}},
        {"HideAnswersBtn", "Panel1", {512, 273, 105, 30}},
        {"ShowAnswersBtn", "Panel1", {512, 273, 105, 30}},
        {"ChapterRef", "ReferenceBox", {8, 13, 482, 52}},
        {"FeedBackEdit", "ReferenceBox", {8, 10, 482, 55}},
        {"ListBox2", "ReferenceBox", {8, 11, 401, 54}},
        {"StatusBar1", "ClientArea", {0, 393, 629, 19}},
    };
    for (const TPlace& p : places) {
        SCOPED_TRACE(p.Name);
        // Each control is looked up by object name, and its parent's object name and its geometry
        // are compared in turn.
        const auto* control = FindControl<QWidget>(&screen, p.Name);
        EXPECT_EQ(control->parentWidget()->objectName(), p.Parent);
        EXPECT_EQ(control->geometry(), p.Place);
    }

    EXPECT_EQ(screen.HideAnswersBtn->text(), "Hide A&nswers");
    EXPECT_FALSE(Pad().isReadOnly());
    EXPECT_TRUE(Pad().acceptRichText());
    EXPECT_NE(Pad().frameShape(), QFrame::NoFrame);
    EXPECT_EQ(Pad().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Pad().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(screen.StatusBar1->isSizeGripEnabled());
    EXPECT_EQ(screen.ExhibitBtn->toolTip(), "Press this button to display supplemental materal "
                                            "(diagram, text file, etc) for this question.");
    EXPECT_EQ(screen.ItemReviewBtn->toolTip(), "Return to Item Review Screen");

    // The drill's own hidden fields.
    EXPECT_EQ(screen.Brisquet->text(), "Brisquet");
    EXPECT_TRUE(screen.Brisquet->isChecked());
    EXPECT_EQ(screen.TzSelectNoteEdit->parentWidget(), screen.ReferenceBox);
    EXPECT_EQ(screen.TzSelectNoteEdit->DataField(), "selectnote");

    // None of these names may match any child of the screen.
    for (const char* absent :
         {"PausedIcon", "RichEdit7", "NextMarkedBtn", "NextIncompleteBtn", "PrevMarkedBtn",
          "PrevIncompleteBtn", "incompleteList", "markedList", "incompleteListP", "markedListP"})
        EXPECT_EQ(screen.findChild<QObject*>(absent), nullptr) << absent;
}

TEST_F(BrisquetQuestionsTest, NoAnswerBoxMarkOrReviewIsEverShown) {
    TDrillQuestion five;
    // Items 1 and 3 use all five answers with two checks, so every answer box and edit would have
    // something to show.
    five.Answers = QStringList{"A", "B", "C", "D", "Fifth answer"};
    five.Checks = QStringLiteral("TTFFF");
    Begin({five, TDrillQuestion(), five});
    TBrisquetQuestions& screen = Screen();
    QList<QWidget*> hidden{screen.MarkCheckBox, screen.ItemReviewBtn, screen.Brisquet,
                           screen.TzSelectNoteEdit};
    // Adds the box and the edit of each of the five answers, indexes 0 to 4.
    for (int i = 0; i < 5; ++i)
        hidden << screen.AnswerBox(i) << screen.AnswerEdit(i);
    const auto expectHidden = [&](const char* when) {
        for (const QWidget* control : hidden)
            EXPECT_FALSE(Shown(control)) << control->objectName().toStdString() << " " << when;
    };
    expectHidden("on item 1");
    ShowAnswers();
    expectHidden("with the answers shown");
    Next();
    Next();
    expectHidden("on the last item");

    // The Item Review button has nothing behind it even when made visible.
    screen.ItemReviewBtn->show();
    screen.ItemReviewBtn->click();
    EXPECT_FALSE(D.Program().ItemReview->Visible());
    EXPECT_TRUE(screen.Visible());
}

TEST_F(BrisquetQuestionsTest, TheMenusOfTheDrill) {
    Begin();
    struct TItem {
        QString Menu, MenuCaption, Name, Caption;
        QKeySequence Shortcut;
    };
    const QList<TItem> expected = {
        {"File1", "&File", "Exit1", "E&xit", {}},
        {"Edit1", "&Edit", "Copy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Edit1", "&Edit", "Paste1", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"Options1", "&Options", "OpenNotes1", "&Open Notes", {}},
        {"Options1", "&Options", "StartOver1", "Start Over", {}},
        {"Help1", "&Help", "OpenHelp1", "Open Help", {}},
    };
    QList<TItem> shown;
    // Each top-level action must carry a menu; the test stops at the first one that does not.
    for (const QAction* menuAction : Screen().MainMenu1->actions()) {
        const QMenu* menu = menuAction->menu();
        ASSERT_NE(menu, nullptr);
        for (const QAction* item : menu->actions())
            shown.append({menu->objectName(), menu->title(), item->objectName(), item->text(),
                          item->shortcut()});
    }
    // Items are compared in order, so an extra, missing or reordered item fails here or in one of
    // the rows below.
    ASSERT_EQ(shown.size(), expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].Name.toStdString());
        EXPECT_EQ(shown[i].Menu, expected[i].Menu);
        EXPECT_EQ(shown[i].MenuCaption, expected[i].MenuCaption);
        EXPECT_EQ(shown[i].Name, expected[i].Name);
        EXPECT_EQ(shown[i].Caption, expected[i].Caption);
        EXPECT_EQ(shown[i].Shortcut, expected[i].Shortcut);
    }
}

TEST_F(BrisquetQuestionsTest, OpenHelpStartsTheHelpViewerAndStartOverTheBrisquetProgram) {
    TProgram& program = Begin();
    const QString folder = D.F.ProgramFolder();

    Screen().OpenHelp1->trigger();
    Screen().StartOver1->trigger();

    // The help command launches the help viewer with a topic and the help file in the directory
    // part of the program folder. Start Over launches the program's executable from that folder.
    EXPECT_EQ(
        D.F.Launcher().Launched,
        (QList<TLaunched>{
            {"winhlp32.exe", "-i The_Questions_Screen " + DirectoryPart(folder) + "/brisquets.hlp",
             folder, 1},
            {folder + "/Brisquet.exe", QString(), QString(), 1},
        }));
    EXPECT_TRUE(D.F.Launcher().Started.isEmpty()) << "not through the application's help";
    // Start Over also ends the running program.
    EXPECT_TRUE(program.App.Terminating());
}

TEST_F(BrisquetQuestionsTest, EveryItemStartsWithAnEmptyPadReadyForTyping) {
    Begin();
    EXPECT_EQ(Screen().Caption(), "Item 1 of 3");
    EXPECT_TRUE(Pad().toPlainText().isEmpty());
    EXPECT_EQ(PadColor(), WindowColor());
    EXPECT_EQ(Screen().focusWidget(), &Pad());
    EXPECT_TRUE(Shown(Screen().ShowAnswersBtn));
    EXPECT_FALSE(Shown(Screen().HideAnswersBtn));

    // What was typed is not kept: back on the item the pad is empty again.
    Pad().setPlainText(QStringLiteral("my own answer"));
    Next();
    EXPECT_TRUE(Pad().toPlainText().isEmpty());
    Pad().setPlainText(QStringLiteral("another"));
    Previous();
    EXPECT_EQ(Screen().Caption(), "Item 1 of 3");
    EXPECT_TRUE(Pad().toPlainText().isEmpty());
    EXPECT_EQ(Screen().focusWidget(), &Pad());
}

// An Alt+letter is a command key: on the last item Alt+N finds Next disabled, and Alt+Z and
// Alt+Q name nothing; none of them types its letter into the pad, while plain keys still do.
TEST_F(BrisquetQuestionsTest, AnAltLetterThatNothingTakesTypesNothing) {
    Begin();
    // Two moves reach item 3 of 3, where Next is disabled.
    Next();
    Next();
    ASSERT_EQ(Screen().Caption(), "Item 3 of 3");
    ASSERT_FALSE(Screen().NewNextBtn->isEnabled());
    QApplication::setActiveWindow(&Screen());
    Pad().setFocus();
    QWindow* window = Screen().windowHandle();
    ASSERT_NE(window, nullptr);
    // The keys are sent to the window rather than the pad, so Qt routes them as real input,
    // shortcut lookup included.
    for (Qt::Key key : {Qt::Key_N, Qt::Key_Z, Qt::Key_Q})
        QTest::keyClick(window, key, Qt::AltModifier);
    EXPECT_EQ(Pad().toPlainText(), QString());
    // Plain keys still type, so the pad ends with "nz".
    QTest::keyClick(window, Qt::Key_N);
    QTest::keyClick(window, Qt::Key_Z);
    EXPECT_EQ(Pad().toPlainText(), QStringLiteral("nz"));
    // Neither the Alt keys nor the typing brought up a box.
    D.F.Dialogs().ExpectBoxes({});
}

TEST_F(BrisquetQuestionsTest,
       ShowAnswersPutsTheCorrectAnswersOnAYellowPadAndHideGivesTheOwnTextBack) {
    struct TCase {
        const char* Name;
        QString Checks;
        QString Feedback;
        QString Pad; // with the answers shown
    };
    // Checked answers go onto the pad one per line in answer order, and "\r\n" inside an answer
    // becomes "\n". For example, FTFTT picks answers 2, 4 and 5, giving Second, Line one, Line
    // two, Fifth. With no T the pad is left empty.
    const QList<TCase> cases = {
        {"one answer", "TFFFF", "", "First"},
        {"several, one of several lines", "FTFTT", "Because.", "Second\nLine one\nLine two\nFifth"},
        {"no true check field", "FFFFF", "Nothing fits.", ""},
    };
    QList<TDrillQuestion> questions;
    for (const TCase& c : cases) {
        TDrillQuestion q;
        q.Answers = QStringList{"First", "Second", "Third", "Line one\r\nLine two", "Fifth"};
        q.Checks = c.Checks;
        q.Feedback = c.Feedback;
        questions << q;
    }
    Begin(questions);
    TBrisquetQuestions& screen = Screen();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each item starts with the same typed text, which Show must save and Hide must restore.
        Pad().setPlainText(QStringLiteral("my own answer"));
        ShowAnswers();
        EXPECT_EQ(Pad().toPlainText(), c.Pad);
        EXPECT_EQ(PadColor(), QColor(Qt::yellow));
        EXPECT_EQ(SavedPadText(), "my own answer");
        EXPECT_FALSE(Shown(screen.ShowAnswersBtn));
        EXPECT_TRUE(Shown(screen.HideAnswersBtn));
        // Feedback is shown only when the record has some, but its text is loaded either way.
        EXPECT_EQ(Shown(screen.FeedBackEdit), !c.Feedback.isEmpty());
        EXPECT_EQ(screen.FeedBackEdit->Text(), c.Feedback);
        for (const QWidget* control :
             {(QWidget*)screen.ListBox2, (QWidget*)screen.ChapterRef, (QWidget*)screen.GoToBtn})
            EXPECT_FALSE(Shown(control)) << control->objectName().toStdString();

        HideAnswers();
        EXPECT_EQ(Pad().toPlainText(), "my own answer");
        // Hide sets the pad to plain white rather than returning it to its untouched palette
        // colour.
        EXPECT_EQ(PadColor(), QColor(Qt::white));
        EXPECT_TRUE(Shown(screen.ShowAnswersBtn));
        EXPECT_FALSE(Shown(screen.HideAnswersBtn));
        EXPECT_FALSE(Shown(screen.FeedBackEdit));
        // Items follow record order, so Next moves to the next case's question.
        Next();
    }
}

TEST_F(BrisquetQuestionsTest, MovingOnWithTheAnswersShownStartsTheNextItemAfresh) {
    TDrillQuestion withFeedback;
    withFeedback.Feedback = QStringLiteral("Because.");
    Begin({withFeedback, TDrillQuestion()});
    // Show saves "mine". Leaving the item must drop that saved text as well as the yellow pad, the
    // Hide button and the feedback.
    Pad().setPlainText(QStringLiteral("mine"));
    ShowAnswers();
    Next();
    EXPECT_TRUE(Shown(Screen().ShowAnswersBtn));
    EXPECT_FALSE(Shown(Screen().HideAnswersBtn));
    EXPECT_FALSE(Shown(Screen().FeedBackEdit));
    EXPECT_TRUE(Pad().toPlainText().isEmpty());
    EXPECT_EQ(PadColor(), WindowColor());
    EXPECT_TRUE(SavedPadText().isEmpty());
}

TEST_F(BrisquetQuestionsTest, PreviousAndNextAreDisabledAtTheEndsOfTheSet) {
    // Four items, so both middle items can be checked with both buttons enabled.
    TProgram& program = Begin(QList<TDrillQuestion>(4));
    EXPECT_EQ(Navigation(), ".N");
    Next();
    EXPECT_EQ(Navigation(), "PN");
    Next();
    EXPECT_EQ(Navigation(), "PN");
    Next(); // from the second-to-last item
    EXPECT_EQ(Screen().Caption(), "Item 4 of 4");
    EXPECT_EQ(Navigation(), "P.");
    Previous();
    EXPECT_EQ(Screen().Caption(), "Item 3 of 4");
    EXPECT_EQ(Navigation(), "PN");
    Previous();
    Previous();
    EXPECT_EQ(Screen().Caption(), "Item 1 of 4");
    EXPECT_EQ(Navigation(), ".N");

    // Every item left is recorded, and recorded unanswered and unmarked.
    const TControlForm& control = *program.ControlForm;
    EXPECT_EQ(control.incompletes, QStringList({"0", "I", "I", "I", "I"}));
    EXPECT_EQ(control.marked, QStringList({"0", "o", "o", "o", "o"}));
    EXPECT_EQ(control.userAnswers, QStringList({"0", "     ", "     ", "     ", "     "}));
    EXPECT_FALSE(program.ItemReview->Visible());
}

TEST_F(BrisquetQuestionsTest, ASetOfOneQuestionHasNeitherPreviousNorNext) {
    Begin({TDrillQuestion()});
    EXPECT_EQ(Screen().Caption(), "Item 1 of 1");
    EXPECT_EQ(Navigation(), "..");
}

TEST_F(BrisquetQuestionsTest, NextOnTheLastItemSaysTheSetIsDoneAndStaysThere) {
    // The move to the last item disables Next there; only a Next still enabled gets here.
    TProgram& program = Begin();
    Next();
    Next();
    ASSERT_EQ(Navigation(), "P.");
    // Next is enabled again by hand to reach the end-of-set branch that normal navigation never
    // reaches.
    Screen().NewNextBtn->setEnabled(true);

    Next();
    D.F.Dialogs().ExpectBoxes(
        {PlainBox("Brisquet", "You have completed this all questions in this Brisquet set.")});
    EXPECT_EQ(Navigation(), "P.");
    EXPECT_EQ(program.CurrentItem, 3);
    EXPECT_EQ(Screen().Caption(), "Item 3 of 3");
    EXPECT_TRUE(Screen().Visible());
    EXPECT_FALSE(program.ItemReview->Visible());
    // Four entries: the placeholder plus items 1 to 3, the last one added by this Next.
    EXPECT_EQ(program.ControlForm->incompletes.size(), 4) << "the last item was recorded";
}

// One parameter case: the item to start from and the direction of the move that fails.
struct TDrillMove {
    const char* Name;
    int From; // the item on screen, of three
    bool Next;
};

// GoogleTest uses PrintTo to show the parameter in failure messages, so the case name appears
// instead of raw bytes.
void PrintTo(const TDrillMove& move, std::ostream* out) {
    *out << move.Name;
}

class BrisquetFailedMoveTest : public BrisquetQuestionsTest,
                               public ::testing::WithParamInterface<TDrillMove> {};

// Another program shortens the memo file: Next or Previous fails, the error is shown, and
// the user stays on the item with the pad and the buttons as they were.
TEST_P(BrisquetFailedMoveTest, LeavesTheItemAsItWasAndShowsTheError) {
    const TDrillMove& move = GetParam();
    TDrillQuestion question;
    // Longer than one read of the memo file: every move to another record reads the file.
    question.Feedback = QStringLiteral("Feedback. ").repeated(40000);
    TProgram& program = Begin({question, question, question});
    for (int k = 1; k < move.From; ++k)
        Next();
    ASSERT_EQ(program.CurrentItem, move.From);
    Pad().setPlainText(QStringLiteral("My own answer"));
    const QString caption = Screen().Caption();
    const QString navigation = Navigation();
    const QString shown = Screen().RichEdit6->Text();
    const int recNo = Screen().TzDbf1->RecNo();
    const TControlForm& control = *program.ControlForm;
    // Copies taken before the move, so they can be compared after it.
    QStringList incompletes = control.incompletes;
    QStringList userAnswers = control.userAnswers;
    // Leaving records the item on screen, unanswered: that much may be new.
    if (incompletes.size() == move.From) {
        incompletes << QStringLiteral("I");
        userAnswers << QStringLiteral("     ");
    }

    // The memo file is the table's path with .dbt for .dbf. Cutting it to 512 bytes makes the next
    // read of a long feedback fail.
    QString memo = Screen().TzDbf1->FileName();
    memo.replace(QStringLiteral(".dbf"), QStringLiteral(".dbt"));
    ASSERT_TRUE(QFile::resize(memo, 512));
    move.Next ? Next() : Previous();
    D.F.Dialogs().ExpectBoxes({ErrorBox(
        "Brisquet", QStringLiteral("Memo file '%1' changed while it was open").arg(memo))});

    EXPECT_EQ(program.CurrentItem, move.From);
    EXPECT_EQ(Screen().TzDbf1->RecNo(), recNo);
    EXPECT_EQ(Screen().Caption(), caption);
    EXPECT_EQ(Screen().RichEdit6->Text(), shown);
    EXPECT_EQ(Navigation(), navigation);
    EXPECT_EQ(Pad().toPlainText(), "My own answer");
    EXPECT_EQ(control.incompletes, incompletes);
    EXPECT_EQ(control.userAnswers, userAnswers);
}

// The four cases move Next and Previous from each end and toward each end. The lambda names each
// instance after its Name so results read by case.
INSTANTIATE_TEST_SUITE_P(Moves, BrisquetFailedMoveTest,
                         ::testing::Values(TDrillMove{"NextFromTheFirst", 1, true},
                                           TDrillMove{"NextToTheLast", 2, true},
                                           TDrillMove{"PreviousFromTheLast", 3, false},
                                           TDrillMove{"PreviousToTheFirst", 2, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BrisquetQuestionsTest, TheStatusLineLeavesOutTheSelectNote) {
    TDrillQuestion noted;
    noted.SelectNote = QStringLiteral("Pick one.");
    // A 45-minute limit, so the status line starts at 45.
    TProgram& program = Begin({noted, noted}, {}, 45);
    EXPECT_EQ(Status(), "Time remaining: 45 minutes");
    EXPECT_EQ(Screen().TzSelectNoteEdit->text(), "Pick one.");

    // MinutesLeft is set directly and the item changed, which shows the status is rewritten from
    // it on each move.
    program.Settings.MinutesLeft = 7;
    Next();
    EXPECT_EQ(Status(), "Time remaining: 7 minutes");

    // Activation: back from the plain message box.
    Screen().Timer1->SetEnabled(false);
    // With the timer off, returning from a message box must turn it on and rewrite the status from
    // MinutesLeft.
    program.Settings.MinutesLeft = 1;
    program.App.MessageBox(QStringLiteral("Note"));
    D.F.Dialogs().ExpectBoxes({PlainBox("Brisquet", "Note")});
    EXPECT_TRUE(Screen().Timer1->Enabled());
    EXPECT_EQ(Status(), "Time remaining: 1 minutes") << "only the tick writes the singular";
}

TEST_F(BrisquetQuestionsTest, TheTimeRunsOutWithoutGradingAndTheDrillGoesOn) {
    TDrillQuestion noted;
    noted.SelectNote = QStringLiteral("Pick one.");
    // Three minutes: each Tick takes one off, and the third reaches 0 and shows the expiry box
    // instead of grading.
    TProgram& program = Begin({noted, noted, noted}, {}, 3);
    TTimer& timer = *Screen().Timer1;
    const QLabel& timeLabel = *program.ItemReview->TimeLabel;
    const auto expectExpiry = [&] {
        D.F.Dialogs().ExpectBoxes(
            {SystemBox("Time Expired", "The time allocated for this test has expired.",
                       QMessageBox::Warning)});
        EXPECT_EQ(Status(), "Time Expired");
        EXPECT_FALSE(timer.Enabled());
        EXPECT_TRUE(Screen().Visible());
        EXPECT_FALSE(program.Results->Visible());
        // ObjectiveAsked still at its empty default shows that no grading ran.
        EXPECT_EQ(program.ObjectiveAsked, decltype(program.ObjectiveAsked){});
    };

    ASSERT_TRUE(timer.Tick());
    EXPECT_EQ(Status(), "Time remaining: 2 minutes");
    EXPECT_EQ(timeLabel.text(), "Time remaining: 2 minutes");
    ASSERT_TRUE(timer.Tick());
    EXPECT_EQ(Status(), "Time remaining: 1 minute");
    EXPECT_EQ(timeLabel.text(), "Time remaining: 1 minute");
    ASSERT_TRUE(timer.Tick());
    EXPECT_EQ(program.Settings.MinutesLeft, 0);
    EXPECT_EQ(timeLabel.text(), "Time remaining: 0 minutes");
    expectExpiry();
    // Tick reports false once expiry has disabled the timer.
    EXPECT_FALSE(timer.Tick());

    // The drill goes on.
    Next();
    EXPECT_EQ(Screen().Caption(), "Item 2 of 3");
    // The status keeps showing the remaining time on the next move, not the expiry text.
    EXPECT_EQ(Status(), "Time remaining: 0 minutes");

    // Each activation starts the clock again, and the next tick runs out once more.
    program.App.MessageBox(QStringLiteral("Note"));
    D.F.Dialogs().ExpectBoxes({PlainBox("Brisquet", "Note")});
    EXPECT_TRUE(timer.Enabled());
    ASSERT_TRUE(timer.Tick());
    // MinutesLeft keeps counting below zero: 0 becomes -1, and the expiry box is shown once more.
    EXPECT_EQ(program.Settings.MinutesLeft, -1);
    expectExpiry();
}

TEST_F(BrisquetQuestionsTest, ShowReferencesShowsTheChapterWrapped) {
    TDrillQuestion q;
    q.Chapter = QStringLiteral("Chapter 4, Static routes and gateways");
    // The extra text is appended after the DrillSettings text as a [Menu Options] section that
    // turns on the chapter reference.
    Begin({q}, QStringLiteral("[Menu Options]\nShow Chapter=1\n"));
    ASSERT_TRUE(Screen().ShowRefsBtn->isEnabled());
    Click(&Screen(), QStringLiteral("ShowRefsBtn"));
    EXPECT_TRUE(Shown(Screen().ChapterRef));
    const TDBText& text = *Screen().ChapterRefText;
    EXPECT_TRUE(text.isVisibleTo(&Screen()));
    EXPECT_EQ(text.text(), q.Chapter);
    EXPECT_TRUE(text.wordWrap());
    // The label fills the ChapterRef box from its origin at the box's full 482 by 52 size.
    EXPECT_EQ(text.geometry(), QRect(0, 0, 482, 52));
}

TEST_F(BrisquetQuestionsTest, CopyTakesThePadsOrTheQuestionsSelection) {
    TDrillQuestion q;
    q.Question = QStringLiteral("Which protocol routes?");
    Begin({q});
    Screen().show();
    QClipboard& clipboard = *QApplication::clipboard();

    Pad().setPlainText(QStringLiteral("hello world"));
    Select(Pad(), 0, 5);
    // Positions 0 to 5 of "hello world" copy "hello".
    PressCtrl(&Pad(), Qt::Key_C);
    EXPECT_EQ(clipboard.text(), "hello");

    Select(*Screen().RichEdit6, 0, 5);
    PressCtrl(Screen().RichEdit6, Qt::Key_C);
    EXPECT_EQ(clipboard.text(), "Which");
    EXPECT_FALSE(clipboard.mimeData()->hasHtml()) << "not the question's white bold face";

    // Anywhere else it copies nothing.
    Screen().NewNextBtn->setFocus();
    Screen().Copy1->trigger();
    EXPECT_EQ(clipboard.text(), "Which");
}

TEST_F(BrisquetQuestionsTest, PasteInsertsTheClipboardsTextIntoThePadOnly) {
    TDrillQuestion q;
    q.Question = QStringLiteral("Which protocol routes?");
    Begin({q});
    Screen().show();
    // QClipboard takes ownership of the QMimeData passed to setMimeData, so it is not deleted
    // here.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("plain "));
    // Both plain text and HTML are offered; the expected pad text shows that only the plain text
    // is inserted.
    data->setHtml(QStringLiteral("<b>bold</b>"));
    QApplication::clipboard()->setMimeData(data);

    // With the question focused nothing changes.
    Pad().setPlainText(QStringLiteral("hello world"));
    Screen().RichEdit6->setFocus();
    Screen().Paste1->trigger();
    EXPECT_EQ(Screen().RichEdit6->toPlainText(), "Which protocol routes?");
    EXPECT_EQ(Pad().toPlainText(), "hello world");

    // In the pad Ctrl+V runs the menu command: the text at the caret.
    Select(Pad(), 6, 6);
    PressCtrl(&Pad(), Qt::Key_V);
    EXPECT_EQ(Pad().toPlainText(), "hello plain world");
}

// The drill's own data change: Exhibit follows the record's exhibit name, and Show
// References needs a first topic or else a chapter.
TEST_F(BrisquetQuestionsTest, ExhibitAndShowReferencesFollowEachRecord) {
    struct TCase {
        const char* ExhibFile;
        const char* Topic1;
        const char* Chapter;
        bool Exhibit, References;
    };
    // Each button is checked turning both on and off between neighbouring records. Item 4 has only
    // an exhibit and item 5 only a topic and chapter, so the two buttons swap.
    const TCase cases[] = {
        {"routes.txt", "Routing", "", true, true},
        {"", "", "Chapter 2", false, true},
        {"", "", "", false, false},
        {"net.bmp", "", "", true, false},
        {"", "Switching", "Chapter 5", false, true},
    };
    QList<TDrillQuestion> questions;
    for (const TCase& c : cases) {
        TDrillQuestion q;
        q.ExhibFile = QString::fromLatin1(c.ExhibFile);
        q.Topic1 = QString::fromLatin1(c.Topic1);
        q.Chapter = QString::fromLatin1(c.Chapter);
        questions << q;
    }
    Begin(questions);
    for (qsizetype k = 0; k < questions.size(); ++k) {
        SCOPED_TRACE("item " + std::to_string(k + 1));
        if (k > 0)
            Next();
        EXPECT_EQ(Screen().ExhibitBtn->isEnabled(), cases[k].Exhibit);
        EXPECT_EQ(Screen().ShowRefsBtn->isEnabled(), cases[k].References);
    }
    // Back again: a disabled button is enabled by the next record that has its field.
    Previous();
    EXPECT_TRUE(Screen().ExhibitBtn->isEnabled());
    EXPECT_FALSE(Screen().ShowRefsBtn->isEnabled());
}
