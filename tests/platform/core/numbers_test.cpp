/*
 * Checks the number helpers that scoring rests on. They are RoundHalfEven, the text-to-integer
 * conversions with their error message, the per-objective percentage, and the test score built
 * from a points-per-question value held with a 40-bit mantissa. TRandom is checked too: its seed
 * comes from a clock, and RandomBelow steps a fixed sequence from it.
 */
#include "errors.h"
#include "numbers.h"
#include "random.h"

#include <gtest/gtest.h>
#include <limits>

// Exact halves go to the even neighbour, negatives too (-0.5 gives 0, -1.5 gives -2); a value
// 0.0001 off the half rounds the ordinary way.
TEST(NumbersTest, RoundHalfEvenRoundsHalvesToEven) {
    const struct {
        long double value;
        std::int64_t expected;
    } cases[] = {{74.5L, 74}, {75.0L, 75}, {75.5L, 76}, {0.5L, 0},      {1.5L, 2},
                 {2.5L, 2},   {-0.5L, 0},  {-1.5L, -2}, {74.4999L, 74}, {74.5001L, 75}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << static_cast<double>(c.value);
}

TEST(NumbersTest, PassPercentFromPassingScore) {
    // The passing score times 0.1, halves to even.
    EXPECT_EQ(RoundHalfEven(745 * 0.1L), 74);
    EXPECT_EQ(RoundHalfEven(750 * 0.1L), 75);
    EXPECT_EQ(RoundHalfEven(755 * 0.1L), 76);
    // 5 * 0.1 is a half, 0.5, whose even neighbour is 0.
    EXPECT_EQ(RoundHalfEven(5 * 0.1L), 0);
}

// A leading blank and a sign are accepted, and both '$' and '0x' start hexadecimal ("$1F" is 31);
// the whole int range is accepted, down to INT_MIN.
TEST(NumbersTest, StrToIntAcceptsWholeNumbers) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"0", 0},
                 {"42", 42},
                 {"-7", -7},
                 {"+7", 7},
                 {"  12", 12},
                 {"$1F", 31},
                 {"0x10", 16},
                 {"2147483647", 2147483647},
                 {"-2147483648", INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// A trailing blank, a fraction, an empty or blank text, one past INT_MAX, or a sign or '$' with no
// digits each throw EConvertError quoting the text; StrToIntDef gives its default instead.
TEST(NumbersTest, StrToIntRefusesOtherTextsWithTheUsersMessage) {
    for (const char* text : {"12a", "", " ", "1.5", "12 ", "2147483648", "-", "$", "abc"}) {
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
        }
    }
    EXPECT_EQ(StrToIntDef(QStringLiteral("12a"), -3), -3);
}

// Each pair scales to an exact half or near it: 59/200 is 29.5 and gives 29, 1/8 is 12.5 and gives
// 12, 3/8 is 37.5 and gives 38, 1/40 is 2.5 and gives 2, and 3/40 is 7.5 and gives 8.
TEST(NumbersTest, ObjectivePercentUsesA64BitSignificand) {
    const struct {
        int correct, asked, expected;
    } cases[] = {{59, 200, 29}, {118, 400, 29}, {177, 600, 29}, {1, 8, 12}, {3, 8, 38},
                 {5, 8, 62},    {7, 8, 88},     {1, 11, 9},     {0, 5, 0},  {5, 5, 100},
                 {1, 2, 50},    {1, 3, 33},     {2, 3, 67},     {1, 40, 2}, {3, 40, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(ObjectivePercent(c.correct, c.asked), c.expected) << c.correct << "/" << c.asked;
}

// Where long double has a 64-bit significand, every pair with up to 300 asked (45,450 pairs) is
// checked against dividing and scaling in that type, then rounding half to even; ASSERT stops at
// the first mismatch.
TEST(NumbersTest, ObjectivePercentAgreesWithAnExtendedRealWhereTheMachineHasOne) {
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "long double has no 64-bit significand here";
    for (int asked = 1; asked <= 300; ++asked)
        for (int correct = 0; correct <= asked; ++correct) {
            // volatile makes each step be stored as a long double, so the reference is rounded
            // after the division and again after the multiplication, not kept wider in between.
            volatile long double ratio = static_cast<long double>(correct) / asked;
            volatile long double percent = ratio * 100.0L;
            ASSERT_EQ(ObjectivePercent(correct, asked), RoundHalfEven(percent))
                << correct << "/" << asked;
        }
}

// 3 of 48 is 62.5 exactly yet gives 63, and 9 of 240 is 37.5 yet gives 37, while 1 of 16, also
// 62.5, gives 62: the result follows the stored points per question, not the exact ratio.
TEST(NumbersTest, ScoreFollowsTheHeldPointsPerQuestion) {
    const struct {
        int n, right, score;
    } cases[] = {{48, 3, 63},    {48, 45, 938}, {112, 21, 187}, {240, 9, 37},          {16, 1, 62},
                 {16, 3, 188},   {80, 3, 38},   {3, 2, 667},    {7, 3, 429},           {10, 3, 300},
                 {40, 40, 1000}, {40, 0, 0},    {1, 1, 1000},   {999999, 999999, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(TestScore(c.n, c.right), c.score) << c.right << " of " << c.n;
}

// The mantissa lies in [2^39, 2^40), so for each of these counts it takes exactly 40 bits; zero
// questions throw EMathError.
TEST(NumbersTest, PointsPerQuestionHoldsFortyBits) {
    for (int n : {1, 3, 7, 48, 112, 1000, 999999}) {
        const TPointsPerQuestion p = PointsPerQuestion(n);
        EXPECT_GE(p.Mantissa, 1ULL << 39) << n;
        EXPECT_LT(p.Mantissa, 1ULL << 40) << n;
    }
    EXPECT_THROW(PointsPerQuestion(0), EMathError);
}

namespace {
class TFixedClock : public TClock {
public:
    explicit TFixedClock(QDateTime t) : FTime(std::move(t)) {}
    QDateTime Now() const override { return FTime; }

private:
    QDateTime FTime;
};
} // namespace

// 13:45:07.250 is 49,507,250 milliseconds after midnight. The second clock gives the same instant
// at an offset of +7200 seconds and must give the same seed.
TEST(RandomTest, SeedComesFromTheUtcTimeOfDay) {
    TRandom random;
    random.SeedRandomFromClock(
        TFixedClock(QDateTime(QDate(2026, 12, 14), QTime(13, 45, 7, 250), Qt::UTC)));
    EXPECT_EQ(random.Seed, 49507250u);
    // A local time is taken in UTC.
    const QDateTime local(QDate(2026, 12, 14), QTime(15, 45, 7, 250), Qt::OffsetFromUTC, 7200);
    random.SeedRandomFromClock(TFixedClock(local));
    EXPECT_EQ(random.Seed, 49507250u);
}

// From seed 12345678 the six calls must give the listed values in order. Bounds 1 and 0 both give
// 0, and the seed left after the six calls is checked as well.
TEST(RandomTest, RandomBelowFollowsTheLinearCongruentialSequence) {
    TRandom random;
    random.Seed = 12345678;
    const std::uint32_t args[] = {10, 100, 1, 0, 1000, 0xFFFFFFFFu};
    const std::uint32_t expected[] = {6, 52, 0, 0, 367, 1320033535};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(random.RandomBelow(args[i]), expected[i]) << i;
    EXPECT_EQ(random.Seed, 1320033536u);
}
