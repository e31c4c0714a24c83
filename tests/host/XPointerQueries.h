#pragma once

#include "host/XRequestRecord.h"

namespace korvale::test
{
// How often one client asks the X server where the pointer is (core QueryPointer requests),
// from the moment this is made: a JUCE module's window system asks on every pointer event in its
// windows, and its Desktop asks on a timer for as long as it polls the pointer for global mouse
// listeners. A count holds every query the server ran before it (see XRequestRecord). Message
// thread only.
class XPointerQueries
{
public:
    // Counts the queries of the client that made window.
    explicit XPointerQueries(unsigned long window);

    // Why nothing is counted (no display, no RECORD extension) or a count fell short (the
    // record did not come); empty while counting.
    const juce::String& error() const { return record.error(); }

    // The queries the server ran before this call.
    long long count();

private:
    long long queries = 0;
    XRequestRecord record;

    JUCE_DECLARE_NON_COPYABLE(XPointerQueries)
};

// The innermost window below window (the first of the deepest), or 0 when it has no child: below
// a host's top-level window, the window a module made for its editor inside the one the host
// gave its view.
unsigned long innermostWindowBelow(unsigned long window);
} // namespace korvale::test
