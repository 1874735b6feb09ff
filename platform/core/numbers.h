#pragma once

#include <QString>
#include <cstdint>

// Every real-to-whole conversion in the program rounds to nearest, halves to even.
std::int64_t RoundHalfEven(long double value);

// Text to a 32-bit whole number; throws EConvertError "'<text>' is not a valid integer value".
int StrToInt(const QString& text);

// Like StrToInt, but gives `fallback` for a text that is not a whole number.
int StrToIntDef(const QString& text, int fallback);

// An objective's percentage: correct / asked held with a 64-bit significand, times 100
// rounded the same way, then rounded half to even (59 of 200 gives 29), on any machine.
int ObjectivePercent(int correct, int asked);

// The points per question as a fraction m / 2^s: 1000 / n with a 40-bit significand,
// the last bit rounded half up.
struct TPointsPerQuestion {
    std::uint64_t Mantissa;
    int Shift;
};
TPointsPerQuestion PointsPerQuestion(int numberOfQuestions);

// The score on the 1000-point scale for `right` of `numberOfQuestions`: the held points per
// question times `right`, rounded half to even. Throws EMathError when the test is empty.
int TestScore(int numberOfQuestions, int right);
