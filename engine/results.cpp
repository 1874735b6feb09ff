#include "results.h"

#include "controlform.h"
#include "errors.h"
#include "grader.h"
#include "misseditemswnd.h"
#include "numbers.h"
#include "ovcmeter.h"
#include "paths.h"
#include "printing.h"
#include "questions.h"
#include "stregini.h"
#include "textparts.h"
#include "tzdbf.h"
#include "writelock.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTextEdit>

namespace {

const QColor Silver(192, 192, 192);
const QString ScoreSection = QStringLiteral("Overall Test Scores");

QLabel* MakeLabel(QWidget* parent, const QString& name, int left, int top, const QString& text,
                  Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->adjustSize();
    label->move(left, top);
    return label;
}

QLineEdit* MakeField(QWidget* parent, const QString& name, int left, int top, int width,
                     const QString& hint, bool tabStop) {
    auto* edit = MakeControl<QLineEdit>(parent, name, left, top, width, 21);
    // The user may select the text but not change it.
    edit->setReadOnly(true);
    edit->setToolTip(hint);
    if (!tabStop)
        edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

TOvcMeter* MakeMeter(QWidget* parent, const QString& name, int top, const QColor& bar,
                     const QColor& shadow, const QString& hint) {
    auto* meter = MakeControl<TOvcMeter>(parent, name, 112, top, 497, 24);
    meter->SetBarColor(bar);
    meter->SetShadowColor(shadow);
    meter->setToolTip(hint);
    return meter;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, int left, int width,
                        const QString& caption, const QString& hint) {
    auto* button = MakeControl<QPushButton>(parent, name, left, 401, width, 25, caption);
    button->setToolTip(hint);
    return button;
}

// Every row of the analysis list is 14 pixels high, whatever the font asks for.
class TFixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 14);
    }
};

// A date-time format without its time zone, which the old long time format never showed;
// quoted text is kept as it stands.
QString WithoutZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    return result.trimmed();
}

// A field of several lines (a memo) gives as many report lines.
void AddText(QStringList& lines, const QString& text) {
    static const QRegularExpression LineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    lines << text.split(LineBreak);
}

// A list read that fails as the old string lists did rather than past the end.
const QString& Entry(const QStringList& list, qsizetype index) {
    if (index < 0 || index >= list.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return list[index];
}

} // namespace

QString PrintoutDateTime(const QDateTime& when) {
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), WithoutZone(locale.timeFormat(QLocale::LongFormat)));
}

TResults::TResults(TProgram& program) : TScreen(program, QStringLiteral("Results")) {
    SetClientSize(629, 431);
    SetCaption(QStringLiteral("Examination Score Report"));
    SetBorder(TBorder::Single, true, true);
    SetMinimizesApplication(true);

    const Qt::Alignment right = Qt::AlignRight;
    Label2 =
        MakeLabel(this, QStringLiteral("Label2"), 19, 54, QStringLiteral("Required Score"), right);
    RequiredScoreGauge = MakeMeter(
        this, QStringLiteral("RequiredScoreGauge"), 48, QColor(0, 0, 128), QColor(0, 0, 64),
        QStringLiteral("This bar indicates the score required to pass the test."));
    Label3 = MakeLabel(this, QStringLiteral("Label3"), 44, 94, QStringLiteral("Your Score"), right);
    UserScoreGauge = MakeMeter(this, QStringLiteral("UserScoreGauge"), 88, QColor(64, 128, 128),
                               QColor(64, 0, 64), QStringLiteral("This bar indicates your score."));
    Label7 = MakeLabel(this, QStringLiteral("Label7"), 112, 120, QStringLiteral("0"));
    Label9 = MakeLabel(this, QStringLiteral("Label9"), 336, 120, QStringLiteral("500"));
    Label8 = MakeLabel(this, QStringLiteral("Label8"), 584, 120, QStringLiteral("1000"));

    Label4 =
        MakeLabel(this, QStringLiteral("Label4"), 116, 150, QStringLiteral("Passing Score"), right);
    PassingScoreEdit =
        MakeField(this, QStringLiteral("PassingScoreEdit"), 203, 146, 48,
                  QStringLiteral("To pass, your score must meet or exceed this number."), true);
    Label5 =
        MakeLabel(this, QStringLiteral("Label5"), 262, 150, QStringLiteral("Your Score"), right);
    UserScore = MakeField(this, QStringLiteral("UserScore"), 332, 146, 49,
                          QStringLiteral("This number indicates your score on the test."), false);
    UserScore->setText(QStringLiteral("0"));
    Label6 = MakeLabel(this, QStringLiteral("Label6"), 419, 150, QStringLiteral("Grade"), right);
    Grade = MakeField(this, QStringLiteral("Grade"), 464, 146, 49,
                      QStringLiteral("This field indicates whether you passed or failed the exam."),
                      false);

    Label10 =
        MakeLabel(this, QStringLiteral("Label10"), 16, 176, QStringLiteral("Objective Analysis"));
    ObjectiveAnalysisList =
        MakeControl<QListWidget>(this, QStringLiteral("ObjectiveAnalysisList"), 10, 200, 611, 153);
    ObjectiveAnalysisList->setFrameShape(QFrame::NoFrame);
    QFont listFont = TApplication::MonoFont(11);
    listFont.setBold(true);
    ObjectiveAnalysisList->setFont(listFont);
    ObjectiveAnalysisList->setItemDelegate(new TFixedRowHeight(ObjectiveAnalysisList));
    ObjectiveAnalysisList->setUniformItemSizes(true);
    ObjectiveAnalysisList->setFocusPolicy(Qt::ClickFocus);
    QPalette silver = ObjectiveAnalysisList->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        silver.setColor(group, QPalette::Base, Silver);
    ObjectiveAnalysisList->setPalette(silver);

    RichEdit1 = MakeControl<QTextEdit>(this, QStringLiteral("RichEdit1"), 7, 189, 616, 165);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setFont(TApplication::MonoFont(13));
    RichEdit1->hide();

    Label11 = MakeControl<QLabel>(
        this, QStringLiteral("Label11"), 113, 360, 402, 33,
        QStringLiteral("Performance on this self-administered assessment does not guarantee or "
                       "directly correlate to success on an actual certification exam."));
    QFont bold = Label11->font();
    bold.setBold(true);
    Label11->setFont(bold);
    Label11->setWordWrap(true);
    Label11->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Button1 = MakeButton(this, QStringLiteral("Button1"), 24, 75, QStringLiteral("&Print"),
                         QStringLiteral("Print your scores to a report."));
    ShowMeWhatIMissedBtn = MakeButton(this, QStringLiteral("ShowMeWhatIMissedBtn"), 104, 137,
                                      QStringLiteral("Show Me What I Missed"),
                                      QStringLiteral("Print the list of questions you missed."));
    Button3 = MakeButton(this, QStringLiteral("Button3"), 450, 75, QStringLiteral("&Help"), {});
    Button2 = MakeButton(this, QStringLiteral("Button2"), 530, 75, QStringLiteral("E&xit"),
                         QStringLiteral("End this program."));
    Bind(Button1, &QPushButton::clicked, &TResults::Button1Click);
    Bind(ShowMeWhatIMissedBtn, &QPushButton::clicked, [this] { ShowMeWhatIMissedBtnClick(); });
    Bind(Button3, &QPushButton::clicked, [this] { Button3Click(); });
    Bind(Button2, &QPushButton::clicked, &TResults::Button2Click);

    SetPlacement(TPlacement::AboveCentre);

    // Scores a failed write left unwritten get one more try before the program ends, however
    // it ends; a failure then is not shown, as the program is going.
    connect(&App(), &TApplication::Ending, this, [this] {
        if (FScoresPending)
            WriteScoresQuietly();
    });
}

void TResults::FormShow() {
    PassingScoreEdit->setText(QString::number(Program.Settings.PassingScore));
}

QString TResults::ScoreFilePath() const {
    const QString iniName = WithoutLast(Program.Settings.TestDbfName, 3) + QStringLiteral("ini");
    return App().UserFolders().WindowsFolder() + u'/' + FileNamePart(iniName).mid(2);
}

void TResults::FormActivate() {
    if (Program.Settings.WriteScores != 1)
        return;
    FScoresPending = true;
    // A failure is shown here, in the default handler's box, as any other would be.
    App().Dispatch([this] { WriteScoreFile(); });
    // The box is closed: the other program may be done by now, or the disk freed. Said once
    // is enough, so a second failure shows nothing; the scores stay pending for the next
    // activation and the end of the program.
    if (FScoresPending && !App().Terminating())
        WriteScoresQuietly();
}

void TResults::WriteScoresQuietly() {
    try {
        WriteScoreFile();
    } catch (const EPlatformError&) {
        // Still pending.
    }
}

void TResults::WriteScoreFile() {
    const TEditionLiterals& literals = Program.Literals;
    const QString path = ScoreFilePath();
    // The other edition, or another run, may write the same file at the same moment: the
    // file is read, changed and replaced under the lock, so that their reports neither mix
    // nor get lost.
    const TWriteLock lock(path);
    // A new file gets its name in upper case from the writer; an existing one is found
    // whatever the case of its name.
    TStRegIni scores(path);
    // Not written over another program's writes: said as a failed write is.
    if (lock.Busy())
        throw EIniError(QStringLiteral("Cannot write the settings file \"%1\": another program "
                                       "is writing its scores there")
                            .arg(scores.FilePath()));
    // Written whole or not at all: a failure half-way (a full disk, a file-size limit) must
    // not leave this run's score beside an earlier run's objectives.
    scores.BeginUpdate();
    scores.SelectSection(ScoreSection);
    scores.WriteText(literals.ScoreValueName, UserScore->text());
    scores.WriteText(literals.GradeValueName, Grade->text());
    // A section name holding ']' reads back only up to its first one; the writer finds the
    // header by the whole name, so the section is replaced rather than added again.
    const QStringList& objectives = Program.ControlForm->AllObjectives;
    for (int k = 1; k <= 30; ++k) {
        const int asked = Program.ObjectiveAsked[k];
        if (asked <= 0)
            continue;
        scores.SelectSection(objectives.value(k - 1));
        scores.WriteText(literals.ScoreValueName,
                         QString::number(ObjectivePercent(Program.ObjectiveCorrect[k], asked)));
    }
    scores.CommitUpdate();
    FScoresPending = false;
}

void TResults::Button1Click() {
    QStringList lines{
        QString(),
        QStringLiteral("Examination Score Report for ") + Program.Settings.TestName,
        PrintoutDateTime(App().Clock().Now()),
        QStringLiteral("Your Score: ") + UserScore->text(),
        QStringLiteral("Passing Score: ") + PassingScoreEdit->text(),
        QStringLiteral("Grade: ") + Grade->text(),
        QString(),
        QStringLiteral("Objective Analysis:"),
    };
    for (int i = 0; i < ObjectiveAnalysisList->count(); ++i)
        lines << ObjectiveAnalysisList->item(i)->text();
    RichEdit1->setPlainText(lines.join(u'\n'));
    App().Printer().Print({QStringLiteral("Examination Score Report"),
                           RichEdit1->toPlainText().split(u'\n'), RichEdit1->font()});
}

void TResults::ShowMeWhatIMissedBtnClick() {
    const TControlForm& control = *Program.ControlForm;
    const TTestSettings& settings = Program.Settings;
    TTzDbf* table = Program.Questions->TzDbf1;

    QStringList lines{QStringLiteral("Missed Questions Report"), QString()};
    const qsizetype items = control.correctAnswers.size() - 1;
    for (qsizetype i = 1; i <= items; ++i) {
        const QString& key = control.correctAnswers[i];
        // The time can run out before every item was left: an item never left has no answer
        // and was scored wrong, so it is reported as missed with nothing answered.
        const bool recorded = i < control.userAnswers.size();
        const QString answer = recorded ? control.userAnswers[i] : QString();
        if (recorded && AnswerIsRight(answer, key))
            continue;

        table->Go(StrToInt(Entry(control.RecordNo, i)));
        auto field = [table](const char* name) { return table->FieldText(QLatin1String(name)); };

        AddText(lines, field("question"));
        AddText(lines, QStringLiteral("A. ") + field("answera"));
        const char* more[] = {"answerb", "answerc", "answerd", "answere"};
        for (int a = 0; a < 4; ++a)
            if (const QString text = field(more[a]); !text.isEmpty())
                AddText(lines, QChar(char16_t(u'B' + a)) + QStringLiteral(". ") + text);
        lines << QStringLiteral("You answered: ") + answer;
        lines << QStringLiteral("The correct answer is: ") + key;
        lines << QString();
        AddText(lines, field("feedback"));
        if (settings.ShowChapter == 1)
            if (const QString chapter = field("chapter"); !chapter.isEmpty())
                AddText(lines, chapter);
        if (settings.ShowLinks == 1) {
            QStringList topics;
            for (const char* name : {"topic1", "topic2", "topic3"})
                if (const QString topic = field(name); !topic.isEmpty())
                    topics << topic;
            if (!topics.isEmpty())
                lines << QStringLiteral("Associated Topics:");
            for (const QString& topic : topics)
                AddText(lines, topic);
        }
        lines << QString() << QString();
    }

    TMissedItemsWnd* window = Program.MissedItemsWnd;
    window->SetLines(lines);
    window->Show();
}

void TResults::Button3Click() {
    App().SetHelpFile(Program.Location.ExeFolder + QStringLiteral("/quillmont.hlp"));
    App().HelpJump(QStringLiteral("The_Examination_Score_Report_Screen"));
}

void TResults::Button2Click() {
    App().Terminate();
}

void TResults::FormClose() {
    App().Terminate();
}
