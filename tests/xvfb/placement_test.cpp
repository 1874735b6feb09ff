// Where the screens land on a real display, with and without a window manager.
#include "display.h"
#include "driving.h"
#include "programfixture.h"
#include "qtprint.h"
#include "xdisplay.h"

#include "aboutbox.h"
#include "disclaimer.h"
#include "questions.h"
#include "startup.h"
#include "testpicker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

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

// What xwininfo tells of one window: its output's "name: value" lines.
QMap<QString, QString> WindowInfo(const QStringList& select) {
    QProcess info;
    info.start(QStandardPaths::findExecutable(QStringLiteral("xwininfo")),
               QStringList{QStringLiteral("-tree"), QStringLiteral("-stats")} + select);
    QMap<QString, QString> values;
    if (!info.waitForFinished() || info.exitCode() != 0)
        return values;
    for (const QString& line : QString::fromLocal8Bit(info.readAllStandardOutput()).split(u'\n'))
        if (line.contains(u':'))
            values.insert(line.section(u':', 0, 0).trimmed(), line.section(u':', 1).trimmed());
    return values;
}

// The window titled `title` as the display shows it: its outermost window (the window
// manager's frame, when there is one) in the display's pixels; empty while there is none.
struct TShownWindow {
    QRect Outer;
    bool Framed = false;
};
TShownWindow ForeignWindow(const QString& title) {
    QMap<QString, QString> info = WindowInfo({QStringLiteral("-name"), title});
    TShownWindow shown;
    while (!info.isEmpty() && !info.value(QStringLiteral("Parent window id"))
                                   .contains(QLatin1String("(the root window)"))) {
        const QString parent = info.value(QStringLiteral("Parent window id")).section(u' ', 0, 0);
        info = WindowInfo({QStringLiteral("-id"), parent});
        shown.Framed = true;
    }
    if (info.isEmpty())
        return {};
    const auto number = [&info](const char* name) {
        return info.value(QLatin1String(name)).toInt();
    };
    shown.Outer = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                        number("Width"), number("Height"));
    return shown;
}

// At a screen scale that makes its design larger than the screen, the help viewer opens with
// its frame inside the screen, with and without a window manager.
TEST(PlacementTest, TheHelpViewerOpensInsideAScreenSmallerThanItsDesign) {
    REQUIRE_REAL_DISPLAY();
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "no xwininfo to read the viewer's place";
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect display(screen->geometry().topLeft(),
                        screen->geometry().size() * screen->devicePixelRatio());
    // The viewer's 840 x 560 at 1.9 is larger both ways than the display's 1280 x 1024.
    const qreal scale = 1.9;
    ASSERT_GT(840 * scale, display.width());
    ASSERT_GT(560 * scale, display.height());
    const QString title = QStringLiteral("Quillmont Help - The Questions Screen");
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "under a window manager" : "without a window manager");
        std::optional<TWindowManager> manager;
        if (managed && !manager.emplace().Start())
            GTEST_SKIP() << "no window manager (openbox) to run";
        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        viewer.setProcessEnvironment(environment);
        viewer.start(bin + QStringLiteral("helpviewer"), {bin + QStringLiteral("quillmont.hlp"),
                                                          QStringLiteral("The_Questions_Screen")});
        ASSERT_TRUE(viewer.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const TShownWindow shown = ForeignWindow(title);
            return !shown.Outer.isEmpty() && shown.Framed == managed;
        })) << "never shown, or never framed";
        // Not checked here: the check below says where it settled instead.
        (void)QTest::qWaitFor([&] { return display.contains(ForeignWindow(title).Outer); });
        const QRect place = ForeignWindow(title).Outer;
        EXPECT_TRUE(display.contains(place))
            << ::testing::PrintToString(place) << " outside " << ::testing::PrintToString(display);
        viewer.terminate();
        if (!viewer.waitForFinished(3000))
            viewer.kill();
        viewer.waitForFinished();
    }
}

} // namespace
