// The X server's record the display cases count a module's requests with (the hidden editors'
// paints, the editors' pointer queries at rest): a count holds every request another client sent
// before it, however many came since the last count. Display cases: DisplaySuite.UnderXvfb runs
// the pointer queries' case, DisplaySuite.HiddenEditorsUnderXvfb the drawings'.
#include "host/XDrawingRecorder.h"
#include "host/XPointerQueries.h"
#include "support/PrivateDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// A client with a window of its own on its own connection, which paints it one pixel at a time
// or asks where the pointer is.
struct TestClient
{
    TestClient()
    {
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
        gc = XCreateGC(display, window, 0, nullptr);
        pixel = XGetImage(display, DefaultRootWindow(display), 0, 0, 1, 1, AllPlanes, ZPixmap);
    }
    ~TestClient()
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

    // Asks count times where the pointer is, each a round trip, as a window system does on its
    // pointer events; the server has run them all on return.
    void askForThePointer(int count) const
    {
        for (int i = 0; i < count; ++i)
        {
            ::Window root = 0, child = 0;
            int rootX = 0, rootY = 0, x = 0, y = 0;
            unsigned int buttons = 0;
            XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
        }
    }

    Display* display = XOpenDisplay(nullptr);
    ::Window window = 0;
    GC gc = nullptr;
    XImage* pixel = nullptr;
};

// Sends each burst of requests, then counts once: the count grows by the whole burst.
void expectEveryBurstCounted(const std::vector<int>& requestsPerCount, const std::function<void(int)>& send,
                             const std::function<long long()>& count, const std::function<juce::String()>& error)
{
    long long counted = count();
    for (const int requests : requestsPerCount)
    {
        SCOPED_TRACE(testing::Message() << requests << " requests");
        send(requests);
        const auto now = count();
        // A count that lags the server falls short by hundreds and the next one holds them;
        // a burst's few lost records (see the recorder) are neither.
        EXPECT_LE(now - counted, requests);
        EXPECT_GE(now - counted, requests - requests / 100);
        counted = now;
        EXPECT_TRUE(error().isEmpty()) << error();
    }
}
} // namespace

TEST(OnDisplay, DrawingRecorderCountsEveryRequestSentBeforeTheCount)
{
    KORVALE_REQUIRE_DISPLAY();
    // JUCE's own connection open first, as in the editor cases: Xlib then runs thread-safe,
    // which changes how much of a waiting record one read takes in.
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    korvale::test::XDrawingRecorder drawing;
    ASSERT_TRUE(drawing.error().isEmpty()) << drawing.error();
    const TestClient client;
    ASSERT_TRUE(client.ready());

    // The record of ten seconds and more of an editor's frames, waiting for one count, many
    // times over (how much of it one read of the record takes in varies from run to run).
    expectEveryBurstCounted(
        { 1, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 3000, 3000 },
        [&](int requests) { client.paint(requests); }, [&] { return drawing.requestsFor(client.window); },
        [&] { return drawing.error(); });
}

TEST(OnDisplay, PointerQueriesCountEveryQuerySentBeforeTheCount)
{
    KORVALE_REQUIRE_DISPLAY();
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    const TestClient client;
    ASSERT_TRUE(client.ready());
    korvale::test::XPointerQueries queries(client.window);
    ASSERT_TRUE(queries.error().isEmpty()) << queries.error();

    // Seconds of a module's queries as the pointer moves, waiting for one count, many times
    // over: whether the server has handed all of a burst's record over by the time a single
    // read of it ends varies from burst to burst.
    std::vector<int> queriesPerCount(40, 1000);
    queriesPerCount.front() = 1;
    queriesPerCount.push_back(3000);
    expectEveryBurstCounted(
        queriesPerCount, [&](int burst) { client.askForThePointer(burst); }, [&] { return queries.count(); },
        [&] { return queries.error(); });
}
