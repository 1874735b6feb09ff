/*
 * Reshapes the engine's start screen for the Practice edition and fills it from the test's
 * settings. The constructor lifts the logos and three buttons out of the base group box and
 * removes the box. It adds a title label and a framed welcome panel whose memo holds the rules.
 * FormShow reports missing settings or question files, reads the settings, writes the test name
 * and InstructionsText from them, then resets the time, opens the question table and loads the
 * logos. Button1 serves as Help, opening the start-up topic.
 */
#include "practicestartup.h"

#include "paths.h"
#include "pictures.h"
#include "practicehelp.h"
#include "questions.h"
#include "tzdbf.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Background of the instructions memo.
const QColor Silver(192, 192, 192);

} // namespace

// Joins fixed sentences around the three numbers: for 60, 90 and 70 it begins "This exam will
// present 60 questions.  The time limit for this exam is 90 minutes." and later says a score of 70
// or higher is required to pass.
QString InstructionsText(int numberOfQuestions, int timeLimit, int passingScore) {
    return QStringLiteral("This exam will present ") + QString::number(numberOfQuestions) +
           QStringLiteral(" questions.  The time limit ") + QStringLiteral("for this exam is ") +
           QString::number(timeLimit) + QStringLiteral(" minutes.  ") +
           QStringLiteral("You will be allowed to review previous questions and to mark those "
                          "you wish to review ") +
           QStringLiteral("later.  When you end the test, the test will be scored and you will "
                          "no longer be able") +
           QStringLiteral(" to see questions or change your answers.  A score of ") +
           QString::number(passingScore) +
           QStringLiteral(" or higher is required to pass this test. The test will also end if "
                          "the specified time limit expires.");
}

TPracticeStartUp::TPracticeStartUp(TProgram& program) : TStartUp(program) {
    // The picture is drawn from the title at the label's own size, so it needs no scaling.
    Image1->setGeometry(4, 24, 355, 61);
    Image1->setPixmap(ProductPicture(program.Literals.Title, 355, 61));

    // No group boxes here: what the base screen keeps in them sits on the screen itself.
    const QList<QWidget*> moved = {Logo1, Logo2, Logo3, Button1, ExitBtn, NextBtn};
    // Reparenting to the screen before Remove keeps these controls alive when the group box goes.
    for (QWidget* control : moved)
        control->setParent(this);
    Remove(GroupBox1);
    // Their pointers are cleared along with the removed box.
    GroupBox2 = nullptr;
    RichEdit1 = nullptr;

    Label1 = MakeControl<QLabel>(this, QStringLiteral("Label1"), 4, 116, 620, 24);
    QFont title = font();
    // A pixel size keeps the title the same height whatever the screen's resolution.
    title.setPixelSize(13);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Panel2 = MakeControl<QFrame>(this, QStringLiteral("Panel2"), 37, 163, 555, 105);
    Panel2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label2 = MakeControl<QLabel>(Panel2, QStringLiteral("Label2"), 18, 10, 519, 16,
                                 QStringLiteral("Welcome!"));
    QFont bold = font();
    bold.setBold(true);
    Label2->setFont(bold);
    Memo1 = MakeControl<QPlainTextEdit>(Panel2, QStringLiteral("Memo1"), 18, 32, 519, 57);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->document()->setDocumentMargin(1);
    // Each colour group gets the grey base, so the memo looks the same when the window is
    // inactive.
    QPalette silver = Memo1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        silver.setColor(group, QPalette::Base, Silver);
    Memo1->setPalette(silver);

    Logo1->setGeometry(14, 314, 89, 81);
    Logo2->setGeometry(110, 314, 89, 81);
    Logo3->setGeometry(206, 314, 89, 81);
    // NextBtn takes the left slot and Help (Button1) and Exit the right two, on the 401 row the
    // other Practice screens use.
    NextBtn->setGeometry(5, 401, 90, 25);
    Button1->setGeometry(427, 401, 90, 25);
    ExitBtn->setGeometry(534, 401, 90, 25);
    // No button is left as the default.
    NextBtn->setDefault(false);
    SetDefaultButton(nullptr);
    // Taken out of the group box they were hidden; they show with the screen.
    for (QWidget* control : moved)
        control->show();
}

void TPracticeStartUp::FormShow() {
    const TTestLocation& location = Program.Location;
    const TTestSettings& settings = Program.Settings;
    // Both the settings file and the question table's file are checked before the settings are
    // read.
    if (!FileExists(location.TestIniPath))
        ReportMissingFiles();
    if (!FileExists(Program.Questions->TzDbf1->FileName()))
        ReportMissingFiles();
    // The settings have to be read before the name and instructions are written from them.
    ReadTestSettings();
    Label1->setText(settings.TestName);
    Memo1->setPlainText(
        InstructionsText(settings.NumberOfQuestions, settings.TimeLimit, settings.PassingScore));
    SetPassPercent();
    // This edition has no references, reference book or Start Over: the question screen's
    // references button, the program folder and the book file are left alone.
    ResetTime();
    OpenQuestionTable();
    LoadLogos();
}

// In this edition Button1 is Help and opens the start-up topic.
void TPracticeStartUp::Button1Click() {
    PracticeHelp(Program, Program.Literals.StartUpHelpTopic);
}
