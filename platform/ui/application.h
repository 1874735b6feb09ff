#pragma once

#include "activation.h"
#include "random.h"

#include <QFont>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class TForm;
class TPrinterSeam;
class TReader;

// What a modal message box asks of the user.
struct TMessageRequest {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    bool System = false; // a system box: coming back from it does not activate the screen
    // The window the box belongs to and stays above: the program's active screen, which may
    // not yet be the window system's active window (a screen whose activation shows the box).
    QWidget* Owner = nullptr;
    // The program is ending: the box closes at once without waiting for the user.
    bool ClosesAtOnce = false;
};

// The answer of a box that closed at once: OK when it has an OK button, else Cancel, else
// its first button.
QMessageBox::StandardButton ClosedAtOnceAnswer(QMessageBox::StandardButtons buttons);

// "text files|*.txt|all files|*.*" as the file dialogs expect it:
// "text files (*.txt);;all files (*.*)". A filter without '|' is taken as it stands.
QString DialogFilter(const QString& filter);

// Every modal box and file dialog goes through this seam, so tests can answer them.
class TDialogSeam {
public:
    virtual ~TDialogSeam() = default;
    virtual QMessageBox::StandardButton ShowMessage(const TMessageRequest& request);
    // Empty when cancelled.
    virtual QString GetOpenFileName(const QString& caption, const QString& folder,
                                    const QString& fileName, const QString& filter);
    virtual QString GetSaveFileName(const QString& caption, const QString& folder,
                                    const QString& fileName, const QString& filter);
};

// A process to start: never through a shell.
struct TLaunchCommand {
    QString Program; // empty: nothing to start
    QStringList Arguments;
    QString Folder; // its working folder; empty keeps ours
    bool operator==(const TLaunchCommand&) const = default;
};

// What opening `file` starts. "X.exe" (any case) is the program X, found in `folder` without
// regard to case, or as given when the name holds a '/', else on PATH; `parameters` are
// split on blanks (double quotes group). Anything else is a document for xdg-open.
// "winhlp32.exe" with "-i <topic> <help file>" is the helpviewer beside the running program.
TLaunchCommand LaunchCommand(const QString& file, const QString& parameters, const QString& folder);

// Starts programs and opens documents; tests see what would have been started.
class TProcessLauncher {
public:
    virtual ~TProcessLauncher() = default;
    // A program starts from an argument list (never through a shell); anything else is
    // opened with the desktop's default application. The result is not checked.
    virtual void Launch(const QString& file, const QString& parameters, const QString& folder,
                        int showMode);
    // Starts a process detached from ours; the result is not checked.
    virtual void Start(const TLaunchCommand& command);
};

// The per-user folders the program keeps files in; each can be moved by an environment
// variable so tests never touch the real ones.
class TUserFolders {
public:
    virtual ~TUserFolders() = default;
    // The folder that plays the Windows directory (score files):
    // $EXAMVALE_WINDOWS_DIR, else $XDG_DATA_HOME/examvale/windows.
    virtual QString WindowsFolder() const;
};

enum class TCursorKind { Default, HourGlass };

// The program's application object: title, end requests, message boxes, the handler of
// errors that escape an event, help, hints, cursor and minimising, and the seams tests use.
class TApplication : public QObject {
    Q_OBJECT
public:
    TApplication();
    ~TApplication() override;

    void SetTitle(const QString& title) { FTitle = title; }
    QString Title() const { return FTitle; }

    // The command line without the program name.
    void SetArguments(const QStringList& arguments) { FArguments = arguments; }
    const QStringList& Arguments() const { return FArguments; }
    // The full path of the program file.
    void SetExeName(const QString& exeName) { FExeName = exeName; }
    QString ExeName() const { return FExeName; }

    // Asks the program to end once the current handler is done and control is back in the
    // message loop. From then on a plain message box returns at once.
    void Terminate();
    bool Terminating() const { return FTerminating; }
    // True once the end request has reached the message loop.
    bool Terminated() const { return FTerminated; }
    // Runs the message loop until the program ends; returns the exit code.
    int Run();

    // Runs one event handler: an error escaping it is shown and the program goes on. Inside
    // another guarded handler the error travels on to the outer one, which it ends.
    void Guard(const std::function<void()>& handler);
    // Runs a handler as an event of its own (a timer tick, an activation): its error is
    // shown here even when another handler is running, and that one goes on.
    void Dispatch(const std::function<void()>& handler);
    // Runs a step of the program's start that no screen could follow if it failed: any
    // error escaping it, of whatever kind, is shown once and the program ends. Returns
    // whether the step ran to its end.
    bool EndOnError(const std::function<void()>& step);
    // The default handler's box: the title as caption, the message, an error icon.
    void ShowException(const QString& message);

    // The plain message box: the title as caption, OK, no icon.
    QMessageBox::StandardButton MessageBox(const QString& text);
    // A system box with its own caption, icon and buttons.
    QMessageBox::StandardButton
    SystemMessageBox(const QString& text, const QString& caption, QMessageBox::Icon icon,
                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    QString OpenDialog(const QString& caption, const QString& folder, const QString& fileName,
                       const QString& filter);
    QString SaveDialog(const QString& caption, const QString& folder, const QString& fileName,
                       const QString& filter);

    // Help: the help file and a topic or a context in it, opened by starting the program
    // folder's "helpviewer" with <help file> <topic> or <help file> -context <n>.
    void SetHelpFile(const QString& helpFile) { FHelpFile = helpFile; }
    QString HelpFile() const { return FHelpFile; }
    void HelpJump(const QString& topic);
    void HelpContext(int context);

    // Tool tips of every screen.
    void SetShowHints(bool on);
    bool ShowHints() const { return FShowHints; }

    void SetCursor(TCursorKind cursor);
    TCursorKind Cursor() const { return FCursor; }

    // Minimises every visible screen of the program; restoring one of them restores the rest.
    void Minimize();

    // A long step inside one handler (the test build) paints as it goes while the window
    // system holds the user's input back. Input that arrives meanwhile (clicks, keys, close
    // requests on any window) is dropped, not carried out once the step is over; the end of
    // the outermost hold fetches what the display server has sent so far and drops it.
    // Outside a hold, input aimed at a window the program has hidden is dropped too: a screen
    // hidden by a command never acts on what was sent to it before.
    void BeginInputHold();
    void EndInputHold();
    bool HoldingInput() const { return FInputHolds > 0; }

    // The faces standing in for "MS Sans Serif" and "Courier New".
    static QFont SansFont(int points = 8);
    static QFont MonoFont(int pixelHeight);
    // Makes the sans face the default of every control; the application object calls it when
    // it is made, so a program and a test's program see the same fonts.
    static void UseClassicFonts();

    // Whether real window activation events are followed (not on the offscreen platform,
    // where tests drive activation themselves).
    bool FollowsWindowSystem() const { return FFollowsWindowSystem; }

    // The screens' activation bookkeeping (see activation.h).
    TActivationTracker& Activation() { return FActivation; }

    // Seams; the application owns what it is given.
    void SetDialogs(std::unique_ptr<TDialogSeam> dialogs);
    TDialogSeam& Dialogs() { return *FDialogs; }
    void SetLauncher(std::unique_ptr<TProcessLauncher> launcher);
    TProcessLauncher& Launcher() { return *FLauncher; }
    void SetClock(std::unique_ptr<TClock> clock);
    const TClock& Clock() const { return *FClock; }
    void SetUserFolders(std::unique_ptr<TUserFolders> folders);
    const TUserFolders& UserFolders() const { return *FUserFolders; }
    void SetPrinter(std::unique_ptr<TPrinterSeam> printer);
    TPrinterSeam& Printer() { return *FPrinter; }

    // The program's own reader of PDF books (see reader.h).
    TReader& Reader() { return *FReader; }

    // The screens register themselves so the application can minimise them and reach them
    // when activation moves.
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);
    const QList<TForm*>& Forms() const { return FForms; }

signals:
    void ShowHintsChanged(bool on);
    // The end request has reached the message loop, whatever made it (an Exit command, a
    // closed screen, SIGTERM or SIGINT): the last moment to save what is still unsaved. A box
    // shown from here closes at once.
    void Ending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TForm;
    QMessageBox::StandardButton Modal(const TMessageRequest& request, TReturnKind returnKind);
    template <typename Call> auto ModalCall(TReturnKind returnKind, Call call);
    void FormRestored(TForm* form);

    QString FTitle, FExeName, FHelpFile;
    QStringList FArguments;
    bool FTerminating = false, FTerminated = false, FShowHints = true;
    bool FFollowsWindowSystem = false, FMinimizing = false, FRestoring = false;
    int FGuardDepth = 0;
    int FInputHolds = 0;
    QList<TForm*> FMinimized; // minimised together by Minimize
    TCursorKind FCursor = TCursorKind::Default;
    TActivationTracker FActivation;
    std::unique_ptr<TDialogSeam> FDialogs;
    std::unique_ptr<TProcessLauncher> FLauncher;
    std::unique_ptr<TClock> FClock;
    std::unique_ptr<TUserFolders> FUserFolders;
    std::unique_ptr<TPrinterSeam> FPrinter;
    std::unique_ptr<TReader> FReader;
    QList<TForm*> FForms;
    class QEventLoop* FLoop = nullptr;
};

// Holds user input back for as long as it lives, or until End.
class TInputHold {
public:
    explicit TInputHold(TApplication& app) : FApp(&app) { app.BeginInputHold(); }
    ~TInputHold() { End(); }
    TInputHold(const TInputHold&) = delete;
    TInputHold& operator=(const TInputHold&) = delete;
    void End() {
        if (TApplication* app = std::exchange(FApp, nullptr))
            app->EndInputHold();
    }

private:
    TApplication* FApp;
};

// Opens a file with its default action: starts a program or opens a document. A PDF document
// opens in the program's own reader, a window of ours, at once; any other document with the
// desktop's default application.
void LaunchFile(TApplication& app, const QString& file, const QString& parameters,
                const QString& folder, int showMode);
