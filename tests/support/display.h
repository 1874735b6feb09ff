#pragma once

#include <QGuiApplication>
#include <QString>

// Tests of what only a real display shows run under Xvfb; elsewhere they skip themselves.
inline bool HasRealDisplay() {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

#define REQUIRE_REAL_DISPLAY()                                                                     \
    do {                                                                                           \
        if (!HasRealDisplay())                                                                     \
            GTEST_SKIP() << "needs an X display (run under Xvfb)";                                 \
    } while (0)
