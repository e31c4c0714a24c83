// The X server's record the hidden-editor cases count paints with: a count holds every drawing
// request another client sent before it, however many came since the last count. Display
// case: DisplaySuite.HiddenEditorsUnderXvfb runs it.
#include "host/XDrawingRecorder.h"
#include "support/PrivateDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// A client that paints a window of its own one pixel at a time, on its own connection.
struct PaintingClient
{
    PaintingClient()
    {
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
        gc = XCreateGC(display, window, 0, nullptr);
        pixel = XGetImage(display, DefaultRootWindow(display), 0, 0, 1, 1, AllPlanes, ZPixmap);
    }
    ~PaintingClient()
    {
        if (pixel != nullptr)
            XDestroyImage(pixel);
        if (gc != nullptr)
            XFreeGC(display, gc);
        if (window != 0)
            XDestroyWindow(display, window);
        if (display != nullptr)
            XCloseDisplay(display);
    }

    bool ready() const { return pixel != nullptr; }

    // Sends count drawing requests, each with a round trip after it, as a window's frames reach
    // the server one by one; the server has run them all on return.
    void paint(int count) const
    {
        for (int i = 0; i < count; ++i)
        {
            XPutImage(display, window, gc, pixel, 0, 0, i % 8, 0, 1, 1);
            XSync(display, False);
        }
    }

    Display* display = XOpenDisplay(nullptr);
    ::Window window = 0;
    GC gc = nullptr;
    XImage* pixel = nullptr;
};
} // namespace

TEST(OnDisplay, DrawingRecorderCountsEveryRequestSentBeforeTheCount)
{
    KORVALE_REQUIRE_DISPLAY();
    // JUCE's own connection open first, as in the editor cases: Xlib then runs thread-safe,
    // which changes how much of a waiting record one read takes in.
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    korvale::test::XDrawingRecorder drawing;
    ASSERT_TRUE(drawing.error().isEmpty()) << drawing.error();
    const PaintingClient client;
    ASSERT_TRUE(client.ready());

    // The record of ten seconds and more of an editor's frames, waiting for one count, many
    // times over (how much of it one read of the record takes in varies from run to run).
    constexpr int requestsPerCount[] = { 1,    1000, 1000, 1000, 1000, 1000, 1000, 1000,
                                         1000, 1000, 1000, 1000, 1000, 3000, 3000 };
    long long counted = drawing.requestsFor(client.window);
    for (const int requests : requestsPerCount)
    {
        SCOPED_TRACE(testing::Message() << requests << " requests");
        client.paint(requests);
        const auto now = drawing.requestsFor(client.window);
        // A count that lags the server falls short by hundreds and the next one holds them;
        // a burst's few lost records (see the recorder) are neither.
        EXPECT_LE(now - counted, requests);
        EXPECT_GE(now - counted, requests - requests / 100);
        counted = now;
        EXPECT_TRUE(drawing.error().isEmpty()) << drawing.error();
    }
}
