#pragma once

#include <QString>

// One line of the score report's objective analysis: the number (" 1. " .. "30. "), the
// name, a dot leader that makes the line 84 characters long (none for a longer name), the
// percentage and "% Correct".
QString ObjectiveAnalysisLine(int number, const QString& name, int percent);

// Whether a recorded answer earns its question: the two agree once each has lost every
// character from code 0 to 32 at both ends. All or nothing, no partial credit.
bool AnswerIsRight(const QString& userAnswer, const QString& correctAnswer);
