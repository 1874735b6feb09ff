// What the user does while a test is built, on a real display: clicks, double-clicks and
// close requests arrive through the display server, with and without a window manager.
#include "display.h"
#include "driving.h"
#include "programfixture.h"
#include "xdisplay.h"

#include "buildingtestdlg.h"
#include "controlform.h"
#include "disclaimer.h"
#include "questions.h"
#include "startup.h"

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
        if (GetParam()) {
            Manager = std::make_unique<TWindowManager>();
            if (!Manager->Start())
                GTEST_SKIP() << "no window manager (openbox) to run";
        }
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

INSTANTIATE_TEST_SUITE_P(Display, BuildInputTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "UnderOpenbox" : "WithoutManager");
                         });

} // namespace
