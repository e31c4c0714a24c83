#pragma once

#include <juce_core/juce_core.h>

namespace korvale::test
{
// X's errors as a JUCE host application has them. A JUCE application drops every X error (JUCE
// installs a handler that ignores them); the tests' host is no application, so Xlib's own
// handler ends the process at the first. JUCE's window code runs into some on its own under a
// window manager: a focus change asks X for the tree of a frame the manager has just destroyed,
// as it does when it withdraws a window the host hides. While one of these lives, errors are
// dropped and counted, as in a JUCE host; the handler before it comes back when it goes.
// Message thread only; one at a time.
class HostXErrors
{
public:
    HostXErrors();
    ~HostXErrors();

    // The errors dropped so far.
    int dropped() const;

    JUCE_DECLARE_NON_COPYABLE(HostXErrors)
};
} // namespace korvale::test
