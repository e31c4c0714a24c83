#include "shared/XmlGuard.h"

#include <cstring>
#include <string_view>

namespace korvale
{
namespace
{
// The four bytes JUCE writes before a wrapped document ("VC2!"), then the text's length.
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr int binaryXmlHeaderBytes = 8;

// The position just after the first terminator at or after from; the end when there is none.
size_t skipPast(std::string_view text, size_t from, std::string_view terminator)
{
    const auto found = text.find(terminator, from);
    return found == std::string_view::npos ? text.size() : found + terminator.size();
}

// JUCE's reader never gets past a processing instruction inside an element when text follows
// it, after any white space, comments and further instructions ("<a><?x?>b</a>" loops for ever):
// it skips them, finds text, steps back to the instruction and starts again.
bool textFollowsInstruction(std::string_view text, size_t instruction)
{
    size_t i = skipPast(text, instruction + 2, "?>");
    for (;;)
    {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        const auto rest = text.substr(i);
        if (rest.rfind("<!--", 0) == 0)
            i = skipPast(text, i + 4, "-->");
        else if (rest.rfind("<?", 0) == 0)
            i = skipPast(text, i + 2, "?>");
        else
            return i < text.size() && text[i] != '<';
    }
}

// Markup is ASCII, so the UTF-8 bytes can be scanned as they are.
bool nestingWithin(std::string_view text, int maxDepth)
{
    int depth = 0;

    for (size_t i = text.find('<'); i < text.size(); i = text.find('<', i))
    {
        const auto rest = text.substr(i);
        if (rest.rfind("<!--", 0) == 0)
        {
            i = skipPast(text, i, "-->");
            continue;
        }
        if (rest.rfind("<![CDATA[", 0) == 0)
        {
            i = skipPast(text, i, "]]>");
            continue;
        }

        const char next = i + 1 < text.size() ? text[i + 1] : 0;
        if (next == '?' && depth > 0 && textFollowsInstruction(text, i))
            return false;
        if (next == '?' || next == '!')
        {
            i = skipPast(text, i, ">");
            continue;
        }

        // The end of this tag, stepping over quoted attribute values.
        size_t end = i + 1;
        char quote = 0;
        for (; end < text.size(); ++end)
        {
            const char c = text[end];
            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }

        if (next == '/')
            depth = juce::jmax(0, depth - 1);
        else if ((end >= text.size() || text[end - 1] != '/') && ++depth > maxDepth)
            return false;

        i = end + 1;
    }

    return true;
}
} // namespace

bool xmlNestingWithin(const juce::String& text, int maxDepth)
{
    return nestingWithin({ text.toRawUTF8(), text.getNumBytesAsUTF8() }, maxDepth);
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text)
{
    // JUCE's reader decodes a malformed UTF-8 sequence past the text's end (and past the
    // markup the scan above sees), so only well-formed UTF-8 reaches it; documents of ours
    // always are.
    const auto* bytes = text.toRawUTF8();
    if (! juce::CharPointer_UTF8::isValidString(bytes, static_cast<int>(std::strlen(bytes))))
        return nullptr;

    return xmlNestingWithin(text) ? juce::parseXML(text) : nullptr;
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::File& file)
{
    return parseXmlSafely(file.loadFileAsString());
}

std::unique_ptr<juce::XmlElement> xmlFromBinarySafely(const void* data, int sizeInBytes)
{
    // What juce::AudioProcessor::getXmlFromBinary reads, with the text checked first.
    if (data == nullptr || sizeInBytes <= binaryXmlHeaderBytes
        || juce::ByteOrder::littleEndianInt(data) != binaryXmlMagic)
        return nullptr;

    const auto declared = static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (declared <= 0)
        return nullptr;

    return parseXmlSafely(juce::String::fromUTF8(static_cast<const char*>(data) + binaryXmlHeaderBytes,
                                                 juce::jmin(sizeInBytes - binaryXmlHeaderBytes, declared)));
}
} // namespace korvale
