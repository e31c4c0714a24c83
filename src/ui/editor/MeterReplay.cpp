#include "ui/editor/MeterReplay.h"

#include <algorithm>
#include <cmath>

namespace qn01
{
namespace
{
// How long ago, at the end of the stretch, a slice's last block came (negative: after it).
double ageMs(const korvale::MeterSlice& slice, juce::uint32 toCounterMs)
{
    return static_cast<double>(static_cast<std::int32_t>(toCounterMs - slice.lastBlockTimeMs));
}
} // namespace

void replayTicks(const korvale::MeterSlice* slices, std::size_t count, const ReplayStretch& stretch, MeterInbox& inbox,
                 const std::function<void(const ReplayTick&)>& tick)
{
    const double span = stretch.toHiResMs - stretch.fromHiResMs;
    const bool known = std::isfinite(span) && span > 0.0;
    const double replayed = known ? std::min(span, static_cast<double>(korvale::RecentMeters::depthMs)) : 0.0;
    // The ticks j = first .. 0 stand j tick periods before the end; the first comes after the
    // start of the stretch.
    const int first = std::max(static_cast<int>(std::ceil(replayed / replayTickMs)) - 1, 0);

    std::size_t next = 0;
    // What came before the stretch began was shown then.
    while (next < count && known && ageMs(slices[next], stretch.toCounterMs) >= span)
        ++next;
    if (! known)
        next = count;

    for (int j = first; j >= 0; --j)
    {
        const double tickAge = j * replayTickMs;
        while (next < count && (j == 0 || ageMs(slices[next], stretch.toCounterMs) >= tickAge))
            inbox.deliver(slices[next++]);
        tick({ stretch.toHiResMs - tickAge, stretch.toCounterMs - static_cast<juce::uint32>(std::lround(tickAge)), j });
    }
}

MeterReplay::MeterReplay() : slices(korvale::RecentMeters::sliceCount) {}

void MeterReplay::run(const korvale::RecentMeters& record, const ReplayStretch& stretch, MeterInbox& inbox,
                      const std::function<void(const ReplayTick&)>& tick)
{
    const double span = stretch.toHiResMs - stretch.fromHiResMs;
    // A slice more: its last block may have come a little after the stretch began.
    const double reach = std::isfinite(span) && span > 0.0 ? span + korvale::RecentMeters::sliceMs : 0.0;
    const auto spanMs =
        static_cast<std::uint32_t>(std::min(std::ceil(reach), static_cast<double>(korvale::RecentMeters::depthMs)));
    const auto count = record.copy(stretch.toCounterMs, spanMs, slices.data(), slices.size());
    replayTicks(slices.data(), count, stretch, inbox, tick);
}
} // namespace qn01
