#pragma once

// A host's top-level X window on a connection of its own, as a plug-in's view is attached to it
// (component.addToDesktop(0, reinterpret_cast<void*>(host.window))); unmapping it hides the view
// the way a host closes a plug-in window while keeping the view attached.
#include <X11/Xlib.h>

namespace korvale::test
{
struct HostTopLevel
{
    HostTopLevel()
    {
        if (display != nullptr)
        {
            window = XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 20, 300, 200, 0, 0, 0);
            setMapped(true);
        }
    }
    ~HostTopLevel()
    {
        if (display != nullptr)
        {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    HostTopLevel(const HostTopLevel&) = delete;
    HostTopLevel& operator=(const HostTopLevel&) = delete;

    void setMapped(bool mapped) const
    {
        if (mapped)
            XMapWindow(display, window);
        else
            XUnmapWindow(display, window);
        XSync(display, False);
    }

    Display* display = XOpenDisplay(nullptr);
    ::Window window = 0;
};
} // namespace korvale::test
