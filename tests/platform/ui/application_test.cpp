/*
 * Tests TApplication against scripted test doubles: end requests, plain, system and file dialogs
 * answered from queues, the Guard barrier that shows an escaping exception as one error box,
 * screen activation after boxes close, tool tips with hints off, the hour-glass cursor, the help
 * viewer launch, minimising all screens together, and where TUserFolders puts its windows folder.
 * The fixture gives every test a title, which the expected boxes carry as their caption. Boxes and
 * file dialogs are recorded by TScriptedDialogs in the order they appear, so checks on them read
 * that record after the calls.
 */
#include "application.h"
#include "errors.h"
#include "form.h"
#include "testapp.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // Every expected box in these tests carries this title as its caption.
    ApplicationTest() { App.SetTitle(QStringLiteral("Quillmont")); }

    TTestApplication Test;
    // Members are set up in declaration order, so Test exists before these references bind to its
    // parts.
    TApplication& App = Test.App;
    TScriptedDialogs& Dialogs = *Test.Dialogs;
};

// A screen that counts its handlers.
class TCountingForm : public TForm {
public:
    using TForm::TForm;
    // Counts before calling the hook, so a hook that throws still counts as one activation.
    void FormActivate() override {
        ++Activations;
        if (OnActivate)
            OnActivate();
    }
    int Activations = 0;
    std::function<void()> OnActivate;
};

// Terminate inside a handler only marks the end as asked for; the handler runs to its end,
// Terminated turns true once pending events are processed, and Run then returns 0 without entering
// the loop.
TEST_F(ApplicationTest, EndRequestTakesEffectOnceTheHandlerIsDoneAndTheLoopTurns) {
    bool restOfHandlerRan = false;
    App.Guard([&] {
        App.Terminate();
        EXPECT_TRUE(App.Terminating());
        EXPECT_FALSE(App.Terminated());
        restOfHandlerRan = true;
    });
    EXPECT_TRUE(restOfHandlerRan);
    EXPECT_FALSE(App.Terminated());
    QCoreApplication::processEvents();
    EXPECT_TRUE(App.Terminated());
    EXPECT_EQ(App.Run(), 0); // the loop does not even start
}

TEST_F(ApplicationTest, RunEndsWhenAHandlerInTheLoopAsksToEnd) {
    // Fires as soon as the loop turns, inside Guard as a real handler would be.
    QTimer::singleShot(0, &App, [&] { App.Guard([&] { App.Terminate(); }); });
    // Should the request be lost, this ends the loop anyway and the check below fails.
    QTimer::singleShot(5000, &App, [] { QCoreApplication::exit(1); });
    App.Run();
    EXPECT_TRUE(App.Terminated());
}

TEST_F(ApplicationTest, PlainBoxAfterTheEndRequestClosesAtOnceButIsShown) {
    Dialogs.QueueAnswer(QMessageBox::Cancel);
    EXPECT_EQ(App.MessageBox(QStringLiteral("first")), QMessageBox::Cancel);
    App.Terminate();
    Dialogs.QueueAnswer(QMessageBox::Cancel); // not taken: nobody answers the box
    // After Terminate the box is still recorded but returns Ok without taking the queued Cancel,
    // and is marked as closed at once.
    EXPECT_EQ(
        App.MessageBox(QStringLiteral("Required files cannot be found. Quitting application.")),
        QMessageBox::Ok);
    Dialogs.ExpectBoxes(
        {PlainBox("Quillmont", "first"),
         PlainBox("Quillmont", "Required files cannot be found. Quitting application.")});
    EXPECT_FALSE(Dialogs.Boxes()[0].ClosedAtOnce);
    EXPECT_TRUE(Dialogs.Boxes()[1].ClosedAtOnce);
}

TEST_F(ApplicationTest, SystemBoxKeepsItsCaptionIconAndAnswer) {
    Dialogs.QueueAnswer(QMessageBox::No);
    // The call takes text before caption, while the SystemBox expectation takes caption first.
    EXPECT_EQ(App.SystemMessageBox("Time is up.", "Time Has Expired", QMessageBox::Warning,
                                   QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
    Dialogs.ExpectBoxes({SystemBox("Time Has Expired", "Time is up.", QMessageBox::Warning)});
    Dialogs.ExpectNoMoreBoxes();
}

// Raise throws the error; Message is the text the error box must show.
struct TEscapingError {
    const char* Name;
    std::function<void()> Raise;
    QString Message;
};

class GuardShows : public ::testing::TestWithParam<TEscapingError> {};

TEST_P(GuardShows, TheMessageAndTheProgramGoesOn) {
    // Uses its own test application rather than the fixture, so it sets the title itself.
    TTestApplication test;
    test.App.SetTitle(QStringLiteral("Quillmont"));
    bool restOfHandlerRan = false;
    test.App.Guard([&] {
        GetParam().Raise();
        restOfHandlerRan = true;
    });
    // Guard stops the handler at the throw and catches the error there.
    EXPECT_FALSE(restOfHandlerRan);
    test.Dialogs->ExpectBoxes({ErrorBox("Quillmont", GetParam().Message)});
    // The next event runs normally.
    bool nextRan = false;
    test.App.Guard([&] { nextRan = true; });
    EXPECT_TRUE(nextRan);
    test.Dialogs->ExpectNoMoreBoxes();
}

// A platform error, a table error and a standard exception, each shown with its message unchanged.
INSTANTIATE_TEST_SUITE_P(
    Errors, GuardShows,
    ::testing::Values(
        TEscapingError{"PlatformError",
                       [] { throw EConvertError("'x' is not a valid integer value"); },
                       "'x' is not a valid integer value"},
        TEscapingError{"TableError", [] { throw EDbfError("Field 'chapter' not found"); },
                       "Field 'chapter' not found"},
        TEscapingError{"StandardError", [] { throw std::runtime_error("disk full"); },
                       "disk full"}),
    [](const ::testing::TestParamInfo<TEscapingError>& info) { return info.param.Name; });

// The inner Guard does not stop the error at its own level: the outer handler ends too, and only
// one box is shown.
TEST_F(ApplicationTest, ErrorInANestedHandlerEndsTheOuterOneWithOneBox) {
    bool outerWentOn = false;
    App.Guard([&] {
        App.Guard([] { throw EMathError("Floating point division by zero"); });
        outerWentOn = true;
    });
    EXPECT_FALSE(outerWentOn);
    Dialogs.ExpectBoxes({ErrorBox("Quillmont", "Floating point division by zero")});
}

// Dispatch runs the closure as an event of its own, so its error is shown there and the outer
// handler goes on.
TEST_F(ApplicationTest, ErrorInAnEventOfItsOwnLeavesTheRunningHandlerGoingOn) {
    bool outerWentOn = false;
    App.Guard([&] {
        App.Dispatch([] { throw EMathError("Floating point division by zero"); });
        outerWentOn = true;
    });
    EXPECT_TRUE(outerWentOn);
    Dialogs.ExpectBoxes({ErrorBox("Quillmont", "Floating point division by zero")});
}

// Showing counts 1, the plain box raises it to 2 and the error box to 3; the system box and both
// file dialogs leave it at 3.
TEST_F(ApplicationTest, ClosingBoxesActivatesTheScreenOnlyForPlainAndErrorBoxes) {
    TCountingForm form(App, QStringLiteral("Options"));
    form.Show();
    ASSERT_EQ(form.Activations, 1);

    App.MessageBox(QStringLiteral("You must select at least one objective to test on."));
    EXPECT_EQ(form.Activations, 2);
    App.Guard([] { throw EConvertError("'ab' is not a valid integer value"); });
    EXPECT_EQ(form.Activations, 3);
    App.SystemMessageBox("Time is up.", "Time Has Expired", QMessageBox::Warning);
    EXPECT_EQ(form.Activations, 3);
    App.SaveDialog("Quillmont Notes", "/", "QMnotes.txt", "text files|*.txt");
    App.OpenDialog("", "", "", "text files|*.txt");
    EXPECT_EQ(form.Activations, 3);
    ASSERT_EQ(Dialogs.FileDialogs().size(), 2);
    EXPECT_TRUE(Dialogs.FileDialogs()[0].Save);
    EXPECT_EQ(Dialogs.FileDialogs()[0].FileName, "QMnotes.txt");
}

// The activation runs as an event of its own, so its error is shown once and the handler that
// called Show still finishes.
TEST_F(ApplicationTest, FailingActivationShowsItsErrorOnce) {
    TCountingForm form(App, QStringLiteral("Results"));
    form.OnActivate = [] { throw EIniError("Cannot write '/x/EV1.INI'"); };
    bool afterShow = false;
    App.Guard([&] {
        form.Show();
        afterShow = true; // the activation is an event of its own
    });
    EXPECT_TRUE(afterShow);
    EXPECT_EQ(form.Activations, 1);
    Dialogs.ExpectBoxes({ErrorBox("Quillmont", "Cannot write '/x/EV1.INI'")});
    Dialogs.ExpectNoMoreBoxes();
}

// One file is queued, so the save dialog takes it and the open dialog finds the queue empty and
// returns an empty string, read as cancelled.
TEST_F(ApplicationTest, FileDialogsAreAnsweredFromTheQueue) {
    Dialogs.QueueFile(QStringLiteral("/tmp/QMnotes12345.txt"));
    EXPECT_EQ(App.SaveDialog("Quillmont Notes", "/", "QMnotes12345.txt", "text files|*.txt"),
              "/tmp/QMnotes12345.txt");
    EXPECT_EQ(App.OpenDialog("", "", "", "text files|*.txt"), QString()); // cancelled
    Dialogs.FileDialogsChecked();
    Dialogs.ExpectNoMoreBoxes();
}

// Names and patterns alternate between pipes, semicolons inside a pattern become spaces, and pairs
// are joined by ";;"; text without a pipe passes through unchanged.
TEST(DialogFilter, TurnsPipeSeparatedFiltersIntoDialogFilters) {
    EXPECT_EQ(DialogFilter("text files|*.txt"), "text files (*.txt)");
    EXPECT_EQ(DialogFilter("Texts|*.txt;*.doc|All|*.*"), "Texts (*.txt *.doc);;All (*.*)");
    EXPECT_EQ(DialogFilter("Images (*.png)"), "Images (*.png)");
}

// Records whether a tool tip event reached the control.
class TTipTarget : public QWidget {
public:
    // Counts only tool tip events that get as far as the control itself.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip)
            ++Tips;
        return QWidget::event(event);
    }
    int Tips = 0;
};

// With hints off the event is stopped before the control, so the count stays at 1 and rises to 2
// only once hints are back on.
TEST_F(ApplicationTest, HintsOffSwallowsToolTips) {
    TTipTarget target;
    target.setToolTip(QStringLiteral("Select all of the objectives"));
    auto tip = [&] {
        QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QCoreApplication::sendEvent(&target, &event);
    };
    tip();
    EXPECT_EQ(target.Tips, 1);
    App.SetShowHints(false);
    tip();
    EXPECT_EQ(target.Tips, 1);
    App.SetShowHints(true);
    tip();
    EXPECT_EQ(target.Tips, 2);
}

// Setting the hour glass twice and the default once leaves no override cursor, so the calls do not
// nest.
TEST_F(ApplicationTest, HourGlassOverridesTheCursorUntilSetBack) {
    App.SetCursor(TCursorKind::HourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    App.SetCursor(TCursorKind::HourGlass);
    App.SetCursor(TCursorKind::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The viewer is helpviewer in the program's folder, started there; a jump passes the help file and
// topic, a context passes "-context" and the number, and nothing starts before a help file is set.
TEST_F(ApplicationTest, HelpStartsTheViewerOfTheProgramFolder) {
    App.SetExeName(QStringLiteral("/opt/quillmont/Quillmont"));
    App.HelpJump(QStringLiteral("The_Options_Screen")); // no help file yet: nothing
    App.SetHelpFile(QStringLiteral("/opt/quillmont/quillmont.hlp"));
    App.HelpJump(QStringLiteral("The_Options_Screen"));
    App.HelpContext(12);
    EXPECT_EQ(Test.Launcher->Started,
              (QList<TLaunchCommand>{{"/opt/quillmont/helpviewer",
                                      {"/opt/quillmont/quillmont.hlp", "The_Options_Screen"},
                                      "/opt/quillmont"},
                                     {"/opt/quillmont/helpviewer",
                                      {"/opt/quillmont/quillmont.hlp", "-context", "12"},
                                      "/opt/quillmont"}}));
}

// Minimising a screen that asks minimises every shown screen, leaves hidden ones hidden, and
// restoring it restores them.
TEST_F(ApplicationTest, MinimisingAScreenThatAsksMinimisesAndRestoresThemAll) {
    TForm start(App, QStringLiteral("StartUp"));
    TForm notes(App, QStringLiteral("Notes"));
    TForm hidden(App, QStringLiteral("AboutBox"));
    start.SetMinimizesApplication(true);
    start.Show();
    notes.Show();

    // As the window's minimise command does.
    start.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(start.isMinimized());
    EXPECT_TRUE(notes.isMinimized());
    EXPECT_FALSE(hidden.isVisible());

    start.showNormal();
    EXPECT_FALSE(notes.isMinimized());

    // A screen that does not ask minimises alone.
    notes.Minimize();
    EXPECT_TRUE(notes.isMinimized());
    EXPECT_FALSE(start.isMinimized());
}

// Puts an environment variable back as it was when the test ends.
class TSavedVariable {
public:
    // Whether the variable was set is kept apart from its value, since set but empty differs from
    // unset.
    explicit TSavedVariable(const char* name)
        : FName(name), FWasSet(qEnvironmentVariableIsSet(name)), FValue(qgetenv(name)) {}
    ~TSavedVariable() {
        if (FWasSet)
            qputenv(FName, FValue);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    bool FWasSet;
    QByteArray FValue;
};

TEST(UserFolders, WindowsFolderComesFromTheEnvironmentAndIsCreated) {
    // Both variables are put back when the test ends, whatever it changed.
    TSavedVariable windows("EXAMVALE_WINDOWS_DIR");
    TSavedVariable data("XDG_DATA_HOME");
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TUserFolders folders;

    // A set variable is used as the folder as it stands, and the folder is created.
    qputenv("EXAMVALE_WINDOWS_DIR", root.filePath("win").toLocal8Bit());
    EXPECT_EQ(folders.WindowsFolder(), root.filePath("win"));
    EXPECT_TRUE(QFileInfo(root.filePath("win")).isDir());

    // An empty value counts as unset, so the folder falls back to examvale/windows under
    // XDG_DATA_HOME.
    qputenv("EXAMVALE_WINDOWS_DIR", "");
    qputenv("XDG_DATA_HOME", root.filePath("data").toLocal8Bit());
    EXPECT_EQ(folders.WindowsFolder(), root.filePath("data/examvale/windows"));
    EXPECT_TRUE(QFileInfo(root.filePath("data/examvale/windows")).isDir());
}

} // namespace
