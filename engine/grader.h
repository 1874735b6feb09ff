#pragma once

#include <QString>

// One line of the score report's objective analysis: the number (" 1. " .. "30. "), the
// name, a dot leader that makes the line 84 characters long (none for a longer name), the
// percentage and "% Correct".
QString ObjectiveAnalysisLine(int number, const QString& name, int percent);
