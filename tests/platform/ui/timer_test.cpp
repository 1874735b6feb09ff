/*
 * Tests TTimer. SetEnabled restarts the interval only when the timer was off, and Tick runs
 * OnTimer only while it is on. An exception from OnTimer becomes an error box titled with the
 * application's title while the timer stays on, and real ticks arrive through the event loop.
 */
#include "errors.h"
#include "testapp.h"
#include "timer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class TimerTest : public ::testing::Test {
protected:
    TimerTest() {
        Test.App.SetTitle("Quillmont");
        Timer.OnTimer = [this] { ++Ticks; };
    }
    TTestApplication Test;
    // A 60000 ms interval that starts off; RemainingTime reads -1 while it is off.
    TTimer Timer{Test.App, nullptr, "Timer1", 60000, false};
    int Ticks = 0;
};

TEST_F(TimerTest, SwitchingOnStartsAFullIntervalOnlyWhenOff) {
    EXPECT_EQ(Timer.RemainingTime(), -1);
    Timer.SetEnabled(true);
    // After 30 ms a running minute has at most 59970 ms left, which passes the 59980 bound with 10
    // ms to spare; a restarted one would not.
    QTest::qSleep(30);
    Timer.SetEnabled(true); // running: the minute goes on
    EXPECT_LE(Timer.RemainingTime(), 59980);
    Timer.SetEnabled(false);
    EXPECT_EQ(Timer.RemainingTime(), -1);
    Timer.SetEnabled(true); // off before: a full minute again
    // Read at once after starting, so at most 10 ms of the new minute are gone.
    EXPECT_GE(Timer.RemainingTime(), 59990);
}

TEST_F(TimerTest, TickRunsTheHandlerOnlyWhileOn) {
    EXPECT_FALSE(Timer.Tick());
    Timer.SetEnabled(true);
    EXPECT_TRUE(Timer.Tick());
    Timer.SetEnabled(false);
    EXPECT_FALSE(Timer.Tick());
    EXPECT_EQ(Ticks, 1);
}

TEST_F(TimerTest, ErrorInATickIsShownAndTheTimerGoesOn) {
    Timer.OnTimer = [this] {
        ++Ticks;
        // Each throw gives its own box: two ticks, two boxes.
        throw EMathError("Floating point division by zero");
    };
    Timer.SetEnabled(true);
    Timer.Tick();
    Timer.Tick();
    EXPECT_EQ(Ticks, 2);
    EXPECT_TRUE(Timer.Enabled());
    Test.Dialogs->ExpectBoxes({ErrorBox("Quillmont", "Floating point division by zero"),
                               ErrorBox("Quillmont", "Floating point division by zero")});
}

TEST_F(TimerTest, RealTicksArriveThroughTheMessageLoop) {
    TTimer fast(Test.App, nullptr, "Timer2", 1, true);
    fast.OnTimer = [&] {
        ++Ticks;
        fast.SetEnabled(false); // as the splash does on its first tick
    };
    // The 1 ms timer stops itself in its handler, so the 20 ms wait afterwards brings no second
    // tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ticks > 0; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(Ticks, 1);
}

} // namespace
