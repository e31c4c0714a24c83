#include "host/XRequestRecord.h"

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <algorithm>
#include <cstring>
#include <poll.h>
#include <set>

namespace korvale::test
{
namespace
{
// Upper bound for the server's record of a take's own request to come.
constexpr juce::uint32 recordTimeoutMs = 10000;
// How long one wait for more of the record lasts before the connection is asked again.
constexpr int recordPollMs = 1;

// A take's own request: the geometry of a pixmap of the record's own, a round trip no window
// system sends for a pixmap it does not own, so its record tells whose it is.
constexpr unsigned char markOpcode = X_GetGeometry;

// The marks' pixmaps of every record of the process: each records the others' marks too, and
// none is a client's request.
std::set<unsigned long>& processMarks()
{
    static std::set<unsigned long> marks;
    return marks;
}

// A recorded kind as the record shows it: the request's major opcode, and the minor one for an
// extension's (negative: any, for a core request).
struct Opcodes
{
    unsigned char major;
    int minor;

    bool matches(const unsigned char* request) const
    {
        return request[0] == major && (minor < 0 || request[1] == minor);
    }
};
} // namespace

unsigned long XRequestRecord::Request::firstValue() const
{
    if (size < 8)
        return 0;
    CARD32 value = 0;
    std::memcpy(&value, bytes + 4, sizeof(value));
    return swapped ? __builtin_bswap32(value) : value;
}

// RECORD takes a control connection (the context) and a data connection (the recorded
// requests). The control connection also sends the takes' own requests on its mark.
struct XRequestRecord::Connections
{
    Display* control = XOpenDisplay(nullptr);
    Display* data = XOpenDisplay(nullptr);
    XRecordContext context = 0;
    bool enabled = false;
    Pixmap mark = 0;
    std::vector<Opcodes> kinds;

    ~Connections()
    {
        if (context != 0)
            XRecordFreeContext(control, context);
        processMarks().erase(mark);
        if (mark != 0)
            XFreePixmap(control, mark);
        for (auto* display : { data, control })
            if (display != nullptr)
                XCloseDisplay(display);
    }

    void makeMark()
    {
        mark = XCreatePixmap(control, DefaultRootWindow(control), 1, 1,
                             static_cast<unsigned>(DefaultDepth(control, DefaultScreen(control))));
        processMarks().insert(mark);
    }

    bool asksFor(const Request& request) const
    {
        return std::any_of(kinds.begin(), kinds.end(),
                           [&](const Opcodes& kind) { return kind.matches(request.bytes); });
    }

    // The server's records in its order: the takes' marks counted, the requests of the kinds
    // asked for handed to the taker (none once the record closes).
    static void take(XPointer closure, XRecordInterceptData* recorded)
    {
        auto& record = *reinterpret_cast<XRequestRecord*>(closure);
        if (recorded->category == XRecordFromClient && recorded->data != nullptr && recorded->data_len > 0)
        {
            const Request request { recorded->data, 4ul * recorded->data_len, recorded->client_swapped != 0,
                                    recorded->server_time };
            const bool onAMark = request.opcode() == markOpcode && processMarks().count(request.firstValue()) != 0;
            if (! onAMark)
            {
                if (record.taker && record.x->asksFor(request))
                    record.taker(request);
            }
            else if (request.firstValue() == record.x->mark)
            {
                ++record.marksTaken;
                record.takeMs = request.serverMs;
            }
        }
        XRecordFreeData(recorded);
    }
};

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
    x->makeMark();

    std::vector<XRecordRange*> ranges;
    const auto addRange = [&](unsigned char opcode, int extensionMajor) {
        auto* range = ranges.emplace_back(XRecordAllocRange());
        if (extensionMajor < 0)
        {
            range->core_requests.first = range->core_requests.last = opcode;
            x->kinds.push_back({ opcode, -1 });
            return;
        }
        const auto extension = static_cast<unsigned char>(extensionMajor);
        range->ext_requests.ext_major.first = range->ext_requests.ext_major.last = extension;
        range->ext_requests.ext_minor.first = range->ext_requests.ext_minor.last = opcode;
        x->kinds.push_back({ extension, opcode });
    };
    for (const auto& kind : kinds)
    {
        int extensionMajor = -1, firstEvent = 0, firstError = 0;
        if (kind.extension == nullptr
            || XQueryExtension(x->control, kind.extension, &extensionMajor, &firstEvent, &firstError) != 0)
            addRange(kind.opcode, extensionMajor);
    }
    // The marks are recorded whatever else is, but handed to no taker that did not ask for them.
    auto* markRange = ranges.emplace_back(XRecordAllocRange());
    markRange->core_requests.first = markRange->core_requests.last = markOpcode;

    // A take proves the server ran everything before it by the record of its own request: the
    // server records the requests of all the clients a context names in the one order it runs
    // them, so once the mark's record came, so had every earlier one. Recording one client
    // alone, the context names the control connection too (by its mark), since it sends the
    // marks; a round trip on the control connection alone would not do: it tells that the
    // server ran the requests, not how much of their record has come.
    std::vector<XRecordClientSpec> clients;
    if (client == 0)
        clients.push_back(XRecordAllClients);
    else
        clients = { static_cast<XRecordClientSpec>(client), static_cast<XRecordClientSpec>(x->mark) };
    x->context = XRecordCreateContext(x->control, XRecordFromServerTime, clients.data(),
                                      static_cast<int>(clients.size()), ranges.data(), static_cast<int>(ranges.size()));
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

XRequestRecord::~XRequestRecord()
{
    if (! x->enabled)
        return;
    // What the server still hands over as the record closes reaches no one: the taker's owner
    // may be going too.
    taker = nullptr;
    XRecordDisableContext(x->control, x->context);
    XSync(x->control, False);
    XRecordProcessReplies(x->data);
}

// The record may come late and in parts: the server hands it over as it next writes to its
// clients, and one read of the data connection (XRecordProcessReplies) may take in only part of
// what waits, a few hundred records (about 280 in the tests, whatever the requests' size). A take
// that read once could lag the server by the rest, which a later take then handed over: a
// window's frames sent while it showed counted as painting while hidden, a module's pointer
// queries in a last stretch at rest went uncounted. So a take sends a request of its own and
// reads until its record comes.
bool XRequestRecord::takeRecorded()
{
    if (! x->enabled)
        return false;
    Window root = 0;
    int left = 0, top = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // A round trip: on return the server has run it, so recorded it.
    XGetGeometry(x->control, x->mark, &root, &left, &top, &width, &height, &border, &depth);
    const auto marks = ++marksSent;
    const auto deadline = juce::Time::getMillisecondCounter() + recordTimeoutMs;
    for (;;)
    {
        XRecordProcessReplies(x->data);
        if (marksTaken >= marks)
            return true;
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            failure = "the server's record of the take's own request did not come";
            return false;
        }
        pollfd more { ConnectionNumber(x->data), POLLIN, 0 };
        poll(&more, 1, recordPollMs);
    }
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
