#pragma once

#include "ui/editor/MeterInbox.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/MeterStaleness.h"

namespace qn01
{
// Feeds the IN and OUT LED meters from the peaks in the editor's inbox, once per pass, at the
// pace of the host's blocks: a pass that no block reached holds the meters while the stream is
// live and its time goes into the next pass that brings a block, so the meters neither dip
// between long blocks nor fall slower than their ballistics; once the stream is stale they
// fall to rest. Message thread only.
class LedMeterFeed
{
public:
    // One pass, dt seconds after the last one, at nowMs on the counter the processor stamps
    // its blocks with: takes the inbox's peaks.
    void take(MeterInbox& inbox, juce::uint32 nowMs, float dt, LedMeterPair& in, LedMeterPair& out);

private:
    MeterPacing pacing;
    juce::uint32 stampSeen = 0;
    bool peakTakenLastPass = false;
};
} // namespace qn01
