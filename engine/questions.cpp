/*
 * Shows one test item at a time from a question table and records the learner's answers item by
 * item. The constructor builds fixed-geometry widgets and binds hidden data controls to fields of
 * TzDbf1. Each record change runs TzDbf1DataChange, which copies question and answer text into
 * lazy read-only editors, chooses round single-choice or square multi-choice boxes, lays out four
 * or five answers, rebuilds the marked and incomplete number lists and restores what was recorded
 * for the item. The navigation handlers save the item into ControlForm's per-item lists, set
 * Program.CurrentItem and then move the table, under a TItemMoveGuard that restores the screen if
 * the move throws before any data change. A one-minute timer counts Settings.MinutesLeft down and
 * grades the test when it reaches zero.
 */
#include "questions.h"

#include "bevelpanel.h"
#include "controlform.h"
#include "dbcontrols.h"
#include "errors.h"
#include "itemreview.h"
#include "listbox.h"
#include "numbers.h"
#include "rslistbox.h"
#include "sendkeys.h"
#include "timer.h"
#include "tzdbf.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <exception>
#include <limits>

namespace {

// Silver is the background and reference colour, Teal the band behind the question, and Yellow
// marks correct answers once ShowAnswersBtnClick runs.
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Teal(0x00, 0x80, 0x80);
const QColor Yellow(0xFF, 0xFF, 0x00);

// The five-answer layout is in force exactly when answer A's text is this high.
constexpr int FiveAnswerHeight = 27;
// TzDbf1DataChange resets the editors to these widths after SetText has made them emit
// ResizeRequest, so the last size set on each record is 537 for answers and 577 for the question.
constexpr int AnswerWidth = 537;
constexpr int QuestionWidth = 577;
// The old rich edits asked for their width plus a scroll bar.
constexpr int RequestedAnswerWidth = 554;
// Each requested width is the plain width plus 17: 537 + 17 = 554 and 577 + 17 = 594.
constexpr int RequestedQuestionWidth = 594;

// Answer i belongs to letter Letters.at(i). That letter is used for the box captions, the stored
// answer strings and the restored boxes.
const QString Letters = QStringLiteral("ABCDE");

// Always reads "minutes". Timer1Timer overwrites the text with the singular form when exactly one
// minute is left.
QString TimeRemaining(int minutes) {
    return QStringLiteral("Time remaining: %1 minutes").arg(minutes);
}

// The old platform's trim: blanks and control characters at both ends.
QString TrimBlanks(const QString& text) {
    // The range is half-open [first, last), and any code unit up to the space character counts as
    // blank. For example, "  AB \r\n" keeps only "AB", and an all-blank text gives an empty
    // string.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

// Unlike QStringList::at, this checks the index and throws EListError naming it, so a missing item
// or record number raises an error instead of reading outside the list.
const QString& Entry(const QStringList& list, int index) {
    if (index < 0 || index >= list.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return list.at(index);
}

// Replaces entry k, or appends it when the list ends just before k.
void StoreAt(QStringList& list, int k, const QString& value) {
    // Callers need size >= k. When size equals k the append lands at index k, for example size 3
    // and k 3 gives new entry 3. A smaller list would append at its end instead.
    if (list.size() > k)
        list[k] = value;
    else
        list.append(value);
}

// A filled rectangle.
class TShape : public QFrame {
public:
    // Paints its whole rectangle in FColor, covering any frame that QFrame would draw.
    TShape(QColor color, QWidget* parent) : QFrame(parent), FColor(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), FColor);
    }

private:
    QColor FColor;
};

// Draws the 25 by 25 pause sign at runtime, a yellow disc with two black bars, to match the 25 by
// 25 PausedIcon label.
QPixmap PausedPicture() {
    QPixmap picture(25, 25);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(QRectF(1.5, 1.5, 22, 22));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(8, 7, 3, 11));
    painter.drawRect(QRectF(14, 7, 3, 11));
    return picture;
}

// Hides the control and returns the same pointer, so a control can be created, hidden and stored
// in one expression.
template <typename Control> Control* Hidden(Control* control) {
    control->hide();
    return control;
}

} // namespace

// The answer, question and feedback viewers are read-only plain-text boxes with no frame, a
// vertical scroll bar only when needed, and a one-pixel document margin.
TLazyRichEdit::TLazyRichEdit(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
}

// Unchanged text returns early, so it neither refills nor emits ResizeRequest. Changed text is
// stored and marked stale, filled at once only if the widget is visible, and otherwise filled
// later by showEvent. ResizeRequest is emitted either way.
void TLazyRichEdit::SetText(const QString& text) {
    if (text == FText)
        return;
    FText = text;
    FStale = true;
    if (isVisible())
        Fill();
    emit ResizeRequest();
}

// Fills a stale editor before the base show runs, so hidden answer editors catch up on the text
// they were given while hidden.
void TLazyRichEdit::showEvent(QShowEvent* event) {
    if (FStale)
        Fill();
    QTextEdit::showEvent(event);
}

// CRLF is replaced before lone CR. Reversing the order would turn each "\r\n" into two line
// breaks. For example, "a\r\nb\rc" becomes "a\nb\nc".
void TLazyRichEdit::Fill() {
    QString shown = FText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    setPlainText(shown);
    FStale = false;
}

// The Base palette role is the editor's background. Returning early on an equal colour avoids
// setting an unchanged palette on each record.
void TLazyRichEdit::SetColor(const QColor& color) {
    if (Color() == color)
        return;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}

QColor TLazyRichEdit::Color() const {
    return palette().color(QPalette::Base);
}

// Builds the screen at fixed pixel positions inside a 628 by 413 client area. TzDbf1 and the menu
// must exist before the controls and layout that use them, and FormCreate runs last, once every
// control exists.
TQuestions::TQuestions(TProgram& program) : TScreen(program, QStringLiteral("Questions")) {
    SetCaption(QStringLiteral("Item 1"));
    SetBorder(TBorder::Single, true, true);
    SetMinimizesApplication(true);
    SetBackground(this, Silver);

    // Created before the hidden data controls because the memo and edit helpers below bind each of
    // them to this table.
    TzDbf1 = new TTzDbf(this);
    TzDbf1->setObjectName(QStringLiteral("TzDbf1"));

    // Must come before setMenuBar below, which needs MainMenu1 to exist.
    BuildMenu();
    // The client area keeps its size below the menu bar, as the old screen's did.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    // With a fixed-size constraint, the window's size follows the menu bar's height plus the 628
    // by 413 client area.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    frame->setMenuBar(MainMenu1);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setFixedSize(628, 413);
    frame->addWidget(ClientArea);
    QWidget* client = ClientArea;

    auto* panel1 = MakeControl<TBevelPanel>(client, QStringLiteral("Panel1"), 4, 5, 623, 343);
    panel1->SetFill(Silver);
    Panel1 = panel1;
    Panel3 = MakeControl<TShape>(Panel1, QStringLiteral("Panel3"), 7, 6, 612, 259, Qt::white);
    // Panel1 at (4,5) and Panel3 at (7,6) place Shape1's (-1,-1) at client point (10,10). Its 614
    // by 70 teal band, rows 10 to 80, lies behind RichEdit6 at rows 15 to 79.
    Shape1 = MakeControl<TShape>(Panel3, QStringLiteral("Shape1"), -1, -1, 614, 70, Teal);

    // Holds the question text, drawn in white bold on the teal band.
    RichEdit6 =
        MakeControl<TLazyRichEdit>(client, QStringLiteral("RichEdit6"), 22, 15, QuestionWidth, 64);
    RichEdit6->SetColor(Teal);
    QPalette white = RichEdit6->palette();
    white.setColor(QPalette::Text, Qt::white);
    RichEdit6->setPalette(white);
    QFont bold = font();
    bold.setBold(true);
    RichEdit6->setFont(bold);

    // These are the starting four-answer positions. The fifth row, at 241 and 248, starts hidden.
    // The answer editors are 41 high and the fifth is 27 high until PlaceAnswers moves them on a
    // record change.
    const int editTops[] = {84, 127, 171, 214, 241};
    const int boxTops[] = {83, 126, 169, 212, 248};
    TLazyRichEdit** edits[] = {&RichEdit1, &RichEdit2, &RichEdit3, &RichEdit4, &RichEdit5};
    TrsSuperCheck** boxes[] = {&rsSuperCheck1, &rsSuperCheck2, &rsSuperCheck3, &rsSuperCheck4,
                               &rsSuperCheck5};
    for (int i = 0; i < 5; ++i) {
        auto* edit = MakeControl<TLazyRichEdit>(client, QStringLiteral("RichEdit%1").arg(i + 1), 54,
                                                editTops[i], AnswerWidth, i == 4 ? 27 : 41);
        edit->SetColor(Qt::white);
        // The filter sits on the viewport because mouse presses over text reach the viewport, not
        // the QTextEdit. eventFilter turns them into toggles of the matching box.
        edit->viewport()->installEventFilter(this);
        *edits[i] = FAnswerEdits[i] = edit;
    }
    // The boxes are captioned "A." to "E.". The first starts as a square check and the rest as
    // square crosses, until TzDbf1DataChange sets the style from the record's count of correct
    // answers.
    for (int i = 0; i < 5; ++i) {
        auto* box = MakeControl<TrsSuperCheck>(client, QStringLiteral("rsSuperCheck%1").arg(i + 1),
                                               19, boxTops[i], i == 3 ? 30 : 29, 15);
        box->SetCaption(QString(Letters.at(i)) + u'.');
        box->SetStyle(i == 0 ? csSquareCheck : csSquareX);
        *boxes[i] = FBoxes[i] = box;
    }
    // The fifth answer starts hidden. TzDbf1DataChange shows it when answer E has at least two
    // characters.
    RichEdit5->hide();
    rsSuperCheck5->hide();

    ShowAnswersBtn = MakeControl<QPushButton>(Panel1, QStringLiteral("ShowAnswersBtn"), 512, 273,
                                              105, 30, QStringLiteral("Show &Answers"));
    ShowAnswersBtn->setToolTip(QStringLiteral("Display correct answer(s) to this question."));
    ShowRefsBtn = MakeControl<QPushButton>(Panel1, QStringLiteral("ShowRefsBtn"), 512, 307, 105, 30,
                                           QStringLiteral("Show &References"));
    ShowRefsBtn->setToolTip(
        QStringLiteral("Where you can locate background information concerning this topic."));

    // ListBox2 with GoToBtn, ChapterRef and FeedBackEdit all sit in the same area of ReferenceBox,
    // so only one group is meant to be visible. TzDbf1DataChange hides all four, and
    // ShowAnswersBtnClick shows only the feedback.
    ReferenceBox = MakeControl<QGroupBox>(client, QStringLiteral("ReferenceBox"), 13, 272, 496, 71);
    ListBox2 = MakeControl<TListBox>(ReferenceBox, QStringLiteral("ListBox2"), 8, 12, 401, 53);
    QPalette silverBase = ListBox2->palette();
    silverBase.setColor(QPalette::Base, Silver);
    ListBox2->setPalette(silverBase);
    GoToBtn = MakeControl<QPushButton>(ReferenceBox, QStringLiteral("GoToBtn"), 416, 11, 74, 54,
                                       QStringLiteral("&Goto"));
    ChapterRef = MakeControl<TDBEdit>(ReferenceBox, QStringLiteral("ChapterRef"), 8, 11, 482, 54);
    ChapterRef->setFrame(false);
    ChapterRef->setReadOnly(true);
    ChapterRef->setPalette(silverBase);
    FeedBackEdit =
        MakeControl<TLazyRichEdit>(ReferenceBox, QStringLiteral("FeedBackEdit"), 8, 11, 482, 54);
    FeedBackEdit->SetColor(Silver);

    // Its state is saved per item as "M" or "o" in ControlForm's marked list and restored from
    // there.
    MarkCheckBox = MakeControl<QCheckBox>(client, QStringLiteral("MarkCheckBox"), 11, 364, 107, 17,
                                          QStringLiteral("&Mark Question"));
    MarkCheckBox->setFont(bold);
    MarkCheckBox->setToolTip(
        QStringLiteral("Check this box to more easily return to this question."));

    // Stays hidden until PauseTimer1Click pauses the timer.
    PausedIcon =
        Hidden(MakeControl<QLabel>(client, QStringLiteral("PausedIcon"), 136, 360, 25, 25));
    PausedIcon->setPixmap(PausedPicture());
    PausedIcon->setToolTip(
        QStringLiteral("Timer is paused. Select menu item Option | Resume Timer to resume."));

    auto button = [client](const char* name, int left, int top, int width, int height,
                           const char* caption) {
        return MakeControl<QPushButton>(client, QString::fromLatin1(name), left, top, width, height,
                                        QString::fromLatin1(caption));
    };
    ItemReviewBtn = Hidden(button("ItemReviewBtn", 185, 352, 105, 40, "Item Review"));
    ItemReviewBtn->setToolTip(
        QStringLiteral("Press this button to return to the Item Review screen."));
    // Starts disabled. TzDbf1DataChange enables it only when the record names an exhibit file.
    ExhibitBtn = button("ExhibitBtn", 296, 352, 105, 40, "&Exhibit");
    ExhibitBtn->setEnabled(false);
    ExhibitBtn->setToolTip(QStringLiteral("Press this button to display supplemental material "
                                          "(diagram, text file, etc) for this question."));
    newPrevBtn = button("newPrevBtn", 408, 352, 103, 40, "&Previous");
    NewNextBtn = button("NewNextBtn", 517, 352, 104, 40, "&Next");
    // The browse buttons lie over Next and Previous.
    NextMarkedBtn = Hidden(button("NextMarkedBtn", 516, 352, 105, 40, "Next &Marked"));
    NextIncompleteBtn = Hidden(button("NextIncompleteBtn", 516, 352, 105, 40, "Next &Incomplete"));
    PrevMarkedBtn = Hidden(button("PrevMarkedBtn", 406, 352, 105, 40, "Previous Marked"));
    PrevIncompleteBtn = Hidden(button("PrevIncompleteBtn", 406, 352, 105, 40, "Prev Incomplete"));

    // The status bar sits at the bottom of the client area: top 394 plus height 19 equals 413.
    StatusBar1 = new QStatusBar(client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 394, 628, 19);

    // The tab order: the answer boxes, then the mark box.
    for (int i = 0; i < 4; ++i)
        setTabOrder(FBoxes[i], FBoxes[i + 1]);
    setTabOrder(rsSuperCheck5, MarkCheckBox);

    // Hidden controls on the question table.
    auto memo = [this, client](QWidget* parent, const QString& name, const char* field) {
        auto* control = Hidden(MakeControl<TDBMemo>(parent ? parent : client, name, 0, 0, 185, 89));
        control->SetDataSource(TzDbf1, QString::fromLatin1(field));
        return control;
    };
    auto edit = [this, client](QWidget* parent, const QString& name, const char* field) {
        auto* control = Hidden(MakeControl<TDBEdit>(parent ? parent : client, name, 0, 0, 121, 21));
        control->SetDataSource(TzDbf1, QString::fromLatin1(field));
        return control;
    };
    QuestionMemo = memo(nullptr, QStringLiteral("QuestionMemo"), "question");
    const char* answerFields[] = {"answera", "answerb", "answerc", "answerd", "answere"};
    const char* checkFields[] = {"checka", "checkb", "checkc", "checkd", "checke"};
    TDBMemo** memos[] = {&TzMemo1, &TzMemo2, &TzMemo3, &TzMemo4, &TzMemo5};
    TDBCheckBox** checks[] = {&TzCheckBox1, &TzCheckBox2, &TzCheckBox3, &TzCheckBox4, &TzCheckBox5};
    // A check box that changes asks every button under its parent whether it is the checked
    // one of a group; the table changes these on nearly every record, so they sit apart.
    auto* checkHolder =
        Hidden(MakeControl<QWidget>(client, QStringLiteral("CheckHolder"), 0, 0, 97, 120));
    // The hidden check boxes hold the record's correct-answer flags, stored as "true" or "false".
    // TzDbf1DataChange counts them and ShowAnswersBtnClick highlights the answers they mark.
    for (int i = 0; i < 5; ++i) {
        *memos[i] = FAnswerMemos[i] =
            memo(nullptr, QStringLiteral("TzMemo%1").arg(i + 1), answerFields[i]);
        auto* check = MakeControl<TDBCheckBox>(
            checkHolder, QStringLiteral("TzCheckBox%1").arg(i + 1), 0, 24 * i, 97, 17);
        check->ValueChecked = QStringLiteral("true");
        check->ValueUnChecked = QStringLiteral("false");
        check->SetDataSource(TzDbf1, QString::fromLatin1(checkFields[i]));
        *checks[i] = FCheckBoxes[i] = check;
    }
    Objective = edit(nullptr, QStringLiteral("Objective"), "objective");
    ExhibitFile = edit(nullptr, QStringLiteral("ExhibitFile"), "exhibfile");
    Topic1 = edit(nullptr, QStringLiteral("Topic1"), "topic1");
    Topic2 = edit(nullptr, QStringLiteral("Topic2"), "topic2");
    Topic3 = edit(nullptr, QStringLiteral("Topic3"), "topic3");
    // Its text is the prefix of every status line built by StatusLine.
    TzSelectNote =
        Hidden(MakeControl<TDBText>(Panel1, QStringLiteral("TzSelectNote"), 0, 0, 200, 13));
    TzSelectNote->SetDataSource(TzDbf1, QStringLiteral("selectnote"));
    ChapterRef->SetDataSource(TzDbf1, QStringLiteral("chapter"));
    // Holds the feedback that ShowAnswersBtnClick copies into FeedBackEdit.
    TzMemo6 = memo(ReferenceBox, QStringLiteral("TzMemo6"), "feedback");
    top1help = edit(ReferenceBox, QStringLiteral("top1help"), "top1help");
    top2help = edit(ReferenceBox, QStringLiteral("top2help"), "top2help");
    top3help = edit(ReferenceBox, QStringLiteral("top3help"), "top3help");
    top1acropg = edit(ReferenceBox, QStringLiteral("top1acropg"), "top1acropg");
    top2acropg = edit(ReferenceBox, QStringLiteral("top2acropg"), "top2acropg");
    top3acropg = edit(ReferenceBox, QStringLiteral("top3acropg"), "top3acropg");

    // These are hidden lists of item numbers. The plain lists run in ascending order for the Next
    // browse buttons, and the ones ending in P run in descending order for the Previous browse
    // buttons.
    auto numberList = [client](const char* name) {
        auto* list =
            Hidden(MakeControl<TrsListBox>(client, QString::fromLatin1(name), 0, 0, 41, 97));
        list->SetCheckBoxes(false);
        return list;
    };
    incompleteList = numberList("incompleteList");
    markedList = numberList("markedList");
    incompleteListP = numberList("incompleteListP");
    markedListP = numberList("markedListP");

    RichEdit7 = Hidden(MakeControl<QTextEdit>(client, QStringLiteral("RichEdit7"), 0, 0, 185, 89));
    RecNoEdit = Hidden(MakeControl<QLineEdit>(client, QStringLiteral("RecNoEdit"), 0, 0, 121, 21));
    CurrRecEdit =
        Hidden(MakeControl<QLineEdit>(client, QStringLiteral("CurrRecEdit"), 0, 0, 121, 21));

    // Ticks every 60000 ms, once a minute, and each tick removes one minute. FormActivate enables
    // it and PauseTimer1Click switches it off and on.
    Timer1 = new TTimer(program.App, this, QStringLiteral("Timer1"), 60000, false);
    SendKeys1 = new TSendKeys(this);
    SendKeys1->setObjectName(QStringLiteral("SendKeys1"));
    Timer1->OnTimer = [this] { Timer1Timer(); };

    // The table's move runs this inside the mover's own handler, so no guard of its own.
    connect(TzDbf1, &TTzDbf::DataChange, this, [this] { TzDbf1DataChange(); });
    // A change to answer A's text resyncs the mark box and box A from the recorded state.
    Bind(TzMemo1, &TDBMemo::Changed, &TQuestions::TzMemo1Change);
    Bind(RichEdit1, &TLazyRichEdit::ResizeRequest, &TQuestions::RichEdit1ResizeRequest);
    Bind(RichEdit2, &TLazyRichEdit::ResizeRequest, &TQuestions::RichEdit2ResizeRequest);
    Bind(RichEdit3, &TLazyRichEdit::ResizeRequest, &TQuestions::RichEdit3ResizeRequest);
    Bind(RichEdit4, &TLazyRichEdit::ResizeRequest, &TQuestions::RichEdit4ResizeRequest);
    Bind(RichEdit5, &TLazyRichEdit::ResizeRequest, &TQuestions::RichEdit5ResizeRequest);
    Bind(RichEdit6, &TLazyRichEdit::ResizeRequest, &TQuestions::RichEdit6ResizeRequest);
    Bind(ShowAnswersBtn, &QPushButton::clicked, &TQuestions::ShowAnswersBtnClick);
    Bind(ShowRefsBtn, &QPushButton::clicked, &TQuestions::ShowRefsBtnClick);
    Bind(ListBox2, &QListWidget::itemDoubleClicked, &TQuestions::ListBox2DblClick);
    Bind(GoToBtn, &QPushButton::clicked, &TQuestions::GoToBtnClick);
    Bind(ItemReviewBtn, &QPushButton::clicked, &TQuestions::ItemReviewBtnClick);
    Bind(ExhibitBtn, &QPushButton::clicked, &TQuestions::ExhibitBtnClick);
    // These two filters let eventFilter try ExhibitMnemonic on the button's and the menu bar's
    // events before anything else.
    ExhibitBtn->installEventFilter(this);
    MainMenu1->installEventFilter(this);
    Bind(newPrevBtn, &QPushButton::clicked, &TQuestions::newPrevBtnClick);
    Bind(NewNextBtn, &QPushButton::clicked, &TQuestions::NewNextBtnClick);
    Bind(NextMarkedBtn, &QPushButton::clicked, &TQuestions::NextMarkedBtnClick);
    Bind(NextIncompleteBtn, &QPushButton::clicked, &TQuestions::NextIncompleteBtnClick);
    Bind(PrevMarkedBtn, &QPushButton::clicked, &TQuestions::PrevMarkedBtnClick);
    Bind(PrevIncompleteBtn, &QPushButton::clicked, &TQuestions::PrevIncompleteBtnClick);
    Bind(Exit1, &QAction::triggered, &TQuestions::Exit1Click);
    Bind(Copy1, &QAction::triggered, &TQuestions::Copy1Click);
    Bind(CopyQuestiontoClipboard1, &QAction::triggered, &TQuestions::CopyQuestiontoClipboard1Click);
    Bind(OpenNotes1, &QAction::triggered, &TQuestions::OpenNotes1Click);
    Bind(StartOver1, &QAction::triggered, &TQuestions::StartOver1Click);
    Bind(ShowHints1, &QAction::triggered, &TQuestions::ShowHints1Click);
    Bind(PauseTimer1, &QAction::triggered, &TQuestions::PauseTimer1Click);
    Bind(About1, &QAction::triggered, &TQuestions::About1Click);
    Bind(Help2, &QAction::triggered, &TQuestions::Help2Click);

    // Runs last because it activates the layout, which needs the finished menu bar and client
    // area.
    FormCreate();
}

// Uses an in-window menu bar, not the platform's native one, so the layout can place it above the
// client area.
void TQuestions::BuildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    auto menu = [this](const char* name, const char* caption) {
        QMenu* menu = MainMenu1->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // The default empty key sequence leaves an item without a shortcut.
    auto item = [](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut = {}) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };
    File1 = menu("File1", "&File");
    Exit1 = item(File1, "Exit1", "E&xit");
    Edit1 = menu("Edit1", "&Edit");
    Copy1 = item(Edit1, "Copy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    CopyQuestiontoClipboard1 = item(Edit1, "CopyQuestiontoClipboard1", "Copy Question to Clipboard",
                                    QKeySequence(Qt::CTRL | Qt::Key_B));
    Options1 = menu("Options1", "&Options");
    OpenNotes1 = item(Options1, "OpenNotes1", "&Open Notes");
    StartOver1 = item(Options1, "StartOver1", "Start Over");
    ShowHints1 = item(Options1, "ShowHints1", "Show Hints");
    // Show Hints is a checkable item that starts checked.
    ShowHints1->setCheckable(true);
    ShowHints1->setChecked(true);
    PauseTimer1 = item(Options1, "PauseTimer1", "Pause Timer");
    Help1 = menu("Help1", "&Help");
    About1 = item(Help1, "About1", "&About");
    Help2 = item(Help1, "Help2", "&Help");
}

// Item 0 lies outside the 1 to n range that SaveItemState accepts, so nothing is recorded before
// the first real item. Activating the layout fixes the window size before it is placed.
void TQuestions::FormCreate() {
    Program.CurrentItem = 0;
    layout()->activate();
    SetPlacement(TPlacement::AboveCentre);
}

// Closing this screen ends the whole application.
void TQuestions::FormClose() {
    App().Terminate();
}

// For example, item 3 of a 50-question test reads "Item 3 of 50".
QString TQuestions::ItemCaption() const {
    return QStringLiteral("Item %1 of %2")
        .arg(Program.CurrentItem)
        .arg(Program.Settings.NumberOfQuestions);
}

// Used with csRound and group 1 for single-answer items, so checking one box clears the others,
// and with csSquareCheck and group 0 for multi-answer items.
void TQuestions::SetAnswerStyle(TCheckStyle style, int groupId) {
    for (TrsSuperCheck* box : FBoxes) {
        box->SetStyle(style);
        box->SetGroupID(groupId);
    }
}

// Keeps each answer's x and width, sets its top and height, and moves its box to the given top.
void TQuestions::PlaceAnswers(const std::array<int, 5>& editTops, int editHeight,
                              const std::array<int, 5>& boxTops) {
    for (int i = 0; i < 5; ++i) {
        // A negative top leaves that answer where it is.
        if (editTops[i] < 0)
            continue;
        TLazyRichEdit* edit = FAnswerEdits[i];
        edit->setGeometry(edit->x(), editTops[i], edit->width(), editHeight);
        TrsSuperCheck* box = FBoxes[i];
        box->move(box->x(), boxTops[i]);
    }
}

void TQuestions::TzDbf1DataChange() {
    const TTestSettings& settings = Program.Settings;

    // The References button is enabled when the record has a first topic or, failing that, a
    // chapter reference.
    if (!Topic1->Text().isEmpty())
        ShowRefsBtn->setEnabled(true);
    else
        ShowRefsBtn->setEnabled(!ChapterRef->Text().isEmpty());

    // On the last item there is nothing after it to browse to, so both forward browse buttons are
    // disabled.
    if (Program.CurrentItem == settings.NumberOfQuestions) {
        NextIncompleteBtn->setEnabled(false);
        NextMarkedBtn->setEnabled(false);
    }

    // An answer E of at least two characters selects the five-answer layout. RichEdit1's height
    // shows which layout is current, so each branch runs only on a switch, and a record keeping
    // the same layout moves nothing.
    const QString fifthAnswer = TzMemo5->Text();
    if (fifthAnswer.size() >= 2 && RichEdit1->height() != FiveAnswerHeight) {
        // In the five-answer layout every answer is 27 high, with answer tops at 85 to 222.
        PlaceAnswers({85, 119, 156, 189, 222}, FiveAnswerHeight, {84, 118, 155, 188, 221});
        RichEdit5->show();
        rsSuperCheck5->show();
    }
    // Switching back gives four answers 42 high. The -1 entries leave the fifth answer where it
    // is, to be hidden.
    if (fifthAnswer.size() < 2 && RichEdit1->height() == FiveAnswerHeight) {
        PlaceAnswers({84, 127, 170, 213, -1}, 42, {84, 126, 169, 212, -1});
        RichEdit5->hide();
        rsSuperCheck5->hide();
    }

    StatusBar1->showMessage(StatusLine(TimeRemaining(settings.MinutesLeft)));

    // Each new item starts with the references and feedback closed.
    ChapterRef->hide();
    FeedBackEdit->hide();
    ListBox2->hide();
    GoToBtn->hide();

    // SetText makes each editor emit ResizeRequest, which widens it. The width checks below must
    // come after, so the item ends at 537 for answers and 577 for the question.
    for (int i = 0; i < 5; ++i)
        FAnswerEdits[i]->SetText(FAnswerMemos[i]->Text());
    RichEdit6->SetText(QuestionMemo->Text());

    if (RichEdit6->width() != QuestionWidth)
        RichEdit6->resize(QuestionWidth, RichEdit6->height());
    for (TLazyRichEdit* edit : FAnswerEdits)
        if (edit->width() != AnswerWidth)
            edit->resize(AnswerWidth, edit->height());

    // Removes the yellow highlight a previous ShowAnswersBtnClick may have left.
    for (TLazyRichEdit* edit : FAnswerEdits)
        edit->SetColor(Qt::white);

    ExhibitBtn->setEnabled(!ExhibitFile->Text().isEmpty());

    rsSuperCheck1->setFocus();

    // All boxes are cleared before RestoreItemState checks the recorded answers.
    for (TrsSuperCheck* box : FBoxes)
        box->setChecked(false);

    // More than one correct flag gives square multi-choice boxes and exactly one gives round
    // single-choice boxes. With none set, the boxes keep the previous item's style.
    int correct = 0;
    for (TDBCheckBox* check : FCheckBoxes)
        correct += check->isChecked() ? 1 : 0;
    if (correct > 1)
        SetAnswerStyle(csSquareCheck, 0);
    else if (correct == 1)
        SetAnswerStyle(csRound, 1);

    // A box is shown only for an answer with text. Boxes A and B are not checked here.
    rsSuperCheck3->setVisible(!TzMemo3->Text().isEmpty());
    rsSuperCheck4->setVisible(!TzMemo4->Text().isEmpty());
    rsSuperCheck5->setVisible(!fifthAnswer.isEmpty());

    // The lists are rebuilt before restoring, so the browse handlers see lists that match
    // ControlForm after the move.
    RebuildItemLists();

    RestoreItemState();

    if (isVisible())
        repaint();
}

// Rebuilds the browse lists from ControlForm's flag lists when they have changed. Entry 0 is
// skipped because items are numbered from 1. For example, incompletes "", "o", "I", "o", "I" gives
// items 2 and 4, so incompleteList holds 2, 4 and incompleteListP holds 4, 2. A list is also
// refilled when its row count no longer matches.
void TQuestions::RebuildItemLists() {
    const TControlForm* control = Program.ControlForm;
    if (!control)
        return;
    auto numbers = [](const QStringList& flags, const QString& flag) {
        QStringList items;
        for (qsizetype k = 1; k < flags.size(); ++k)
            if (flags.at(k) == flag)
                items.append(QString::number(k));
        return items;
    };
    auto fill = [](TrsListBox* ascending, TrsListBox* descending, const QStringList& items) {
        ascending->Clear();
        descending->Clear();
        for (const QString& item : items)
            ascending->Add(item);
        for (auto it = items.crbegin(); it != items.crend(); ++it)
            descending->Add(*it);
    };
    // Most moves leave the lists as they were; the walk of the selection always does.
    const QStringList incomplete = numbers(control->incompletes, QStringLiteral("I"));
    if (incomplete != FIncomplete || incompleteList->count() != incomplete.size()) {
        fill(incompleteList, incompleteListP, incomplete);
        FIncomplete = incomplete;
    }
    const QStringList marked = numbers(control->marked, QStringLiteral("M"));
    if (marked != FMarked || markedList->count() != marked.size()) {
        fill(markedList, markedListP, marked);
        FMarked = marked;
    }
}

// SaveItemState writes marked, incompletes and userAnswers at the same index, so an item present
// in marked also has an answer entry. Answers are matched by letter, so "AC   " checks boxes A and
// C. An unrecorded item only unchecks the mark box and keeps the cleared boxes.
void TQuestions::RestoreItemState() {
    const TControlForm* control = Program.ControlForm;
    const int k = Program.CurrentItem;
    if (control && control->marked.size() > k) {
        MarkCheckBox->setChecked(Entry(control->marked, k).contains(u'M'));
        const QString answers = TrimBlanks(Entry(control->userAnswers, k));
        for (int i = 0; i < 5; ++i)
            FBoxes[i]->setChecked(answers.contains(Letters.at(i)));
    } else {
        MarkCheckBox->setChecked(false);
    }
    SetCaption(ItemCaption());
}

// Resyncs only while visible and for an item that has a recorded entry. Only box A is restored
// here. An unrecorded item just has its mark box cleared.
void TQuestions::TzMemo1Change() {
    const TControlForm* control = Program.ControlForm;
    if (!control)
        return;
    const int k = Program.CurrentItem;
    const bool recorded = control->marked.size() > k;
    if (isVisible() && recorded) {
        MarkCheckBox->setChecked(Entry(control->marked, k).contains(u'M'));
        rsSuperCheck1->setChecked(TrimBlanks(Entry(control->userAnswers, k)).contains(u'A'));
    }
    if (!recorded)
        MarkCheckBox->setChecked(false);
}

// FeedBackEdit is shown before SetText so its text is filled at once, and it is hidden again when
// the feedback is empty. Each answer flagged correct is painted yellow until the next record
// change resets it.
void TQuestions::ShowAnswersBtnClick() {
    FeedBackEdit->show();
    GoToBtn->hide();
    FeedBackEdit->SetText(TzMemo6->Text());
    FeedBackEdit->setVisible(!FeedBackEdit->Text().isEmpty());
    ListBox2->hide();
    ChapterRef->hide();
    for (int i = 0; i < 5; ++i)
        if (FCheckBoxes[i]->isChecked())
            FAnswerEdits[i]->SetColor(Yellow);
    if (isVisible())
        repaint();
}

// In a round group, checking one box clears the others, so a click on an answer's text acts like a
// click on its box.
void TQuestions::ToggleBox(int i) {
    FBoxes[i]->setChecked(!FBoxes[i]->isChecked());
}

void TQuestions::RichEdit1MouseDown() {
    ToggleBox(0);
}

void TQuestions::RichEdit2MouseDown() {
    ToggleBox(1);
}

void TQuestions::RichEdit3MouseDown() {
    ToggleBox(2);
}

void TQuestions::RichEdit4MouseDown() {
    ToggleBox(3);
}

void TQuestions::RichEdit5MouseDown() {
    ToggleBox(4);
}

// Each answer editor widens itself whenever its text changes. TzDbf1DataChange narrows it again
// afterwards.
void TQuestions::RichEdit1ResizeRequest() {
    RichEdit1->resize(RequestedAnswerWidth, RichEdit1->height());
}

void TQuestions::RichEdit2ResizeRequest() {
    RichEdit2->resize(RequestedAnswerWidth, RichEdit2->height());
}

void TQuestions::RichEdit3ResizeRequest() {
    RichEdit3->resize(RequestedAnswerWidth, RichEdit3->height());
}

void TQuestions::RichEdit4ResizeRequest() {
    RichEdit4->resize(RequestedAnswerWidth, RichEdit4->height());
}

void TQuestions::RichEdit5ResizeRequest() {
    RichEdit5->resize(RequestedAnswerWidth, RichEdit5->height());
}

void TQuestions::RichEdit6ResizeRequest() {
    if (RichEdit6->width() != RequestedQuestionWidth)
        RichEdit6->resize(RequestedQuestionWidth, RichEdit6->height());
}

// A press or double-click on an answer's viewport toggles its box inside App().Guard. The event is
// still handed to TScreen::eventFilter, whose result decides whether it goes further.
bool TQuestions::eventFilter(QObject* watched, QEvent* event) {
    if (ExhibitMnemonic(watched, event))
        return true;
    // Every press counts. Qt delivers the second press of a double-click as a double-click
    // event only, so that one toggles the box again as well.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        void (TQuestions::*handlers[])() = {
            &TQuestions::RichEdit1MouseDown, &TQuestions::RichEdit2MouseDown,
            &TQuestions::RichEdit3MouseDown, &TQuestions::RichEdit4MouseDown,
            &TQuestions::RichEdit5MouseDown};
        for (int i = 0; i < 5; ++i)
            if (watched == FAnswerEdits[i]->viewport()) {
                auto handler = handlers[i];
                App().Guard([this, handler] { (this->*handler)(); });
                break;
            }
    }
    return TScreen::eventFilter(watched, event);
}

// Cuts at the first CR when it falls within the first 62 characters, otherwise at 64 characters,
// and adds "..." when anything was cut. For example, "What is X?\rMore" has its CR at index 10, so
// breakAt is 11 and the result is "What is X?...". Text of 64 characters or fewer with no CR is
// returned whole.
QString TQuestions::QuestionExcerpt(const QString& question) {
    const QString text = TrimBlanks(question);
    const qsizetype breakAt = text.indexOf(u'\r') + 1; // counted from 1; 0 for none
    QString excerpt = breakAt >= 1 && breakAt <= 62 ? text.left(breakAt - 1) : text.left(64);
    if (excerpt.size() < text.size())
        excerpt += QStringLiteral("...");
    return excerpt;
}

// Checked letters in order, padded with spaces to five characters. For example, A and C give "AC
// ". At most five letters exist, so the result is always five characters long.
QString TQuestions::AnswerString() const {
    QString letters;
    for (int i = 0; i < 5; ++i)
        if (FBoxes[i]->isChecked())
            letters += Letters.at(i);
    return letters.leftJustified(5, u' ');
}

// Records the item on screen into ControlForm's lists at index k, and only for k from 1 to n. For
// example, item 3 with only B checked and unmarked stores "o", "o" and "B    ". An item with no
// letters is flagged "I", for incomplete.
void TQuestions::SaveItemState(TItemLeave leave) {
    const int k = Program.CurrentItem;
    const int n = Program.Settings.NumberOfQuestions;
    TControlForm* control = Program.ControlForm;
    if (!control || k < 1 || k > n)
        return;

    // The excerpt is appended only while QuestionList has no entry at k, so it is added the first
    // time the item is left forward, or backward from the last item.
    const bool withExcerpt = leave == TItemLeave::Next || (leave == TItemLeave::Previous && k == n);
    if (withExcerpt && control->QuestionList.size() <= k)
        control->QuestionList.append(QuestionExcerpt(QuestionMemo->Text()));

    StoreAt(control->marked, k,
            MarkCheckBox->isChecked() ? QStringLiteral("M") : QStringLiteral("o"));
    const QString answer = AnswerString();
    const bool answered = !TrimBlanks(answer).isEmpty();
    StoreAt(control->incompletes, k, answered ? QStringLiteral("o") : QStringLiteral("I"));
    StoreAt(control->userAnswers, k, answer);

    const QString objective = Objective->Text();
    // Next and item review overwrite the objective at k. Previous only adds one when it is
    // missing, and browsing leaves it alone.
    if (leave == TItemLeave::Next || leave == TItemLeave::ItemReview)
        StoreAt(control->Objective, k, objective);
    else if (leave == TItemLeave::Previous && control->Objective.size() <= k)
        control->Objective.append(objective);
}

// From the last item, Next saves it and hands over to the item review screen. Otherwise the item
// number is raised first, and ControlForm's RecordNo maps it to the table record to go to.
// RestoreItemState runs after the guard, so a failed move is undone first.
void TQuestions::NewNextBtnClick() {
    const int k = Program.CurrentItem;
    SaveItemState(TItemLeave::Next);
    if (k == Program.Settings.NumberOfQuestions) {
        Program.ItemReview->Show();
        Hide();
    } else {
        const TItemMoveGuard guard(*this);
        // Set first: the move's data change reads it.
        Program.CurrentItem = k + 1;
        TzDbf1->Go(StrToInt(Entry(Program.ControlForm->RecordNo, k + 1)));
    }
    RestoreItemState();
}

// On item 1 this only saves and restores the item, since there is no earlier one.
void TQuestions::newPrevBtnClick() {
    const int k = Program.CurrentItem;
    SaveItemState(TItemLeave::Previous);
    if (k > 1) {
        const TItemMoveGuard guard(*this);
        Program.CurrentItem = k - 1;
        TzDbf1->Go(StrToInt(Entry(Program.ControlForm->RecordNo, k - 1)));
    }
    RestoreItemState();
}

// Hides all four browse buttons, which lie over Next and Previous, before leaving for item review.
void TQuestions::ItemReviewBtnClick() {
    SaveItemState(TItemLeave::ItemReview);
    Program.ItemReview->Show();
    Hide();
    for (QPushButton* button : {PrevIncompleteBtn, NextIncompleteBtn, PrevMarkedBtn, NextMarkedBtn})
        button->hide();
}

void TQuestions::NextMarkedBtnClick() {
    Browse(markedList, NextMarkedBtn, PrevMarkedBtn);
}

void TQuestions::PrevMarkedBtnClick() {
    Browse(markedListP, PrevMarkedBtn, NextMarkedBtn);
}

void TQuestions::NextIncompleteBtnClick() {
    Browse(incompleteList, NextIncompleteBtn, PrevIncompleteBtn);
}

void TQuestions::PrevIncompleteBtnClick() {
    Browse(incompleteListP, PrevIncompleteBtn, NextIncompleteBtn);
}

// Steps to the entry after the current item in an ascending or descending item list. For example,
// marked items 2, 5 and 9, on item 5, go to 9 through markedList and to 2 through markedListP. The
// guard spans the whole step, so a failed move restores the screen. Browsing one way re-enables
// the button for the other way.
void TQuestions::Browse(const TrsListBox* list, QPushButton* own, QPushButton* opposite) {
    const TItemMoveGuard guard(*this);
    opposite->setEnabled(true);
    SaveItemState(TItemLeave::Browse);

    // The list still holds the items as they were before the one on screen was recorded.
    const QStringList items = list->Items();
    const qsizetype at = items.indexOf(QString::number(Program.CurrentItem));
    if (at >= 0 && at < items.size() - 1) {
        own->setEnabled(true);
        Program.CurrentItem = StrToInt(items.at(at + 1));
        TzDbf1->Go(StrToInt(Entry(Program.ControlForm->RecordNo, Program.CurrentItem)));
        // The move has rebuilt the list.
        const int count = list->Count();
        // The own button is disabled when the item just reached is the last entry of the rebuilt
        // list.
        if (count > 0 && list->Item(count - 1) == QString::number(Program.CurrentItem))
            own->setEnabled(false);
        return;
    }
    // When the current item is the last entry, there is nothing further in this direction.
    if (at >= 0) {
        own->setEnabled(false);
        // Stepping back onto the only marked item leaves nowhere to go either way.
        if (own == PrevMarkedBtn && markedList->Count() == 1)
            NextMarkedBtn->setEnabled(false);
        return;
    }

    // The item on screen was not in the list: show it afresh from what is recorded.
    const TControlForm* control = Program.ControlForm;
    const int k = Program.CurrentItem;
    SetCaption(ItemCaption());
    SaveItemState(TItemLeave::ItemReview);
    // A recorded correct-answer string shorter than two characters means a single answer, so round
    // boxes are used. Note that marked must equal "M" exactly here, while RestoreItemState only
    // checks that it contains one.
    if (Entry(control->correctAnswers, k).size() < 2)
        SetAnswerStyle(csRound, 1);
    else
        SetAnswerStyle(csSquareCheck, 0);
    MarkCheckBox->setChecked(Entry(control->marked, k) == QStringLiteral("M"));
    const QString answers = Entry(control->userAnswers, k);
    for (int i = 0; i < 5; ++i)
        FBoxes[i]->setChecked(answers.contains(Letters.at(i)));
    rsSuperCheck5->setVisible(!TzMemo5->Text().isEmpty());
    SetCaption(ItemCaption());
}

// Snapshots the item number, caption, mark box, the five answer boxes, and the visibility and
// enabled state of the navigation and reference controls. FUncaught is the count of exceptions
// already unwinding when the guard starts. A DataChange connection notes whether the table
// actually moved.
TItemMoveGuard::TItemMoveGuard(TQuestions& questions)
    : FQuestions(questions), FUncaught(std::uncaught_exceptions()),
      FCurrentItem(questions.Program.CurrentItem), FCaption(questions.Caption()),
      FMarked(questions.MarkCheckBox->isChecked()) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             questions.NewNextBtn, questions.newPrevBtn, questions.NextMarkedBtn,
             questions.PrevMarkedBtn, questions.NextIncompleteBtn, questions.PrevIncompleteBtn,
             questions.ChapterRef, questions.FeedBackEdit, questions.ListBox2, questions.GoToBtn})
        if (control) // an edition may have removed it
            FControls.push_back({control, control->isHidden(), control->isEnabled()});
    for (int i = 0; i < 5; ++i)
        FAnswers[i] = questions.AnswerBox(i)->isChecked();
    FMoves = QObject::connect(questions.TzDbf1, &TTzDbf::DataChange, [this] { FMoved = true; });
}

// Restores the snapshot only when a new exception is unwinding and the table never signalled a
// change. If the record did move, the screen already shows the new record. Visibility is reset
// only where it differs.
TItemMoveGuard::~TItemMoveGuard() {
    QObject::disconnect(FMoves);
    if (FMoved || std::uncaught_exceptions() <= FUncaught)
        return;
    FQuestions.Program.CurrentItem = FCurrentItem;
    FQuestions.SetCaption(FCaption);
    for (const TControlState& state : FControls) {
        if (state.Control->isHidden() != state.Hidden)
            state.Control->setHidden(state.Hidden);
        state.Control->setEnabled(state.Enabled);
    }
    // Unchecked first: checking a box of a one-choice group unchecks the others.
    for (const bool checked : {false, true})
        for (int i = 0; i < 5; ++i)
            if (FAnswers[i] == checked)
                FQuestions.AnswerBox(i)->setChecked(checked);
    FQuestions.MarkCheckBox->setChecked(FMarked);
}

// The selection note and the time are joined by two spaces.
QString TQuestions::StatusLine(const QString& time) const {
    return TzSelectNote->text() + QStringLiteral("  ") + time;
}

// Each activation restarts the timer and refreshes the time shown.
void TQuestions::FormActivate() {
    Timer1->SetEnabled(true);
    StatusBar1->showMessage(StatusLine(TimeRemaining(Program.Settings.MinutesLeft)));
}

// Each tick takes one minute off and updates both the status bar and the item review label. For
// example, 2 minutes left becomes 1 and shows the singular text, and the next tick reaches 0 and
// ends the test.
void TQuestions::Timer1Timer() {
    TTestSettings& settings = Program.Settings;
    QLabel* timeLabel = Program.ItemReview->TimeLabel;
    // The lowest count cannot go lower; it has run out all the same.
    const int lowest = std::numeric_limits<int>::min();
    // Stops at the smallest int instead of subtracting past it, which would overflow a signed int.
    const int n = settings.MinutesLeft > lowest ? settings.MinutesLeft - 1 : lowest;
    StatusBar1->showMessage(StatusLine(TimeRemaining(n)));
    timeLabel->setText(TimeRemaining(n));
    settings.MinutesLeft = n;
    if (n == 1) {
        const QString oneMinute = QStringLiteral("Time remaining: 1 minute");
        StatusBar1->showMessage(StatusLine(oneMinute));
        timeLabel->setText(oneMinute);
    }
    // At zero or below, the timer is stopped before the message box so no further tick runs while
    // it is open. The test is then graded.
    if (settings.MinutesLeft <= 0) {
        StatusBar1->showMessage(QStringLiteral("Time Expired"));
        Timer1->SetEnabled(false);
        App().SystemMessageBox(
            QStringLiteral(
                "The time allocated for this test has expired. Your test will now be graded."),
            QStringLiteral("Time Has Expired"), QMessageBox::Warning);
        // The item on screen is graded as it was last left, if it ever was.
        Program.ControlForm->GradeTest();
    }
}

// The action's own text holds the state: "Pause Timer" means the timer is running. MinutesLeft is
// not changed while paused.
void TQuestions::PauseTimer1Click() {
    if (PauseTimer1->text() == QStringLiteral("Pause Timer")) {
        PauseTimer1->setText(QStringLiteral("Resume Timer"));
        PausedIcon->show();
        Timer1->SetEnabled(false);
    } else {
        PauseTimer1->setText(QStringLiteral("Pause Timer"));
        PausedIcon->hide();
        Timer1->SetEnabled(true);
    }
}
