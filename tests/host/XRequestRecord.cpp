#include "host/XRequestRecord.h"

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

namespace korvale::test
{
// RECORD takes a control connection (the context) and a data connection (the recorded requests).
struct XRequestRecord::Connections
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
    const auto& taker = *reinterpret_cast<const XRequestRecord::Taker*>(closure);
    if (recorded->category == XRecordFromClient && recorded->data != nullptr)
        taker(recorded->data, 4ul * recorded->data_len, recorded->client_swapped != 0);
    XRecordFreeData(recorded);
}
} // namespace

XRequestRecord::XRequestRecord(const std::vector<Kind>& kinds, unsigned long client, Taker takeOne)
    : x(std::make_unique<Connections>()),
      taker(std::move(takeOne))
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

    std::vector<XRecordRange*> ranges;
    for (const auto& kind : kinds)
    {
        int extensionMajor = 0, firstEvent = 0, firstError = 0;
        if (kind.extension != nullptr
            && XQueryExtension(x->control, kind.extension, &extensionMajor, &firstEvent, &firstError) == 0)
            continue;
        auto* range = ranges.emplace_back(XRecordAllocRange());
        if (kind.extension == nullptr)
        {
            range->core_requests.first = range->core_requests.last = kind.opcode;
            continue;
        }
        range->ext_requests.ext_major.first = range->ext_requests.ext_major.last =
            static_cast<unsigned char>(extensionMajor);
        range->ext_requests.ext_minor.first = range->ext_requests.ext_minor.last = kind.opcode;
    }
    XRecordClientSpec clients = client != 0 ? static_cast<XRecordClientSpec>(client) : XRecordAllClients;
    x->context = XRecordCreateContext(x->control, 0, &clients, 1, ranges.data(), static_cast<int>(ranges.size()));
    for (auto* range : ranges)
        XFree(range);
    XSync(x->control, False);
    if (x->context == 0
        || XRecordEnableContextAsync(x->data, x->context, &takeRequest, reinterpret_cast<XPointer>(&taker)) == 0)
    {
        failure = "the X server refused to record";
        return;
    }
    x->enabled = true;
}

XRequestRecord::~XRequestRecord() = default;

void XRequestRecord::takeRecorded()
{
    if (! x->enabled)
        return;
    // A round trip on the control connection first: requests the server took before it are
    // then on their way to the data connection.
    XSync(x->control, False);
    XRecordProcessReplies(x->data);
}

std::vector<unsigned long> XRequestRecord::windowsBelow(unsigned long window) const
{
    std::vector<unsigned long> below;
    if (x->control == nullptr)
        return below;
    std::vector<Window> pending { static_cast<Window>(window) };
    while (! pending.empty())
    {
        const auto parent = pending.back();
        pending.pop_back();
        Window root = 0, parentOfParent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(x->control, parent, &root, &parentOfParent, &children, &count) == 0)
            continue;
        for (unsigned int i = 0; i < count; ++i)
        {
            pending.push_back(children[i]);
            below.push_back(children[i]);
        }
        if (children != nullptr)
            XFree(children);
    }
    return below;
}
} // namespace korvale::test
