// An editor's tick paced on its window's vertical-blank callbacks: 60 a second on average from
// callbacks at a display's rates, one tick after a stall; and with a window the callbacks run
// the tick while the component's own timer stands still, which takes over again once they stop;
// in a window a host hides (its own top-level unmapped) nothing ticks until it shows again.
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"
#include "ui/editor/VBlankTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Xlib after JUCE and GoogleTest: its macros (KeyPress, None, Bool...) would rename their names.
#include "support/HostTopLevel.h"

#include <X11/Xlib.h>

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
    int catchUps = 0;
    std::vector<bool> hiddenChanges; // what onHiddenChange was told, in order
    qn01::VBlankTicks vblankTicks { *this, *this, [this] { timerCallback(); },
                                    [this] {
                                        ++catchUps;
                                        timerCallback();
                                    } };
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

namespace
{
using korvale::test::HostTopLevel;

// Counts the callbacks of a 60 Hz timer: a stretch in which a ticking component ticks as often.
struct SixtyHzProbe : juce::Timer
{
    SixtyHzProbe() { startTimerHz(60); }
    ~SixtyHzProbe() override { stopTimer(); }
    void timerCallback() override { ++count; }
    int count = 0;
};
} // namespace

// A host attaches the view to its window before showing it, shows it, hides it and shows it
// again: nothing ticks while the window is hidden (the component's own timer stays stopped),
// and the first callback after each hidden stretch runs the catch-up.
TEST(OnDisplay, NothingTicksWhileTheHostHidesTheWindowAndTheFirstCallbackAfterCatchesUp)
{
    KORVALE_REQUIRE_DISPLAY();
    HostTopLevel host;
    ASSERT_NE(host.display, nullptr);
    host.setMapped(false);
    TickedComponent component;
    component.setBounds(0, 0, 200, 100);
    component.setVisible(true);
    component.vblankTicks.onHiddenChange = [&component](bool hidden) { component.hiddenChanges.push_back(hidden); };
    component.addToDesktop(0, reinterpret_cast<void*>(host.window));

    const auto nothingTicksWhileHidden = [&] {
        EXPECT_TRUE(korvale::test::pumpUntil([&] { return component.vblankTicks.windowHidden(); }, 10000));
        EXPECT_FALSE(component.isTimerRunning()) << "the component's own timer ticks";
        const int before = component.ticks;
        SixtyHzProbe probe;
        ASSERT_TRUE(korvale::test::pumpUntil([&] { return probe.count >= 30; }, 10000));
        EXPECT_EQ(component.ticks, before) << "the hidden component ticked";
    };
    const auto ticksOnceShown = [&](int catchUps) {
        host.setMapped(true);
        const int before = component.ticks;
        EXPECT_TRUE(korvale::test::pumpUntil([&] { return component.ticks >= before + 10; }, 10000))
            << "no ticks once shown";
        EXPECT_TRUE(component.vblankTicks.ridingVBlank());
        EXPECT_FALSE(component.vblankTicks.windowHidden());
        EXPECT_EQ(component.catchUps, catchUps) << "the first callback after did not catch up";
        // Hidden on each hidden stretch, shown again on each show.
        EXPECT_EQ(component.hiddenChanges.size(), static_cast<size_t>(2 * catchUps));
        for (size_t i = 0; i < component.hiddenChanges.size(); ++i)
            EXPECT_EQ(component.hiddenChanges[i], i % 2 == 0) << "change " << i;
    };

    nothingTicksWhileHidden();
    ticksOnceShown(1);
    host.setMapped(false);
    nothingTicksWhileHidden();
    ticksOnceShown(2);
    component.removeFromDesktop();
}
