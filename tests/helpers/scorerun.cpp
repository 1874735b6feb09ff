// A program that grades a made-up test and writes its score report, started as a process by
// the tests of what happens between programs: it runs through RunProgram as every edition
// does, with the real application object, so it answers signals as they do. The score folder
// comes from EXAMVALE_WINDOWS_DIR; the test is "ev123", so the score file is 123.INI.
//
//   scorerun race <run>  prints "ready", waits for a line on its input, then grades run <run>
//                        (objective "Shared" with <run> of 10 right, and its own objectives
//                        "Run <run> part 1" to "part 4", right) and prints "<score> <grade>"
//   scorerun loop        grades, prints "saving" and writes the report over and over
//   scorerun box         opens a message box and prints "box" while it is open
//   scorerun once        grades and writes once
//
// Every mode but box prints the boxes shown ("box: <text>") and closes them as OK would.
//
// Each mode then asks the program to end; the exit code is the message loop's.
#include "application.h"
#include "controlform.h"
#include "results.h"
#include "runprogram.h"
#include "splash.h"
#include "timer.h"

#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Nobody is there to answer a box.
class TPrintedDialogs : public TDialogSeam {
public:
    QMessageBox::StandardButton ShowMessage(const TMessageRequest& request) override {
        Say(QStringLiteral("box: ") + request.Text);
        return ClosedAtOnceAnswer(request.Buttons);
    }
};

class TScoreRun : public TProgram {
public:
    explicit TScoreRun(TApplication& app) : TProgram(app) {
        // The box mode shows a real one.
        if (app.Arguments().value(0) != QLatin1String("box"))
            app.SetDialogs(std::make_unique<TPrintedDialogs>());
        // Once the screens exist and the message loop runs.
        QTimer::singleShot(0, &app, [this] { Run(); });
    }

private:
    void Run() {
        // No start-up decision: the test is set up here.
        Splash->Timer1->SetEnabled(false);
        Splash->Hide();
        const QStringList arguments = App.Arguments();
        const QString mode = arguments.value(0);
        if (mode == QLatin1String("race")) {
            Say(QStringLiteral("ready"));
            std::string line;
            std::getline(std::cin, line);
            Grade(arguments.value(1).toInt());
            Say(Results->UserScore->text() + u' ' + Results->Grade->text());
        } else if (mode == QLatin1String("loop")) {
            Grade(5);
            Say(QStringLiteral("saving"));
            auto* again = new QTimer(Results);
            QObject::connect(again, &QTimer::timeout, Results,
                             [this] { App.Dispatch([this] { Results->FormActivate(); }); });
            again->start(0);
            return;
        } else if (mode == QLatin1String("box")) {
            QTimer::singleShot(0, &App, [] { Say(QStringLiteral("box")); });
            App.MessageBox(QStringLiteral("Waiting for an answer."));
        } else if (mode == QLatin1String("once")) {
            Grade(5);
        }
        App.Terminate();
    }

    // Grades `run` as Grade Now does; showing the score report writes the score file.
    void Grade(int run) {
        Settings.TestDbfName = QStringLiteral("ev123.dbf");
        Settings.WriteScores = 1;
        Settings.PassingScore = 700;
        Settings.PassPercent = 70;
        TControlForm& control = *ControlForm;
        control.AllObjectives = {QStringLiteral("Shared")};
        for (int part = 1; part <= 4; ++part)
            control.AllObjectives << QStringLiteral("Run %1 part %2").arg(run).arg(part);
        for (QStringList* list :
             {&control.userAnswers, &control.QuestionList, &control.marked, &control.incompletes,
              &control.Objective, &control.ObjectiveNo, &control.correctAnswers})
            *list = QStringList{QStringLiteral("0")};
        auto leave = [&control](const QString& objective, bool right) {
            control.correctAnswers << QStringLiteral("A");
            control.userAnswers << (right ? QStringLiteral("A    ") : QStringLiteral("B    "));
            control.marked << QStringLiteral("o");
            control.incompletes << QStringLiteral("o");
            control.Objective << objective;
            control.QuestionList << QStringLiteral("Question?");
        };
        for (int i = 0; i < 10; ++i)
            leave(QStringLiteral("Shared"), i < run);
        for (qsizetype k = 1; k < control.AllObjectives.size(); ++k)
            leave(control.AllObjectives[k], true);
        Settings.NumberOfQuestions = int(control.correctAnswers.size() - 1);
        App.Guard([&control] { control.GradeTest(); });
    }
};

} // namespace

int main(int argc, char** argv) {
    return RunProgram<TScoreRun>(argc, argv);
}
