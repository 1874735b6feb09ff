#include "display.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

// The harness itself: a shown window is exposed and paints on the X server.
TEST(XvfbTest, AShownWindowIsExposed) {
    REQUIRE_REAL_DISPLAY();
    QLabel label(QStringLiteral("exposed"));
    label.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&label));
}
