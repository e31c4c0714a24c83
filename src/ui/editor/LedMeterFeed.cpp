#include "ui/editor/LedMeterFeed.h"

namespace qn01
{
namespace
{
// Anything but a plain zero was written by a block (a non-finite peak then reads as silence).
bool anyWritten(const std::array<float, 2>& peaks)
{
    return ! (peaks[0] == 0.0f && peaks[1] == 0.0f);
}
} // namespace

void LedMeterFeed::take(const EditorLink& link, juce::uint32 nowMs, float dt, LedMeterPair& in, LedMeterPair& out)
{
    // The processor raises a block's peaks before it stamps the block. Reading the stamp first
    // means a stamp seen here comes with its block's peaks; only the other way round can a
    // pass take a block's peaks just before that block's stamp lands.
    const auto stamp = link.lastBlockTimeMs.load(std::memory_order_acquire);
    const auto duration = link.lastBlockDurationMs.load(std::memory_order_relaxed);
    const auto inPeaks = takeMeterPeaks(link.inputPeak);
    const auto outPeaks = takeMeterPeaks(link.outputPeak);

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
