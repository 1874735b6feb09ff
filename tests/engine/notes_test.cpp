// The notes editor: the default notes name, the save dialog and when the notes are written.
#include "driving.h"
#include "questionsfixture.h"

#include "fixtures.h"
#include "notes.h"
#include "questions.h"
#include "textfiles.h"
#include "writefaults.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Reads the bytes as UTF-8; a file that cannot be opened yields "<missing>", which no expected
// text equals, so a missing file fails visibly instead of comparing as empty.
QString ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

class NotesTest : public ::testing::Test {
protected:
    // A running test whose question table is ev12345.dbf, the notes window open.
    void SetUp() override {
        // One empty record is enough: the tests need only a running question screen to open the
        // notes window from.
        Q.Open({TQuestionRecord()});
        Q.Start({1});
        // Set after Start; DefaultNotesName reads it on each call, giving "QMnotes12345.txt" here.
        Q.Program().Settings.TestDbfName = QStringLiteral("ev12345.dbf");
        Q.Screen().OpenNotes1->trigger();
        // Asserted so that no test runs against a notes window that did not open.
        ASSERT_TRUE(Notes().Visible());
    }
    // Any message box that a test did not claim with ExpectBoxes fails it.
    void TearDown() override { Q.F.Dialogs().ExpectNoMoreBoxes(); }

    TNotes& Notes() const { return *Q.Program().Notes; }
    TScriptedDialogs& Dialogs() const { return Q.F.Dialogs(); }
    // Replaces the whole editor text through the helper that sets a widget by object name; an
    // empty string clears it.
    void Type(const QString& text) const { SetText(&Notes(), QStringLiteral("RichEdit1"), text); }
    QString Text() const { return Notes().RichEdit1->toPlainText(); }
    // A file in the program folder, the current folder of the run.
    QString Current(const QString& name) const { return Q.F.ProgramFolder() + u'/' + name; }
    // A path in the test's own temporary folder, for files chosen in a dialog.
    QString Chosen(const QString& name) const { return Folder.File(name); }
    // The save dialogs shown since the last check, by the name each proposed.
    QStringList ProposedNames() {
        QStringList names;
        // Starts at FSeen, so each call returns only the dialogs shown since the previous call.
        for (qsizetype i = FSeen; i < Dialogs().FileDialogs().size(); ++i)
            names << Dialogs().FileDialogs().at(i).FileName;
        FSeen = Dialogs().FileDialogs().size();
        // Also marks them checked with the scripted dialogs; tests call this after dialogs even
        // where they ignore the names.
        Dialogs().FileDialogsChecked();
        return names;
    }

    TQuestionScreenFixture Q;
    TTempFolder Folder;
    qsizetype FSeen = 0;
};

} // namespace

// The name is the prefix, characters 3 to 7 of the file name and ".txt": "ev12345.dbf" gives
// "12345"; "ev1.dbf" has only five characters from the third on, so "1.dbf" is taken whole; "e"
// has none, leaving "QMnotes.txt".
TEST(NotesName, IsThePrefixAndCharactersThreeToSevenOfTheTableName) {
    struct TCase {
        const char* Table;
        const char* Expected;
    } const cases[] = {
        {"ev12345.dbf", "QMnotes12345.txt"},
        {"ev1.dbf", "QMnotes1.dbf.txt"},
        {"ev123456789.dbf", "QMnotes12345.txt"},
        {"e", "QMnotes.txt"},
        // A table found through the registry: its folders take no part.
        {"/opt/tests/ev70215.dbf", "QMnotes70215.txt"},
    };
    TQuestionScreenFixture q;
    // Only the program is started; DefaultNotesName reads TestDbfName on every call, so one
    // program serves all cases.
    TProgram& program = q.F.Start();
    for (const TCase& c : cases) {
        program.Settings.TestDbfName = QString::fromLatin1(c.Table);
        EXPECT_EQ(program.Notes->DefaultNotesName(), c.Expected) << c.Table;
    }
    // The prefix comes from the program's literals.
    program.Literals.NotesPrefix = QStringLiteral("BQnotes");
    program.Settings.TestDbfName = QStringLiteral("ev70215.dbf");
    EXPECT_EQ(program.Notes->DefaultNotesName(), "BQnotes70215.txt");
}

TEST_F(NotesTest, LaysOutAnEditorUnderItsMenu) {
    EXPECT_EQ(Notes().Caption(), "Notes");
    EXPECT_EQ(Notes().Border(), TForm::TBorder::Sizeable);
    QStringList items;
    for (QAction* action : Notes().File1->actions())
        items << action->text();
    EXPECT_EQ(items, QStringList({"&New", "&Open", "&Save", "Save &As", "E&xit Notes"}));
    EXPECT_EQ(Notes().Copy1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // The editor fills the window below the menu, also when the window is resized.
    Notes().resize(800, 600);
    // Runs the layout now, so the editor's geometry reflects the new size before it is read.
    Notes().layout()->activate();
    EXPECT_EQ(Notes().RichEdit1->width(), 800);
    // bottom() is the last pixel row, 600 - 1, so the editor reaches the window's lower edge.
    EXPECT_EQ(Notes().RichEdit1->geometry().bottom(), 599);
}

// Alt+letters that no menu takes are command keys, not text.
TEST_F(NotesTest, AnAltLetterThatNoMenuTakesTypesNothing) {
    Type(QStringLiteral("ab"));
    // The window must be active and the editor focused for the key clicks to arrive as typed keys.
    QApplication::setActiveWindow(&Notes());
    Notes().RichEdit1->setFocus();
    Notes().RichEdit1->moveCursor(QTextCursor::End);
    QWindow* window = Notes().windowHandle();
    ASSERT_NE(window, nullptr);
    // None of Z, Q and W is taken by the menu, and none of them may add text.
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_Q, Qt::Key_W})
        QTest::keyClick(window, key, Qt::AltModifier);
    // A plain C then shows that typing still reaches the end of the text.
    QTest::keyClick(window, Qt::Key_C);
    EXPECT_EQ(Text(), QStringLiteral("abc"));
}

TEST_F(NotesTest, TheSaveDialogProposesTheDefaultName) {
    Type(QStringLiteral("My notes"));
    // No file is queued, so the scripted dialog counts as cancelled.
    Notes().ExitNotes1->trigger(); // Save As, cancelled
    ASSERT_EQ(Dialogs().FileDialogs().size(), 1);
    const TShownFileDialog& dialog = Dialogs().FileDialogs().at(0);
    EXPECT_TRUE(dialog.Save);
    EXPECT_EQ(dialog.Caption, "Quillmont Notes");
    EXPECT_EQ(dialog.FileName, "QMnotes12345.txt");
    // The dialog opens in the home folder, and its filter uses the "description|pattern" form.
    EXPECT_EQ(dialog.Folder, QDir::homePath());
    EXPECT_EQ(dialog.Filter, "text files|*.txt");
    Dialogs().FileDialogsChecked();
    // A cancelled Save As writes nothing.
    EXPECT_FALSE(QFile::exists(Current(QStringLiteral("QMnotes12345.txt"))));
}

TEST_F(NotesTest, TheFirstExitAsksOnceAndACancelledDialogStillKeepsTheNotes) {
    Type(QStringLiteral("Route summary"));
    // No file is queued, so this dialog is cancelled too.
    Notes().ExitNotes2->trigger();
    EXPECT_EQ(ProposedNames(), QStringList{"QMnotes12345.txt"});
    EXPECT_FALSE(Notes().Visible());
    // Even with the dialog cancelled, the first exit writes the notes under the default name in
    // the program folder.
    EXPECT_EQ(ReadFile(Current(QStringLiteral("QMnotes12345.txt"))), "Route summary");

    // Later exits write without asking.
    Q.Screen().OpenNotes1->trigger();
    EXPECT_EQ(Text(), "Route summary"); // kept while hidden
    Type(QStringLiteral("More"));
    Notes().ExitNotes2->trigger();
    // Later exits show no dialog.
    EXPECT_TRUE(ProposedNames().isEmpty());
    EXPECT_EQ(ReadFile(Current(QStringLiteral("QMnotes12345.txt"))), "More");
}

TEST_F(NotesTest, ClosingByTheFrameSavesAsExitNotesDoes) {
    Type(QStringLiteral("Framed"));
    // The queued path is what the scripted dialog returns.
    Dialogs().QueueFile(Chosen(QStringLiteral("framed.txt")));
    // Closing the window goes the same way as Exit Notes: ask with the default name, write the
    // file, hide.
    Notes().Close();
    EXPECT_EQ(ProposedNames(), QStringList{"QMnotes12345.txt"});
    EXPECT_FALSE(Notes().Visible());
    EXPECT_EQ(ReadFile(Chosen(QStringLiteral("framed.txt"))), "Framed");
}

TEST_F(NotesTest, AnEmptyEditorIsNeverSaved) {
    Notes().ExitNotes2->trigger();
    EXPECT_FALSE(Notes().Visible());
    // An empty editor shows no dialog and creates no file.
    EXPECT_TRUE(Dialogs().FileDialogs().isEmpty());
    EXPECT_FALSE(QFile::exists(Current(QStringLiteral("QMnotes12345.txt"))));
}

TEST_F(NotesTest, SaveAsThenSaveWritesTheChosenFileUntilTheWindowIsActivatedAgain) {
    Type(QStringLiteral("Draft"));
    // Typed without an extension: the dialog's default extension is added.
    Dialogs().QueueFile(Chosen(QStringLiteral("mine")));
    Notes().ExitNotes1->trigger();
    // "mine" came back as "mine.txt".
    EXPECT_EQ(ReadFile(Chosen(QStringLiteral("mine.txt"))), "Draft");
    Type(QStringLiteral("Draft 2"));
    // Save after Save As writes to the chosen file without asking.
    Notes().Save1->trigger();
    EXPECT_EQ(ProposedNames(), QStringList{"QMnotes12345.txt"}); // only Save As asked
    EXPECT_EQ(ReadFile(Chosen(QStringLiteral("mine.txt"))), "Draft 2");

    // A click into the question screen and back puts the default name back.
    Q.Screen().UserActivates();
    Notes().UserActivates();
    Type(QStringLiteral("Draft 3"));
    Notes().Save1->trigger();
    // No dialog, since the first save has happened, and Save now writes the default name in the
    // program folder; mine.txt keeps "Draft 2".
    EXPECT_TRUE(ProposedNames().isEmpty());
    EXPECT_EQ(ReadFile(Chosen(QStringLiteral("mine.txt"))), "Draft 2");
    EXPECT_EQ(ReadFile(Current(QStringLiteral("QMnotes12345.txt"))), "Draft 3");
}

TEST_F(NotesTest, TheFirstSaveAsksAndACancelledOneMakesLaterSavesSilent) {
    Type(QStringLiteral("Once"));
    // No file is queued, so the first Save's dialog is cancelled and nothing is written.
    Notes().Save1->trigger();
    EXPECT_EQ(ProposedNames(), QStringList{"QMnotes12345.txt"});
    EXPECT_FALSE(QFile::exists(Current(QStringLiteral("QMnotes12345.txt"))));
    // The second Save asks nothing and writes the default name in the program folder.
    Notes().Save1->trigger();
    EXPECT_TRUE(ProposedNames().isEmpty());
    EXPECT_EQ(ReadFile(Current(QStringLiteral("QMnotes12345.txt"))), "Once");
}

TEST_F(NotesTest, NewWritesTheOldTextFirstAndKeepsItWhenCancelled) {
    Type(QStringLiteral("Old notes"));
    // New offers to save the old text first; with the dialog cancelled, the text stays.
    Notes().New->trigger();
    EXPECT_EQ(Text(), "Old notes");
    Dialogs().QueueFile(Chosen(QStringLiteral("old.txt")));
    // This time the dialog returns old.txt, so the old text is written there and the editor is
    // cleared.
    Notes().New->trigger();
    EXPECT_EQ(ProposedNames().size(), 2);
    EXPECT_EQ(ReadFile(Chosen(QStringLiteral("old.txt"))), "Old notes");
    EXPECT_TRUE(Text().isEmpty());
    // New does not count as the first save: Exit Notes still asks.
    Type(QStringLiteral("Fresh"));
    Dialogs().QueueFile(Chosen(QStringLiteral("fresh.txt")));
    Notes().ExitNotes2->trigger();
    EXPECT_EQ(ProposedNames().size(), 1);
    EXPECT_EQ(ReadFile(Chosen(QStringLiteral("fresh.txt"))), "Fresh");
}

TEST_F(NotesTest, OpenReplacesTheTextButNotTheNameSavedTo) {
    // The file uses CRLF line breaks.
    const QString earlier = Folder.Write(QStringLiteral("earlier.txt"), "Line 1\r\nLine 2\r\n");
    Type(QStringLiteral("Replaced"));
    Dialogs().QueueFile(earlier);
    Notes().Open->trigger();
    ASSERT_EQ(Dialogs().FileDialogs().size(), 1);
    // Open shows an open dialog, not a save dialog, with the same filter.
    EXPECT_FALSE(Dialogs().FileDialogs().at(0).Save);
    EXPECT_EQ(Dialogs().FileDialogs().at(0).Filter, "text files|*.txt");
    ProposedNames();
    // Each CRLF comes in as a single line feed.
    EXPECT_EQ(Text(), "Line 1\nLine 2\n");
    // The loaded text is not left selected.
    EXPECT_FALSE(Notes().RichEdit1->textCursor().hasSelection());
    Notes().ExitNotes1->trigger();
    // The opened file does not become the name saved to; Save As still proposes the default.
    EXPECT_EQ(ProposedNames(), QStringList{"QMnotes12345.txt"});
}

TEST_F(NotesTest, AFileThatCannotBeWrittenIsReportedAndTheNotesStay) {
    Type(QStringLiteral("Precious"));
    // A folder that does not exist, so creating the file fails.
    const QString nowhere = Chosen(QStringLiteral("no/such/folder/notes.txt"));
    Dialogs().QueueFile(nowhere);
    Notes().ExitNotes2->trigger();
    ProposedNames();
    // The error names the path and the system's reason.
    Dialogs().ExpectBoxes({ErrorBox(
        Q.Program().Literals.Title,
        QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(nowhere))});
    // A failed write keeps the window open with the text, where a successful exit would hide it.
    EXPECT_TRUE(Notes().Visible());
    EXPECT_EQ(Text(), "Precious");
}

TEST_F(NotesTest, AFullDiskLeavesTheOldFileAndNewKeepsTheNotes) {
    const QByteArray old = "Yesterday's notes\r\n";
    const QString path = Folder.Write(QStringLiteral("notes.txt"), old);
    Type(QStringLiteral("Today's notes, longer than the room left on the disk"));
    Dialogs().QueueFile(path);
    {
        // The limit lasts only for this block, so the file can be read back afterwards; 8 bytes
        // are fewer than the new text needs.
        TFileSizeLimit fullDisk(8);
        // New writes the old text first, and the queued path makes it write over notes.txt.
        Notes().New->trigger();
    }
    ProposedNames();
    Dialogs().ExpectBoxes(
        {ErrorBox(Q.Program().Literals.Title,
                  QStringLiteral("Cannot create file \"%1\". File too large").arg(path))});
    // The old content is intact.
    EXPECT_EQ(ReadFile(path), QString::fromUtf8(old));
    // Hidden files are listed too, so no leftover file may stay beside notes.txt.
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt"});
    // New keeps the text when writing it failed.
    EXPECT_EQ(Text(), "Today's notes, longer than the room left on the disk");
}

TEST_F(NotesTest, OpensNotesMadeOnWindowsAndSavesThemInUtf8) {
    // Bytes that are not valid UTF-8, ending in a CRLF; Open must turn them into the text below.
    const QString windows = Folder.Write(QStringLiteral("windows.txt"), "\x93"
                                                                        "Caf\xE9\x94 \x96 \x80"
                                                                        "5\r\n");
    Dialogs().QueueFile(windows);
    Notes().Open->trigger();
    // The CRLF has become a single line feed.
    const QString text = QStringLiteral("\u201CCaf\u00E9\u201D \u2013 \u20AC5\n");
    EXPECT_EQ(Text(), text);
    Dialogs().QueueFile(Chosen(QStringLiteral("saved.txt")));
    Notes().ExitNotes1->trigger();
    // ReadFile decodes UTF-8, so the saved file equals the text only if it was written in UTF-8.
    EXPECT_EQ(ReadFile(Chosen(QStringLiteral("saved.txt"))), text);
    // What was saved opens as the same text.
    Type(QString());
    Dialogs().QueueFile(Chosen(QStringLiteral("saved.txt")));
    Notes().Open->trigger();
    EXPECT_EQ(Text(), text);
    ProposedNames();
}

TEST_F(NotesTest, AnOpenThatFailsLeavesTheTextAsItWas) {
    Type(QStringLiteral("Kept"));
    // gone.txt never exists.
    Dialogs().QueueFile(Chosen(QStringLiteral("gone.txt")));
    Notes().Open->trigger();
    ProposedNames();
    Dialogs().ExpectBoxes(
        {ErrorBox(Q.Program().Literals.Title,
                  QStringLiteral("Cannot open file \"%1\". No such file or directory")
                      .arg(Chosen(QStringLiteral("gone.txt"))))});
    EXPECT_EQ(Text(), "Kept");
}

TEST_F(NotesTest, CutCopyAndPasteGoThroughTheClipboard) {
    Type(QStringLiteral("alpha beta"));
    QTextCursor cursor = Notes().RichEdit1->textCursor();
    cursor.setPosition(0);
    // Selects the first five characters, "alpha".
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    Notes().RichEdit1->setTextCursor(cursor);
    Notes().Copy1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "alpha");
    Notes().Cut1->trigger();
    EXPECT_EQ(Text(), " beta");
    Notes().RichEdit1->moveCursor(QTextCursor::End);
    // Paste inserts at the cursor, now at the end.
    Notes().Paste1->trigger();
    EXPECT_EQ(Text(), " betaalpha");
}

TEST_F(NotesTest, WhatTheEditorSavesItOpensAgainAndAnythingLargerIsNotSaved) {
    // Lines of 64 bytes with their breaks, exactly as large as notes may be.
    const QString line = QString(QStringLiteral("Routing notes ")).repeated(5).left(63) + u'\n';
    // MaxNotesFileSize / 64 whole lines; the assertion below holds only when the limit is a
    // multiple of 64.
    const QString largest = line.repeated(MaxNotesFileSize / line.size());
    ASSERT_EQ(largest.toUtf8().size(), MaxNotesFileSize);
    const QString path = Chosen(QStringLiteral("largest.txt"));
    Type(largest);
    Dialogs().QueueFile(path);
    Notes().ExitNotes1->trigger();
    // The file holds exactly the limit, so each line feed was written as one byte.
    ASSERT_EQ(QFileInfo(path).size(), MaxNotesFileSize);
    Type(QString());
    Dialogs().QueueFile(path);
    Notes().Open->trigger();
    // EXPECT_TRUE keeps a failure from printing two texts of this size.
    EXPECT_TRUE(Text() == largest);

    // One character more is refused, naming the file; the text stays and so does the file.
    Notes().RichEdit1->moveCursor(QTextCursor::End);
    Notes().RichEdit1->insertPlainText(QStringLiteral("!"));
    // Save writes to largest.txt without a dialog, as Save As chose it.
    Notes().Save1->trigger();
    ProposedNames();
    Dialogs().ExpectBoxes({ErrorBox(
        Q.Program().Literals.Title,
        QStringLiteral("Cannot create file \"%1\". The text is larger than 16 MB.").arg(path))});
    EXPECT_EQ(Text().size(), largest.size() + 1);
    // The refused save leaves the file at its earlier size.
    EXPECT_EQ(QFileInfo(path).size(), MaxNotesFileSize);

    // A file larger than any the editor saves is not opened.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Makes the file one byte over the limit.
    ASSERT_EQ(file.write("!"), 1);
    file.close();
    Type(QStringLiteral("Kept"));
    Dialogs().QueueFile(path);
    Notes().Open->trigger();
    ProposedNames();
    Dialogs().ExpectBoxes({ErrorBox(
        Q.Program().Literals.Title,
        QStringLiteral("Cannot open file \"%1\". The file is larger than 16 MB.").arg(path))});
    EXPECT_EQ(Text(), "Kept");
}

TEST_F(NotesTest, OpenRefusesAtOnceWhatIsNoOrdinaryFile) {
    const struct {
        QString Path;
        const char* Reason;
    } cases[] = {
        {Folder.Fifo(QStringLiteral("pipe.txt")), "Is a named pipe (FIFO)"},
        {Folder.Link(QStringLiteral("zero.txt"), QStringLiteral("/dev/zero")), "Is a device"},
    };
    Type(QStringLiteral("Kept"));
    // Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends, so Open
    // must refuse both before reading; the watchdog bounds the loop.
    TWatchdog watchdog("opening notes that are no ordinary file");
    for (const auto& c : cases) {
        // Failures name the path of the case.
        SCOPED_TRACE(c.Path.toStdString());
        Dialogs().QueueFile(c.Path);
        Notes().Open->trigger();
        ProposedNames();
        Dialogs().ExpectBoxes(
            {ErrorBox(Q.Program().Literals.Title,
                      QStringLiteral("Cannot open file \"%1\". %2").arg(c.Path, c.Reason))});
        EXPECT_EQ(Text(), "Kept");
    }
}
