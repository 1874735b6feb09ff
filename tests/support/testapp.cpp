/*
 * Implements the test seams: TScriptedDialogs records each message box and file dialog and answers
 * them from queues, and tests compare what was shown with ExpectBoxes and sweep the rest with
 * ExpectNoMoreBoxes, both of which advance checked counters. TTestApplication creates the dialog,
 * launcher, clock, user-folder and printer seams, keeps raw pointers to them and hands their
 * ownership to its TApplication. The PrintTo overloads and box helpers make recorded boxes and
 * launches comparable and readable in GoogleTest messages.
 */
#include "testapp.h"

#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace {

// Critical prints as "error"; any value outside the switch prints "?".
const char* IconName(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::NoIcon:
        return "no icon";
    case QMessageBox::Information:
        return "information";
    case QMessageBox::Warning:
        return "warning";
    case QMessageBox::Critical:
        return "error";
    case QMessageBox::Question:
        return "question";
    }
    return "?";
}

} // namespace

// For example: system box [Caption] "Text" (warning) closed at once.
void PrintTo(const TShownBox& box, std::ostream* out) {
    *out << (box.System ? "system box " : "box ") << '[' << box.Caption.toStdString() << "] \""
         << box.Text.toStdString() << "\" (" << IconName(box.Icon) << ')';
    if (box.ClosedAtOnce)
        *out << " closed at once";
}

// The values fill Caption, Text, Icon and System in declaration order; Buttons and ClosedAtOnce
// keep their defaults, which operator== does not compare.
TShownBox PlainBox(const QString& title, const QString& text) {
    return {title, text, QMessageBox::NoIcon, false};
}

TShownBox ErrorBox(const QString& title, const QString& text) {
    return {title, text, QMessageBox::Critical, false};
}

TShownBox SystemBox(const QString& caption, const QString& text, QMessageBox::Icon icon) {
    return {caption, text, icon, true};
}

QMessageBox::StandardButton TScriptedDialogs::ShowMessage(const TMessageRequest& request) {
    // Every box is recorded first, so ExpectBoxes also sees one that closes at once.
    FBoxes.append({request.Caption, request.Text, request.Icon, request.System, request.Buttons,
                   request.ClosesAtOnce});
    // Such a box takes neither a queued answer nor the pending event.
    if (request.ClosesAtOnce)
        return TDialogSeam::ShowMessage(request); // returns without showing anything
    // std::exchange empties FWhileOpen before the event runs, so it runs once and may itself set
    // an event for the next box.
    if (std::function<void()> event = std::exchange(FWhileOpen, {}))
        event();
    // With no queued answer the box is taken as OK.
    return FAnswers.isEmpty() ? QMessageBox::Ok : FAnswers.dequeue();
}

QString TScriptedDialogs::GetOpenFileName(const QString& caption, const QString& folder,
                                          const QString& fileName, const QString& filter) {
    return FileDialog(false, caption, folder, fileName, filter);
}

QString TScriptedDialogs::GetSaveFileName(const QString& caption, const QString& folder,
                                          const QString& fileName, const QString& filter) {
    return FileDialog(true, caption, folder, fileName, filter);
}

QString TScriptedDialogs::FileDialog(bool save, const QString& caption, const QString& folder,
                                     const QString& fileName, const QString& filter) {
    // The answer is dequeued before recording so the record holds what was returned; an empty
    // queue means a cancelled dialog.
    const QString answer = FFiles.isEmpty() ? QString() : FFiles.dequeue();
    FFileDialogs.append({save, caption, folder, fileName, filter, answer});
    return answer;
}

// Compares only the boxes after FCheckedBoxes, through operator== on caption, text, icon and
// system; they are marked checked even when the comparison fails, so the next check starts after
// them.
void TScriptedDialogs::ExpectBoxes(const QList<TShownBox>& expected) {
    const QList<TShownBox> shown = FBoxes.mid(FCheckedBoxes);
    EXPECT_EQ(shown, expected) << "the message boxes shown since the last check";
    FCheckedBoxes = FBoxes.size();
}

// The queues are reported but not emptied, so a later call reports leftover answers again; boxes
// and dialogs are marked checked.
void TScriptedDialogs::ExpectNoMoreBoxes() {
    for (qsizetype i = FCheckedBoxes; i < FBoxes.size(); ++i)
        ADD_FAILURE() << "unexpected message box: " << ::testing::PrintToString(FBoxes[i]);
    for (qsizetype i = FCheckedFiles; i < FFileDialogs.size(); ++i)
        ADD_FAILURE() << "unexpected " << (FFileDialogs[i].Save ? "save" : "open")
                      << " dialog: " << FFileDialogs[i].Caption.toStdString();
    if (!FAnswers.isEmpty())
        ADD_FAILURE() << FAnswers.size() << " queued box answer(s) never used";
    if (!FFiles.isEmpty())
        ADD_FAILURE() << FFiles.size() << " queued file dialog answer(s) never used";
    FCheckedBoxes = FBoxes.size();
    FCheckedFiles = FFileDialogs.size();
}

void PrintTo(const TLaunched& launched, std::ostream* out) {
    *out << "launch \"" << launched.File.toStdString() << "\" with \""
         << launched.Parameters.toStdString() << "\" in \"" << launched.Folder.toStdString()
         << "\" (show " << launched.ShowMode << ')';
}

void PrintTo(const TLaunchCommand& command, std::ostream* out) {
    *out << "start \"" << command.Program.toStdString() << "\" ";
    PrintTo(command.Arguments, out);
    *out << " in \"" << command.Folder.toStdString() << '"';
}

TTestUserFolders::TTestUserFolders() {
    // QTemporaryDir creates the folder when constructed; an invalid one throws here rather than
    // giving paths under a missing root.
    if (!FRoot.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TTestUserFolders::WindowsFolder() const {
    const QString folder = FRoot.filePath(QStringLiteral("windows"));
    // Creates "windows" under the root on each call when it is missing, so callers get a folder
    // that exists.
    QDir().mkpath(folder);
    return folder;
}

TTestApplication::TTestApplication() {
    auto dialogs = std::make_unique<TScriptedDialogs>();
    auto launcher = std::make_unique<TRecordingLauncher>();
    auto clock = std::make_unique<TFixedClock>();
    auto folders = std::make_unique<TTestUserFolders>();
    auto printer = std::make_unique<TTestPrinter>();
    // The raw pointers are taken before the unique_ptrs move into App; they stay valid for as long
    // as App owns the objects.
    Dialogs = dialogs.get();
    Launcher = launcher.get();
    Clock = clock.get();
    Folders = folders.get();
    Printer = printer.get();
    App.SetDialogs(std::move(dialogs));
    App.SetLauncher(std::move(launcher));
    App.SetClock(std::move(clock));
    App.SetUserFolders(std::move(folders));
    App.SetPrinter(std::move(printer));
}

std::unique_ptr<TTestApplication> TestApp() {
    return std::make_unique<TTestApplication>();
}
