#pragma once

#include "screen.h"

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

// The notes editor: plain-text notes kept beside the question screen, saved where the user
// names in the save dialog, which proposes a name made from the question table's name.
class TNotes : public TScreen {
    Q_OBJECT
public:
    explicit TNotes(TProgram& program);

    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* New;
    QAction* Open;
    QAction* Save1;
    QAction* ExitNotes1; // Save As
    QAction* ExitNotes2; // Exit Notes
    QMenu* Edit1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QPlainTextEdit* RichEdit1;

    // Set by the first command that offered the save dialog, whatever the user answered;
    // from then on Save and Exit Notes write without asking.
    bool NotesFileChosen = false;
    // The file name the save dialog proposes and the silent saves write to.
    QString SaveFileName() const { return FSaveFileName; }
    // The prefix, characters 3 to 7 of the question table's name and ".txt".
    QString DefaultNotesName() const;

    void FormCreate();
    void FormActivate() override;
    void FormClose() override;
    virtual void NewClick();
    virtual void OpenClick();
    virtual void Save1Click();
    virtual void ExitNotes1Click();
    virtual void ExitNotes2Click();
    virtual void Cut1Click();
    virtual void Copy1Click();
    virtual void Paste1Click();

private:
    // Runs the save dialog; the chosen path, or empty when the user cancelled.
    QString ExecuteSaveDialog();
    void SaveTo(const QString& path);
    // What Exit Notes and a close by the frame do before the window hides.
    void SaveOnExit();

    QString FSaveFileName;
};
