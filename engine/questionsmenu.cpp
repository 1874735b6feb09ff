// The question screen's commands outside the answering of questions: the exhibit, the notes
// and the menu's Exit, Copy, Start Over, Show Hints, About and Help.
#include "questions.h"

#include "aboutbox.h"
#include "dbcontrols.h"
#include "exhibitwnd.h"
#include "notes.h"
#include "paths.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>

namespace {

constexpr int ShowNormal = 1;

QString WithLineFeeds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

void TQuestions::ExhibitBtnClick() {
    Program.ExhibitWnd->Show();
}

bool TQuestions::ExhibitMnemonic(QObject* watched, QEvent* event) {
    // The button's letter is its own command, the menu's items have their Ctrl keys: so one
    // press opens the exhibit, where Qt would first only move the focus to the button. A
    // question without an exhibit disables the button, and the letter opens the menu.
    if (event->type() != QEvent::Shortcut || (watched != ExhibitBtn && watched != MainMenu1))
        return false;
    const auto* shortcut = static_cast<const QShortcutEvent*>(event);
    if (shortcut->key() != QKeySequence::mnemonic(ExhibitBtn->text()) || !ExhibitBtn->isEnabled() ||
        !ExhibitBtn->isVisible())
        return false;
    ExhibitBtn->animateClick();
    return true;
}

void TQuestions::OpenNotes1Click() {
    Program.Notes->Show();
}

void TQuestions::Exit1Click() {
    App().Terminate();
}

void TQuestions::Copy1Click() {
    auto* edit = qobject_cast<TLazyRichEdit*>(focusWidget());
    if (!edit || (edit != RichEdit6 && !std::ranges::count(FAnswerEdits, edit)))
        return;
    // Plain text: the question's white bold face would not show on a white page.
    const QString selected = edit->textCursor().selection().toPlainText();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected);
}

void TQuestions::CopyQuestiontoClipboard1Click() {
    RichEdit7->clear();
    QTextCursor cursor(RichEdit7->document());
    bool first = true;
    const auto append = [&](const QString& text) {
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(WithLineFeeds(text));
    };
    append(RichEdit6->Text());
    append(RichEdit1->Text());
    append(RichEdit2->Text());
    for (TLazyRichEdit* edit : {RichEdit3, RichEdit4, RichEdit5})
        if (!edit->Text().isEmpty())
            append(edit->Text());
    if (!TzMemo6->Text().isEmpty())
        append(TzMemo6->Text());
    RichEdit7->selectAll();
    RichEdit7->copy();
}

void TQuestions::StartOver1Click() {
    App().Terminate();
    // No arguments: the new copy finds its test as a plain launch does.
    LaunchFile(App(), Program.Settings.CurrentFolder + Program.Literals.StartOverProgram, QString(),
               QString(), ShowNormal);
}

void TQuestions::ShowHints1Click() {
    const bool on = !App().ShowHints();
    ShowHints1->setChecked(on);
    App().SetShowHints(on);
}

void TQuestions::About1Click() {
    Program.AboutBox->Show();
}

void TQuestions::Help2Click() {
    // This screen's help file is looked for one folder above the program folder.
    const QString above = DirectoryPart(Program.Location.ExeFolder);
    App().SetHelpFile(QDir(above).filePath(Program.Literals.HelpFile));
    App().HelpJump(QStringLiteral("The_Questions_Screen"));
}
