/*
 * Prepares a started program for grading. Leave fills the control form's answer lists as the
 * question screen would, each list restarting with "0" so that item k sits at index k.
 * SetPassingScore sets the pass rule, and Grade runs GradeTest under the application's guard.
 * Score, GradeText and Analysis read the outcome back from the results screen's widgets, so they
 * only mean something after Grade.
 */
#include "gradingfixture.h"

#include "controlform.h"
#include "results.h"

#include <QLineEdit>
#include <QListWidget>

QList<TLeftItem> Items(const QString& objective, int count, int right) {
    QList<TLeftItem> items;
    for (int i = 0; i < count; ++i)
        items.append({objective, i < right ? QStringLiteral("A") : QStringLiteral("B")});
    return items;
}

// F is declared first, so it is started before Program binds to what Start returns and the two
// screens bind to Program.
TGrading::TGrading()
    : Program(F.Start()), Control(*Program.ControlForm), Results(*Program.Results) {}

void TGrading::Leave(const QStringList& objectives, const QList<TLeftItem>& items, int questions) {
    const int n = questions < 0 ? int(items.size()) : questions;
    Control.AllObjectives = objectives;
    for (QStringList* list :
         {&Control.userAnswers, &Control.QuestionList, &Control.marked, &Control.incompletes,
          &Control.Objective, &Control.ObjectiveNo, &Control.correctAnswers})
        *list = QStringList{QStringLiteral("0")};
    // Keys run to n, while the other lists run only to the items left. For example, 2 items of a
    // 4-question test give 5 keys against 3 answers, counting slot 0.
    for (int i = 0; i < n; ++i)
        Control.correctAnswers << (i < items.size() ? items[i].Key : QStringLiteral("A"));
    for (const TLeftItem& item : items) {
        Control.userAnswers << item.Checked.leftJustified(5, u' ');
        Control.marked << QStringLiteral("o");
        Control.incompletes << (item.Checked.isEmpty() ? QStringLiteral("I") : QStringLiteral("o"));
        Control.Objective << item.Objective;
        Control.QuestionList << QStringLiteral("Question?");
    }
    Program.Settings.NumberOfQuestions = n;
}

void TGrading::SetPassingScore(int passingScore, int passPercent) {
    Program.Settings.PassingScore = passingScore;
    Program.Settings.PassPercent = passPercent;
}

void TGrading::Grade() {
    Program.App.Guard([this] { Control.GradeTest(); });
}

int TGrading::Score() const {
    return Results.UserScore->text().toInt();
}

QString TGrading::GradeText() const {
    return Results.Grade->text();
}

QStringList TGrading::Analysis() const {
    QStringList lines;
    for (int i = 0; i < Results.ObjectiveAnalysisList->count(); ++i)
        lines << Results.ObjectiveAnalysisList->item(i)->text();
    return lines;
}
