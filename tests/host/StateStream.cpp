/*
 * Serves a StateStream's bytes to a VST3 component's setState without ever building them in
 * memory: the stream is made of start text, a run of one repeated filler byte, and end text.
 * paddedState builds such a stream from an XML document in JUCE's binary wrapper form, putting the
 * padding just before the closing tag so that any total size can be reached. setComponentState
 * finds the plug-in's IComponent through JUCE's extension visitor and hands it a GeneratedStream
 * that lives on the stack. The stream offers ISizeableStream only when tellsSize is set, and it
 * can cap each read at largestPiece so the reader must loop.
 */
#include "host/StateStream.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace korvale::test
{
namespace
{
using namespace Steinberg;

// The stream over a StateStream's bytes, made on each read. It lives on the caller's stack
// for the one call that uses it, so the reference count is kept but never frees it.
class GeneratedStream final : public IBStream, public ISizeableStream
{
public:
    // Keeps a reference to the source, so the StateStream must outlive this stream.
    explicit GeneratedStream(const StateStream& sourceToUse) : source(sourceToUse) {}

    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual(iid, IBStream_iid) || FUnknownPrivate::iidEqual(iid, FUnknown_iid))
            return hand(static_cast<IBStream*>(this), object);
        // Without tellsSize this query fails, so the reader cannot learn the size before it reads.
        if (source.tellsSize && FUnknownPrivate::iidEqual(iid, ISizeableStream_iid))
            return hand(static_cast<ISizeableStream*>(this), object);
        *object = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return ++references; }
    // Reaching zero deletes nothing, because the object lives on the caller's stack.
    uint32 PLUGIN_API release() override { return --references; }

    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        // A negative request is read as zero bytes.
        auto wanted = static_cast<juce::uint64>(std::max(numBytes, int32 { 0 }));
        if (source.largestPiece > 0)
            wanted = std::min(wanted, source.largestPiece);
        // Clamps the read to what remains: with size 100, position 90 and 4093 wanted, count is
        // 10; at the end it is 0, and the call still returns true.
        const auto count = std::min(wanted, source.size() - std::min(position, source.size()));
        auto* out = static_cast<char*>(buffer);
        // One read may cross the start, filler and end parts, and each copyPiece call stops at the
        // end of its part.
        for (juce::uint64 done = 0; done < count;)
            done += copyPiece(out + done, position + done, count - done);
        position += count;
        if (numBytesRead != nullptr)
            *numBytesRead = static_cast<int32>(count);
        return kResultTrue;
    }

    tresult PLUGIN_API write(void*, int32, int32*) override { return kResultFalse; }

    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override
    {
        const auto size = static_cast<int64>(source.size());
        // Set counts from 0, Cur from the position, and any other mode from the end; the target
        // must stay within 0 to size, so seeking -1 from the end of 100 bytes lands on 99.
        const int64 from = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? static_cast<int64>(position) : size;
        if (from + pos < 0 || from + pos > size)
            return kResultFalse;
        position = static_cast<juce::uint64>(from + pos);
        if (result != nullptr)
            *result = static_cast<int64>(position);
        return kResultTrue;
    }

    tresult PLUGIN_API tell(int64* pos) override
    {
        if (pos == nullptr)
            return kInvalidArgument;
        *pos = static_cast<int64>(position);
        return kResultTrue;
    }

    tresult PLUGIN_API getStreamSize(int64& size) override
    {
        size = static_cast<int64>(source.size());
        return kResultTrue;
    }

    tresult PLUGIN_API setStreamSize(int64) override { return kResultFalse; }

private:
    template <typename Interface>
    tresult hand(Interface* interface, void** object)
    {
        // The interface handed out carries its own reference, which the caller releases.
        addRef();
        *object = interface;
        return kResultOk;
    }

    // Copies the bytes from offset up to the end of the part they start in; returns how many.
    juce::uint64 copyPiece(char* out, juce::uint64 offset, juce::uint64 most) const
    {
        // Example: with a start of 10 bytes and 5 filler bytes, offset 12 with most 20 falls in
        // the filler at 2 and copies 3 bytes.
        const auto startBytes = static_cast<juce::uint64>(source.start.size());
        if (offset < startBytes)
        {
            const auto count = std::min(most, startBytes - offset);
            std::memcpy(out, source.start.data() + offset, static_cast<size_t>(count));
            return count;
        }
        offset -= startBytes;
        if (offset < source.fillerBytes)
        {
            const auto count = std::min(most, source.fillerBytes - offset);
            std::memset(out, source.filler, static_cast<size_t>(count));
            return count;
        }
        offset -= source.fillerBytes;
        // The read is clamped to the total size, so the offset here always lies within the end
        // part.
        const auto count = std::min(most, static_cast<juce::uint64>(source.end.size()) - offset);
        std::memcpy(out, source.end.data() + offset, static_cast<size_t>(count));
        return count;
    }

    const StateStream& source;
    juce::uint64 position = 0;
    std::atomic<uint32> references { 1 };
};

// Returns null for an instance that is not a VST3 client, and setComponentState then reports
// failure.
Vst::IComponent* componentOf(const juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    } visitor;
    instance.getExtensions(visitor);
    return visitor.component;
}

// 0x01020304 becomes the bytes 04 03 02 01.
std::string littleEndianWord(juce::uint32 word)
{
    std::string bytes(4, '\0');
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((word >> (8 * i)) & 0xffu);
    return bytes;
}
} // namespace

StateStream paddedState(const juce::XmlElement& document, juce::uint64 totalBytes, bool tellsSize)
{
    // Single-line text ends with the root's closing tag, which rfind locates.
    const auto text = document.toString(juce::XmlElement::TextFormat().singleLine()).toStdString();
    const auto closing = "</" + document.getTagName().toStdString() + ">";
    const auto closingAt = text.rfind(closing);
    jassert(closingAt != std::string::npos); // a document with children, so with a closing tag

    constexpr juce::uint64 wrapperBytes = 9; // "VC2!", the length, and the zero byte at the end
    // Example: a total of 1000 with 300 bytes of text gives textBytes 991 and 691 filler bytes; a
    // total smaller than the document leaves it unpadded.
    const auto textBytes = std::max(totalBytes, wrapperBytes + text.size()) - wrapperBytes;
    StateStream stream;
    // The filler sits inside the root element, so a padded document still parses as the same
    // state.
    stream.start = "VC2!" + littleEndianWord(static_cast<juce::uint32>(textBytes)) + text.substr(0, closingAt);
    stream.fillerBytes = textBytes - text.size();
    stream.end = text.substr(closingAt) + std::string(1, '\0');
    stream.tellsSize = tellsSize;
    return stream;
}

bool setComponentState(juce::AudioPluginInstance& instance, const StateStream& stream)
{
    auto* component = componentOf(instance);
    if (component == nullptr)
        return false;
    GeneratedStream bytes(stream);
    // Only kResultTrue counts as taken.
    return component->setState(&bytes) == kResultTrue;
}
} // namespace korvale::test
