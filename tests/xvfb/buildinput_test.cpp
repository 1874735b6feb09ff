// What the user does while a test is built, on a real display: clicks, double-clicks and
// close requests arrive through the display server, with and without a window manager.
#include "display.h"
#include "driving.h"
#include "programfixture.h"
#include "xdisplay.h"

#include "buildingtestdlg.h"
#include "controlform.h"
#include "disclaimer.h"
#include "itemreview.h"
#include "practiceprogram.h"
#include "questions.h"
#include "rslistbox.h"
#include "startup.h"
#include "tzdbf.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class BuildInputTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY_INPUT();
        if (!StartWindowManager(GetParam(), Manager))
            GTEST_SKIP() << "no window manager (openbox) to run";
        F.WriteTest(F.ProgramFolder(), QStringLiteral("ev101.ini"),
                    QStringLiteral("[TestInfo]\nTest Name=Large\nNumber of Questions=5\n"
                                   "Time Limit=60\n[Objectives]\nObjectiveCount=1\n"
                                   "Objective0=Objective 1\n"),
                    Records);
        TProgram& program = F.Start();
        ASSERT_TRUE(F.FireSplash());
        Click(program.StartUp, QStringLiteral("NextBtn"));
        Options = program.Disclaimer;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Options));
        if (Manager) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return FrameKnown(Options); }));
        }
        // Every walk of the table starts its bar at 2; `DuringWalk` runs once, a tenth in.
        QObject::connect(program.BuildingTestDlg->ProgressBar, &QProgressBar::valueChanged,
                         [this](int value) {
                             if (value == 2)
                                 ++Walks;
                             if (value >= Records / 10 && DuringWalk)
                                 std::exchange(DuringWalk, nullptr)();
                         });
    }
    void TearDown() override {
        if (F.Started())
            F.App().SetCursor(TCursorKind::Default);
    }

    TProgram& Program() { return F.Program(); }
    QPoint OnScreen(const QWidget* control) {
        return control->mapToGlobal(control->rect().center());
    }
    // The build is over and whatever the display server held for the program has reached it.
    void WaitForTheBuild() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Program().Questions->Visible() && !Program().BuildingTestDlg->Visible(); },
            60000));
        QGuiApplication::sync();
        QCoreApplication::processEvents();
    }

    static constexpr int Records = 3000;
    TProgramFixture F;
    std::unique_ptr<TWindowManager> Manager;
    TDisclaimer* Options = nullptr;
    int Walks = 0;
    std::function<void()> DuringWalk;
};

TEST_P(BuildInputTest, ADoubleClickOnStartTestBuildsOneTest) {
    const QPushButton* startTest = FindControl<QPushButton>(Options, QStringLiteral("NextBtn"));
    FakeClick(OnScreen(startTest), 2);
    WaitForTheBuild();
    EXPECT_EQ(Walks, 1) << "the second click built the test again";
    EXPECT_TRUE(Program().Questions->Visible());
    EXPECT_FALSE(Options->Visible());
    EXPECT_FALSE(Program().BuildingTestDlg->Visible());
    EXPECT_EQ(Program().ControlForm->RecordNo.size(), 6);
}

TEST_P(BuildInputTest, ClosingTheOptionsScreenDuringTheBuildIsDropped) {
    const QPushButton* startTest = FindControl<QPushButton>(Options, QStringLiteral("NextBtn"));
    DuringWalk = [this] { SendCloseRequest(Options); };
    FakeClick(OnScreen(startTest));
    WaitForTheBuild();
    EXPECT_EQ(Walks, 1);
    EXPECT_TRUE(Program().Questions->Visible());
    EXPECT_FALSE(Program().StartUp->Visible()) << "the start screen came back over the test";
    EXPECT_FALSE(Options->Visible());
}

// Under a window manager, a click on the options screen raises it; the wait dialog stays
// above it, so the progress does not vanish behind a screen that looks frozen.
TEST_P(BuildInputTest, AClickOnTheOptionsScreenLeavesTheWaitDialogAbove) {
    if (!Manager)
        GTEST_SKIP() << "stacking is the window manager's";
    const QPushButton* startTest = FindControl<QPushButton>(Options, QStringLiteral("NextBtn"));
    const std::uint32_t options = std::uint32_t(Options->winId());
    QList<std::uint32_t> stacking;
    DuringWalk = [&] {
        const std::uint32_t dialog = std::uint32_t(Program().BuildingTestDlg->winId());
        // On the options screen's status bar, away from the wait dialog and every button.
        FakeClick(Options->mapToGlobal(QPoint(20, Options->height() - 6)));
        // The window manager acts on its own; watch it for a while.
        const QDeadlineTimer deadline(1500);
        while (!deadline.hasExpired()) {
            stacking = StackingOrder();
            if (stacking.indexOf(options) > stacking.indexOf(dialog))
                break;
            QThread::msleep(20);
        }
        stacking << dialog;
    };
    FakeClick(OnScreen(startTest));
    WaitForTheBuild();
    ASSERT_GE(stacking.size(), 3);
    const std::uint32_t dialog = stacking.takeLast();
    ASSERT_TRUE(stacking.contains(dialog));
    EXPECT_GT(stacking.indexOf(dialog), stacking.indexOf(options))
        << "the options screen was raised over the wait dialog";
}

// A click the server sent to a screen that the program hides before handling it does not act
// on the hidden screen; on a screen still shown it does.
TEST_P(BuildInputTest, AClickReachingAHiddenScreenDoesNotAct) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        Options->rsListBox1->CheckAll();
        Options->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Options));
        QGuiApplication::sync();
        QCoreApplication::processEvents();
        const auto* selectNone = FindControl<QPushButton>(Options, QStringLiteral("SelectNoneBtn"));
        // In the program's queue, not handled yet.
        FakeClick(OnScreen(selectNone));
        if (hidden)
            Options->Hide();
        QGuiApplication::sync();
        QTest::qWait(50);
        EXPECT_EQ(Options->rsListBox1->Checked(0), hidden);
    }
}

INSTANTIATE_TEST_SUITE_P(Display, BuildInputTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "UnderOpenbox" : "WithoutManager");
                         });

// Runs `action` each time `target` receives an event of `type`, before the target handles it.
class TEventWatch : public QObject {
public:
    TEventWatch(QObject* target, QEvent::Type type, std::function<void()> action)
        : FType(type), FAction(std::move(action)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == FType)
            FAction();
        return false;
    }

private:
    QEvent::Type FType;
    std::function<void()> FAction;
};

// One press of Start Test (Practice: Start) gives one test, whatever else the user clicks until
// the question screen is up and the options screen gone; what is clicked after that counts.
struct TStartCase {
    const char* Edition;
    bool WindowManager;
};

class StartClicksTest : public ::testing::TestWithParam<TStartCase> {
protected:
    static constexpr int Questions = 20;

    void SetUp() override {
        REQUIRE_DISPLAY_INPUT();
        if (!StartWindowManager(GetParam().WindowManager, Manager))
            GTEST_SKIP() << "no window manager (openbox) to run";
    }

    bool Practice() const { return QLatin1String(GetParam().Edition) == "Practice"; }

    // A fresh program on its options screen; returns its start button.
    QPushButton* OpenOptions(int records) {
        F = std::make_unique<TProgramFixture>();
        Walks = 0;
        F->WriteTest(F->ProgramFolder(), QStringLiteral("ev101.ini"),
                     QStringLiteral("[TestInfo]\nTest Name=Large\nNumber of Questions=%1\n"
                                    "Time Limit=60\n[Objectives]\nObjectiveCount=1\n"
                                    "Objective0=Objective 1\n")
                         .arg(Questions),
                     records);
        TProgram& program = Practice()
                                ? F->Start({}, {},
                                           [](TApplication& app) {
                                               return std::make_unique<TPracticeProgram>(app);
                                           })
                                : F->Start();
        EXPECT_TRUE(F->FireSplash());
        Click(program.StartUp, QStringLiteral("NextBtn"));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(program.Disclaimer));
        if (Manager)
            EXPECT_TRUE(QTest::qWaitFor([&] { return FrameKnown(program.Disclaimer); }));
        QObject::connect(program.BuildingTestDlg->ProgressBar, &QProgressBar::valueChanged,
                         [this](int value) {
                             if (value == 2)
                                 ++Walks;
                         });
        // Created now, so that the storm can watch for its window.
        program.Questions->winId();
        auto* start = FindControl<QPushButton>(
            program.Disclaimer, Practice() ? QStringLiteral("Button1") : QStringLiteral("NextBtn"));
        // Settled where the window manager put it before anything aims at it.
        QGuiApplication::sync();
        QCoreApplication::processEvents();
        return start;
    }

    TProgram& Program() { return F->Program(); }

    // The test is built and shown, and whatever the display server sent has been handled.
    void Settle() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Program().Questions->Visible() && !Program().BuildingTestDlg->Visible(); },
            60000));
        for (int i = 0; i < 5; ++i) {
            QGuiApplication::sync();
            QTest::qWait(20);
        }
    }

    void ExpectOneTest() {
        EXPECT_EQ(Walks, 1) << "a click after the build started another";
        EXPECT_TRUE(Program().Questions->Visible() || Program().ItemReview->Visible());
        EXPECT_FALSE(Program().Disclaimer->Visible());
        EXPECT_FALSE(Program().StartUp->Visible());
        EXPECT_FALSE(Program().BuildingTestDlg->Visible());
        EXPECT_EQ(Program().ControlForm->RecordNo.size(), Questions + 1);
    }

    static QPoint OnScreen(const QWidget* control) {
        return control->mapToGlobal(control->rect().center());
    }

    std::unique_ptr<TWindowManager> Manager;
    std::unique_ptr<TProgramFixture> F;
    int Walks = 0;
};

// The last instant of the command: the question screen is shown, the options screen not yet
// hidden, and a click reaches the start button through the server.
TEST_P(StartClicksTest, AClickAsTheQuestionScreenShowsStartsNothing) {
    QPushButton* start = OpenOptions(500);
    bool clicked = false;
    TEventWatch watch(Program().Questions, QEvent::Show, [&] {
        if (!std::exchange(clicked, true))
            FakeClick(OnScreen(start));
    });
    FakeClick(OnScreen(start));
    Settle();
    ASSERT_TRUE(clicked);
    ExpectOneTest();
    EXPECT_EQ(Program().Questions->windowTitle(), QStringLiteral("Item 1 of %1").arg(Questions));
}

// While the command still runs, the question screen already shown: a click on its Next is
// dropped too, so the test opens on item 1.
TEST_P(StartClicksTest, AClickOnTheQuestionScreenBeforeTheCommandEndsIsDropped) {
    QPushButton* start = OpenOptions(500);
    bool clicked = false;
    QObject::connect(Program().Questions->TzDbf1, &TTzDbf::DataChange, [&] {
        if (Program().CurrentItem == 1 && !std::exchange(clicked, true)) {
            QWidget* next = Program().Questions->findChild<QWidget*>(QStringLiteral("NewNextBtn"));
            FakeClick(OnScreen(next));
        }
    });
    FakeClick(OnScreen(start));
    Settle();
    ASSERT_TRUE(clicked);
    ExpectOneTest();
    EXPECT_EQ(Program().Questions->windowTitle(), QStringLiteral("Item 1 of %1").arg(Questions));
}

// Once the question screen is up, a click is the user's: it is carried out.
TEST_P(StartClicksTest, AClickOnTheShownQuestionScreenCounts) {
    QPushButton* start = OpenOptions(500);
    FakeClick(OnScreen(start));
    Settle();
    ExpectOneTest();
    QWidget* next = Program().Questions->findChild<QWidget*>(QStringLiteral("NewNextBtn"));
    ASSERT_TRUE(next && next->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Program().Questions));
    FakeClick(OnScreen(next));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return Program().Questions->windowTitle() == QStringLiteral("Item 2 of %1").arg(Questions);
    }));
}

// An impatient user keeps clicking where Start Test was, through the build and a little past
// the question screen's arrival, over many runs: every run builds one test.
TEST_P(StartClicksTest, AStormOfClicksBuildsOneTest) {
    constexpr int Runs = 8;
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE(run);
        QPushButton* start = OpenOptions(3000);
        const QPoint at = OnScreen(start);
        TClickStorm storm(at, 15, std::uint32_t(Program().Questions->winId()));
        Settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !storm.Running(); }, 20000));
        Settle();
        ExpectOneTest();
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Display, StartClicksTest,
                         ::testing::Values(TStartCase{"Quillmont", false},
                                           TStartCase{"Quillmont", true},
                                           TStartCase{"Practice", false},
                                           TStartCase{"Practice", true}),
                         [](const auto& info) {
                             return std::string(info.param.Edition) +
                                    (info.param.WindowManager ? "UnderOpenbox" : "WithoutManager");
                         });

} // namespace
