#include "host/XPointerQueries.h"

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <utility>

namespace korvale::test
{
XPointerQueries::XPointerQueries(unsigned long window)
    : record({ { nullptr, X_QueryPointer } }, window, [this](const XRequestRecord::Request&) { ++queries; })
{}

long long XPointerQueries::count()
{
    record.takeRecorded();
    return queries;
}

namespace
{
// The deepest window below window and its depth (window itself at depth 0).
std::pair<Window, int> deepestBelow(Display* display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int numChildren = 0;
    std::pair<Window, int> deepest { window, 0 };
    if (XQueryTree(display, window, &root, &parent, &children, &numChildren) == 0)
        return deepest;
    for (unsigned int i = 0; i < numChildren; ++i)
    {
        const auto [below, depth] = deepestBelow(display, children[i]);
        if (depth + 1 > deepest.second)
            deepest = { below, depth + 1 };
    }
    if (children != nullptr)
        XFree(children);
    return deepest;
}
} // namespace

unsigned long innermostWindowBelow(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    const auto [innermost, depth] = deepestBelow(display, window);
    XCloseDisplay(display);
    return depth > 0 ? innermost : 0;
}
} // namespace korvale::test
