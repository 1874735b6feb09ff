// Where the screens land on a real display, with and without a window manager.
#include "display.h"
#include "driving.h"
#include "programfixture.h"
#include "xdisplay.h"

#include "aboutbox.h"
#include "disclaimer.h"
#include "questions.h"
#include "startup.h"
#include "testpicker.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The outer window as the user sees it, once the display has it.
QRect OuterPlace(QWidget* window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    return window->frameGeometry();
}

QPoint AboveCentre(const QSize& outer) {
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    return area.topLeft() + ScreenPlace(area.size(), outer);
}

QPoint Centred(const QSize& outer) {
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    return area.topLeft() +
           QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
}

// The outer window, once the window manager has framed it and it has had the time to settle
// where `rule` puts a window of its outer size.
QRect FramedPlace(QWidget* window, QPoint (*rule)(const QSize&)) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return FrameKnown(window); })) << "never framed";
    // Not checked here: the caller's check says where it settled instead.
    (void)QTest::qWaitFor(
        [&] { return window->frameGeometry().topLeft() == rule(window->frameGeometry().size()); });
    return OuterPlace(window);
}

// Under a window manager the rule holds for the outer window, frame and title bar included.
TEST(PlacementTest, ScreensArePlacedOnTheirOuterSizeUnderAWindowManager) {
    REQUIRE_REAL_DISPLAY();
    TWindowManager manager;
    if (!manager.Start())
        GTEST_SKIP() << "no window manager (openbox) to run";
    TProgramFixture f;
    f.WriteTest(f.ProgramFolder(), QStringLiteral("ev101.ini"), OneObjectiveSettings("First"));
    TProgram& program = f.Start();
    f.FireSplash();

    const QRect start = FramedPlace(program.StartUp, AboveCentre);
    EXPECT_GT(start.height(), program.StartUp->height()) << "no title bar";
    EXPECT_EQ(start.topLeft(), AboveCentre(start.size()));

    Click(program.StartUp, QStringLiteral("NextBtn"));
    Click(program.Disclaimer, QStringLiteral("NextBtn"));
    const QRect questions = FramedPlace(program.Questions, AboveCentre);
    EXPECT_EQ(questions.topLeft(), AboveCentre(questions.size()));

    program.Questions->About1->trigger();
    const QRect about = FramedPlace(program.AboutBox, Centred);
    EXPECT_EQ(about.topLeft(), Centred(about.size()));
}

// Without a window manager there is no frame: the exact places of the client area stand.
TEST(PlacementTest, ScreensKeepTheirExactPlacesWithoutAWindowManager) {
    REQUIRE_REAL_DISPLAY();
    TProgramFixture f;
    f.WriteTest(f.ProgramFolder(), QStringLiteral("ev101.ini"), OneObjectiveSettings("First"));
    f.WriteTest(f.ProgramFolder(), QStringLiteral("ev102.ini"), OneObjectiveSettings("Second"));
    TProgram& program = f.Start();
    f.FireSplash();
    const QRect picker = OuterPlace(program.TestPicker);
    EXPECT_EQ(picker.size(), program.TestPicker->size());
    EXPECT_EQ(picker.topLeft(), Centred(program.TestPicker->size()));

    program.TestPicker->ListBox1->setCurrentRow(0);
    Click(program.TestPicker, QStringLiteral("BitBtn1"));
    const QRect start = OuterPlace(program.StartUp);
    EXPECT_EQ(start.size(), program.StartUp->size());
    EXPECT_EQ(start.topLeft(), AboveCentre(program.StartUp->size()));
}

} // namespace
