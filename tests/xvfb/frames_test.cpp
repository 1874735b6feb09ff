// The frame buttons a window manager shows whatever a window asks for: their close command
// does what the window's design says, on a real display under openbox.
#include "display.h"
#include "driving.h"
#include "programfixture.h"
#include "xdisplay.h"

#include "aboutbox.h"
#include "disclaimer.h"
#include "form.h"
#include "itemreview.h"
#include "questions.h"
#include "startup.h"
#include "testpicker.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the close requests the window system delivers to one window.
class TCloseRequests : public QObject {
public:
    explicit TCloseRequests(QWidget* window) : FWindow(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TCloseRequests() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWindow && event->type() == QEvent::Close && event->spontaneous())
            ++Count;
        return false;
    }

private:
    QWidget* FWindow;
};

class FramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY_INPUT();
        if (!Manager.Start())
            GTEST_SKIP() << "no window manager (openbox) to run";
    }
    // Asks the window manager to close a shown window, as its close button would, and waits
    // until the program has had the request.
    void CloseByFrame(QWidget* window) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return FrameKnown(window); }));
        TCloseRequests requests(window);
        SendCloseRequest(window, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests.Count > 0; }));
    }

    TWindowManager Manager;
    TProgramFixture F;
};

// What each screen asks of a window manager's frame, as the manager reads it: only the frame
// buttons its design draws. (Some managers, openbox among them, draw their buttons whatever a
// window asks; what their close command does is told below.)
TEST(FrameRequestTest, EveryScreenAsksForTheButtonsOfItsDesign) {
    REQUIRE_DISPLAY_INPUT();
    const struct {
        const char* Screen;
        bool Frame, Close, Minimize, Maximize;
    } expected[] = {
        {"Splash", false, true, true, true}, // no frame at all: no buttons to ask about
        {"StartUp", true, true, true, false},       {"Disclaimer", true, true, true, false},
        {"Questions", true, true, true, false},     {"ItemReview", true, false, false, false},
        {"Results", true, true, true, false},       {"BuildingTestDlg", true, false, false, false},
        {"ExhibitWnd", true, true, true, true},     {"Notes", true, true, true, true},
        {"MissedItemsWnd", true, true, true, true}, {"TestPicker", true, false, false, false},
        {"AboutBox", true, false, false, false},
    };
    TProgramFixture f;
    f.Start();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.Screen);
        const TForm* form = nullptr;
        for (const TForm* candidate : f.App().Forms())
            if (candidate->objectName() == QLatin1String(e.Screen))
                form = candidate;
        ASSERT_NE(form, nullptr);
        const TFrameRequest request = FrameRequest(form);
        EXPECT_EQ(request.Frame, e.Frame);
        EXPECT_EQ(request.Close, e.Close);
        EXPECT_EQ(request.Minimize, e.Minimize);
        EXPECT_EQ(request.Maximize, e.Maximize);
    }
}

// The test picker has no close button; closed by the frame, nothing could bring a screen
// back, so the program ends.
TEST_F(FramesTest, ThePickerClosedByItsFrameEndsTheProgram) {
    for (const char* name : {"ev101.ini", "ev102.ini"})
        F.WriteTest(F.ProgramFolder(), QString::fromLatin1(name),
                    OneObjectiveSettings(QString::fromLatin1(name)));
    TProgram& program = F.Start();
    ASSERT_TRUE(F.FireSplash());
    ASSERT_TRUE(program.TestPicker->Visible());
    CloseByFrame(program.TestPicker);
    EXPECT_TRUE(F.App().Terminating());
}

// The item review has no close box: closing it by the frame changes nothing. The about box
// has no frame buttons either; its frame's close does what OK does.
TEST_F(FramesTest, TheItemReviewStaysAndTheAboutBoxHidesWhenClosedByTheFrame) {
    F.WriteTest(F.ProgramFolder(), QStringLiteral("ev101.ini"),
                OneObjectiveSettings(QStringLiteral("Frames")), 2);
    TProgram& program = F.Start();
    ASSERT_TRUE(F.FireSplash());
    Click(program.StartUp, QStringLiteral("NextBtn"));
    Click(program.Disclaimer, QStringLiteral("NextBtn"));
    TQuestions& questions = *program.Questions;
    ASSERT_TRUE(questions.Visible());

    questions.About1->trigger();
    ASSERT_TRUE(program.AboutBox->Visible());
    CloseByFrame(program.AboutBox);
    EXPECT_FALSE(program.AboutBox->Visible());
    EXPECT_TRUE(questions.Visible());

    while (questions.Visible())
        Click(&questions, QStringLiteral("NewNextBtn"));
    ASSERT_TRUE(program.ItemReview->Visible());
    CloseByFrame(program.ItemReview);
    EXPECT_TRUE(program.ItemReview->Visible());
    EXPECT_FALSE(questions.Visible());
    EXPECT_FALSE(F.App().Terminating());
}

} // namespace
