/*
 * Tests TOvcMeter, a percentage bar: how SetPercent narrows the value it is given, and which part
 * of the bar is painted in the bar and shadow colours.
 */
#include "ovcmeter.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The given value is kept as its low byte and then capped at 100. For example, 300 becomes 44,
// -200 becomes 56, and -1 becomes 255 and then 100.
TEST(OvcMeterTest, PercentIsOneByteAtMostAHundred) {
    struct Case {
        int Given;
        int Stored;
    };
    const Case cases[] = {
        {0, 0},   {1, 1},    {75, 75},   {100, 100}, {101, 100}, {255, 100}, {256, 0},
        {260, 4}, {300, 44}, {356, 100}, {512, 0},   {-1, 100},  {-200, 56}, {-256, 0},
    };
    for (const Case& c : cases) {
        TOvcMeter meter;
        meter.SetPercent(c.Given);
        EXPECT_EQ(meter.Percent(), c.Stored) << c.Given;
    }
}

TEST(OvcMeterTest, FillsItsShareOfTheBarWithTheBarColour) {
    TOvcMeter meter;
    meter.resize(104, 24);
    meter.SetBarColor(QColor(0, 0, 128));
    meter.SetShadowColor(QColor(0, 0, 64));
    meter.SetPercent(50);
    const QImage image = meter.grab().toImage();
    // Inside the 2-pixel edge: 100 pixels, half of them filled.
    EXPECT_EQ(image.pixelColor(10, 8), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(50, 8), QColor(0, 0, 64)) << "the shadow closes the filled part";
    EXPECT_NE(image.pixelColor(60, 8), QColor(0, 0, 128));
    // At zero percent, no pixel inside the edge is in the bar colour.
    meter.SetPercent(0);
    EXPECT_NE(meter.grab().toImage().pixelColor(10, 8), QColor(0, 0, 128));
}

} // namespace
