// The question screen's menu: Exit, the copy commands, Start Over, Show Hints, About and Help.
#include "driving.h"
#include "questionsfixture.h"

#include "aboutbox.h"
#include "exhibitwnd.h"
#include "notes.h"
#include "questions.h"
#include "results.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test has its own fixture. Begin starts the test with every given record in record order, so
// item k shows record k. By default it uses two default records.
class QuestionsMenuTest : public ::testing::Test {
protected:
    TProgram& Begin(const QList<TQuestionRecord>& records = {TQuestionRecord(),
                                                             TQuestionRecord()}) {
        TProgram& program = Q.Open(records);
        QList<int> order;
        for (int k = 1; k <= records.size(); ++k)
            order << k;
        Q.Start(order);
        return program;
    }
    TQuestions& Screen() const { return Q.Screen(); }
    // The dialog check runs only if the program was started. It fails the test if a message box
    // was left unconsumed.
    void TearDown() override {
        if (Q.F.Started())
            Q.F.Dialogs().ExpectNoMoreBoxes();
    }
    static QString Clipboard() { return QApplication::clipboard()->text(); }
    // mimeData can be null, so it is checked before hasHtml is asked.
    static bool ClipboardHasHtml() {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data && data->hasHtml();
    }
    // Selects the first `count` characters of `edit` and gives it the focus.
    void Select(QTextEdit* edit, int count) const {
        // The anchor stays at 0 while the position moves to count, which selects the first count
        // characters.
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(count, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        edit->setFocus();
    }
    // The keys as the user presses them on the active screen: shortcuts first.
    void PressCtrl(QWidget* focused, Qt::Key key) const {
        // Making the screen the active window lets its menu shortcuts match the key before the
        // focused widget handles it.
        QApplication::setActiveWindow(&Screen());
        QTest::keyClick(focused, key, Qt::ControlModifier);
    }

    TQuestionScreenFixture Q;
};

} // namespace

TEST_F(QuestionsMenuTest, ExitEndsTheProgramWithoutGrading) {
    TProgram& program = Begin();
    // An answer is given first, so ending without grading is visible: Results stays hidden and
    // ObjectiveAsked keeps its default value.
    Q.Answer(QStringLiteral("A"));
    Screen().Exit1->trigger();
    EXPECT_TRUE(Q.F.App().Terminating());
    EXPECT_FALSE(program.Results->Visible());
    EXPECT_EQ(program.ObjectiveAsked, decltype(program.ObjectiveAsked){});
    // The program only finishes terminating once pending events have run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Q.F.App().Terminated());
}

TEST_F(QuestionsMenuTest, CopyTakesTheSelectionOfTheFocusedTextAsPlainText) {
    TQuestionRecord r;
    r.Question = QStringLiteral("Which protocol routes?");
    r.Answers[1] = QStringLiteral("Border gateway");
    Begin({r});
    Screen().show(); // focus and key presses need a shown window
    Select(Screen().RichEdit6, 5);
    Screen().Copy1->trigger();
    // The question box shows the question, so a five-character selection gives "Which".
    EXPECT_EQ(Clipboard(), "Which");
    EXPECT_FALSE(ClipboardHasHtml()); // not the question's white bold face

    // Ctrl+C runs the menu command, also in a text box that would copy by itself.
    Select(Screen().RichEdit2, 6);
    PressCtrl(Screen().RichEdit2, Qt::Key_C);
    // The second answer box shows Answers[1], so a six-character selection gives "Border".
    EXPECT_EQ(Clipboard(), "Border");
    EXPECT_FALSE(ClipboardHasHtml()); // the text box's own copy has

    // Anywhere else it copies nothing.
    Screen().NewNextBtn->setFocus();
    PressCtrl(Screen().NewNextBtn, Qt::Key_C);
    // The clipboard still holds the earlier copy.
    EXPECT_EQ(Clipboard(), "Border");
}

TEST_F(QuestionsMenuTest, CopyQuestionPutsTheWholeItemOnTheClipboard) {
    struct TCase {
        const char* Name;
        QStringList Answers;
        QString Feedback;
        QString Expected;
    };
    const TCase cases[] = {
        {"four answers, no feedback",
         {"Alpha", "Beta", "Gamma", "Delta", ""},
         "",
         "Question\nAlpha\nBeta\nGamma\nDelta"},
        {"five answers and feedback",
         {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"},
         "Because.",
         "Question\nAlpha\nBeta\nGamma\nDelta\nEpsilon\nBecause."},
        // A and B always; an empty C to E is left out.
        {"two answers", {"", "Beta", "", "", ""}, "", "Question\n\nBeta"},
        {"lines of their own",
         {"One\r\nTwo", "Beta", "", "", ""},
         "Line\r\nbreaks",
         "Question\nOne\nTwo\nBeta\nLine\nbreaks"},
    };
    // One record per case, in case order. Each loop pass copies the current item and then Next
    // moves to the next case's record.
    QList<TQuestionRecord> records;
    for (const TCase& c : cases) {
        TQuestionRecord r;
        r.Question = QStringLiteral("Question");
        r.Answers = c.Answers;
        r.Feedback = c.Feedback;
        records << r;
    }
    Begin(records);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing the clipboard first means a copy left over from the previous case cannot pass.
        QApplication::clipboard()->clear();
        Screen().CopyQuestiontoClipboard1->trigger();
        EXPECT_EQ(Clipboard(), c.Expected);
        Q.Next();
    }
    EXPECT_EQ(Screen().CopyQuestiontoClipboard1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
}

// The Exhibit button and the Edit menu share Alt+E: while the question has an exhibit every
// press opens it; without one the button is disabled and Alt+E opens the Edit menu.
TEST_F(QuestionsMenuTest, AltEOpensTheExhibitOrWithoutOneTheEditMenu) {
    // Only the first item has an exhibit. The second uses the default record, which has none.
    TQuestionRecord withExhibit;
    withExhibit.ExhibFile = QStringLiteral("figure.gif"); // shows nothing, needs no file
    TProgram& program = Begin({withExhibit, TQuestionRecord()});
    Screen().show();
    // As the user presses it: through the screen's shortcuts, to the control with the focus.
    const auto pressAltE = [this] {
        QApplication::setActiveWindow(&Screen());
        QWidget* focused = Screen().focusWidget();
        // focusWidget can be null, and then the key goes to the screen itself.
        QTest::keyClick(focused ? focused : &Screen(), Qt::Key_E, Qt::AltModifier);
    };
    // Two presses show that every press opens the exhibit. The window is closed between presses,
    // and qWaitFor allows for an exhibit window that opens after the key press returns.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(::testing::Message() << "press " << press);
        pressAltE();
        EXPECT_TRUE(QTest::qWaitFor([&] { return program.ExhibitWnd->Visible(); }));
        EXPECT_FALSE(Screen().Edit1->isVisible());
        program.ExhibitWnd->Close();
    }

    // The second item has no exhibit, so the Exhibit button must be disabled before Alt+E is
    // tested against the Edit menu.
    Q.Next();
    ASSERT_FALSE(Screen().ExhibitBtn->isEnabled());
    pressAltE();
    EXPECT_TRUE(Screen().Edit1->isVisible());
    Screen().Edit1->close();
    EXPECT_FALSE(program.ExhibitWnd->Visible());
}

TEST_F(QuestionsMenuTest, StartOverEndsTheProgramAndStartsItAgainFromTheProgramFolder) {
    TProgram& program = Begin();
    Screen().StartOver1->trigger();
    EXPECT_TRUE(Q.F.App().Terminating());
    EXPECT_FALSE(program.Results->Visible());
    // One launch of the program file in the program folder, with two empty strings and the value
    // 1.
    const QList<TLaunched> expected{
        {Q.F.ProgramFolder() + QStringLiteral("/Quillmont.exe"), QString(), QString(), 1}};
    EXPECT_EQ(Q.F.Launcher().Launched, expected);
    // The program file "Quillmont" stands for it.
    EXPECT_EQ(LaunchCommand(expected[0].File, QString(), QString()).Program,
              Q.F.ProgramFolder() + QStringLiteral("/Quillmont"));
}

TEST_F(QuestionsMenuTest, StartOverStartsTheEditionsProgram) {
    TProgram& program = Begin();
    // The start-over program is read when the command runs, so setting it after Begin still takes
    // effect.
    program.Literals.StartOverProgram = QStringLiteral("Brisquet.exe");
    Screen().StartOver1->trigger();
    ASSERT_EQ(Q.F.Launcher().Launched.size(), 1);
    EXPECT_EQ(Q.F.Launcher().Launched[0].File,
              Q.F.ProgramFolder() + QStringLiteral("/Brisquet.exe"));
}

TEST_F(QuestionsMenuTest, ShowHintsSwitchesTheToolTipsOfEveryScreen) {
    TProgram& program = Begin();
    // Counts the tool-tip requests that reach the controls.
    struct TTipCounter : QObject {
        int Tips = 0;
        // Returning true swallows every event sent to these controls, so the filter only counts
        // and never shows a tip.
        bool eventFilter(QObject*, QEvent* event) override {
            Tips += event->type() == QEvent::ToolTip;
            return true;
        }
    } counter;
    QWidget* controls[] = {Screen().ExhibitBtn, program.AboutBox->OKButton};
    for (QWidget* control : controls)
        control->installEventFilter(&counter);
    // Sends one tool-tip request to each control and returns how many reached the filters. The
    // result is 2 when both got through and 0 when none did. The About box's button is on another
    // screen, so the setting is shown to cover more than the question screen.
    const auto tips = [&] {
        counter.Tips = 0;
        for (QWidget* control : controls) {
            QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
            QApplication::sendEvent(control, &help);
        }
        return counter.Tips;
    };
    EXPECT_TRUE(Screen().ShowHints1->isChecked());
    EXPECT_EQ(tips(), 2);

    Screen().ShowHints1->trigger();
    EXPECT_FALSE(Screen().ShowHints1->isChecked());
    EXPECT_FALSE(Q.F.App().ShowHints());
    EXPECT_EQ(tips(), 0);

    Screen().ShowHints1->trigger();
    EXPECT_TRUE(Screen().ShowHints1->isChecked());
    EXPECT_TRUE(Q.F.App().ShowHints());
    EXPECT_EQ(tips(), 2);
}

// The About box is not modal, and the question screen stays visible beside it. A second trigger
// keeps the same box visible, and OK hides it.
TEST_F(QuestionsMenuTest, AboutShowsTheAboutBoxBesideTheScreen) {
    TProgram& program = Begin();
    TAboutBox& about = *program.AboutBox;
    Screen().About1->trigger();
    ASSERT_TRUE(about.Visible());
    EXPECT_TRUE(Screen().Visible());
    EXPECT_FALSE(about.isModal());
    EXPECT_EQ(about.Caption(), "About");
    EXPECT_EQ(about.size(), QSize(292, 229));
    EXPECT_EQ(about.Label1->text(), "Quillmont Version 3.0");
    EXPECT_EQ(about.Label1->geometry(), QRect(52, 112, 169, 16));
    EXPECT_EQ(about.OKButton->geometry(), QRect(108, 196, 75, 25));
    EXPECT_EQ(about.DefaultButton(), about.OKButton);
    // Shown again while open: the same box, brought to the front.
    Screen().About1->trigger();
    EXPECT_TRUE(about.Visible());
    Click(&about, QStringLiteral("OKButton"));
    EXPECT_FALSE(about.Visible());
    EXPECT_TRUE(Screen().Visible());
}

TEST_F(QuestionsMenuTest, HelpOpensTheScreensTopicInTheHelpFileAboveTheProgramFolder) {
    Begin();
    Screen().Help2->trigger();
    const QString folder = Q.F.ProgramFolder();
    // The folder above is everything before the last '/'. For "/x/prog" that gives "/x".
    const QString above = folder.left(folder.lastIndexOf(u'/'));
    // The help viewer in the program folder is started with the help file from the folder above
    // and the screen's topic. The program folder is its working folder.
    const QList<TLaunchCommand> expected{
        {folder + QStringLiteral("/helpviewer"),
         {above + QStringLiteral("/quillmont.hlp"), QStringLiteral("The_Questions_Screen")},
         folder}};
    EXPECT_EQ(Q.F.Launcher().Started, expected);
}

// Hiding the notes and reopening them shows the same notes with the typed text still in them, not
// a new empty window.
TEST_F(QuestionsMenuTest, OpenNotesShowsTheSameNotesAgain) {
    TProgram& program = Begin();
    Screen().OpenNotes1->trigger();
    ASSERT_TRUE(program.Notes->Visible());
    SetText(program.Notes, QStringLiteral("RichEdit1"), QStringLiteral("typed"));
    program.Notes->Hide();
    Screen().OpenNotes1->trigger();
    EXPECT_TRUE(program.Notes->Visible());
    EXPECT_EQ(program.Notes->RichEdit1->toPlainText(), "typed");
}
