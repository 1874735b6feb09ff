#pragma once

#include "application.h"
#include "qtprint.h"
#include "testprinter.h"

#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

// A message box as the user would see it.
struct TShownBox {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    bool System = false;
    // Recorded, not compared.
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    bool ClosedAtOnce = false; // shown after the end request: no answer was taken

    bool operator==(const TShownBox& other) const {
        return Caption == other.Caption && Text == other.Text && Icon == other.Icon &&
               System == other.System;
    }
};
void PrintTo(const TShownBox& box, std::ostream* out);

// The plain box (the program's title as caption, no icon), the default handler's error box
// and a system box, as a test expects them.
TShownBox PlainBox(const QString& title, const QString& text);
TShownBox ErrorBox(const QString& title, const QString& text);
TShownBox SystemBox(const QString& caption, const QString& text, QMessageBox::Icon icon);

struct TShownFileDialog {
    bool Save = false;
    QString Caption, Folder, FileName, Filter;
    QString Answer; // the path given back; empty when cancelled
};

// Answers every box and file dialog from queues and records all of them. A box without a
// queued answer gets OK, a file dialog without one is cancelled; both are recorded, so
// ExpectNoMoreBoxes catches them.
class TScriptedDialogs : public TDialogSeam {
public:
    void QueueAnswer(QMessageBox::StandardButton answer) { FAnswers.enqueue(answer); }
    // Empty for a cancelled dialog.
    void QueueFile(const QString& path) { FFiles.enqueue(path); }
    // Runs once while the next box is open, as an event the message loop delivers meanwhile
    // (a timer's tick).
    void WhileNextBoxIsOpen(std::function<void()> event) { FWhileOpen = std::move(event); }

    QMessageBox::StandardButton ShowMessage(const TMessageRequest& request) override;
    QString GetOpenFileName(const QString& caption, const QString& folder, const QString& fileName,
                            const QString& filter) override;
    QString GetSaveFileName(const QString& caption, const QString& folder, const QString& fileName,
                            const QString& filter) override;

    // Everything shown so far, in order.
    const QList<TShownBox>& Boxes() const { return FBoxes; }
    const QList<TShownFileDialog>& FileDialogs() const { return FFileDialogs; }

    // The boxes shown since the last check are exactly `expected`; marks them checked.
    void ExpectBoxes(const QList<TShownBox>& expected);
    // Fails on every box or file dialog not checked yet, and on answers never used.
    void ExpectNoMoreBoxes();
    // Marks the file dialogs shown so far as checked.
    void FileDialogsChecked() { FCheckedFiles = FFileDialogs.size(); }

private:
    QString FileDialog(bool save, const QString& caption, const QString& folder,
                       const QString& fileName, const QString& filter);

    QQueue<QMessageBox::StandardButton> FAnswers;
    std::function<void()> FWhileOpen;
    QQueue<QString> FFiles;
    QList<TShownBox> FBoxes;
    QList<TShownFileDialog> FFileDialogs;
    qsizetype FCheckedBoxes = 0, FCheckedFiles = 0;
};

// What a started process would have been.
struct TLaunched {
    QString File, Parameters, Folder;
    int ShowMode = 0;
    bool operator==(const TLaunched&) const = default;
};
void PrintTo(const TLaunched& launched, std::ostream* out);
void PrintTo(const TLaunchCommand& command, std::ostream* out);

// Records what would have been opened or started; starts nothing.
class TRecordingLauncher : public TProcessLauncher {
public:
    void Launch(const QString& file, const QString& parameters, const QString& folder,
                int showMode) override {
        Launched.append({file, parameters, folder, showMode});
    }
    void Start(const TLaunchCommand& command) override { Started.append(command); }

    QList<TLaunched> Launched;     // through LaunchFile
    QList<TLaunchCommand> Started; // processes started directly (the help viewer)
};

class TFixedClock : public TClock {
public:
    QDateTime Now() const override { return Time; }
    QDateTime Time{QDate(2024, 3, 5), QTime(14, 30, 15, 250), Qt::UTC};
};

// The per-user folders inside a temporary folder of the test.
class TTestUserFolders : public TUserFolders {
public:
    TTestUserFolders();
    QString WindowsFolder() const override;
    QString Root() const { return FRoot.path(); }

private:
    QTemporaryDir FRoot;
};

// An application with all five seams installed; the handles stay owned by the application.
class TTestApplication {
public:
    TTestApplication();
    TTestApplication(const TTestApplication&) = delete;
    TTestApplication& operator=(const TTestApplication&) = delete;

    TApplication App;
    TScriptedDialogs* Dialogs;
    TRecordingLauncher* Launcher;
    TFixedClock* Clock;
    TTestUserFolders* Folders;
    TTestPrinter* Printer;
};

std::unique_ptr<TTestApplication> TestApp();
