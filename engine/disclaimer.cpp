/*
 * Builds and runs the options screen where the user chooses objectives, a question count and a
 * time limit before a test. Each activation fills the objective list from the settings file's
 * Objectives section, checks every item and copies the count and limit from Program.Settings. It
 * then narrows the checks to objective numbers given on the command line. Start Test validates the
 * choice and resets the control form's per-question lists. It builds the test through
 * TControlForm::BuildTest and moves the table to the first question before hiding. An event filter
 * selects an edit's text when it is clicked.
 */
#include "disclaimer.h"

#include "controlform.h"
#include "filelistbox.h"
#include "numbers.h"
#include "paths.h"
#include "pictures.h"
#include "questions.h"
#include "rslistbox.h"
#include "startup.h"
#include "stregini.h"
#include "tzdbf.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Only the first thirty objectives take part in a test.
constexpr int SelectableObjectives = 30;

// A group box whose caption is bold while its controls keep the screen's font.
QGroupBox* MakeGroupBox(QWidget* parent, const QString& name, int left, int top, int width,
                        int height, const QString& caption) {
    // Only the box itself is bold; InGroup sets each child back to a plain font explicitly.
    auto* box = MakeControl<QGroupBox>(parent, name, left, top, width, height, caption);
    QFont bold = parent->font();
    bold.setBold(true);
    box->setFont(bold);
    return box;
}

// Expects the control to sit directly in a group box on the screen, as the grandparent's font is
// the one copied.
template <typename Control> Control* InGroup(Control* control) {
    QFont plain = control->parentWidget()->parentWidget()->font();
    plain.setBold(false); // said outright, or the group box's bold would be inherited
    control->setFont(plain);
    return control;
}

// The white frame around the publisher's logo.
class TShape : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // A 2-pixel pen straddles the rectangle line, so insetting by one keeps the whole stroke
    // inside the widget.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

} // namespace

TDisclaimer::TDisclaimer(TProgram& program) : TScreen(program, QStringLiteral("Disclaimer")) {
    SetClientSize(629, 431);
    SetBorder(TBorder::Single, true, true);
    SetCaption(program.Literals.Title);
    SetMinimizesApplication(true);

    // The label takes the pixmap's own size, so the picture is shown unscaled.
    const QPixmap product = ProductPicture(program.Literals.Title, 350, 72);
    Image1 = MakeControl<QLabel>(this, QStringLiteral("Image1"), 4, 19, product.width(),
                                 product.height());
    Image1->setPixmap(product);

    Panel1 = MakeControl<QFrame>(this, QStringLiteral("Panel1"), 363, 2, 259, 101);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Shape1 = MakeControl<TShape>(Panel1, QStringLiteral("Shape1"), 4, 4, 251, 93);
    Image2 = MakeControl<QLabel>(Panel1, QStringLiteral("Image2"), 8, 9, 244, 84);
    Image2->setPixmap(PublisherLogo());

    // Hidden on this screen; the Practice disclaimer moves, restyles and shows it.
    Label2 = MakeControl<QLabel>(this, QStringLiteral("Label2"), 7, 40, 620, 24);
    QFont labelFont = font();
    labelFont.setPointSize(12);
    labelFont.setBold(true);
    Label2->setFont(labelFont);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->hide();

    // The logos start hidden; LoadLogos fills them, and the Practice screens move and show them.
    Logo1 = MakeControl<QLabel>(this, QStringLiteral("Logo1"), 8, 12, 89, 81);
    Logo2 = MakeControl<QLabel>(this, QStringLiteral("Logo2"), 104, 12, 89, 81);
    Logo3 = MakeControl<QLabel>(this, QStringLiteral("Logo3"), 200, 12, 89, 81);
    for (QLabel* logo : {Logo1, Logo2, Logo3})
        logo->hide();

    GroupBox1 =
        MakeGroupBox(this, QStringLiteral("GroupBox1"), 6, 112, 434, 300,
                     QStringLiteral("Select objectives to be covered by this practice exam: "));
    // Items of 16 pixels give fifteen rows in the 240-pixel list.
    rsListBox1 =
        InGroup(MakeControl<TrsListBox>(GroupBox1, QStringLiteral("rsListBox1"), 10, 19, 414, 240));
    rsListBox1->SetItemHeight(16);
    rsListBox1->setToolTip(
        QStringLiteral("The objectives you check here will be covered on the test."));
    SelectAllBtn = InGroup(MakeControl<QPushButton>(GroupBox1, QStringLiteral("SelectAllBtn"), 11,
                                                    269, 85, 25, QStringLiteral("Select &All")));
    SelectAllBtn->setToolTip(QStringLiteral(
        "Select all of the objectives for inclusion in the exam.  You can then uncheck any that "
        "you do not wish to be tested on."));
    SelectNoneBtn =
        InGroup(MakeControl<QPushButton>(GroupBox1, QStringLiteral("SelectNoneBtn"), 102, 269, 85,
                                         25, QStringLiteral("Select &None")));
    SelectNoneBtn->setToolTip(QStringLiteral(
        "This option unchecks all objectives.  You can then check only those objectives that you "
        "wish to be tested on."));

    GroupBox2 = MakeGroupBox(this, QStringLiteral("GroupBox2"), 448, 112, 173, 87,
                             QStringLiteral("Options"));
    Label1 = InGroup(MakeControl<QLabel>(GroupBox2, QStringLiteral("Label1"), 17, 26, 105, 13,
                                         QStringLiteral("Number of Questions:")));
    Label3 = InGroup(MakeControl<QLabel>(GroupBox2, QStringLiteral("Label3"), 17, 55, 105, 13,
                                         QStringLiteral("Time Limit (minutes):")));
    // adjustSize fits each label to its text so it is not clipped at 105 pixels.
    for (QLabel* label : {Label1, Label3})
        label->adjustSize();
    // LoadObjectives replaces these texts with the current settings.
    NumberOfQuestionsEdit =
        InGroup(MakeControl<QLineEdit>(GroupBox2, QStringLiteral("NumberOfQuestionsEdit"), 128, 22,
                                       30, 21, QStringLiteral("100")));
    NumberOfQuestionsEdit->setToolTip(QStringLiteral(
        "Enter the number of questions to select for the test. This can be from 1 to the value "
        "displayed in this field."));
    TotalTime = InGroup(MakeControl<QLineEdit>(GroupBox2, QStringLiteral("TotalTime"), 128, 51, 30,
                                               21, QStringLiteral("120")));
    TotalTime->setToolTip(QStringLiteral(
        "Enter the amount of time (in minutes) allowed to complete the test. As a rule of thumb, "
        "allow 1.5 minutes per question. The default number in this field represents the time "
        "limit used on the actual exam."));
    // The filter routes mouse releases on both edits to eventFilter, which selects their text.
    for (QLineEdit* edit : {NumberOfQuestionsEdit, TotalTime}) {
        edit->setTextMargins(0, 0, 0, 0);
        edit->installEventFilter(this);
    }

    GroupBox3 = MakeGroupBox(this, QStringLiteral("GroupBox3"), 448, 204, 172, 167,
                             QStringLiteral("Instructions"));
    RichEdit1 =
        InGroup(MakeControl<QTextEdit>(GroupBox3, QStringLiteral("RichEdit1"), 6, 25, 159, 125));
    RichEdit1->setFrameStyle(QFrame::NoFrame);
    RichEdit1->document()->setDocumentMargin(1);
    // The lines were broken for the old face, a little narrower than ours.
    QFont narrower = RichEdit1->font();
    narrower.setLetterSpacing(QFont::PercentageSpacing, 96);
    RichEdit1->setFont(narrower);
    // The lines are joined with newlines and NoWrap keeps each as given, so these are the only
    // breaks.
    RichEdit1->setPlainText(QStringList{QStringLiteral("Select the objectives you wish to "),
                                        QStringLiteral("cover by checking or unchecking "),
                                        QStringLiteral("items in the list at left. "), QString(),
                                        QStringLiteral("Optionally, you can override the "),
                                        QStringLiteral("default time limit and number of "),
                                        QStringLiteral("questions by entering new values "),
                                        QStringLiteral("in the fields above. To start the "),
                                        QStringLiteral("test press the button below.")}
                                .join(u'\n'));
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette silver = RichEdit1->palette();
    silver.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    silver.setColor(QPalette::Disabled, QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    // Disabled only to keep the user out; the instructions stay readable.
    silver.setColor(QPalette::Disabled, QPalette::Text,
                    silver.color(QPalette::Active, QPalette::Text));
    RichEdit1->setPalette(silver);
    RichEdit1->setEnabled(false);

    HelpBtn = MakeControl<QPushButton>(this, QStringLiteral("HelpBtn"), 448, 381, 80, 25,
                                       QStringLiteral("&Help"));
    NextBtn = MakeControl<QPushButton>(this, QStringLiteral("NextBtn"), 536, 381, 80, 25,
                                       QStringLiteral("&Start Test"));
    // Start Test is the default button.
    NextBtn->setDefault(true);
    SetDefaultButton(NextBtn);

    // Placed by hand at the foot of the 431-high client: 431 - 19 = 412.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 431 - 19, 629, 19);
    QFont boldFont = font();
    boldFont.setBold(true);
    StatusBar1->setFont(boldFont);

    Bind(rsListBox1, &TrsListBox::Click, [this] { rsListBox1Click(); });
    Bind(SelectAllBtn, &QPushButton::clicked, [this] { SelectAllBtnClick(); });
    Bind(SelectNoneBtn, &QPushButton::clicked, [this] { SelectNoneBtnClick(); });
    Bind(NextBtn, &QPushButton::clicked, [this] { NextBtnClick(); });
    Bind(HelpBtn, &QPushButton::clicked, [this] { HelpBtnClick(); });

    // Called last, once every control exists; as this runs from the constructor, TDisclaimer's
    // FormCreate is the one called even for a subclass.
    FormCreate();
}

void TDisclaimer::FormCreate() {
    SetPlacement(TPlacement::AboveCentre);
}

void TDisclaimer::FormShow() {
    LoadLogos();
}

// The folder comes from the start screen's file list, so the start screen must exist before this
// runs.
void TDisclaimer::LoadLogos() {
    // The program folder's logos.
    ::LoadLogos(Program.StartUp->FileListBox1->Directory(), Logo1, Logo2, Logo3);
}

// Runs on every activation, so coming back to the screen reloads the list, rechecks everything and
// reapplies the command line, dropping the user's changes.
void TDisclaimer::FormActivate() {
    LoadObjectives();
    ApplyCommandLine();
}

void TDisclaimer::LoadObjectives() {
    TStRegIni ini(Program.Location.TestIniPath);
    ini.SelectSection(QStringLiteral("Objectives"));
    const QString countKey = QStringLiteral("ObjectiveCount");
    auto nameKey = [](int i) { return QStringLiteral("Objective%1").arg(i); };

    // The count is read twice with different defaults: a -1 is only taken as given if the second
    // read does not return -2, which tells a stored -1 from a missing key. A missing key gives -1
    // and then -2, so the names are scanned.
    int count = ini.ReadNumber(countKey, -1);
    const bool countGiven = count != -1 || ini.ReadNumber(countKey, -2) != -2;
    if (!countGiven) {
        // Without a usable count, the names given one after another from Objective0 are the list.
        const QString missing = QStringLiteral("\x01");
        count = 0;
        // Scanning stops at the first missing name or at MaxObjectiveKeys: with Objective0 to
        // Objective4 present and Objective5 absent, count is 5.
        while (count < MaxObjectiveKeys && ini.ReadText(nameKey(count), missing) != missing)
            ++count;
    }
    // Beyond the first thirty no objective takes part; a bound keeps a wild count from
    // reading the file for ever.
    count = qBound(0, count, MaxObjectiveKeys);

    rsListBox1->Clear();
    QString previous;
    for (int i = 0; i < count; ++i) {
        // A missing name defaults to the one before it; for Objective0 the default is an empty
        // QString.
        const QString name = ini.ReadText(nameKey(i), previous);
        rsListBox1->Add(name);
        previous = name;
    }
    // All objectives start checked; ApplyCommandLine may narrow them afterwards.
    rsListBox1->CheckAll();

    // The edits show the current settings, overwriting anything the user typed before.
    NumberOfQuestionsEdit->setText(QString::number(Program.Settings.NumberOfQuestions));
    TotalTime->setText(QString::number(Program.Settings.TimeLimit));
}

// With no argument past the program's own, the checks stay as loaded. Otherwise every item is
// unchecked and each argument of one or two characters is read as a 1-based objective number:
// arguments "3" and "12" check items 2 and 11.
void TDisclaimer::ApplyCommandLine() {
    const QStringList& arguments = App().Arguments();
    if (arguments.size() < 2)
        return;
    rsListBox1->UncheckAll();
    for (const QString& argument : arguments)
        if (argument.size() == 1 || argument.size() == 2)
            rsListBox1->SetChecked(StrToInt(argument) - 1, true);
}

// Closing the screen brings the start screen back.
void TDisclaimer::FormClose() {
    Program.StartUp->Show();
}

// Clearing the item index after a click leaves no row highlighted.
void TDisclaimer::rsListBox1Click() {
    rsListBox1->SetItemIndex(-1);
}

void TDisclaimer::SelectAllBtnClick() {
    rsListBox1->CheckAll();
}

void TDisclaimer::SelectNoneBtnClick() {
    rsListBox1->UncheckAll();
}

// With the whole text selected, a typed value replaces the old one.
void TDisclaimer::NumberOfQuestionsEditClick() {
    NumberOfQuestionsEdit->selectAll();
}

void TDisclaimer::TotalTimeClick() {
    TotalTime->selectAll();
}

void TDisclaimer::NextBtnClick() {
    bool chosen = false;
    // The || stops asking once a checked item is found; items past index 29 are never consulted.
    for (int i = 0; i < SelectableObjectives; ++i)
        chosen = chosen || rsListBox1->Checked(i);
    if (!chosen) {
        App().MessageBox(QStringLiteral("You must select at least one objective to test on."));
        return;
    }

    TApplication& app = App();
    TControlForm* control = Program.ControlForm;
    TTestSettings& settings = Program.Settings;
    // One press, one test: clicks and keys that reach the program before the question screen
    // is up and this screen hidden (an impatient second click on Start Test among them) are
    // dropped, not carried out once the command is over.
    TInputHold hold(app);
    app.SetCursor(TCursorKind::HourGlass);
    int count = 0;
    try {
        // If either conversion throws, the catch only restores the cursor before passing the error
        // on.
        settings.MinutesLeft = StrToInt(TotalTime->text());
        // Each per-question list restarts with the placeholder at index 0, so question n of the
        // test sits at index n.
        for (QStringList* list :
             {&control->userAnswers, &control->QuestionList, &control->marked,
              &control->incompletes, &control->Objective, &control->ObjectiveNo})
            *list = QStringList{QStringLiteral("0")};
        count = StrToInt(NumberOfQuestionsEdit->text());
    } catch (...) {
        app.SetCursor(TCursorKind::Default);
        throw;
    }
    // A request for 150 against 120 records becomes 120; 0 or a negative number is refused below.
    if (count > settings.RecordCount)
        count = settings.RecordCount;
    if (count < 1) {
        // A test needs a question: nothing is built and the count is not taken.
        app.SetCursor(TCursorKind::Default);
        app.MessageBox(QStringLiteral("Invalid question number"));
        return;
    }
    // Stored before BuildTest, which reads NumberOfQuestions to decide how many answer keys to
    // collect.
    settings.NumberOfQuestions = count;

    control->BuildTest();
    // AllObjectives takes every name in the list, checked or not.
    control->AllObjectives = rsListBox1->Items();
    Program.CurrentItem = 1;
    // RecordNo[1] holds the first drawn question's record number.
    Program.Questions->TzDbf1->Go(StrToInt(control->RecordNo.at(1)));
    // Hidden only after BuildTest has shown the question screen.
    Hide();
}

void TDisclaimer::HelpBtnClick() {
    // The base help goes through the application's help system with a fixed file in the program
    // folder, not the help viewer the Practice screens start.
    App().SetHelpFile(Program.Location.ExeFolder + QStringLiteral("/quillmont.hlp"));
    App().HelpJump(Program.Literals.OptionsHelpTopic);
}

bool TDisclaimer::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release, after the press has reached the edit; each handler runs inside
    // App().Guard, and the event still goes on to the base filter, so the edit sees it too.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == NumberOfQuestionsEdit)
            App().Guard([this] { NumberOfQuestionsEditClick(); });
        else if (watched == TotalTime)
            App().Guard([this] { TotalTimeClick(); });
    }
    return TScreen::eventFilter(watched, event);
}
