/*
 * Rebuilds the engine's question screen for the Practice edition and drives its per-question
 * display and countdown. The constructor strips the menu, status line, reference box and old
 * panels, keeps TzMemo6 and ChapterRef, then lays out a white bevel panel with a coloured question
 * band, five answer rows, a time label and its own Help and Exit buttons. TzDbf1DataChange runs as
 * the question table moves: it copies the record's texts into the visible editors, picks the
 * answer style from the record's answer flags, hides empty rows and restores the user's saved
 * state. Timer1Timer counts Program.Settings.MinutesLeft down and grades the test when it reaches
 * zero.
 */
#include "practicequestions.h"

#include "bevelpanel.h"
#include "controlform.h"
#include "dbcontrols.h"
#include "itemreview.h"
#include "practicehelp.h"
#include "sendkeys.h"
#include "timer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>

#include <limits>

namespace {

// The question band's colour, used by TBand and given to the question editor.
const QColor Band(64, 128, 128);

// Widths the data change puts back on the answer and question editors whenever they differ.
constexpr int AnswerWidth = 537;
constexpr int QuestionWidth = 577;

// OneMinuteLeft replaces the plural wording at 1; NoTimeLeft equals TimeRemaining(0) and is the
// text Timer1Timer tests to end the test.
const QString OneMinuteLeft = QStringLiteral("Time remaining: 1 minute");
const QString NoTimeLeft = QStringLiteral("Time remaining: 0 minutes");

QString TimeRemaining(int minutes) {
    return QStringLiteral("Time remaining: %1 minutes").arg(minutes);
}

// The band behind the question: its pen is as wide as the band and of the same colour,
// so the whole rectangle is one colour.
class TBand : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The frame's own painting is never called, so no border is drawn.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Band);
    }
};

} // namespace

TPracticeQuestions::TPracticeQuestions(TProgram& program) : TQuestions(program) {
    // The minimise command minimises this window alone.
    SetMinimizesApplication(false);

    // No menu: its shortcuts go with it.
    layout()->setMenuBar(nullptr);
    // The menu's items go with it; their pointers are cleared so none points at a removed widget.
    Remove(MainMenu1);
    File1 = Edit1 = Options1 = Help1 = nullptr;
    Exit1 = Copy1 = CopyQuestiontoClipboard1 = OpenNotes1 = StartOver1 = ShowHints1 = PauseTimer1 =
        About1 = Help2 = nullptr;
    // The client is fixed at the same 629 by 431 as the options screen.
    ClientArea->setFixedSize(629, 431);
    QWidget* client = ClientArea;

    // What this screen keeps of the base screen's panels moves out before they go.
    TzMemo6->setParent(nullptr);
    // ChapterRef moves to the client before ReferenceBox is removed, so it does not go with the
    // box; it stays hidden.
    ChapterRef->setParent(client);
    ChapterRef->hide();
    Remove(ReferenceBox);
    // These pointers named widgets inside the removed box and panels, so they are cleared as their
    // parents go.
    ListBox2 = nullptr;
    GoToBtn = nullptr;
    FeedBackEdit = nullptr;
    top1help = top2help = top3help = top1acropg = top2acropg = top3acropg = nullptr;
    Remove(Panel1);
    Panel3 = nullptr;
    Shape1 = nullptr;
    ShowAnswersBtn = nullptr;
    ShowRefsBtn = nullptr;
    TzSelectNote = nullptr;
    Remove(StatusBar1);
    Remove(PausedIcon);
    Remove(RichEdit7);
    Remove(SendKeys1);

    // A new Panel1 takes the removed panel's name and member; lower() puts it under the client's
    // other children so the labels and buttons stay on top.
    auto* panel1 = MakeControl<TBevelPanel>(client, QStringLiteral("Panel1"), 10, 22, 614, 356);
    panel1->SetFill(Qt::white);
    Panel1 = panel1;
    Panel1->lower();
    // Placed one pixel outside the panel and two pixels wider, so the band reaches past the
    // panel's left, right and top edges.
    Shape1 = MakeControl<TBand>(Panel1, QStringLiteral("Shape1"), -1, -1, 616, 103);
    // TzMemo6 was kept without a parent while the old panels went; it now lives hidden on the new
    // panel.
    TzMemo6->setParent(Panel1);
    TzMemo6->hide();

    RichEdit6->setGeometry(19, 32, 584, 80);
    RichEdit6->SetColor(Band);

    // Rows step down by 47 or 48 pixels, and each box sits one pixel above its text.
    const int editTops[] = {140, 187, 235, 282, 329};
    const int boxTops[] = {139, 186, 234, 281, 328};
    TDBMemo* memos[] = {TzMemo1, TzMemo2, TzMemo3, TzMemo4, TzMemo5};
    for (int i = 0; i < 5; ++i) {
        TLazyRichEdit* edit = AnswerEdit(i);
        // Row 2 is one pixel taller and box 3 one pixel wider than the rest.
        edit->setGeometry(55, editTops[i], AnswerWidth, i == 2 ? 41 : 40);
        edit->show();
        TrsSuperCheck* box = AnswerBox(i);
        box->setGeometry(21, boxTops[i], i == 3 ? 30 : 29, 15);
        box->show();
        // The memos lie beneath the texts: shown with their boxes, they stay out of sight.
        memos[i]->setGeometry(edit->geometry());
        memos[i]->stackUnder(edit);
        // Without focus the memos beneath the editors cannot be reached with Tab.
        memos[i]->setFocusPolicy(Qt::NoFocus);
    }

    // The mark box moves into the band's top-left corner and loses the base tooltip.
    MarkCheckBox->setGeometry(14, 3, 97, 17);
    MarkCheckBox->setText(QStringLiteral("&Mark"));
    MarkCheckBox->setToolTip(QString());

    // Timer1Timer overwrites this text on each tick.
    Label1 = MakeControl<QLabel>(client, QStringLiteral("Label1"), 435, 5, 185, 13,
                                 QStringLiteral("Time Remaining = 90 minutes"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);

    // Bound to the selectnote field, so it follows the current record with no code in the data
    // change.
    TzText1 = MakeControl<TDBText>(client, QStringLiteral("TzText1"), 11, 383, 359, 17);
    TzText1->SetDataSource(TzDbf1, QStringLiteral("selectnote"));

    // Every navigation button shares the 401 row and the 90 by 25 size; the plain, marked and
    // incomplete variants of each direction are stacked on one spot.
    const auto place = [](QPushButton* button, int left) {
        button->setGeometry(left, 401, 90, 25);
    };
    for (QPushButton* button : {newPrevBtn, PrevMarkedBtn, PrevIncompleteBtn})
        place(button, 5);
    for (QPushButton* button : {NewNextBtn, NextMarkedBtn, NextIncompleteBtn})
        place(button, 105);
    place(ExhibitBtn, 203);
    // Enabled here; the data change hides it whenever the record names no exhibit file.
    ExhibitBtn->setEnabled(true);
    ExhibitBtn->setToolTip(QStringLiteral("Press this button to display supplemental materal "
                                          "(diagram, text file, etc) for this question."));
    place(ItemReviewBtn, 300);
    ItemReviewBtn->setToolTip(QStringLiteral("Return to Item Review Screen"));
    HelpBtn = MakeControl<QPushButton>(client, QStringLiteral("HelpBtn"), 440, 401, 90, 25,
                                       QStringLiteral("&Help"));
    ExitBtn = MakeControl<QPushButton>(client, QStringLiteral("ExitBtn"), 534, 401, 90, 25,
                                       QStringLiteral("Exit"));
    Bind(HelpBtn, &QPushButton::clicked, &TPracticeQuestions::HelpBtnClick);
    Bind(ExitBtn, &QPushButton::clicked, &TPracticeQuestions::ExitBtnClick);

    // Recomputes the layout now that the menu bar is gone and the client size is fixed.
    layout()->activate();
}

// The memos are bound to the record; their texts are copied into the editors that are shown.
void TPracticeQuestions::TzDbf1DataChange() {
    TDBMemo* memos[] = {TzMemo1, TzMemo2, TzMemo3, TzMemo4, TzMemo5};
    for (int i = 0; i < 5; ++i)
        AnswerEdit(i)->SetText(memos[i]->Text());
    RichEdit6->SetText(QuestionMemo->Text());

    // The widths go back to the constants on every record, and RichEdit6ResizeRequest does
    // nothing, so only this sets the question width.
    if (RichEdit6->width() != QuestionWidth)
        RichEdit6->resize(QuestionWidth, RichEdit6->height());
    for (int i = 0; i < 5; ++i)
        if (AnswerEdit(i)->width() != AnswerWidth)
            AnswerEdit(i)->resize(AnswerWidth, AnswerEdit(i)->height());

    ExhibitBtn->setVisible(!ExhibitFile->Text().isEmpty());

    // Focus goes to rsSuperCheck1 on each new record.
    rsSuperCheck1->setFocus();

    for (int i = 0; i < 5; ++i)
        AnswerBox(i)->setChecked(false);

    // Counts the record's answer flags. With checkb and checkd set the count is 2, so the answers
    // get square check boxes; exactly one gives round buttons, and none keeps the style already
    // set.
    int correct = 0;
    for (TDBCheckBox* check : {TzCheckBox1, TzCheckBox2, TzCheckBox3, TzCheckBox4, TzCheckBox5})
        correct += check->isChecked() ? 1 : 0;
    if (correct > 1)
        SetAnswerStyle(csSquareCheck, 0);
    else if (correct == 1)
        SetAnswerStyle(csRound, 1);

    // The rows keep their places; only the boxes of empty answers go.
    for (int i = 2; i < 5; ++i) {
        // Only rows 2 to 4 are tested; rows 0 and 1 are never hidden here.
        const bool shown = !memos[i]->Text().isEmpty();
        AnswerBox(i)->setVisible(shown);
        memos[i]->setVisible(shown);
    }

    // RestoreItemState has to run after the boxes were unchecked above, or the restored answer
    // would be wiped.
    RebuildItemLists();

    RestoreItemState();

    // repaint() draws at once rather than queueing, so the new question shows before control
    // returns; it is skipped while the screen is hidden.
    if (isVisible())
        repaint();
}

void TPracticeQuestions::FormActivate() {
    // A running timer keeps its minute.
    Timer1->SetEnabled(true);
}

// Each tick takes one minute off Program.Settings.MinutesLeft and writes it to this label and the
// item review's. From 2 the count becomes 1, and the text check below swaps in the singular
// wording; from 1 it becomes 0, which matches NoTimeLeft and ends the test.
void TPracticeQuestions::Timer1Timer() {
    TTestSettings& settings = Program.Settings;
    // The item review's time label gets the same text, so both screens agree.
    QLabel* timeLabel = Program.ItemReview->TimeLabel;
    // The lowest count cannot go lower.
    const int lowest = std::numeric_limits<int>::min();
    const int n = settings.MinutesLeft > lowest ? settings.MinutesLeft - 1 : lowest;
    Label1->setText(TimeRemaining(n));
    timeLabel->setText(TimeRemaining(n));
    settings.MinutesLeft = n;
    if (Label1->text() == TimeRemaining(1)) {
        Label1->setText(OneMinuteLeft);
        timeLabel->setText(OneMinuteLeft);
    }
    // Only a count that reaches 0 ends the test: a limit of 0 or less never runs out.
    if (Label1->text() == NoTimeLeft) {
        // The timer stops first, so no tick fires while the modal box is open or the test is being
        // graded.
        Timer1->SetEnabled(false);
        App().SystemMessageBox(
            QStringLiteral(
                "The time allocated for this test has expired. Your test will now be graded."),
            QStringLiteral("Time Expired"), QMessageBox::Warning);
        // The item on screen is graded as it was last left, if it ever was.
        Program.ControlForm->GradeTest();
    }
}

void TPracticeQuestions::RichEdit6ResizeRequest() {
    // The question keeps the width the data change gives it.
}

// Each Practice screen opens its own topic in the edition's help file.
void TPracticeQuestions::HelpBtnClick() {
    PracticeHelp(Program, QStringLiteral("The_Questions_Screen"));
}

void TPracticeQuestions::ExitBtnClick() {
    App().Terminate();
}
