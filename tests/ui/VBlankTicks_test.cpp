// An editor's tick paced on its window's vertical-blank callbacks: 60 a second on average from
// callbacks at a display's rates, one tick after a stall; and with a window the callbacks run
// the tick while the component's own timer stands still, which takes over again once they stop.
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"
#include "ui/editor/VBlankTicks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Ticks over one second of callbacks every intervalMs (from 1000 ms on).
int ticksInOneSecond(double intervalMs)
{
    qn01::TickPacer pacer;
    int ticks = 0;
    for (double t = 1000.0; t < 2000.0 - 1.0e-9; t += intervalMs)
        ticks += pacer.due(t) ? 1 : 0;
    return ticks;
}
} // namespace

TEST(TickPacer, SixtyTicksASecondFromADisplaysCallbacks)
{
    const struct
    {
        const char* display;
        double intervalMs;
        int lowest, highest;
    } cases[] = {
        { "no rate reported (JUCE's 100 Hz)", 10.0, 60, 61 },
        { "60 Hz, as JUCE times it (16 ms)", 16.0, 60, 61 },
        { "60 Hz exactly", 1000.0 / 60.0, 60, 61 },
        { "144 Hz", 1000.0 / 144.0, 60, 61 },
        { "50 Hz: every callback", 20.0, 50, 50 },
        { "30 Hz: every callback", 1000.0 / 30.0, 30, 30 },
    };
    for (const auto& c : cases)
    {
        const int ticks = ticksInOneSecond(c.intervalMs);
        EXPECT_GE(ticks, c.lowest) << c.display;
        EXPECT_LE(ticks, c.highest) << c.display;
    }
}

TEST(TickPacer, AStallCatchesUpNoMoreThanOneTickAndAClockGoingBackWaits)
{
    qn01::TickPacer pacer;
    EXPECT_TRUE(pacer.due(1000.0)); // the first callback ticks
    EXPECT_FALSE(pacer.due(1005.0));
    EXPECT_TRUE(pacer.due(3000.0)); // two seconds late
    int ticks = 0;
    for (double t = 3010.0; t <= 3100.0; t += 10.0) // then 100 ms of 100 Hz callbacks
        ticks += pacer.due(t) ? 1 : 0;
    EXPECT_GE(ticks, 6);
    EXPECT_LE(ticks, 7);             // six, and at most one owed from the stall
    EXPECT_FALSE(pacer.due(2000.0)); // the clock went back: counted from there
    EXPECT_FALSE(pacer.due(std::nan("")));
    EXPECT_FALSE(pacer.due(2005.0));
    EXPECT_TRUE(pacer.due(2020.0));
}

namespace
{
struct TickedComponent : juce::Component, juce::Timer
{
    TickedComponent() { startTimerHz(60); }
    ~TickedComponent() override { stopTimer(); }
    void timerCallback() override { ++ticks; }
    int ticks = 0;
    qn01::VBlankTicks vblankTicks { *this, *this, [this] { timerCallback(); } };
};
} // namespace

TEST(OnDisplay, TicksRideTheWindowsVBlankAndTheTimerTakesOverOutOfIt)
{
    KORVALE_REQUIRE_DISPLAY();
    TickedComponent component;
    component.setBounds(20, 20, 200, 100);
    EXPECT_TRUE(component.isTimerRunning());
    EXPECT_TRUE(korvale::test::pumpUntil([&] { return component.ticks >= 3; }, 10000)) << "the timer ticks";

    component.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    component.setVisible(true);
    ASSERT_TRUE(korvale::test::pumpUntil([&] { return component.vblankTicks.ridingVBlank(); }, 10000));
    EXPECT_FALSE(component.isTimerRunning());
    const int before = component.ticks;
    EXPECT_TRUE(korvale::test::pumpUntil([&] { return component.ticks >= before + 10; }, 10000))
        << "the window's callbacks tick";

    component.removeFromDesktop();
    EXPECT_TRUE(korvale::test::pumpUntil([&] { return ! component.vblankTicks.ridingVBlank(); }, 10000));
    EXPECT_TRUE(component.isTimerRunning());
    const int after = component.ticks;
    EXPECT_TRUE(korvale::test::pumpUntil([&] { return component.ticks >= after + 3; }, 10000))
        << "the timer ticks again";
}
