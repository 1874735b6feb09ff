/*
 * Tests TForm, the base class for the program's windows. It covers the order of the show, activate
 * and close handlers, activation as tracked by the application's activation model, border settings
 * mapped to Qt window flags, and placement eleven pixels above the screen's centre. It also covers
 * binding control signals to handlers that run under an error guard. TLoggingForm writes each
 * handler call into a log shared by the test, and TTestApplication supplies the application along
 * with a dialog recorder that the error tests check.
 */
#include "errors.h"
#include "form.h"
#include "testapp.h"

#include "driving.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// A screen that writes down its handlers in the order they ran.
class TLoggingForm : public TForm {
public:
    // Log refers to a list owned by the caller, which must outlive the form.
    TLoggingForm(TApplication& app, const QString& name, QStringList& log)
        : TForm(app, name), Log(log) {}
    // Records whether the window was already visible when the show handler ran; the tests expect
    // plain "show", so the handler runs before the window appears.
    void FormShow() override { Log << objectName() + (isVisible() ? " show (visible)" : " show"); }
    void FormActivate() override { Log << objectName() + " activate"; }
    void FormClose() override {
        Log << objectName() + " close";
        if (OnClose)
            OnClose();
    }
    QStringList& Log;
    std::function<void()> OnClose;
};

class FormTest : public ::testing::Test {
protected:
    TTestApplication Test;
    TApplication& App = Test.App;
    QStringList Log;
};

// Showing a form runs its show handler and then its activate handler. Showing another form makes
// that one active, while the first stays visible.
TEST_F(FormTest, ShowRunsTheShowHandlerBeforeTheWindowAppearsThenActivates) {
    TLoggingForm a(App, "StartUp", Log), b(App, "Options", Log);
    a.Show();
    a.Show(); // already showing and active: nothing runs
    b.Show();
    EXPECT_TRUE(a.Visible());
    EXPECT_EQ(
        Log, (QStringList{"StartUp show", "StartUp activate", "Options show", "Options activate"}));
    a.Show(); // visible but not active: brought to the front
    EXPECT_EQ(Log.last(), "StartUp activate");
    EXPECT_EQ(App.Activation().Active(), &a);
}

// A user activating an inactive form runs its activate handler. Once the model has been told that
// the program lost activation, the next user activation runs no handler.
TEST_F(FormTest, UserActivationFollowsTheActivationModel) {
    TLoggingForm a(App, "Questions", Log), b(App, "Notes", Log);
    a.Show();
    b.Show();
    Log.clear();
    a.UserActivates();
    EXPECT_EQ(Log, QStringList{"Questions activate"});
    App.Activation().ProgramDeactivated();
    b.UserActivates(); // back from another program
    EXPECT_EQ(Log, QStringList{"Questions activate"});
}

// close() runs FormClose, hides the window and leaves the application with no active form.
TEST_F(FormTest, ClosingRunsTheCloseHandlerAndHides) {
    TLoggingForm form(App, "TestPicker", Log);
    form.Show();
    form.close(); // the window's close command
    EXPECT_EQ(Log.last(), "TestPicker close");
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(App.Activation().Active(), nullptr);
}

// When the close handler terminates the application, the window is not hidden.
TEST_F(FormTest, CloseHandlerThatEndsTheProgramLeavesTheWindow) {
    TLoggingForm form(App, "Questions", Log);
    form.OnClose = [&] { App.Terminate(); };
    form.Show();
    form.Close();
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(App.Terminating());
}

// An exception from the close handler is shown in an error box titled with the application's
// title, and the window stays open.
TEST_F(FormTest, FailingCloseHandlerKeepsTheWindowAndShowsTheError) {
    App.SetTitle("Quillmont");
    TLoggingForm form(App, "Notes", Log);
    form.OnClose = [] { throw EPlatformError("Cannot write 'QMnotes.txt'"); };
    form.Show();
    form.Close();
    EXPECT_TRUE(form.Visible());
    Test.Dialogs->ExpectBoxes({ErrorBox("Quillmont", "Cannot write 'QMnotes.txt'")});
}

// Each case sets all three settings, so no result depends on the case before it. No border kind
// ever offers a maximize button.
TEST_F(FormTest, BorderKindsGiveTheirFrameAndIcons) {
    TForm form(App, "Form");
    struct TCase {
        TForm::TBorder Border;
        bool SystemMenu, MinimizeBox;
        bool Frame, Close, Minimize;
    };
    const TCase cases[] = {
        {TForm::TBorder::Single, true, true, true, true, true},
        {TForm::TBorder::Single, true, false, true, true, false},
        {TForm::TBorder::Dialog, true, false, true, true, false},
        {TForm::TBorder::Dialog, false, false, true, false, false}, // the test picker
        {TForm::TBorder::None, false, false, false, false, false},  // the splash
    };
    for (const TCase& c : cases) {
        form.SetBorder(c.Border, c.SystemMenu, c.MinimizeBox);
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_EQ(!flags.testFlag(Qt::FramelessWindowHint), c.Frame) << int(c.Border);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.Close) << int(c.Border);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.Minimize) << int(c.Border);
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    }
}

// Each coordinate is the screen less the window, halved and rounded to even, with eleven taken off
// the vertical one.
TEST(ScreenPlace, CentresElevenPixelsAboveTheMiddleRoundingHalvesToEven) {
    struct TCase {
        QSize Screen, Window;
        QPoint Expected;
    };
    // Third case: (800-628)/2 is 86; (600-413)/2 is 93.5, which rounds to 94, and 94 less 11 is
    // 83.
    const TCase cases[] = {
        {{1024, 768}, {629, 431}, {198, 157}}, // 197.5 -> 198, 168.5 -> 168
        {{1024, 768}, {625, 433}, {200, 157}}, // 199.5 -> 200, 167.5 -> 168
        {{800, 600}, {628, 413}, {86, 83}},
        {{640, 480}, {629, 503}, {6, -23}}, // larger than the screen: -11.5 -> -12
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ScreenPlace(c.Screen, c.Window), c.Expected)
            << c.Window.width() << "x" << c.Window.height();
}

// FinishCreation places the form with ScreenPlace, offset by the primary screen's top-left corner.
// Equal minimum and maximum sizes fix the size.
TEST_F(FormTest, PlaceOnScreenUsesThePrimaryScreen) {
    TForm form(App, "Results");
    form.SetClientSize(629, 431);
    form.SetPlacement(TForm::TPlacement::AboveCentre);
    form.FinishCreation();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.pos(), screen.topLeft() + ScreenPlace(screen.size(), QSize(629, 431)));
    EXPECT_EQ(form.size(), QSize(629, 431));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

// A base screen and an edition that resizes it in its own constructor, as the editions do.
class TBaseScreen : public TForm {
public:
    // The base sets a size and the placement kind, but the place is taken only later, in
    // FinishCreation.
    TBaseScreen(TApplication& app) : TForm(app, "Questions") {
        SetClientSize(628, 430);
        SetPlacement(TPlacement::AboveCentre);
    }
};
// The edition resizes after the base constructor has chosen the placement, so placing in the
// constructor would use the stale size.
class TEditionScreen : public TBaseScreen {
public:
    TEditionScreen(TApplication& app) : TBaseScreen(app) { SetClientSize(630, 433); }
};

TEST_F(FormTest, TheFinishingStepPlacesOnTheSizeTheEditionLeft) {
    TEditionScreen form(App);
    form.FinishCreation();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Sizes whose places differ: a place taken on the base's size would show.
    ASSERT_NE(ScreenPlace(screen.size(), QSize(628, 430)),
              ScreenPlace(screen.size(), QSize(630, 433)));
    EXPECT_EQ(form.pos(), screen.topLeft() + ScreenPlace(screen.size(), QSize(630, 433)));
}

} // namespace

namespace {

// A screen with a button and an edit bound the way screens bind their handlers.
class TBoundForm : public TForm {
public:
    // MakeControl creates a named child at the given geometry, where "&" marks the mnemonic
    // letter. Bind connects a control's signal to a member function or a lambda.
    explicit TBoundForm(TApplication& app) : TForm(app, "StartUp") {
        NextBtn = MakeControl<QPushButton>(this, "NextBtn", 10, 10, 75, 25, "&Next");
        ExitBtn = MakeControl<QPushButton>(this, "ExitBtn", 90, 10, 75, 25, "E&xit");
        Edit1 = MakeControl<QLineEdit>(this, "Edit1", 10, 40, 30, 21);
        Bind(NextBtn, &QPushButton::clicked, &TBoundForm::NextBtnClick);
        // This handler always throws, to check that the guard turns the exception into an error
        // box rather than letting it escape.
        Bind(ExitBtn, &QPushButton::clicked,
             [] { throw EConvertError("'' is not a valid integer value"); });
        Bind(Edit1, &QLineEdit::textEdited, [this] { ++Edits; });
    }
    void NextBtnClick() { ++Clicks; }

    QPushButton* NextBtn;
    QPushButton* ExitBtn;
    QLineEdit* Edit1;
    int Clicks = 0, Edits = 0;
};

// Click and SetText find a control by its object name and act on it the way a user would.
TEST(BoundControls, DriveTheirHandlersUnderTheGuard) {
    TTestApplication test;
    test.App.SetTitle("Quillmont");
    TBoundForm form(test.App);
    EXPECT_EQ(form.NextBtn->geometry(), QRect(10, 10, 75, 25));

    Click(&form, "NextBtn");
    EXPECT_EQ(form.Clicks, 1);
    form.NextBtn->setEnabled(false);
    Click(&form, "NextBtn"); // a disabled button ignores the user
    EXPECT_EQ(form.Clicks, 1);

    Click(&form, "ExitBtn");
    test.Dialogs->ExpectBoxes({ErrorBox("Quillmont", "'' is not a valid integer value")});

    // SetText drives an edit the way a user types, so textEdited fires, and it fires once.
    SetText(&form, "Edit1", "42");
    EXPECT_EQ(form.Edit1->text(), "42");
    EXPECT_EQ(form.Edits, 1);

    form.NextBtn->setEnabled(true);
    form.NextBtn->hide();
    // A hidden control cannot be driven, and FindControl throws when the named control is not of
    // the requested type.
    EXPECT_THROW(Click(&form, "NextBtn"), std::runtime_error);
    EXPECT_THROW(FindControl<QPushButton>(&form, "Edit1"), std::runtime_error);
}

} // namespace
