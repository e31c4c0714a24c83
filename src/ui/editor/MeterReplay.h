#pragma once

// The ticks a shown editor would have run while a host hid its window, run when it shows again
// from the processor's record of its recent blocks (korvale::RecentMeters): nothing ticks while
// the window is hidden, so without them the first frame would show the meters as they were at
// the hide, or the accumulated stretch as one reading. Each replayed tick finds in the editor's
// inbox what a shown tick at that moment would have collected, and the editor runs its meters'
// very steps on it; the meters then read as a never-hidden editor's to within a tick.
//     qn01::MeterReplay replay;                         // a member: its buffer is made once
//     replay.run(link.recentMeters, { lastTickMs, nowMs, nowCounterMs }, inbox,
//                [&](const qn01::ReplayTick& t) { advanceMeters(t.hiResMs, t.counterMs); });
#include "ui/editor/MeterInbox.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace qn01
{
// The stretch to replay: from the last tick before it to now, on the editor's hi-res clock,
// and now on the counter the processor stamps its blocks with.
struct ReplayStretch
{
    double fromHiResMs;
    double toHiResMs;
    juce::uint32 toCounterMs;
};

struct ReplayTick
{
    double hiResMs;         // the tick's time on the hi-res clock
    juce::uint32 counterMs; // and on the block counter
    int ticksToGo;          // ticks after this one: 0 for the last, at the end of the stretch
};

// A shown editor's ticks come 60 a second.
inline constexpr double replayTickMs = 1000.0 / 60.0;

// Runs tick for each tick of the stretch, oldest first: 60 a second and the last at its end,
// none before its start nor further back than the record reaches (what lies before cannot show
// any more). Before each tick the slices (oldest first, as RecentMeters::copy gives them) whose
// last block came after the stretch began and by the tick's time are delivered into inbox;
// slices stamped after the end go to the last tick. At least the last tick runs.
void replayTicks(const korvale::MeterSlice* slices, std::size_t count, const ReplayStretch& stretch, MeterInbox& inbox,
                 const std::function<void(const ReplayTick&)>& tick);

// The same from the record itself, copied into a buffer this keeps. Message thread only.
class MeterReplay
{
public:
    MeterReplay();

    void run(const korvale::RecentMeters& record, const ReplayStretch& stretch, MeterInbox& inbox,
             const std::function<void(const ReplayTick&)>& tick);

private:
    std::vector<korvale::MeterSlice> slices;
};
} // namespace qn01
