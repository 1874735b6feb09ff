/*
 * Runs the item review screen, which lists every question with its marked and incomplete flags and
 * the recorded answer. From it the user jumps to a question, starts browsing the marked or
 * incomplete items, grades the test, prints the list or opens help. It reads the per-item lists
 * kept by the control form, indexed by item number from 1, and drives the questions screen. Each
 * move sets Program.CurrentItem, moves the question table to the item's record, restores the check
 * boxes from the stored entries, shows the questions screen and closes this one.
 */
#include "itemreview.h"

#include "controlform.h"
#include "dbcontrols.h"
#include "errors.h"
#include "numbers.h"
#include "printing.h"
#include "questions.h"
#include "rslistbox.h"
#include "tzdbf.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);
// Letter i is the answer behind AnswerBox(i), so a stored answer "AC" checks boxes 0 and 2.
const QString Letters = QStringLiteral("ABCDE");

// Unlike QStringList::value, a missing entry throws EListError instead of yielding an empty
// string, so a jump to an item without entries stops before anything is changed.
const QString& Entry(const QStringList& list, int index) {
    if (index < 0 || index >= list.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return list.at(index);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, int left, int width,
                        const QString& caption, const QString& hint) {
    // Every button sits in the bottom row at y 401 with height 25; only the left edge and width
    // vary.
    auto* button = MakeControl<QPushButton>(parent, name, left, 401, width, 25, caption);
    button->setToolTip(hint);
    return button;
}

QLabel* MakeGlyph(QWidget* parent, const QString& name, int left, int glyph) {
    // The 16 by 16 legend picture uses the same glyph numbers the list lines refer to as ^1 and
    // ^2.
    auto* image = MakeControl<QLabel>(parent, name, left, 376, 16, 16);
    image->setPixmap(TrsListBox::Glyph(glyph));
    return image;
}

QLabel* MakeLegend(QWidget* parent, const QString& name, int left, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    // The label is sized to its caption before it is placed, so the legend text is never clipped.
    label->adjustSize();
    label->move(left, 377);
    return label;
}

// A screen of another edition may leave some of these controls out.
void HideAll(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls)
        if (control)
            control->hide();
}

} // namespace

TItemReview::TItemReview(TProgram& program) : TScreen(program, QStringLiteral("ItemReview")) {
    SetClientSize(629, 431);
    SetCaption(QStringLiteral("Item Review"));
    SetBorder(TBorder::Single, false, false);
    SetMinimizesApplication(true);
    SetBackground(this, Silver);

    TimeLabel = MakeControl<QLabel>(this, QStringLiteral("TimeLabel"), 435, 7, 185, 17);
    TimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = font();
    bold.setBold(true);
    TimeLabel->setFont(bold);

    // A fixed-width font keeps the flag and answer columns of each line aligned.
    rsListBox1 = MakeControl<TrsListBox>(this, QStringLiteral("rsListBox1"), 8, 28, 616, 341);
    rsListBox1->SetCheckBoxes(false);
    rsListBox1->setFont(TApplication::MonoFont(11));
    rsListBox1->SetItemHeight(16);
    rsListBox1->setFrameStyle(QFrame::Box | QFrame::Plain);
    rsListBox1->setFocusPolicy(Qt::ClickFocus);
    rsListBox1->setToolTip(
        QStringLiteral("Double-click any item in this list to jump directly to that question."));

    // Stays hidden: it only holds the text that Button5Click prints, in a wider monospace font.
    RichEdit1 = MakeControl<QTextEdit>(this, QStringLiteral("RichEdit1"), 16, 344, 600, 17);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setFont(TApplication::MonoFont(13));
    RichEdit1->hide();

    Image1 = MakeGlyph(this, QStringLiteral("Image1"), 24, 1);
    Label1 = MakeLegend(this, QStringLiteral("Label1"), 41, QStringLiteral("= Marked Items"));
    Image2 = MakeGlyph(this, QStringLiteral("Image2"), 136, 2);
    Label2 = MakeLegend(this, QStringLiteral("Label2"), 153, QStringLiteral("= Incomplete Items"));

    Button1 = MakeButton(this, QStringLiteral("Button1"), 5, 105, QStringLiteral("Review &Marked"),
                         QStringLiteral("Browse through questions you have marked."));
    Button2 =
        MakeButton(this, QStringLiteral("Button2"), 117, 105, QStringLiteral("Review &Incomplete"),
                   QStringLiteral("Browse through questions which are incomplete."));
    Button3 = MakeButton(this, QStringLiteral("Button3"), 228, 97, QStringLiteral("Grade Now"),
                         QStringLiteral("Exit Test and display your Score."));
    Button6 = MakeButton(this, QStringLiteral("Button6"), 344, 75, QStringLiteral("&Help"), {});
    Button5 = MakeButton(this, QStringLiteral("Button5"), 424, 75, QStringLiteral("Print"),
                         QStringLiteral("Print this screen."));
    Button4 = MakeButton(this, QStringLiteral("Button4"), 504, 75, QStringLiteral("&Review Item"),
                         QStringLiteral("Go to any question, according to its number."));
    Edit1 = MakeControl<QLineEdit>(this, QStringLiteral("Edit1"), 584, 402, 33, 21);
    Edit1->setToolTip(QStringLiteral("Enter a question number here, then press the Review Item "
                                     "button to jump to that question."));

    Bind(rsListBox1, &TrsListBox::DblClick, &TItemReview::rsListBox1DblClick);
    Bind(rsListBox1, &TrsListBox::Click, &TItemReview::rsListBox1Click);
    Bind(Button1, &QPushButton::clicked, &TItemReview::Button1Click);
    Bind(Button2, &QPushButton::clicked, &TItemReview::Button2Click);
    Bind(Button3, &QPushButton::clicked, &TItemReview::Button3Click);
    Bind(Button4, &QPushButton::clicked, &TItemReview::Button4Click);
    Bind(Button5, &QPushButton::clicked, &TItemReview::Button5Click);
    Bind(Button6, &QPushButton::clicked, [this] { Button6Click(); });

    FormCreate();
}

void TItemReview::FormCreate() {
    SetPlacement(TPlacement::AboveCentre);
}

QString TItemReview::ItemReviewLine(int k) const {
    const TControlForm& control = *Program.ControlForm;
    // An item never left has no entries yet; it reads as blank rather than failing the list.
    return QString(k < 10 ? QStringLiteral("  ") : QStringLiteral(" ")) + QString::number(k) +
           u'.' +
           (control.marked.value(k) == u"M" ? QStringLiteral(" ^1 ") : QStringLiteral(" ^3 ")) +
           (control.incompletes.value(k) == u"I" ? QStringLiteral("  ^2 ")
                                                 : QStringLiteral("  ^3 ")) +
           QStringLiteral("   ") + control.userAnswers.value(k) + control.QuestionList.value(k);
}

void TItemReview::FormShow() {
    TQuestions& questions = *Program.Questions;
    Button1->setEnabled(questions.markedList->Count() > 0);
    Button2->setEnabled(questions.incompleteList->Count() > 0);
    questions.ItemReviewBtn->show();

    // The list is rebuilt on every show, so it reflects answers changed since the screen was last
    // open.
    rsListBox1->Clear();
    for (int k = 1; k <= Program.Settings.NumberOfQuestions; ++k)
        rsListBox1->Add(ItemReviewLine(k));
    // No line starts selected, so a double-click must first pick a line.
    rsListBox1->SetItemIndex(-1);
}

void TItemReview::FormClose() {
    TQuestions& questions = *Program.Questions;
    // After this screen closes, each answer text box of the questions screen is asked to repaint.
    for (QWidget* edit : {questions.RichEdit1, questions.RichEdit2, questions.RichEdit3,
                          questions.RichEdit4, questions.RichEdit5, questions.RichEdit6})
        edit->update();
}

void TItemReview::closeEvent(QCloseEvent* event) {
    // The window frame's close request is refused; the handlers below call Close() themselves.
    event->ignore();
}

void TItemReview::JumpToItem(int k) {
    TQuestions& questions = *Program.Questions;
    const TControlForm& control = *Program.ControlForm;
    // Everything read up front, so an item without entries changes nothing.
    const int recNo = StrToInt(Entry(control.RecordNo, k));
    const QString marked = Entry(control.marked, k);
    const QString answers = Entry(control.userAnswers, k);
    const QString correct = Entry(control.correctAnswers, k);

    // The guard is held until the end of the move, around every change made to the questions
    // screen.
    const TItemMoveGuard guard(questions);
    // A direct jump leaves browsing mode, so the browse buttons and navigation extras go away and
    // only the plain next and previous buttons come back.
    HideAll({questions.ChapterRef, questions.FeedBackEdit, questions.ListBox2, questions.GoToBtn,
             questions.NextMarkedBtn, questions.PrevMarkedBtn, questions.NextIncompleteBtn,
             questions.PrevIncompleteBtn});

    Program.CurrentItem = k;
    questions.SetCaption(questions.ItemCaption());
    questions.TzDbf1->Go(recNo);

    // A correct answer of one letter gets the csRound style, and several letters get
    // csSquareCheck.
    if (correct.size() < 2)
        questions.SetAnswerStyle(csRound, 1);
    else
        questions.SetAnswerStyle(csSquareCheck, 0);
    questions.MarkCheckBox->setChecked(marked == u"M");
    for (int i = 0; i < 5; ++i)
        questions.AnswerBox(i)->setChecked(answers.contains(Letters.at(i)));
    // The fifth choice is shown only when the question has text for it.
    questions.rsSuperCheck5->setVisible(!questions.TzMemo5->Text().isEmpty());

    questions.NewNextBtn->show();
    questions.newPrevBtn->show();
    questions.Show();
    Close();
}

void TItemReview::StartBrowsing(TrsListBox* list, QPushButton* forward, QPushButton* backward,
                                QPushButton* otherForward, QPushButton* otherBackward) {
    // The button is disabled for an empty list; nothing to browse then.
    if (list->Count() == 0)
        return;
    TQuestions& questions = *Program.Questions;
    const TControlForm& control = *Program.ControlForm;
    // The first line of the marked or incomplete list holds the item number that browsing starts
    // from.
    const int k = StrToInt(list->Item(0));
    const int recNo = StrToInt(Entry(control.RecordNo, k));
    const QString marked = Entry(control.marked, k);
    const QString answers = Entry(control.userAnswers, k).trimmed();

    const TItemMoveGuard guard(questions);
    questions.NewNextBtn->hide();
    questions.newPrevBtn->hide();
    // Browsing starts at the first entry, so backward is off and forward is on until the count
    // below shows a one-entry list.
    forward->setEnabled(true);
    backward->setEnabled(false);

    Program.CurrentItem = k;
    questions.TzDbf1->Go(recNo);
    questions.SetCaption(questions.ItemCaption());
    // The move has rebuilt the list.
    if (list->Count() == 1)
        forward->setEnabled(false);

    questions.MarkCheckBox->setChecked(marked.contains(u'M'));
    for (int i = 0; i < 5; ++i)
        questions.AnswerBox(i)->setChecked(answers.contains(Letters.at(i)));

    questions.SetCaption(questions.ItemCaption());
    // Only one browsing pair stays visible, so marked and incomplete browsing never show their
    // buttons together.
    otherBackward->hide();
    otherForward->hide();
    backward->show();
    forward->show();

    questions.Show();
    Close();
}

void TItemReview::Button1Click() {
    TQuestions& questions = *Program.Questions;
    StartBrowsing(questions.markedList, questions.NextMarkedBtn, questions.PrevMarkedBtn,
                  questions.NextIncompleteBtn, questions.PrevIncompleteBtn);
}

void TItemReview::Button2Click() {
    TQuestions& questions = *Program.Questions;
    StartBrowsing(questions.incompleteList, questions.NextIncompleteBtn,
                  questions.PrevIncompleteBtn, questions.NextMarkedBtn, questions.PrevMarkedBtn);
}

void TItemReview::Button3Click() {
    Program.ControlForm->GradeTest();
}

void TItemReview::RetryNumber(const QString& message) {
    App().MessageBox(message);
    Edit1->setFocus();
    Edit1->selectAll();
}

void TItemReview::Button4Click() {
    const QString text = Edit1->text();
    if (text.isEmpty()) {
        RetryNumber(QStringLiteral("You must enter a question number to review."));
        return;
    }
    // Anything outside 1 to NumberOfQuestions is refused with the focus returned to the box; for
    // example, with 50 questions, 0 and 51 both fail.
    const int k = StrToInt(text);
    if (k > Program.Settings.NumberOfQuestions || k < 1) {
        RetryNumber(QStringLiteral("Invalid question number"));
        return;
    }
    JumpToItem(k);
}

void TItemReview::rsListBox1DblClick() {
    // A double-click that leaves no line selected has no item to go to.
    const int index = rsListBox1->ItemIndex();
    if (index >= 0)
        JumpToItem(index + 1);
}

void TItemReview::rsListBox1Click() {
    // The list selects the line by itself; a single click goes nowhere.
}

void TItemReview::Button5Click() {
    QStringList lines = rsListBox1->Items();
    // The printout gets a title line and a blank line above the item lines.
    lines.insert(0, QStringLiteral("Quillmont Item Review Printout"));
    lines.insert(1, QString());
    QString text = lines.join(u'\n');
    // Line endings are unified first, so the split on '\n' below yields exactly one printed line
    // per list line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    static const std::pair<const char*, const char*> Columns[] = {
        {"^1   ^3", " M    "},
        {"^1   ^2", " M  I "},
        {"^3   ^2", "    I "},
        {"^3   ^3", "      "},
    };
    // Each flag pair becomes a text column: a marked, not incomplete item's "^1   ^3" prints as "
    // M    ", so the printout needs no glyphs.
    for (const auto& [pair, column] : Columns)
        text.replace(QLatin1String(pair), QLatin1String(column));
    RichEdit1->setPlainText(text);
    // The printer gets RichEdit1's own font, so the columns stay aligned on paper as on screen.
    App().Printer().Print(
        {QStringLiteral("Item Review"), RichEdit1->toPlainText().split(u'\n'), RichEdit1->font()});
}

void TItemReview::Button6Click() {
    // The help file is looked up in the executable's folder, and the topic opened is this
    // screen's.
    App().SetHelpFile(Program.Location.ExeFolder + QStringLiteral("/quillmont.hlp"));
    App().HelpJump(QStringLiteral("The_Item_Review_Screen"));
}
