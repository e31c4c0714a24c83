#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace korvale::test
{
// Requests of chosen kinds that clients send the X server from the moment this is made, as the
// server's RECORD extension reports them: the X server sees what a client asks of it, which
// neither pixels nor the client's own state can tell. Each take hands over the record of every
// request the server ran before it, however many since the last take: it waits for the record of
// a request of its own, which the server records after them. Thousands of requests sent in one
// burst may lose a few records on the way (a few in ten thousand under Xvfb); requests that
// reach the server a few at a time, as a window's, lost none in the tests. Make it once JUCE has
// opened its display (Xlib must be thread-safe, as JUCE makes it, before a connection opens).
// Message thread only.
class XRequestRecord
{
public:
    // A request kind: a core request by its opcode (no extension), or a request of the named
    // extension by its minor opcode. An extension the server lacks is left out.
    struct Kind
    {
        const char* extension = nullptr;
        unsigned char opcode = 0;
    };
    // One recorded request: its bytes, the request's header first, in the byte order of the
    // client that sent it (swapped: not this machine's), and when the server ran it, by its
    // clock (ms).
    struct Request
    {
        const unsigned char* bytes = nullptr;
        unsigned long size = 0;
        bool swapped = false;
        unsigned long serverMs = 0;

        unsigned char opcode() const { return bytes[0]; }
        // The four-byte value after the header, which names the window or drawable of the
        // requests that have one; 0 for a shorter request.
        unsigned long firstValue() const;
    };
    using Taker = std::function<void(const Request&)>;

    // Records the requests of every client, or only those of the client that made the
    // resource client (a window, say) when it is not 0.
    XRequestRecord(const std::vector<Kind>& kinds, unsigned long client, Taker taker);
    ~XRequestRecord();

    // Why nothing is recorded (no display, no RECORD extension) or a take fell short (the record
    // of its own request did not come); empty while recording.
    const juce::String& error() const { return failure; }

    // Hands the taker the record of every request the server ran before this call, in the
    // server's order; false when the record did not come in time (error() then says so).
    bool takeRecorded();

    // The server's clock (ms) when it ran the last take's own request: requests it ran later
    // come after that take.
    unsigned long lastTakeMs() const { return takeMs; }

    // Every window inside the given one, however deep (none without a display).
    std::vector<unsigned long> windowsBelow(unsigned long window) const;

private:
    struct Connections;

    std::unique_ptr<Connections> x;
    Taker taker;
    long long marksSent = 0, marksTaken = 0;
    unsigned long takeMs = 0;
    juce::String failure;

    JUCE_DECLARE_NON_COPYABLE(XRequestRecord)
};
} // namespace korvale::test
