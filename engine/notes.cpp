/*
 * A plain-text notes editor with File commands for new, open, save and save-as, Edit commands for
 * the clipboard, and an exit path that saves before the window hides. FSaveFileName holds the name
 * the save dialog proposes: FormActivate resets it to the default name each time the window
 * activates, and ExecuteSaveDialog replaces it with the user's choice. Once any save dialog has
 * been offered, NotesFileChosen makes Save and exit write to FSaveFileName without asking. Every
 * load and save is capped at MaxNotesFileSize.
 */
#include "notes.h"

#include "paths.h"
#include "textfiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString SaveCaption = QStringLiteral("Quillmont Notes");
const QString TextFilter = QStringLiteral("text files|*.txt");

} // namespace

TNotes::TNotes(TProgram& program) : TScreen(program, QStringLiteral("Notes")) {
    SetBorder(TBorder::Sizeable);
    SetClientSize(629, 431);
    SetCaption(QStringLiteral("Notes"));

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    auto menu = [this](const char* name, const char* caption) {
        QMenu* menu = MainMenu1->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto item = [](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut = {}) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };
    File1 = menu("File1", "&File");
    New = item(File1, "New", "&New");
    Open = item(File1, "Open", "&Open");
    Save1 = item(File1, "Save1", "&Save");
    ExitNotes1 = item(File1, "ExitNotes1", "Save &As");
    ExitNotes2 = item(File1, "ExitNotes2", "E&xit Notes");
    Edit1 = menu("Edit1", "&Edit");
    Cut1 = item(Edit1, "Cut1", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 = item(Edit1, "Copy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = item(Edit1, "Paste1", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With zero margins and spacing, the menu bar sits directly above the editor and the editor
    // fills the rest of the window.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->setMenuBar(MainMenu1);
    frame->addWidget(RichEdit1);

    Bind(New, &QAction::triggered, &TNotes::NewClick);
    Bind(Open, &QAction::triggered, &TNotes::OpenClick);
    Bind(Save1, &QAction::triggered, &TNotes::Save1Click);
    Bind(ExitNotes1, &QAction::triggered, &TNotes::ExitNotes1Click);
    Bind(ExitNotes2, &QAction::triggered, &TNotes::ExitNotes2Click);
    Bind(Cut1, &QAction::triggered, &TNotes::Cut1Click);
    Bind(Copy1, &QAction::triggered, &TNotes::Copy1Click);
    Bind(Paste1, &QAction::triggered, &TNotes::Paste1Click);
    FormCreate();
}

void TNotes::FormCreate() {
    SetPlacement(TPlacement::AboveCentre);
}

QString TNotes::DefaultNotesName() const {
    // A table found through the registry is a full path: its folders are no part of the name.
    const QString table = FileNamePart(Program.Settings.TestDbfName);
    // Example: a table named "ABCDEFGHIJ.dbf" gives the edition's prefix plus "CDEFG.txt". A name
    // shorter than three characters adds nothing between the prefix and ".txt".
    return Program.Literals.NotesPrefix + table.mid(2, 5) + QStringLiteral(".txt");
}

void TNotes::FormActivate() {
    FSaveFileName = DefaultNotesName();
}

QString TNotes::ExecuteSaveDialog() {
    // Users' files live under their home folder, where the old dialog began at the drive's root.
    QString path = App().SaveDialog(SaveCaption, QDir::homePath(), FSaveFileName, TextFilter);
    // Cancelling leaves FSaveFileName unchanged.
    if (path.isEmpty())
        return {};
    // A name with no extension gets ".txt", so "notes" becomes "notes.txt"; a name with any other
    // extension keeps it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    FSaveFileName = path;
    return path;
}

void TNotes::SaveTo(const QString& path) {
    SaveTextFile(path, RichEdit1->toPlainText(), MaxNotesFileSize);
}

void TNotes::NewClick() {
    const QString path = ExecuteSaveDialog();
    if (path.isEmpty())
        return;
    // The text is saved before it is cleared, and only after a name was chosen, so a cancelled New
    // loses nothing.
    SaveTo(path);
    RichEdit1->clear();
}

void TNotes::OpenClick() {
    // Open replaces the text without saving it first and changes neither FSaveFileName nor
    // NotesFileChosen.
    const QString path = App().OpenDialog(QString(), QString(), QString(), TextFilter);
    if (path.isEmpty())
        return;
    RichEdit1->setPlainText(LoadTextFile(path, MaxNotesFileSize));
}

void TNotes::Save1Click() {
    if (NotesFileChosen) {
        SaveTo(FSaveFileName);
        return;
    }
    ExitNotes1Click();
}

void TNotes::ExitNotes1Click() {
    const QString path = ExecuteSaveDialog();
    // Set even when the user cancels, so the next Save writes silently to FSaveFileName.
    NotesFileChosen = true;
    if (!path.isEmpty())
        SaveTo(path);
}

void TNotes::SaveOnExit() {
    // The dialog is offered only if none was offered before and there is text; empty notes never
    // prompt.
    if (!NotesFileChosen && !RichEdit1->toPlainText().isEmpty()) {
        const QString path = ExecuteSaveDialog();
        NotesFileChosen = true;
        if (!path.isEmpty())
            SaveTo(path);
    }
    // Also after the dialog: a cancelled first exit still keeps the notes, under the name
    // the dialog proposed.
    if (NotesFileChosen && !RichEdit1->toPlainText().isEmpty())
        SaveTo(FSaveFileName);
}

void TNotes::ExitNotes2Click() {
    SaveOnExit();
    // A close through the window frame reaches the same save through FormClose.
    Hide();
}

void TNotes::FormClose() {
    SaveOnExit();
}

void TNotes::Cut1Click() {
    RichEdit1->cut();
}

void TNotes::Copy1Click() {
    RichEdit1->copy();
}

void TNotes::Paste1Click() {
    RichEdit1->paste();
}
