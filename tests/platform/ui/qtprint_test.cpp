/*
 * Checks that gtest's PrintToString renders Qt points, sizes, rectangles, fonts and colours as
 * readable text; each case pairs the printed string with the text it must equal.
 */
#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

// A failed geometry, font or colour check names the values, not their bytes.
TEST(QtPrintTest, QtValuesPrintReadably) {
    QFont bold(QStringLiteral("Liberation Sans"), 8);
    bold.setBold(true);
    QFont pixels(QStringLiteral("Liberation Mono"));
    pixels.setPixelSize(11);
    // A font sized in pixels prints px where a point size prints pt, and a colour whose alpha is
    // below 255 puts the alpha first: red at 128 reads #80ff0000.
    const std::pair<std::string, std::string> cases[] = {
        {::testing::PrintToString(QPoint(86, -12)), "(86, -12)"},
        {::testing::PrintToString(QSize(629, 431)), "629x431"},
        {::testing::PrintToString(QRect(17, 31, 233, 13)), "(17, 31) 233x13"},
        {::testing::PrintToString(bold), "\"Liberation Sans\" 8pt bold"},
        {::testing::PrintToString(pixels), "\"Liberation Mono\" 11px"},
        {::testing::PrintToString(QColor(64, 128, 128)), "#408080"},
        {::testing::PrintToString(QColor(255, 0, 0, 128)), "#80ff0000"},
    };
    for (const auto& [printed, expected] : cases)
        EXPECT_EQ(printed, expected);
}

} // namespace
