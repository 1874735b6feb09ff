#include "numbers.h"

#include "errors.h"

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdlib>

std::int64_t RoundHalfEven(long double value) {
    // nearbyint follows the current rounding mode, which the program never changes from
    // round-to-nearest-even.
    return static_cast<std::int64_t>(std::nearbyintl(value));
}

static bool ParseInt(const QString& text, int& result) {
    // Leading blanks, a sign, then decimal digits, or hexadecimal after "$" or "0x".
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return false;
    long long value = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        int d;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
            d = c.toLower().unicode() - 'a' + 10;
        else
            return false;
        value = value * base + d;
        if (value > 0x100000000LL)
            return false;
    }
    if (negative)
        value = -value;
    if (base == 16 && value > INT_MAX && value <= 0xFFFFFFFFLL)
        value -= 0x100000000LL; // hex texts name the bit pattern
    if (value < INT_MIN || value > INT_MAX)
        return false;
    result = static_cast<int>(value);
    return true;
}

int StrToInt(const QString& text) {
    int result = 0;
    if (!ParseInt(text, result))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return result;
}

int StrToIntDef(const QString& text, int fallback) {
    int result = 0;
    return ParseInt(text, result) ? result : fallback;
}

namespace {

using U128 = unsigned __int128;

// A real held exactly as Mantissa / 2^Shift.
struct TBinaryFraction {
    U128 Mantissa;
    int Shift;
};

// `value` / 2^`shift` rounded to a whole number, halves to even.
U128 ShiftRoundedHalfEven(U128 value, int shift) {
    if (shift <= 0)
        return value << -shift;
    const U128 whole = value >> shift;
    const U128 rest = value - (whole << shift);
    const U128 half = U128(1) << (shift - 1);
    return (rest > half || (rest == half && (whole & 1))) ? whole + 1 : whole;
}

// `numerator` / 2^`shift` rounded to a 64-bit significand, halves to even: what an x87
// extended real holds.
TBinaryFraction ToExtended(U128 numerator, int shift) {
    int drop = 0;
    while ((numerator >> drop) >= (U128(1) << 64))
        ++drop;
    U128 mantissa = ShiftRoundedHalfEven(numerator, drop);
    if (mantissa >> 64) { // rounding carried into a 65th bit
        mantissa >>= 1;
        ++drop;
    }
    return {mantissa, shift - drop};
}

} // namespace

int ObjectivePercent(int correct, int asked) {
    if (asked == 0)
        throw EMathError(QStringLiteral("Floating point division by zero"));
    // Exactly what an extended real gives, in integers, so that no machine's long double
    // changes the result: the quotient rounded to 64 bits, then its product with 100.
    const bool negative = (correct < 0) != (asked < 0);
    const U128 c = static_cast<U128>(std::abs(static_cast<std::int64_t>(correct)));
    const U128 a = static_cast<U128>(std::abs(static_cast<std::int64_t>(asked)));
    if (c == 0)
        return 0;
    // c * 2^s / a with s chosen so that the whole part has 64 bits or more, plus 2 bits of
    // remainder information for the rounding: a sticky bit keeps an inexact quotient above
    // an exact half.
    int s = 0;
    while (((c << s) / a) < (U128(1) << 66))
        ++s;
    const U128 quotient = (c << s) / a;
    const bool inexact = (c << s) % a != 0;
    const TBinaryFraction ratio = ToExtended((quotient << 1) | (inexact ? 1 : 0), s + 1);
    const TBinaryFraction percent = ToExtended(ratio.Mantissa * 100, ratio.Shift);
    const auto whole = static_cast<int>(ShiftRoundedHalfEven(percent.Mantissa, percent.Shift));
    return negative ? -whole : whole;
}

TPointsPerQuestion PointsPerQuestion(int numberOfQuestions) {
    if (numberOfQuestions <= 0)
        throw EMathError(QStringLiteral("Floating point division by zero"));
    using U = unsigned __int128;
    const U n = static_cast<U>(numberOfQuestions);
    const U low = U(1) << 39, high = U(1) << 40;
    // The s with 2^39 <= 1000 * 2^s / n < 2^40.
    int s = 0;
    while ((U(1000) << s) < low * n)
        ++s;
    while (s > 0 && (U(1000) << s) >= high * n)
        --s;
    const U numerator = U(1000) << s;
    U m = numerator / n;
    if ((numerator % n) * 2 >= n)
        ++m; // the last bit rounds half up
    return {static_cast<std::uint64_t>(m), s};
}

int TestScore(int numberOfQuestions, int right) {
    const TPointsPerQuestion p = PointsPerQuestion(numberOfQuestions);
    // m * T / 2^s exactly, rounded half to even.
    const unsigned __int128 product = static_cast<unsigned __int128>(p.Mantissa) *
                                      static_cast<unsigned __int128>(right < 0 ? 0 : right);
    unsigned __int128 whole = product >> p.Shift;
    const unsigned __int128 rest = product - (whole << p.Shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (p.Shift - 1);
    if (p.Shift > 0 && (rest > half || (rest == half && (whole & 1))))
        ++whole;
    return static_cast<int>(whole);
}
