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
//   scorerun held        grades as once, but each box waits for a line "ok" on its input; prints
//                        "graded" once the score report's activation is over, then waits for
//                        "exit" (presses Exit) or "close" (closes the score report's window)
//
// Every mode but box prints the boxes shown ("box: <text>") and closes them as OK would.
//
// Each mode then asks the program to end (held: its input does); the exit code is the message
// loop's.
#include "application.h"
#include "controlform.h"
#include "results.h"
#include "runprogram.h"
#include "splash.h"
#include "timer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A line of the input, read byte by byte so that nothing after it is taken from the input
// before it is asked for; empty at its end.
QString ReadLine() {
    std::string line;
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        line += c;
    return QString::fromStdString(line);
}

// Nobody is there to answer a box, unless the test answers it on the input.
class TPrintedDialogs : public TDialogSeam {
public:
    explicit TPrintedDialogs(bool answered) : FAnswered(answered) {}
    QMessageBox::StandardButton ShowMessage(const TMessageRequest& request) override {
        Say(QStringLiteral("box: ") + request.Text);
        // The answer is "ok"; the end of the input (the test is gone) closes the box too.
        if (FAnswered && !request.ClosesAtOnce)
            ReadLine();
        return ClosedAtOnceAnswer(request.Buttons);
    }

private:
    bool FAnswered;
};

class TScoreRun : public TProgram {
public:
    explicit TScoreRun(TApplication& app) : TProgram(app) {
        // The box mode shows a real one.
        const QString mode = app.Arguments().value(0);
        if (mode != QLatin1String("box"))
            app.SetDialogs(std::make_unique<TPrintedDialogs>(mode == QLatin1String("held")));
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
        } else if (mode == QLatin1String("held")) {
            Grade(5);
            Say(QStringLiteral("graded"));
            auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, Results);
            QObject::connect(input, &QSocketNotifier::activated, Results, [this, input] {
                const QString command = ReadLine();
                if (command == QLatin1String("exit")) {
                    Results->Button2->click();
                } else if (command == QLatin1String("close")) {
                    Results->close();
                } else if (command.isEmpty()) {
                    // The test is gone.
                    input->setEnabled(false);
                    App.Terminate();
                }
            });
            return;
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
