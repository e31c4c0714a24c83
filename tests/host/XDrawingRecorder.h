#pragma once

#include "host/XRequestRecord.h"

#include <map>

namespace korvale::test
{
// What the X server sees of windows' paints: the drawing requests (core PutImage and MIT-SHM's
// ShmPutImage, the two a JUCE window blits its frames with) every client sends it from the
// moment this is made, counted per drawable, through the server's RECORD extension. A window
// X does not show still receives the requests a client sends it, so this tells whether a
// hidden window is painted, which its pixels cannot. Message thread only.
class XDrawingRecorder
{
public:
    XDrawingRecorder();
    ~XDrawingRecorder();

    // Why nothing is recorded (no display, no RECORD extension); empty while recording.
    const juce::String& error() const { return record.error(); }

    // The drawing requests the server has taken so far for drawables other than the given one.
    long long requestsExcept(unsigned long drawable);
    // Those for the windows inside the given one (a host's window: the module's windows in it).
    long long requestsBelow(unsigned long window);

private:
    std::map<unsigned long, long long> perDrawable;
    XRequestRecord record;

    JUCE_DECLARE_NON_COPYABLE(XDrawingRecorder)
};
} // namespace korvale::test
