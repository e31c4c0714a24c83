#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace korvale::test
{
// Requests of chosen kinds that clients send the X server from the moment this is made, as the
// server's RECORD extension reports them: the X server sees what a client asks of it, which
// neither pixels nor the client's own state can tell. Message thread only; what was recorded
// reaches the taker in takeRecorded().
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
    // Takes one recorded request: its bytes, the request's header first, in the byte order of
    // the client that sent it (swapped: not this machine's).
    using Taker = std::function<void(const unsigned char* request, unsigned long bytes, bool swapped)>;

    // Records the requests of every client, or only those of the client that made the
    // resource client (a window, say) when it is not 0.
    XRequestRecord(const std::vector<Kind>& kinds, unsigned long client, Taker taker);
    ~XRequestRecord();

    // Why nothing is recorded (no display, no RECORD extension); empty while recording.
    const juce::String& error() const { return failure; }

    // Hands the taker every request the server took before this call.
    void takeRecorded();

    // Every window inside the given one, however deep (none without a display).
    std::vector<unsigned long> windowsBelow(unsigned long window) const;

private:
    struct Connections;
    std::unique_ptr<Connections> x;
    Taker taker;
    juce::String failure;

    JUCE_DECLARE_NON_COPYABLE(XRequestRecord)
};
} // namespace korvale::test
