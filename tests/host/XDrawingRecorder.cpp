#include "host/XDrawingRecorder.h"

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <cstring>
#include <vector>

namespace korvale::test
{
namespace
{
// MIT-SHM's ShmPutImage, by its minor opcode.
constexpr unsigned char shmPutImage = 3;
} // namespace

// RECORD takes a control connection (the context) and a data connection (the recorded requests).
struct XDrawingRecorder::Connections
{
    Display* control = XOpenDisplay(nullptr);
    Display* data = XOpenDisplay(nullptr);
    XRecordContext context = 0;
    bool enabled = false;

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
        for (auto* display : { data, control })
            if (display != nullptr)
                XCloseDisplay(display);
    }
};

namespace
{
void takeRequest(XPointer closure, XRecordInterceptData* recorded)
{
    auto& perDrawable = *reinterpret_cast<std::map<unsigned long, long long>*>(closure);
    // Both requests name their drawable in the four bytes after the request's header.
    if (recorded->category == XRecordFromClient && recorded->data != nullptr && recorded->data_len >= 2)
    {
        CARD32 drawable = 0;
        std::memcpy(&drawable, recorded->data + 4, sizeof(drawable));
        if (recorded->client_swapped)
            drawable = __builtin_bswap32(drawable);
        ++perDrawable[drawable];
    }
    XRecordFreeData(recorded);
}
} // namespace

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
    int shmMajor = 0, shmEvent = 0, shmError = 0;
    const bool shm = XQueryExtension(x->control, "MIT-SHM", &shmMajor, &shmEvent, &shmError) != 0;

    XRecordRange* ranges[2] = { XRecordAllocRange(), XRecordAllocRange() };
    ranges[0]->core_requests.first = ranges[0]->core_requests.last = X_PutImage;
    ranges[1]->ext_requests.ext_major.first = ranges[1]->ext_requests.ext_major.last =
        static_cast<unsigned char>(shmMajor);
    ranges[1]->ext_requests.ext_minor.first = ranges[1]->ext_requests.ext_minor.last = shmPutImage;
    XRecordClientSpec clients = XRecordAllClients;
    x->context = XRecordCreateContext(x->control, 0, &clients, 1, ranges, shm ? 2 : 1);
    for (auto* range : ranges)
        XFree(range);
    XSync(x->control, False);
    if (x->context == 0
        || XRecordEnableContextAsync(x->data, x->context, &takeRequest, reinterpret_cast<XPointer>(&perDrawable)) == 0)
    {
        failure = "the X server refused to record";
        return;
    }
    x->enabled = true;
}

XDrawingRecorder::~XDrawingRecorder() = default;

void XDrawingRecorder::takeRecorded()
{
    // A round trip on the control connection first: requests the server took before it are
    // then on their way to the data connection.
    XSync(x->control, False);
    XRecordProcessReplies(x->data);
}

long long XDrawingRecorder::requestsExcept(unsigned long drawable)
{
    if (! x->enabled)
        return 0;
    takeRecorded();
    long long total = 0;
    for (const auto& [recorded, count] : perDrawable)
        if (recorded != drawable)
            total += count;
    return total;
}

long long XDrawingRecorder::requestsBelow(unsigned long window)
{
    if (! x->enabled)
        return 0;
    takeRecorded();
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
} // namespace korvale::test
