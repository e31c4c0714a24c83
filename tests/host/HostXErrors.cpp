#include "host/HostXErrors.h"

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xlib.h>

#include <atomic>

namespace korvale::test
{
namespace
{
std::atomic<int> droppedErrors { 0 };
XErrorHandler previousHandler = nullptr;

int dropError(Display*, XErrorEvent*)
{
    droppedErrors.fetch_add(1, std::memory_order_relaxed);
    return 0;
}
} // namespace

HostXErrors::HostXErrors()
{
    droppedErrors = 0;
    previousHandler = XSetErrorHandler(dropError);
}

HostXErrors::~HostXErrors()
{
    XSetErrorHandler(previousHandler);
}

int HostXErrors::dropped() const
{
    return droppedErrors.load(std::memory_order_relaxed);
}
} // namespace korvale::test
