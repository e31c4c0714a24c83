#include "host/XDrawingRecorder.h"

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xproto.h>

#include <algorithm>
#include <utility>

namespace korvale::test
{
namespace
{
// MIT-SHM's ShmPutImage, by its minor opcode.
constexpr unsigned char shmPutImage = 3;

// Drawings (PutImage, ShmPutImage), and windows mapped and unmapped.
const std::vector<XRequestRecord::Kind> recordedKinds {
    { nullptr, X_PutImage }, { "MIT-SHM", shmPutImage }, { nullptr, X_MapWindow }, { nullptr, X_UnmapWindow }
};
} // namespace

XDrawingRecorder::XDrawingRecorder()
    : record(recordedKinds, 0, [this](const XRequestRecord::Request& request) { take(request); })
{}

// Every recorded request, in the server's order: the drawings counted per drawable, those and
// the windows mapped and unmapped in the timeline, each with the server's time. Each of these
// requests names its drawable or window in the four bytes after its header.
void XDrawingRecorder::take(const XRequestRecord::Request& request)
{
    using Kind = Recorded::Kind;
    const auto opcode = request.opcode();
    const auto kind = opcode == X_MapWindow ? Kind::map : opcode == X_UnmapWindow ? Kind::unmap : Kind::drawing;
    const auto drawable = request.firstValue();
    if (kind == Kind::drawing)
        ++perDrawable[drawable];
    timeline.push_back({ kind, drawable, request.serverMs });
}

long long XDrawingRecorder::requestsExcept(unsigned long drawable)
{
    if (! record.takeRecorded())
        return 0;
    long long total = 0;
    for (const auto& [recorded, count] : perDrawable)
        if (recorded != drawable)
            total += count;
    return total;
}

long long XDrawingRecorder::requestsFor(unsigned long drawable)
{
    if (! record.takeRecorded())
        return 0;
    const auto found = perDrawable.find(drawable);
    return found != perDrawable.end() ? found->second : 0;
}

long long XDrawingRecorder::requestsBelow(unsigned long window)
{
    if (! record.takeRecorded())
        return 0;
    long long total = 0;
    for (const auto below : record.windowsBelow(window))
        if (const auto found = perDrawable.find(below); found != perDrawable.end())
            total += found->second;
    return total;
}

std::optional<XDrawingRecorder::SinceUnmap> XDrawingRecorder::drawingSinceUnmapOf(unsigned long window)
{
    record.takeRecorded();
    std::vector<unsigned long> drawing;
    for (auto recorded = timeline.rbegin(); recorded != timeline.rend(); ++recorded)
    {
        if (recorded->kind == Recorded::Kind::drawing)
        {
            if (recorded->drawable != window)
                drawing.push_back(recorded->serverMs);
        }
        else if (recorded->drawable == window)
        {
            if (recorded->kind == Recorded::Kind::map)
                return std::nullopt;
            std::reverse(drawing.begin(), drawing.end());
            return SinceUnmap { recorded->serverMs, std::move(drawing) };
        }
    }
    return std::nullopt;
}
} // namespace korvale::test
