#include "application.h"

#include "errors.h"
#include "form.h"
#include "paths.h"
#include "printing.h"
#include "reader.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QToolTip>
#include <QWindow>
#include <new>
#include <utility>

// ---- Dialogs ------------------------------------------------------------------------------

QMessageBox::StandardButton ClosedAtOnceAnswer(QMessageBox::StandardButtons buttons) {
    if (buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    return QMessageBox::Ok;
}

QString DialogFilter(const QString& filter) {
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns.simplified());
    }
    return entries.join(QStringLiteral(";;"));
}

namespace {

QString StartPath(const QString& folder, const QString& fileName) {
    if (fileName.isEmpty())
        return folder;
    if (folder.isEmpty() || QDir::isAbsolutePath(fileName))
        return fileName;
    return QDir(folder).filePath(fileName);
}

} // namespace

QMessageBox::StandardButton TDialogSeam::ShowMessage(const TMessageRequest& request) {
    if (request.ClosesAtOnce)
        return ClosedAtOnceAnswer(request.Buttons);
    QMessageBox box(request.Icon, request.Caption, request.Text, request.Buttons,
                    request.Owner ? request.Owner : QApplication::activeWindow());
    box.exec();
    const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
    return answer == QMessageBox::NoButton ? ClosedAtOnceAnswer(request.Buttons) : answer;
}

QString TDialogSeam::GetOpenFileName(const QString& caption, const QString& folder,
                                     const QString& fileName, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption,
                                        StartPath(folder, fileName), DialogFilter(filter));
}

QString TDialogSeam::GetSaveFileName(const QString& caption, const QString& folder,
                                     const QString& fileName, const QString& filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption,
                                        StartPath(folder, fileName), DialogFilter(filter));
}

// ---- Processes ----------------------------------------------------------------------------

namespace {

// An existing path as an absolute one, so that the started process's own working folder
// does not change what it names; anything else as it stands.
QString Absolute(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return info.absoluteFilePath();
    // A name that starts with '-' would read as an option of the program it is passed to.
    return path.startsWith(u'-') ? QStringLiteral("./") + path : path;
}

} // namespace

namespace {

// The old help viewer "winhlp32.exe" with "-i <topic> <help file>" or "<help file>" alone is
// our helpviewer beside the running program. The help file is the rest of the text, blanks
// and all, since the editions never quote it; a relative one is found in `folder`, the
// viewer's working folder, as the old viewer found it.
bool IsOldHelpViewer(const QString& file) {
    return FileNamePart(file).compare(QLatin1String("winhlp32.exe"), Qt::CaseInsensitive) == 0;
}

TLaunchCommand HelpViewerCommand(const QString& parameters, const QString& folder) {
    QString rest = parameters.trimmed();
    QString topic;
    if (rest.startsWith(QLatin1String("-i "), Qt::CaseInsensitive)) {
        rest = rest.mid(3).trimmed();
        const qsizetype blank = rest.indexOf(u' ');
        topic = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
    }
    if (rest.size() >= 2 && rest.startsWith(u'"') && rest.endsWith(u'"'))
        rest = rest.mid(1, rest.size() - 2);

    const QString beside =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() + u'/' : QString();
    QStringList arguments;
    if (!rest.isEmpty()) // no file: the viewer says so
        arguments << rest;
    if (!rest.isEmpty() && !topic.isEmpty())
        arguments << topic;
    return {beside + QStringLiteral("helpviewer"), arguments, folder};
}

} // namespace

TLaunchCommand LaunchCommand(const QString& file, const QString& parameters,
                             const QString& folder) {
    if (file.isEmpty())
        return {};
    if (IsOldHelpViewer(file))
        return HelpViewerCommand(parameters, folder);
    if (!file.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return {QStringLiteral("xdg-open"), {Absolute(ResolvePath(file))}, folder};

    const QString name = file.chopped(4);
    QString program;
    if (name.contains(u'/')) {
        program = Absolute(ResolvePath(name));
    } else {
        const QString inFolder =
            folder.isEmpty() ? QString() : ResolvePath(QDir(folder).filePath(name));
        if (!inFolder.isEmpty() && QFileInfo(inFolder).isFile())
            program = Absolute(inFolder);
        else
            program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            program = inFolder.isEmpty() ? name : inFolder; // fails to start, unchecked
    }
    return {program, QProcess::splitCommand(parameters), folder};
}

void TProcessLauncher::Launch(const QString& file, const QString& parameters, const QString& folder,
                              int showMode) {
    Start(LaunchCommand(file, parameters, folder));
}

void TProcessLauncher::Start(const TLaunchCommand& command) {
    if (!command.Program.isEmpty())
        QProcess::startDetached(command.Program, command.Arguments, command.Folder);
}

void LaunchFile(TApplication& app, const QString& file, const QString& parameters,
                const QString& folder, int showMode) {
    // Keys sent to the reader right after the launch must find its window already there.
    if (IsReaderDocument(file)) {
        // Titled by the name the program asked for: the keys are sent to that title.
        app.Reader().Open(QFileInfo(ResolvePath(file)).absoluteFilePath(), FileNamePart(file));
        return;
    }
    app.Launcher().Launch(file, parameters, folder, showMode);
}

// ---- User folders -------------------------------------------------------------------------

QString TUserFolders::WindowsFolder() const {
    QString folder = qEnvironmentVariable("EXAMVALE_WINDOWS_DIR");
    if (folder.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        folder = data + QStringLiteral("/examvale/windows");
    }
    QDir().mkpath(folder);
    return folder;
}

// ---- Application --------------------------------------------------------------------------

TApplication::TApplication()
    : FDialogs(std::make_unique<TDialogSeam>()), FLauncher(std::make_unique<TProcessLauncher>()),
      FClock(std::make_unique<TClock>()), FUserFolders(std::make_unique<TUserFolders>()),
      FPrinter(std::make_unique<TPrinterSeam>()), FReader(std::make_unique<TReader>()) {
    FActivation.OnActivate = [this](TForm* form) { Dispatch([form] { form->FormActivate(); }); };
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Only an end request ends the program; a hidden main screen keeps it alive.
        gui->setQuitOnLastWindowClosed(false);
        gui->installEventFilter(this);
        if (qobject_cast<QApplication*>(gui))
            UseClassicFonts();
        const QString platform = QGuiApplication::platformName();
        FFollowsWindowSystem =
            platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
        if (FFollowsWindowSystem)
            connect(gui, &QGuiApplication::applicationStateChanged, this,
                    [this](Qt::ApplicationState state) {
                        if (state != Qt::ApplicationActive)
                            FActivation.ProgramDeactivated();
                    });
    }
}

TApplication::~TApplication() {
    SetCursor(TCursorKind::Default);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void TApplication::Terminate() {
    if (FTerminating)
        return;
    FTerminating = true;
    // Takes effect when the current handler is done and the message loop runs again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            emit Ending();
            FTerminated = true;
            if (FLoop)
                FLoop->quit();
        },
        Qt::QueuedConnection);
}

int TApplication::Run() {
    if (FTerminated)
        return 0;
    QEventLoop loop;
    FLoop = &loop;
    loop.exec();
    FLoop = nullptr;
    return 0;
}

namespace {

// Counts the guarded handlers running, so an inner one lets its error travel outwards.
struct TGuardDepth {
    int& Depth;
    explicit TGuardDepth(int& depth) : Depth(depth) { ++Depth; }
    ~TGuardDepth() { --Depth; }
};

// The text the user sees for the exception being handled.
QString CurrentErrorMessage() {
    try {
        throw;
    } catch (const EPlatformError& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory.");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

void TApplication::Guard(const std::function<void()>& handler) {
    if (!handler)
        return;
    if (FGuardDepth > 0) {
        // The outermost handler catches: the error ends it as well.
        TGuardDepth depth(FGuardDepth);
        handler();
        return;
    }
    QString message;
    try {
        TGuardDepth depth(FGuardDepth);
        handler();
        return;
    } catch (...) {
        message = CurrentErrorMessage();
    }
    ShowException(message);
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    const int outer = std::exchange(FGuardDepth, 0);
    struct TRestore {
        int& Depth;
        int Outer;
        ~TRestore() { Depth = Outer; }
    } restore{FGuardDepth, outer};
    Guard(handler);
}

bool TApplication::EndOnError(const std::function<void()>& step) {
    QString message;
    try {
        // Guarded handlers inside the step leave their errors to this one.
        TGuardDepth depth(FGuardDepth);
        step();
        return true;
    } catch (...) {
        message = CurrentErrorMessage();
    }
    // Shown before the end request: once the end is under way a box closes at once.
    ShowException(message);
    Terminate();
    return false;
}

void TApplication::ShowException(const QString& message) {
    TMessageRequest request;
    request.Caption = FTitle;
    request.Text = message;
    request.Icon = QMessageBox::Critical;
    Modal(request, TReturnKind::PlainBox);
}

template <typename Call> auto TApplication::ModalCall(TReturnKind returnKind, Call call) {
    // The box runs a loop of its own: handlers that run inside it are events of their own.
    FActivation.ModalOpened(returnKind);
    const int outer = std::exchange(FGuardDepth, 0);
    // A box the user must answer takes input even in the middle of a long step.
    const int holds = std::exchange(FInputHolds, 0);
    decltype(call()) result{};
    try {
        result = call();
    } catch (...) {
        FGuardDepth = outer;
        FInputHolds = holds;
        FActivation.ModalClosed();
        throw;
    }
    FActivation.ModalClosed();
    FGuardDepth = outer;
    FInputHolds = holds;
    return result;
}

QMessageBox::StandardButton TApplication::Modal(const TMessageRequest& request,
                                                TReturnKind returnKind) {
    if (FTerminating) {
        TMessageRequest atOnce = request;
        atOnce.ClosesAtOnce = true;
        return FDialogs->ShowMessage(atOnce);
    }
    TMessageRequest owned = request;
    if (!owned.Owner) {
        TForm* active = FActivation.Active();
        if (active && active->isVisible())
            owned.Owner = active;
    }
    return ModalCall(returnKind, [&] { return FDialogs->ShowMessage(owned); });
}

QMessageBox::StandardButton TApplication::MessageBox(const QString& text) {
    TMessageRequest request;
    request.Caption = FTitle;
    request.Text = text;
    return Modal(request, TReturnKind::PlainBox);
}

QMessageBox::StandardButton TApplication::SystemMessageBox(const QString& text,
                                                           const QString& caption,
                                                           QMessageBox::Icon icon,
                                                           QMessageBox::StandardButtons buttons) {
    TMessageRequest request;
    request.Caption = caption;
    request.Text = text;
    request.Icon = icon;
    request.Buttons = buttons;
    request.System = true;
    return Modal(request, TReturnKind::SystemBox);
}

QString TApplication::OpenDialog(const QString& caption, const QString& folder,
                                 const QString& fileName, const QString& filter) {
    return ModalCall(TReturnKind::FileDialog,
                     [&] { return FDialogs->GetOpenFileName(caption, folder, fileName, filter); });
}

QString TApplication::SaveDialog(const QString& caption, const QString& folder,
                                 const QString& fileName, const QString& filter) {
    return ModalCall(TReturnKind::FileDialog,
                     [&] { return FDialogs->GetSaveFileName(caption, folder, fileName, filter); });
}

namespace {

TLaunchCommand HelpViewer(const QString& exeName, const QStringList& arguments) {
    const QString folder = DirectoryPart(exeName);
    const QString program =
        folder.isEmpty() ? QStringLiteral("helpviewer") : folder + QStringLiteral("/helpviewer");
    // A relative help file (a bare book name) is the one in our current folder, not in the
    // viewer's working folder.
    QStringList absolute = arguments;
    absolute[0] = Absolute(ResolvePath(arguments[0]));
    return {program, absolute, folder};
}

} // namespace

void TApplication::HelpJump(const QString& topic) {
    if (FHelpFile.isEmpty())
        return;
    FLauncher->Start(HelpViewer(FExeName, {FHelpFile, topic}));
}

void TApplication::HelpContext(int context) {
    if (FHelpFile.isEmpty())
        return;
    FLauncher->Start(
        HelpViewer(FExeName, {FHelpFile, QStringLiteral("-context"), QString::number(context)}));
}

void TApplication::SetShowHints(bool on) {
    if (on == FShowHints)
        return;
    FShowHints = on;
    if (!on)
        QToolTip::hideText();
    emit ShowHintsChanged(on);
}

namespace {

// What a user does to the program: press or move something, or ask a window to close. A
// close request the program makes itself is not the window system's, so it is not spontaneous.
bool IsUserInput(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    case QEvent::Close:
        return event->spontaneous();
    default:
        return false;
    }
}

// Whether the input goes to a window of ours that is hidden: what the display server sent to
// a screen before the program hid it reaches the program only afterwards, and must not act.
bool AimedAtHiddenWindow(const QObject* watched) {
    if (const auto* widget = qobject_cast<const QWidget*>(watched))
        return !widget->window()->isVisible();
    if (const auto* window = qobject_cast<const QWindow*>(watched))
        return !window->isVisible();
    return false;
}

// An Alt+letter is a command key: one that no shortcut took must not reach a text as its letter.
bool IsUntakenCommandKey(const QObject* watched, const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Ctrl+Alt stands for AltGr on some keyboards, which does type characters.
    if (!key->modifiers().testFlag(Qt::AltModifier) ||
        key->modifiers().testFlag(Qt::ControlModifier) || key->text().isEmpty())
        return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

} // namespace

void TApplication::BeginInputHold() {
    ++FInputHolds;
}

void TApplication::EndInputHold() {
    // Still held: what the window system kept back during the step arrives here and is
    // dropped; the round trip makes sure input the display server sent so far is in. Offscreen
    // nothing is held back.
    if (FInputHolds == 1 && FFollowsWindowSystem)
        QGuiApplication::sync();
    if (FInputHolds > 0)
        --FInputHolds;
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (!FShowHints && event->type() == QEvent::ToolTip)
        return true;
    if (IsUserInput(event) && (FInputHolds > 0 || AimedAtHiddenWindow(watched)))
        return true;
    if (IsUntakenCommandKey(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}

void TApplication::SetCursor(TCursorKind cursor) {
    if (cursor == FCursor)
        return;
    FCursor = cursor;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (cursor == TCursorKind::HourGlass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TApplication::Minimize() {
    if (FMinimizing)
        return;
    FMinimizing = true;
    FMinimized.clear();
    for (TForm* form : std::as_const(FForms))
        if (form->isVisible()) {
            FMinimized.append(form); // also the one the user minimised first
            if (!form->isMinimized())
                form->showMinimized();
        }
    FMinimizing = false;
}

void TApplication::FormRestored(TForm* form) {
    if (FRestoring || !FMinimized.contains(form))
        return;
    FRestoring = true;
    const QList<TForm*> together = std::exchange(FMinimized, {});
    for (TForm* other : together)
        if (other != form && other->isVisible() && other->isMinimized())
            other->showNormal();
    FRestoring = false;
}

QFont TApplication::SansFont(int points) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    return font;
}

QFont TApplication::MonoFont(int pixelHeight) {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelHeight);
    return font;
}

void TApplication::UseClassicFonts() {
    QApplication::setFont(SansFont());
}

void TApplication::SetDialogs(std::unique_ptr<TDialogSeam> dialogs) {
    FDialogs = std::move(dialogs);
}

void TApplication::SetLauncher(std::unique_ptr<TProcessLauncher> launcher) {
    FLauncher = std::move(launcher);
}

void TApplication::SetClock(std::unique_ptr<TClock> clock) {
    FClock = std::move(clock);
}

void TApplication::SetUserFolders(std::unique_ptr<TUserFolders> folders) {
    FUserFolders = std::move(folders);
}

void TApplication::SetPrinter(std::unique_ptr<TPrinterSeam> printer) {
    FPrinter = std::move(printer);
}

void TApplication::AddForm(TForm* form) {
    if (!FForms.contains(form))
        FForms.append(form);
}

void TApplication::RemoveForm(TForm* form) {
    FForms.removeAll(form);
    FMinimized.removeAll(form);
    FActivation.Hidden(form);
}
