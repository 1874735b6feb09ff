// The score report's box about another program's lock, on a real display, with and without a
// window manager: closed by a real click once the lock is free, it lets the report be written,
// and the activation that closing it brings from the window system writes nothing again.
#include "display.h"
#include "programfixture.h"
#include "xdisplay.h"

#include "controlform.h"
#include "itemreview.h"
#include "results.h"
#include "splash.h"
#include "timer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each write replaces the file by a rename: a new write is a new file.
ino_t FileId(const QString& path) {
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QMessageBox* ShownBox() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window);
            box && box->isVisible() && box->windowHandle() && box->windowHandle()->isExposed())
            return box;
    return nullptr;
}

class ScoreBoxTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY_INPUT();
        if (!StartWindowManager(GetParam(), Manager))
            GTEST_SKIP() << "no window manager (openbox) to run";
        TProgram& program = F.Start();
        program.Splash->Timer1->SetEnabled(false);
        program.Splash->Hide();
        // Boxes the user closes, as the program shows them.
        F.App().SetDialogs(std::make_unique<TDialogSeam>());
    }
    void TearDown() override {
        if (Lock >= 0)
            close(Lock);
    }

    // Grade Now on a test of one objective, 1 of 2 right, with the score file asked for.
    void Grade() {
        TProgram& program = F.Program();
        program.Settings.TestDbfName = QStringLiteral("ev123.dbf");
        program.Settings.WriteScores = 1;
        program.Settings.PassingScore = 700;
        program.Settings.PassPercent = 70;
        TControlForm& control = *program.ControlForm;
        control.AllObjectives = {QStringLiteral("Routing")};
        for (QStringList* list :
             {&control.userAnswers, &control.QuestionList, &control.marked, &control.incompletes,
              &control.Objective, &control.ObjectiveNo, &control.correctAnswers})
            *list = QStringList{QStringLiteral("0")};
        for (const char* answer : {"A    ", "B    "}) {
            control.correctAnswers << QStringLiteral("A");
            control.userAnswers << QString::fromLatin1(answer);
            control.marked << QStringLiteral("o");
            control.incompletes << QStringLiteral("o");
            control.Objective << QStringLiteral("Routing");
            control.QuestionList << QStringLiteral("Question?");
        }
        program.Settings.NumberOfQuestions = 2;
        F.App().Guard([&control] { control.GradeTest(); });
    }

    TProgramFixture F;
    std::unique_ptr<TWindowManager> Manager;
    int Lock = -1;
};

TEST_P(ScoreBoxTest, ClosingTheLockBoxWritesTheReportOnceTheLockIsFree) {
    const QString folder = F.App().UserFolders().WindowsFolder();
    const QString path = folder + QStringLiteral("/123.INI");
    const QByteArray old = "[Overall Test Scores]\r\nQuillmontScore=400\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // Another program's report holds the folder's lock.
    Lock = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(Lock, LOCK_EX), 0);

    // While the box is open: the other program lets go, and the user presses OK.
    QStringList boxes;
    const QWindow* boxOwner = nullptr;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox* box = ShownBox();
        if (!box || boxes.contains(box->text()))
            return;
        boxes << box->text();
        boxOwner = box->windowHandle()->transientParent();
        close(std::exchange(Lock, -1));
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        FakeClick(ok->mapToGlobal(ok->rect().center()));
    });
    watch.start(50);
    // Graded from the item review, which the grader hides only once the report is shown.
    F.Program().ItemReview->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Program().ItemReview));
    Grade();
    EXPECT_EQ(boxes, QStringList({QStringLiteral("Cannot write the settings file \"%1\": another "
                                                 "program is writing its scores there")
                                      .arg(path)}));
    EXPECT_EQ(boxOwner, F.Program().Results->windowHandle()) << "the box belongs to another screen";
    EXPECT_EQ(ReadBytes(path), "[Overall Test Scores]\r\nQuillmontScore=500\r\n"
                               "QuillmontGrade=Fail\r\n[Routing]\r\nQuillmontScore=50\r\n");

    // The window system gives the focus back to the score report: that is no activation of
    // the report from another window, and nothing is written again.
    const ino_t written = FileId(path);
    QTest::qWait(1000);
    EXPECT_EQ(FileId(path), written);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(F.App().Activation().Active(), F.Program().Results);
}

INSTANTIATE_TEST_SUITE_P(Display, ScoreBoxTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "UnderOpenbox" : "WithoutManager");
                         });

} // namespace
