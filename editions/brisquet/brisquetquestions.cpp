/*
 * A drill question screen built on the base question screen. The constructor reshapes the layout
 * and adds an answer pad, a Hide Answers button, a word-wrapped chapter label, hidden data
 * controls bound to the selectnote and brisquet fields, and Paste and Open Help menu items. It
 * also removes the pausing, marking and review controls. Each record change resets the pad,
 * buttons and references. Show Answers keeps the pad text in the program's SavedPadText and writes
 * the checked answers on the pad in yellow; Hide Answers puts the kept text back. Next steps
 * through the control form's RecordNo list, and the timer counts minutes down without grading.
 */
#include "brisquetquestions.h"

#include "brisquetprogram.h"
#include "controlform.h"
#include "dbcontrols.h"
#include "errors.h"
#include "itemreview.h"
#include "numbers.h"
#include "rslistbox.h"
#include "timer.h"
#include "tzdbf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocumentFragment>

#include <limits>

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Yellow(0xFF, 0xFF, 0x00);
// Width the question box is held at; each data change puts it back if anything has resized it.
constexpr int QuestionWidth = 577;

const QString QuestionsHelpTopic = QStringLiteral("The_Questions_Screen");

// Always plural; Timer1Timer replaces the text itself when one minute is left.
QString TimeRemaining(int minutes) {
    return QStringLiteral("Time remaining: %1 minutes").arg(minutes);
}

// Memo lines come with carriage returns; the pad wants plain line feeds.
QString WithLineFeeds(QString text) {
    // Pairs go first, so "\r\n" becomes one line feed rather than two; then a lone "\r" becomes
    // one too: "a\r\nb\rc" gives "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

const QString& Entry(const QStringList& list, int index) {
    // Raises EListError for any index outside the list, so an item number past the selection's
    // list fails with an error instead of reading past the end.
    if (index < 0 || index >= list.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return list.at(index);
}

} // namespace

TBrisquetQuestions::TBrisquetQuestions(TBrisquetProgram& program)
    : TQuestions(program), FBrisquet(program) {
    // Minimising this screen leaves the others alone.
    SetMinimizesApplication(false);
    // Fixed at 629 by 412, which the status bar's place at y 393 with height 19 fills to the
    // bottom.
    ClientArea->setFixedSize(629, 412);
    QWidget* client = ClientArea;

    Panel3->resize(610, 259);
    // A taller band: the question gets more room, the pad sits right below it.
    Shape1->setGeometry(-1, -1, 610, 106);
    RichEdit6->setGeometry(22, 15, QuestionWidth, 90);

    // The pad lies over the question panel just below the question band; without scroll bars it
    // shows only what fits in its 161 pixels.
    RichEdit8 = MakeControl<QTextEdit>(Panel3, QStringLiteral("RichEdit8"), 0, 104, 611, 161);
    RichEdit8->setAcceptRichText(true);
    RichEdit8->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    RichEdit8->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit8->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter gives the menu's copy and paste keys priority over the pad's own; see
    // eventFilter.
    RichEdit8->installEventFilter(this);
    SetPadColor(Yellow);

    HideAnswersBtn = MakeControl<QPushButton>(Panel1, QStringLiteral("HideAnswersBtn"), 512, 273,
                                              105, 30, QStringLiteral("Hide A&nswers"));
    // Shown only while the correct answers are on the pad.
    HideAnswersBtn->hide();

    // The references show and hide ChapterRef; the chapter reads better wrapped, so a label
    // fills it.
    ChapterRef->setGeometry(8, 13, 482, 52);
    ChapterRef->setFocusPolicy(Qt::NoFocus);
    ChapterRefText =
        MakeControl<TDBText>(ChapterRef, QStringLiteral("ChapterRefText"), 0, 0, 482, 52);
    ChapterRefText->setTextFormat(Qt::PlainText);
    ChapterRefText->setWordWrap(true);
    ChapterRefText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetBackground(ChapterRefText, Silver);
    // Bound to the table's chapter field, so it follows each record change with no code in
    // TzDbf1DataChange.
    ChapterRefText->SetDataSource(TzDbf1, QStringLiteral("chapter"));
    FeedBackEdit->setGeometry(8, 10, 482, 55);
    ListBox2->setGeometry(8, 11, 401, 54);
    TzSelectNoteEdit =
        MakeControl<TDBEdit>(ReferenceBox, QStringLiteral("TzSelectNoteEdit"), 0, 0, 121, 21);
    TzSelectNoteEdit->hide();
    TzSelectNoteEdit->SetDataSource(TzDbf1, QStringLiteral("selectnote"));

    ExhibitBtn->setToolTip(QStringLiteral("Press this button to display supplemental materal "
                                          "(diagram, text file, etc) for this question."));
    StatusBar1->setGeometry(0, 393, 629, 19);
    StatusBar1->setSizeGripEnabled(true);

    // Nothing is answered with boxes here: they stay hidden, and a click on an answer's text
    // (hidden too) toggles nothing.
    MarkCheckBox->hide();
    for (int i = 0; i < 5; ++i) {
        AnswerBox(i)->hide();
        AnswerEdit(i)->hide();
        AnswerEdit(i)->viewport()->removeEventFilter(this);
    }
    ItemReviewBtn->hide();
    // Drops every connection from the button to this screen, so pressing it, were it shown, would
    // do nothing here.
    disconnect(ItemReviewBtn, nullptr, this, nullptr);
    ItemReviewBtn->setToolTip(QStringLiteral("Return to Item Review Screen"));

    Brisquet = MakeControl<TDBCheckBox>(client, QStringLiteral("Brisquet"), 0, 0, 97, 17);
    Brisquet->setText(QStringLiteral("Brisquet"));
    Brisquet->hide();
    // The brisquet field is read and written through these strings.
    Brisquet->ValueChecked = QStringLiteral("true");
    Brisquet->ValueUnChecked = QStringLiteral("false");
    Brisquet->SetDataSource(TzDbf1, QStringLiteral("brisquet"));

    // No pausing, no review, no browsing in a drill.
    Remove(PausedIcon);
    Remove(RichEdit7);
    Remove(NextMarkedBtn);
    Remove(NextIncompleteBtn);
    Remove(PrevMarkedBtn);
    Remove(PrevIncompleteBtn);
    Remove(incompleteList);
    Remove(markedList);
    Remove(incompleteListP);
    Remove(markedListP);

    Remove(CopyQuestiontoClipboard1);
    Remove(ShowHints1);
    Remove(PauseTimer1);
    Remove(About1);
    Remove(Help2);
    // Ctrl+V, like Copy's shortcut, is taken from the pad by eventFilter, so the menu handles the
    // paste.
    Paste1 = Edit1->addAction(QStringLiteral("Paste"));
    Paste1->setObjectName(QStringLiteral("Paste1"));
    Paste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    OpenHelp1 = Help1->addAction(QStringLiteral("Open Help"));
    OpenHelp1->setObjectName(QStringLiteral("OpenHelp1"));

    Bind(HideAnswersBtn, &QPushButton::clicked, &TBrisquetQuestions::HideAnswersBtnClick);
    Bind(Paste1, &QAction::triggered, &TBrisquetQuestions::Paste1Click);
    Bind(OpenHelp1, &QAction::triggered, &TBrisquetQuestions::OpenHelp1Click);
}

void TBrisquetQuestions::SetPadColor(const QColor& color) {
    // The table walks many records through here; a palette change is not free.
    if (RichEdit8->palette().color(QPalette::Base) == color)
        return;
    QPalette colors = RichEdit8->palette();
    colors.setColor(QPalette::Base, color);
    RichEdit8->setPalette(colors);
}

// Runs on every record change: it sets the references and answer buttons, the time, and the
// question text for the new record, and empties the pad.
void TBrisquetQuestions::TzDbf1DataChange() {
    const TTestSettings& settings = Program.Settings;

    // The references button is enabled when either the first topic or the chapter has text.
    if (!Topic1->Text().isEmpty())
        ShowRefsBtn->setEnabled(true);
    else
        ShowRefsBtn->setEnabled(!ChapterRef->Text().isEmpty());

    HideAnswersBtn->hide();
    ShowAnswersBtn->show();
    // The pad goes back to the application's active base colour, not the yellow used for answers
    // or the white used after hiding them.
    SetPadColor(QApplication::palette(RichEdit8).color(QPalette::Active, QPalette::Base));

    // Only disables: the Next and Prev handlers enable the other button again when the user moves
    // away from an end.
    if (Program.CurrentItem == settings.NumberOfQuestions)
        NewNextBtn->setEnabled(false);
    if (Program.CurrentItem == 1)
        newPrevBtn->setEnabled(false);

    StatusBar1->showMessage(TimeRemaining(settings.MinutesLeft));

    ChapterRef->hide();
    FeedBackEdit->hide();
    ListBox2->hide();
    GoToBtn->hide();

    RichEdit6->SetText(QuestionMemo->Text());
    if (RichEdit6->width() != QuestionWidth)
        RichEdit6->resize(QuestionWidth, RichEdit6->height());

    ExhibitBtn->setEnabled(!ExhibitFile->Text().isEmpty());

    // Cleared so that Hide Answers on this record cannot bring back what was written on the
    // previous one.
    FBrisquet.SavedPadText.clear();

    RestoreItemState();

    // Repaints only a visible screen; records changed while it is hidden are left to paint
    // normally.
    if (isVisible()) {
        repaint();
        RichEdit6->repaint();
    }

    // Clears only a pad that has text, so an empty pad is not cleared again on every record.
    if (!RichEdit8->document()->isEmpty())
        RichEdit8->clear();
    RichEdit8->setFocus();
}

void TBrisquetQuestions::FormActivate() {
    Timer1->SetEnabled(true);
    StatusBar1->showMessage(TimeRemaining(Program.Settings.MinutesLeft));
}

// Called on each tick; each tick takes one minute off, and the count stops at the lowest int
// instead of overflowing.
void TBrisquetQuestions::Timer1Timer() {
    TTestSettings& settings = Program.Settings;
    QLabel* timeLabel = Program.ItemReview->TimeLabel;
    // The count goes on below zero each time the expiry comes round again; the lowest
    // whole number cannot go lower.
    const int lowest = std::numeric_limits<int>::min();
    // Example: MinutesLeft 2 gives n = 1, shown as "1 minute"; the next tick gives 0 and ends the
    // clock.
    const int n = settings.MinutesLeft > lowest ? settings.MinutesLeft - 1 : lowest;
    StatusBar1->showMessage(TimeRemaining(n));
    timeLabel->setText(TimeRemaining(n));
    settings.MinutesLeft = n;
    if (n == 1) {
        const QString oneMinute = QStringLiteral("Time remaining: 1 minute");
        StatusBar1->showMessage(oneMinute);
        timeLabel->setText(oneMinute);
    }
    // The clock stops and the warning shows once, when the count reaches zero or less.
    if (settings.MinutesLeft <= 0) {
        StatusBar1->showMessage(QStringLiteral("Time Expired"));
        Timer1->SetEnabled(false);
        // A drill is not graded: the clock stops and the user goes on.
        App().SystemMessageBox(QStringLiteral("The time allocated for this test has expired."),
                               QStringLiteral("Time Expired"), QMessageBox::Warning);
    }
}

void TBrisquetQuestions::ShowAnswersBtnClick() {
    // Saved before the pad is overwritten, so that Hide Answers can restore what the user wrote.
    FBrisquet.SavedPadText = RichEdit8->toPlainText();
    ShowAnswersBtn->hide();
    HideAnswersBtn->show();
    GoToBtn->hide();
    FeedBackEdit->SetText(TzMemo6->Text());

    const TDBMemo* answers[] = {TzMemo1, TzMemo2, TzMemo3, TzMemo4, TzMemo5};
    const TDBCheckBox* checks[] = {TzCheckBox1, TzCheckBox2, TzCheckBox3, TzCheckBox4, TzCheckBox5};
    QStringList lines;
    // Only checked answers go on the pad, one after another: with checks A and C, the pad holds
    // A's text, a line feed, then C's text.
    for (int i = 0; i < 5; ++i)
        if (checks[i]->isChecked())
            lines << WithLineFeeds(answers[i]->Text());
    RichEdit8->setPlainText(lines.join(u'\n'));
    SetPadColor(Yellow);

    // The feedback box shows only when the record has feedback.
    FeedBackEdit->setVisible(!FeedBackEdit->Text().isEmpty());
    ListBox2->hide();
    ChapterRef->hide();
}

void TBrisquetQuestions::HideAnswersBtnClick() {
    ShowAnswersBtn->show();
    HideAnswersBtn->hide();
    FeedBackEdit->hide();
    RichEdit8->setPlainText(FBrisquet.SavedPadText);
    // White, unlike the default colour a record change restores, marks a pad that has held the
    // answers.
    SetPadColor(Qt::white);
}

// The item number is read before SaveItemState, and RestoreItemState runs on both branches,
// including at the last item.
void TBrisquetQuestions::NewNextBtnClick() {
    const TItemMoveGuard guard(*this);
    newPrevBtn->setEnabled(true);
    const int k = Program.CurrentItem;
    SaveItemState(TItemLeave::Next);
    if (k == Program.Settings.NumberOfQuestions) {
        App().MessageBox(
            QStringLiteral("You have completed this all questions in this Brisquet set."));
        NewNextBtn->setEnabled(false);
    } else {
        // Set first: the move's data change reads it.
        Program.CurrentItem = k + 1;
        // The control form's RecordNo list is read at index k + 1, and its text is taken as the
        // table record to go to.
        TzDbf1->Go(StrToInt(Entry(Program.ControlForm->RecordNo, k + 1)));
    }
    RestoreItemState();
}

void TBrisquetQuestions::newPrevBtnClick() {
    const TItemMoveGuard guard(*this);
    NewNextBtn->setEnabled(true);
    TQuestions::newPrevBtnClick();
}

// Copies only from the pad or the question box; with focus anywhere else nothing is copied.
void TBrisquetQuestions::Copy1Click() {
    QWidget* focused = focusWidget();
    if (focused == RichEdit8) {
        RichEdit8->copy();
    } else if (focused == RichEdit6) {
        // Plain text: the question's white bold face would not show on a white page.
        const QString selected = RichEdit6->textCursor().selection().toPlainText();
        if (!selected.isEmpty())
            QGuiApplication::clipboard()->setText(selected);
    }
}

void TBrisquetQuestions::Paste1Click() {
    // The question box is read-only, so a paste there changes nothing.
    if (focusWidget() == RichEdit8)
        RichEdit8->insertPlainText(QGuiApplication::clipboard()->text());
}

void TBrisquetQuestions::OpenHelp1Click() {
    OpenBrisquetHelp(Program, QuestionsHelpTopic);
}

bool TBrisquetQuestions::eventFilter(QObject* watched, QEvent* event) {
    // The menu's Ctrl+C and Ctrl+V come before the pad's own keys, as they do everywhere
    // else on this screen.
    if (watched == RichEdit8 && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ignoring the override and returning true stops the pad from claiming the key, so it
        // reaches the menu action as a shortcut; every other event goes to the base filter.
        const QKeySequence pressed(key->keyCombination());
        if (pressed == Copy1->shortcut() || pressed == Paste1->shortcut()) {
            event->ignore();
            return true;
        }
    }
    return TQuestions::eventFilter(watched, event);
}
