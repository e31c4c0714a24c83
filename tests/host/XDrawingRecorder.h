#pragma once

#include "host/XRequestRecord.h"

#include <map>
#include <optional>
#include <vector>

namespace korvale::test
{
// What the X server sees of windows' paints: the drawing requests (core PutImage and MIT-SHM's
// ShmPutImage, the two a JUCE window blits its frames with) every client sends it from the
// moment this is made, counted per drawable, through the server's record of requests
// (XRequestRecord). A window X does not show still receives the requests a client sends it, so
// this tells whether a hidden window is painted, which its pixels cannot. A count holds every
// request the server ran before it, however long since the last count and however many there
// were. Make it once JUCE has opened its display. Message thread only.
class XDrawingRecorder
{
public:
    XDrawingRecorder();

    // Why nothing is recorded (no display, no RECORD extension) or a count fell short (the
    // record did not come); empty while recording.
    const juce::String& error() const { return record.error(); }

    // The drawing requests the server has taken so far for drawables other than the given one,
    // and for the given one alone.
    long long requestsExcept(unsigned long drawable);
    long long requestsFor(unsigned long drawable);
    // Those for the windows inside the given one (a host's window: the module's windows in it).
    long long requestsBelow(unsigned long window);

    // The server's clock (ms) when the last count was made: requests it ran later come after
    // that count.
    unsigned long lastCountMs() const { return record.lastTakeMs(); }
    // When the server last ran an UnmapWindow of the window (any client's), by its clock (ms),
    // and the times of the drawing requests it ran since for drawables other than the window, in
    // their order; nothing when the window was mapped again since, or never unmapped. The record
    // keeps the server's order and each request's time, so a request counts where the server ran
    // it, however late the record was read.
    struct SinceUnmap
    {
        unsigned long unmapMs = 0;
        std::vector<unsigned long> drawingMs;
    };
    std::optional<SinceUnmap> drawingSinceUnmapOf(unsigned long window);

    // What the server's record holds, in its order: a drawing request, or a window mapped or
    // unmapped, with the server's time.
    struct Recorded
    {
        enum class Kind
        {
            drawing,
            map,
            unmap
        };
        Kind kind;
        unsigned long drawable;
        unsigned long serverMs;
    };

private:
    void take(const XRequestRecord::Request& request);

    std::map<unsigned long, long long> perDrawable;
    std::vector<Recorded> timeline;
    // Last: made after, and closed before, the members its taker fills.
    XRequestRecord record;

    JUCE_DECLARE_NON_COPYABLE(XDrawingRecorder)
};
} // namespace korvale::test
