#include "grader.h"

#include "controlform.h"
#include "itemreview.h"
#include "numbers.h"
#include "ovcmeter.h"
#include "questions.h"
#include "results.h"
#include "timer.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

constexpr int TalliedObjectives = 30;

// Both ends lose every character from code 0 to 32, blanks and line breaks alike.
QString TrimControls(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].unicode() <= 32)
        ++from;
    while (to > from && text[to - 1].unicode() <= 32)
        --to;
    return text.mid(from, to - from);
}

// The objective number an ObjectiveNo entry stands for when it is one of the tallied ones;
// 0 otherwise.
int TalliedObjective(const QStringList& objectiveNo, qsizetype index) {
    if (index >= objectiveNo.size())
        return 0;
    bool ok = false;
    const int k = objectiveNo[index].toInt(&ok);
    return ok && k >= 1 && k <= TalliedObjectives ? k : 0;
}

} // namespace

bool AnswerIsRight(const QString& userAnswer, const QString& correctAnswer) {
    return TrimControls(userAnswer) == TrimControls(correctAnswer);
}

QString ObjectiveAnalysisLine(int number, const QString& name, int percent) {
    QString line =
        number < 10 ? QStringLiteral(" %1. ").arg(number) : QStringLiteral("%1. ").arg(number);
    line += name;
    const qsizetype width = percent >= 100 ? 68 : percent >= 10 ? 69 : 70;
    const qsizetype dots = width - name.size();
    if (dots > 0)
        line += QString(dots, u'.');
    line += QString::number(percent) + QStringLiteral("% Correct");
    return line;
}

void TControlForm::GradeTest() {
    TProgram& program = Program;
    TResults* results = program.Results;

    program.Questions->Timer1->SetEnabled(false);

    // One entry per item, so that the passes below read ObjectiveNo by item number: an
    // objective named twice counts under its first entry, an unknown one under none ("0").
    if (ObjectiveNo.isEmpty())
        ObjectiveNo << QStringLiteral("0");
    const qsizetype items = Objective.size();
    for (qsizetype a = 1; a < items; ++a)
        ObjectiveNo << QString::number(AllObjectives.indexOf(Objective[a]) + 1);

    const qsizetype numbered = ObjectiveNo.size();
    for (qsizetype p = 1; p < numbered; ++p)
        if (const int k = TalliedObjective(ObjectiveNo, p))
            ++program.ObjectiveAsked[k];

    const qsizetype left = marked.size();
    for (qsizetype p = 1; p < left; ++p) {
        if (p >= userAnswers.size() || p >= correctAnswers.size())
            break;
        if (!AnswerIsRight(userAnswers[p], correctAnswers[p]))
            continue;
        if (const int k = TalliedObjective(ObjectiveNo, p))
            ++program.ObjectiveCorrect[k];
    }

    for (int k = 1; k <= TalliedObjectives; ++k) {
        const int asked = program.ObjectiveAsked[k];
        if (asked <= 0)
            continue;
        const int percent = ObjectivePercent(program.ObjectiveCorrect[k], asked);
        results->ObjectiveAnalysisList->addItem(
            ObjectiveAnalysisLine(k, AllObjectives.value(k - 1), percent));
    }

    int right = 0;
    for (int k = 1; k <= TalliedObjectives; ++k)
        right += program.ObjectiveCorrect[k];

    const TTestSettings& settings = program.Settings;
    results->PassingScoreEdit->setText(QString::number(settings.PassingScore));
    results->RequiredScoreGauge->SetPercent(settings.PassPercent);

    // A test without questions earns nothing rather than dividing by zero.
    const int n = settings.NumberOfQuestions;
    const int score = n > 0 ? TestScore(n, right) : 0;
    results->UserScore->setText(QString::number(score));

    const int shown = StrToInt(results->UserScore->text());
    results->UserScoreGauge->SetPercent(
        static_cast<int>(RoundHalfEven(static_cast<long double>(shown) / 10)));

    // The meters' stored bytes decide, not the score against the passing score.
    const bool passed =
        results->UserScoreGauge->Percent() >= results->RequiredScoreGauge->Percent();
    results->Grade->setText(passed ? QStringLiteral("Pass") : QStringLiteral("Fail"));

    results->Show();
    program.Questions->Hide();
    program.ItemReview->Hide();
}
