#include "host/XDrawingRecorder.h"

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>

#include <algorithm>
#include <cstring>
#include <poll.h>
#include <set>
#include <utility>
#include <vector>

namespace korvale::test
{
namespace
{
// MIT-SHM's ShmPutImage, by its minor opcode.
constexpr unsigned char shmPutImage = 3;
// Upper bound for the server's record of a count's own drawing to come.
constexpr juce::uint32 recordTimeoutMs = 10000;
// How long one wait for more of the record lasts before the connection is asked again.
constexpr int recordPollMs = 1;

// The marks of every recorder of the process: each records the others' too, and none is a
// window's paint.
std::set<unsigned long>& recorderMarks()
{
    static std::set<unsigned long> marks;
    return marks;
}
} // namespace

// RECORD takes a control connection (the context) and a data connection (the recorded requests).
// The control connection also draws the mark: one pixel into a pixmap of its own.
struct XDrawingRecorder::Connections
{
    Display* control = XOpenDisplay(nullptr);
    Display* data = XOpenDisplay(nullptr);
    XRecordContext context = 0;
    bool enabled = false;
    Pixmap mark = 0;
    GC markGc = nullptr;
    XImage* markPixel = nullptr;

    ~Connections()
    {
        if (enabled)
        {
            XRecordDisableContext(control, context);
            XSync(control, False);
            XRecordProcessReplies(data);
        }
        if (context != 0)
            XRecordFreeContext(control, context);
        recorderMarks().erase(mark);
        if (markPixel != nullptr)
            XDestroyImage(markPixel);
        if (markGc != nullptr)
            XFreeGC(control, markGc);
        if (mark != 0)
            XFreePixmap(control, mark);
        for (auto* display : { data, control })
            if (display != nullptr)
                XCloseDisplay(display);
    }

    bool makeMark()
    {
        const auto root = DefaultRootWindow(control);
        mark = XCreatePixmap(control, root, 1, 1, static_cast<unsigned>(DefaultDepth(control, DefaultScreen(control))));
        markGc = XCreateGC(control, mark, 0, nullptr);
        markPixel = XGetImage(control, mark, 0, 0, 1, 1, AllPlanes, ZPixmap);
        recorderMarks().insert(mark);
        return markPixel != nullptr;
    }

    // Every recorded request, in the server's order: the drawings counted per drawable, those
    // and the windows mapped and unmapped in the timeline, each with the server's time.
    static void take(XPointer closure, XRecordInterceptData* recorded)
    {
        auto& recorder = *reinterpret_cast<XDrawingRecorder*>(closure);
        // Each of these requests names its drawable or window in the four bytes after its header.
        if (recorded->category == XRecordFromClient && recorded->data != nullptr && recorded->data_len >= 2)
        {
            CARD32 drawable = 0;
            std::memcpy(&drawable, recorded->data + 4, sizeof(drawable));
            if (recorded->client_swapped)
                drawable = __builtin_bswap32(drawable);
            const auto opcode = recorded->data[0];
            using Kind = Recorded::Kind;
            const auto kind = opcode == X_MapWindow ? Kind::map : opcode == X_UnmapWindow ? Kind::unmap : Kind::drawing;
            if (kind == Kind::drawing)
                ++recorder.perDrawable[drawable];
            if (opcode != X_MapSubwindows)
                recorder.timeline.push_back({ kind, drawable, recorded->server_time });
            if (drawable == recorder.x->mark)
                recorder.countMs = recorded->server_time;
        }
        XRecordFreeData(recorded);
    }
};

XDrawingRecorder::XDrawingRecorder() : x(std::make_unique<Connections>())
{
    if (x->control == nullptr || x->data == nullptr)
    {
        failure = "no X display";
        return;
    }
    int major = 0, minor = 0;
    if (XRecordQueryVersion(x->control, &major, &minor) == 0)
    {
        failure = "the X server has no RECORD extension";
        return;
    }
    if (! x->makeMark())
    {
        failure = "no pixmap to draw the count's mark into";
        return;
    }
    int shmMajor = 0, shmEvent = 0, shmError = 0;
    const bool shm = XQueryExtension(x->control, "MIT-SHM", &shmMajor, &shmEvent, &shmError) != 0;

    // Drawings (PutImage, ShmPutImage), and windows mapped and unmapped (MapWindow to UnmapWindow).
    XRecordRange* ranges[3] = { XRecordAllocRange(), XRecordAllocRange(), XRecordAllocRange() };
    ranges[0]->core_requests.first = ranges[0]->core_requests.last = X_PutImage;
    ranges[1]->core_requests.first = X_MapWindow;
    ranges[1]->core_requests.last = X_UnmapWindow;
    ranges[2]->ext_requests.ext_major.first = ranges[2]->ext_requests.ext_major.last =
        static_cast<unsigned char>(shmMajor);
    ranges[2]->ext_requests.ext_minor.first = ranges[2]->ext_requests.ext_minor.last = shmPutImage;
    XRecordClientSpec clients = XRecordAllClients;
    x->context = XRecordCreateContext(x->control, XRecordFromServerTime, &clients, 1, ranges, shm ? 3 : 2);
    for (auto* range : ranges)
        XFree(range);
    XSync(x->control, False);
    if (x->context == 0
        || XRecordEnableContextAsync(x->data, x->context, &Connections::take, reinterpret_cast<XPointer>(this)) == 0)
    {
        failure = "the X server refused to record";
        return;
    }
    x->enabled = true;
}

XDrawingRecorder::~XDrawingRecorder() = default;

// The server records requests in the order it runs them, so the record of a drawing sent now
// comes after that of every request it ran before. The record may come late and in parts: the
// server hands it over when it next writes to its clients (the round trip below makes it), and
// in a process that runs Xlib thread-safe, as JUCE has it, one XRecordProcessReplies may take
// in only the first 16 kB or so of what waits: about 280 ShmPutImage, three seconds of an
// editor's frames. A count that read once could lag the server by the rest, which a later count
// then took in: frames an editor sent while shown counted as its painting while hidden.
bool XDrawingRecorder::catchUp()
{
    if (! x->enabled)
        return false;
    XPutImage(x->control, x->mark, x->markGc, x->markPixel, 0, 0, 0, 0, 1, 1);
    XSync(x->control, False);
    const auto marks = ++marksSent;
    const auto deadline = juce::Time::getMillisecondCounter() + recordTimeoutMs;
    for (;;)
    {
        XRecordProcessReplies(x->data);
        if (perDrawable[x->mark] >= marks)
            return true;
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            failure = "the server's record of the count's own drawing did not come";
            return false;
        }
        pollfd more { ConnectionNumber(x->data), POLLIN, 0 };
        poll(&more, 1, recordPollMs);
    }
}

long long XDrawingRecorder::requestsExcept(unsigned long drawable)
{
    if (! catchUp())
        return 0;
    long long total = 0;
    for (const auto& [recorded, count] : perDrawable)
        if (recorded != drawable && recorderMarks().count(recorded) == 0)
            total += count;
    return total;
}

long long XDrawingRecorder::requestsFor(unsigned long drawable)
{
    if (! catchUp())
        return 0;
    const auto found = perDrawable.find(drawable);
    return found != perDrawable.end() && recorderMarks().count(drawable) == 0 ? found->second : 0;
}

long long XDrawingRecorder::requestsBelow(unsigned long window)
{
    if (! catchUp())
        return 0;
    long long total = 0;
    std::vector<::Window> pending { static_cast<::Window>(window) };
    while (! pending.empty())
    {
        const auto parent = pending.back();
        pending.pop_back();
        ::Window root = 0, parentOfParent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(x->control, parent, &root, &parentOfParent, &children, &count) == 0)
            continue;
        for (unsigned int i = 0; i < count; ++i)
        {
            pending.push_back(children[i]);
            if (const auto found = perDrawable.find(children[i]); found != perDrawable.end())
                total += found->second;
        }
        if (children != nullptr)
            XFree(children);
    }
    return total;
}

std::optional<XDrawingRecorder::SinceUnmap> XDrawingRecorder::drawingSinceUnmapOf(unsigned long window)
{
    catchUp();
    std::vector<unsigned long> drawing;
    for (auto recorded = timeline.rbegin(); recorded != timeline.rend(); ++recorded)
    {
        if (recorded->kind == Recorded::Kind::drawing)
        {
            if (recorded->drawable != window && recorderMarks().count(recorded->drawable) == 0)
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
