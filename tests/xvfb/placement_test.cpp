// Where the screens land on a real display, with and without a window manager.
#include "display.h"
#include "driving.h"
#include "programfixture.h"
#include "qtprint.h"
#include "xdisplay.h"

#include "aboutbox.h"
#include "brisquetprogram.h"
#include "disclaimer.h"
#include "itemreview.h"
#include "notes.h"
#include "practiceprogram.h"
#include "questions.h"
#include "results.h"
#include "startup.h"
#include "tablewriter.h"
#include "testpicker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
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

// A user's walk through an edition's screens: each step does what the user does, and the
// screens it shows are given time to settle.
struct TWalkStep {
    const char* Does;
    // Whether the step is there to take: a menu command an edition removed is not, nor a
    // screen it never shows.
    std::function<bool(TProgram&)> Available;
    std::function<void(TProgramFixture&, TProgram&)> Do;
    bool GradedOnly = false; // from the last item on: editions that grade a test
};

bool Always(TProgram&) {
    return true;
}

const TWalkStep Walk[] = {
    {"the splash ends: the test picker", Always,
     [](TProgramFixture& f, TProgram&) { f.FireSplash(); }},
    {"a test picked: the start screen", Always,
     [](TProgramFixture&, TProgram& p) {
         p.TestPicker->ListBox1->setCurrentRow(0);
         Click(p.TestPicker, QStringLiteral("BitBtn1"));
     }},
    {"Next: the options screen", Always,
     [](TProgramFixture&, TProgram& p) { Click(p.StartUp, QStringLiteral("NextBtn")); }},
    {"Start Test: the wait dialog, then the question screen", Always,
     [](TProgramFixture&, TProgram& p) {
         // An edition may put Start Test on a button of its own.
         const bool own =
             FindControl<QPushButton>(p.Disclaimer, QStringLiteral("NextBtn"))->isHidden();
         Click(p.Disclaimer, own ? QStringLiteral("Button1") : QStringLiteral("NextBtn"));
     }},
    {"About: the about box", [](TProgram& p) { return p.Questions->About1 != nullptr; },
     [](TProgramFixture&, TProgram& p) { p.Questions->About1->trigger(); }},
    {"its OK", [](TProgram& p) { return p.AboutBox->Visible(); },
     [](TProgramFixture&, TProgram& p) { Click(p.AboutBox, QStringLiteral("OKButton")); }},
    {"About again: the about box", [](TProgram& p) { return p.Questions->About1 != nullptr; },
     [](TProgramFixture&, TProgram& p) { p.Questions->About1->trigger(); }},
    {"its OK", [](TProgram& p) { return p.AboutBox->Visible(); },
     [](TProgramFixture&, TProgram& p) { Click(p.AboutBox, QStringLiteral("OKButton")); }},
    {"Open Notes: the notes", [](TProgram& p) { return p.Questions->OpenNotes1 != nullptr; },
     [](TProgramFixture&, TProgram& p) { p.Questions->OpenNotes1->trigger(); }},
    {"the notes closed", [](TProgram& p) { return p.Notes->Visible(); },
     [](TProgramFixture&, TProgram& p) { p.Notes->Close(); }},
    {"Next past the last item: the item review", Always,
     [](TProgramFixture&, TProgram& p) {
         while (p.Questions->Visible())
             Click(p.Questions, QStringLiteral("NewNextBtn"));
     },
     true},
    {"Review Item: the question screen again", Always,
     [](TProgramFixture&, TProgram& p) {
         SetText(p.ItemReview, QStringLiteral("Edit1"), QStringLiteral("1"));
         Click(p.ItemReview, QStringLiteral("Button4"));
     },
     true},
    {"Item Review: the item review again", Always,
     [](TProgramFixture&, TProgram& p) { Click(p.Questions, QStringLiteral("ItemReviewBtn")); },
     true},
    {"Grade Now: the score report", Always,
     [](TProgramFixture&, TProgram& p) { Click(p.ItemReview, QStringLiteral("Button3")); }, true},
    {"Show Me What I Missed: the missed items", Always,
     [](TProgramFixture&, TProgram& p) {
         Click(p.Results, QStringLiteral("ShowMeWhatIMissedBtn"));
     },
     true},
};

struct TEditionWalk {
    const char* Name;
    TProgramFixture::TProgramFactory Factory;
    bool Grades;
    QStringList Shown; // the screens the walk must have shown
};

const TEditionWalk EditionWalks[] = {
    {"Quillmont",
     {},
     true,
     {"TestPicker", "StartUp", "Disclaimer", "BuildingTestDlg", "Questions", "AboutBox", "Notes",
      "ItemReview", "Results", "MissedItemsWnd"}},
    {"Practice",
     [](TApplication& app) { return std::make_unique<TPracticeProgram>(app); },
     true,
     {"TestPicker", "StartUp", "Disclaimer", "BuildingTestDlg", "Questions", "ItemReview",
      "Results", "MissedItemsWnd"}},
    {"Brisquet",
     [](TApplication& app) { return std::make_unique<TBrisquetProgram>(app); },
     false,
     {"TestPicker", "StartUp", "Disclaimer", "BuildingTestDlg", "Questions", "Notes"}},
};

// Long enough a walk of the table that the wait dialog is seen, and seen settled.
constexpr int WalkRecords = 3000;
// The window manager frames a window and the program answers within this; a screen that
// moves later than this after it shows is not caught.
constexpr int SettleMs = 400;

class ScreenPlaceTest : public ::testing::TestWithParam<bool> {};

// Every screen that shows, shows at its final place: from the moment the display maps it,
// on every showing, it stays where the placement rule puts its outer window.
TEST_P(ScreenPlaceTest, EveryScreenShowsAtItsFinalPlaceAndStaysThere) {
    REQUIRE_DISPLAY_INPUT();
    const bool managed = GetParam();
    std::optional<TWindowManager> manager;
    if (managed && !manager.emplace().Start())
        GTEST_SKIP() << "no window manager (openbox) to run";
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0)
        << "the rule below is in the display's pixels";
    for (const TEditionWalk& edition : EditionWalks) {
        SCOPED_TRACE(edition.Name);
        TProgramFixture f;
        TDbfTableSpec table = SimpleQuestionTable(WalkRecords);
        // The Brisquet edition reads a field of its own.
        table.Fields << TDbfFieldDef{"BRISQUET", 'L', 1};
        for (TDbfRecord& record : table.Records)
            record.Values << QStringLiteral("T");
        for (const char* name : {"ev101", "ev102"}) {
            f.WriteTest(f.ProgramFolder(), QString::fromLatin1(name) + QStringLiteral(".ini"),
                        QStringLiteral("[TestInfo]\nTest Name=%1\nNumber of Questions=2\n"
                                       "Time Limit=30\n[Objectives]\nObjectiveCount=1\n"
                                       "Objective0=Objective 1\n")
                            .arg(QLatin1String(name)),
                        -1);
            WriteDbf(f.ProgramFolder() + u'/' + QLatin1String(name) + QStringLiteral(".dbf"),
                     table);
        }
        TPlaceRecorder recorder;
        TProgram& program = f.Start({}, {}, edition.Factory);
        for (const TWalkStep& step : Walk) {
            SCOPED_TRACE(step.Does);
            if ((step.GradedOnly && !edition.Grades) || !step.Available(program))
                continue;
            step.Do(f, program);
            QTest::qWait(SettleMs);
        }
        QStringList shown;
        for (const TForm* form : f.App().Forms()) {
            const QList<TPlaceRecorder::TSample> samples = recorder.Samples(form);
            if (samples.isEmpty())
                continue;
            SCOPED_TRACE(form->objectName().toStdString());
            shown << form->objectName();
            const QRect client = samples.front().Client;
            for (qsizetype i = 0; i < samples.size(); ++i)
                if (samples[i].Client != client) {
                    ADD_FAILURE() << "moved from " << ::testing::PrintToString(client) << " to "
                                  << ::testing::PrintToString(samples[i].Client) << " on showing "
                                  << samples[i].Showing << ", sample " << i;
                    break;
                }
            const TPlaceRecorder::TSample& last = samples.back();
            EXPECT_EQ(last.Frame.isNull(), !managed || form->Border() == TForm::TBorder::None);
            const QRect outer = last.Client.marginsAdded(last.Frame);
            EXPECT_EQ(outer.topLeft(), form->Placement() == TForm::TPlacement::Centred
                                           ? Centred(outer.size())
                                           : AboveCentre(outer.size()))
                << "outer window " << ::testing::PrintToString(outer) << " on "
                << ::testing::PrintToString(area);
        }
        for (const QString& screen : edition.Shown)
            EXPECT_TRUE(shown.contains(screen)) << screen.toStdString() << " never seen shown";
    }
}

INSTANTIATE_TEST_SUITE_P(Display, ScreenPlaceTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "UnderOpenbox" : "WithoutManager");
                         });

// A window manager that says it tells the frame beforehand and never does, or one that has
// ended and left that said: the screens show, where they show without a window manager.
TEST(PlacementTest, AWindowManagerThatDoesNotAnswerLeavesThePlaceAsWithoutOne) {
    REQUIRE_DISPLAY_INPUT();
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "a window manager that has ended" : "a silent window manager");
        TSilentWindowManager marks(gone);
        ASSERT_TRUE(marks.Started());
        TProgramFixture f;
        f.WriteTest(f.ProgramFolder(), QStringLiteral("ev101.ini"), OneObjectiveSettings("First"));
        TProgram& program = f.Start();
        f.FireSplash();
        const QRect start = OuterPlace(program.StartUp);
        EXPECT_EQ(start.size(), program.StartUp->size());
        EXPECT_EQ(start.topLeft(), AboveCentre(program.StartUp->size()));
        Click(program.StartUp, QStringLiteral("NextBtn"));
        const QRect options = OuterPlace(program.Disclaimer);
        EXPECT_EQ(options.topLeft(), AboveCentre(program.Disclaimer->size()));
    }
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
