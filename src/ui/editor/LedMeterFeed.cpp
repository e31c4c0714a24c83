#include "ui/editor/LedMeterFeed.h"

namespace qn01
{
namespace
{
// Anything but a plain zero was raised by a block (an infinite peak then reads as silence).
bool anyWritten(const std::array<float, 2>& peaks)
{
    return ! (peaks[0] == 0.0f && peaks[1] == 0.0f);
}
} // namespace

void LedMeterFeed::take(MeterInbox& inbox, juce::uint32 nowMs, float dt, LedMeterPair& in, LedMeterPair& out)
{
    // The inbox read the stamp before it took the peaks (MeterInbox::collect).
    const auto stamp = inbox.lastBlockTimeMs;
    const auto duration = inbox.lastBlockDurationMs;
    const auto inPeaks = inbox.takeInputPeaks();
    const auto outPeaks = inbox.takeOutputPeaks();

    // A block of digital silence raises no peak: a moved stamp tells that it came. After a
    // pass that took peaks, a moved stamp alone may be the late stamp of those peaks' block,
    // so it holds one more pass; if it was silence, that pass's time goes into the next fall.
    const bool peakTaken = anyWritten(inPeaks) || anyWritten(outPeaks);
    const bool stampMoved = stamp != stampSeen;
    const bool arrived = peakTaken || (stampMoved && ! peakTakenLastPass);
    stampSeen = stamp;
    peakTakenLastPass = peakTaken;

    if (const auto step = pacing.step(dt, arrived, isMeterReadingStale(nowMs, stamp, duration)))
    {
        advanceLedMeters(in, inPeaks, static_cast<float>(*step));
        advanceLedMeters(out, outPeaks, static_cast<float>(*step));
    }
}
} // namespace qn01
