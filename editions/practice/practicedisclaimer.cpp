/*
 * Turns the engine's options screen into the Practice disclaimer screen. The constructor keeps the
 * base screen's widgets but hides the objective, option and instruction boxes. It unhooks Select
 * All and Select None, removes Help and the status bar, and adds a white panel with the
 * disclaimer, a grey notice strip and a row of four buttons. Start runs the base NextBtnClick, so
 * the test is built from what the hidden controls hold after the base activation fills them from
 * the settings file and command line. FormShow writes the test name and loads the logos each time
 * the screen appears.
 */
#include "practicedisclaimer.h"

#include "practicehelp.h"
#include "startup.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Shown read-only in Memo2, which wraps it to its width, so the literal carries no line breaks.
const QString DisclaimerText = QStringLiteral(
    "This practice exam is offered for information purposes only. Examvale makes no warranty, "
    "expressed or implied, for any information in it, and does not guarantee that performance "
    "on this exam matches performance on an actual certification exam. No part of this exam "
    "may be reproduced or passed on in any form or by any means without the written "
    "permission of Examvale.");

// Shown centred on a grey strip under the disclaimer panel.
const QString Notice = QStringLiteral(
    "Examvale is not affiliated with any certification body. All trademarks belong to their "
    "owners.");

// Each button of this screen sits on one row, 401 pixels down and 90 by 25; only the left edge,
// name and caption differ.
QPushButton* MakeButton(QWidget* parent, const QString& name, int left, const QString& caption) {
    return MakeControl<QPushButton>(parent, name, left, 401, 90, 25, caption);
}

} // namespace

TPracticeDisclaimer::TPracticeDisclaimer(TProgram& program) : TDisclaimer(program) {
    // The base screen creates Label2 hidden. Here it moves below the header, takes a smaller bold
    // font and is shown, to carry the test name FormShow writes.
    Label2->setGeometry(5, 136, 620, 24);
    QFont labelFont = font();
    labelFont.setPointSize(10);
    labelFont.setBold(true);
    Label2->setFont(labelFont);
    Label2->show();

    // A plain boxed panel framing the disclaimer; auto-fill is needed for its white window colour
    // to be painted at all.
    Panel2 = MakeControl<QFrame>(this, QStringLiteral("Panel2"), 37, 184, 555, 105);
    Panel2->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Panel2->setPalette(white);
    Panel2->setAutoFillBackground(true);
    Memo2 = MakeControl<QPlainTextEdit>(Panel2, QStringLiteral("Memo2"), 10, 17, 531, 72);
    Memo2->setFrameShape(QFrame::NoFrame);
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->document()->setDocumentMargin(1);
    QPalette memo = Memo2->palette();
    // Setting every colour group keeps the memo white with black text when the window is inactive
    // or the memo disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        memo.setColor(group, QPalette::Base, Qt::white);
        memo.setColor(group, QPalette::Text, Qt::black);
    }
    Memo2->setPalette(memo);
    Memo2->setPlainText(DisclaimerText);

    Label4 = MakeControl<QLabel>(this, QStringLiteral("Label4"), 18, 294, 586, 16, Notice);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette notice = Label4->palette();
    notice.setColor(QPalette::Window, QColor(192, 192, 192));
    notice.setColor(QPalette::WindowText, Qt::black);
    Label4->setPalette(notice);
    Label4->setAutoFillBackground(true);

    // The three logos the base screen made hidden move to the lower left and are shown; LoadLogos
    // fills them on each show.
    Logo1->setGeometry(14, 314, 89, 81);
    Logo2->setGeometry(110, 314, 89, 81);
    Logo3->setGeometry(206, 314, 89, 81);
    for (QLabel* logo : {Logo1, Logo2, Logo3})
        logo->show();

    // The user chooses nothing here: the choices stay on the screen, hidden, for Start Test.
    for (QGroupBox* box : {GroupBox1, GroupBox2, GroupBox3})
        box->hide();
    // Cutting the clicked signals from this screen stops the hidden Select All and Select None
    // from changing the checks Start relies on.
    QObject::disconnect(SelectAllBtn, &QPushButton::clicked, this, nullptr);
    QObject::disconnect(SelectNoneBtn, &QPushButton::clicked, this, nullptr);
    // NextBtn stays as an object but is hidden and no longer the default; Button1 takes over its
    // handler.
    NextBtn->hide();
    NextBtn->setDefault(false);
    SetDefaultButton(nullptr);
    // Button3 replaces the base Help button with the edition's help viewer.
    Remove(HelpBtn);
    Remove(StatusBar1);

    Button1 = MakeButton(this, QStringLiteral("Button1"), 5, QStringLiteral("&Start"));
    Button2 = MakeButton(this, QStringLiteral("Button2"), 112, QStringLiteral("&Previous"));
    Button3 = MakeButton(this, QStringLiteral("Button3"), 427, QStringLiteral("&Help"));
    ExitBtn = MakeButton(this, QStringLiteral("ExitBtn"), 534, QStringLiteral("E&xit"));
    // Start runs the base NextBtnClick, which checks that an objective is chosen, builds the test
    // and hides this screen.
    Bind(Button1, &QPushButton::clicked, [this] { NextBtnClick(); });
    Bind(Button2, &QPushButton::clicked, [this] { Button2Click(); });
    Bind(Button3, &QPushButton::clicked, [this] { HelpBtnClick(); });
    Bind(ExitBtn, &QPushButton::clicked, [this] { ExitBtnClick(); });
}

void TPracticeDisclaimer::FormShow() {
    // Overriding the base FormShow means the logos must be loaded here as well.
    Label2->setText(Program.Settings.TestName);
    LoadLogos();
}

void TPracticeDisclaimer::HelpBtnClick() {
    PracticeHelp(Program, Program.Literals.OptionsHelpTopic);
}

// The start screen is shown first, then this one is hidden.
void TPracticeDisclaimer::Button2Click() {
    Program.StartUp->Show();
    Hide();
}

// Exit ends the application at once rather than going back to the start screen.
void TPracticeDisclaimer::ExitBtnClick() {
    App().Terminate();
}
