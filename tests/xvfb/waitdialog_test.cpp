// The wait dialog on a real display, during a build that takes a while.
#include "display.h"
#include "driving.h"
#include "programfixture.h"

#include "buildingtestdlg.h"
#include "disclaimer.h"
#include "questions.h"
#include "startup.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// What the display server shows in a control's place right now.
QImage OnScreen(const QWidget* control) {
    const QPoint topLeft = control->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, topLeft.x(), topLeft.y(), control->width(), control->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the control paints when asked, in the same format.
QImage AsPainted(QWidget* control) {
    return control->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Enough records that the walk takes a while; every memo empty to keep the files small.
TDbfTableSpec LargeTable(int records) {
    TDbfTableSpec table = SimpleQuestionTable(records);
    const qsizetype feedback = table.Fields.size() - 1;
    for (TDbfRecord& record : table.Records) {
        for (qsizetype memo = 0; memo < 6; ++memo)
            record.Values[memo].clear();
        record.Values[feedback].clear();
    }
    return table;
}

TEST(WaitDialogTest, ItsTextAndBarAreOnScreenDuringTheBuild) {
    REQUIRE_REAL_DISPLAY();
    constexpr int Records = 20000;
    TProgramFixture fixture;
    fixture.WriteTest(fixture.ProgramFolder(), QStringLiteral("ev101.ini"),
                      QStringLiteral("[TestInfo]\nTest Name=Large\nNumber of Questions=10\n"
                                     "Time Limit=60\n[Objectives]\nObjectiveCount=1\n"
                                     "Objective0=Objective 1\n"),
                      -1);
    WriteDbf(fixture.ProgramFolder() + QStringLiteral("/ev101.dbf"), LargeTable(Records));
    TProgram& program = fixture.Start();
    ASSERT_TRUE(fixture.FireSplash());
    Click(program.StartUp, QStringLiteral("NextBtn"));

    TBuildingTestDlg* dialog = program.BuildingTestDlg;
    QImage label1, label2, barHalf, barEnd;
    // Looked at from inside the walk, as the user sees it while the build runs.
    QObject::connect(dialog->ProgressBar, &QProgressBar::valueChanged, dialog, [&](int value) {
        const int maximum = dialog->ProgressBar->maximum();
        if (barHalf.isNull() && value >= maximum / 2) {
            label1 = OnScreen(dialog->Label1);
            label2 = OnScreen(dialog->Label2);
            barHalf = OnScreen(dialog->ProgressBar);
        } else if (barEnd.isNull() && value >= maximum - 1) {
            barEnd = OnScreen(dialog->ProgressBar);
        }
    });
    Click(program.Disclaimer, QStringLiteral("NextBtn"));

    EXPECT_TRUE(program.Questions->Visible());
    EXPECT_FALSE(dialog->Visible());
    ASSERT_FALSE(label1.isNull());
    ASSERT_FALSE(barEnd.isNull());
    dialog->QWidget::show(); // painted again, off the walk, for comparison
    EXPECT_TRUE(label1 == AsPainted(dialog->Label1)) << "the first line is not on screen";
    EXPECT_TRUE(label2 == AsPainted(dialog->Label2)) << "the second line is not on screen";
    // The bar moved on screen between the middle and the end of the walk.
    EXPECT_FALSE(barHalf == barEnd) << "the bar stood still";
    dialog->QWidget::hide();
}

} // namespace
