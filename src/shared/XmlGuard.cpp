#include "shared/XmlGuard.h"

#include <string_view>

namespace korvale
{
namespace
{
// The four bytes JUCE writes before a wrapped document ("VC2!"), then the text's length.
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr int binaryXmlHeaderBytes = 8;

// Follows the text the way JUCE 7's reader walks it, counting how deep its recursion would go.
// Markup is ASCII, so the UTF-8 bytes are read as they are. Wherever the reader's next step
// would depend on something this walk cannot judge exactly (non-ASCII characters inside a tag,
// which the reader may take for letters or white space), the text is refused instead; where
// the reader would stop reading altogether, the walk stops too.
class Walk
{
public:
    Walk(std::string_view textToWalk, int maxDepth) : text(textToWalk), deepest(maxDepth) {}

    bool safe()
    {
        while (! finished)
        {
            if (! content())
                return false;
        }
        return true;
    }

private:
    enum class Step
    {
        refused,
        done,   // the reader stops reading here
        onward
    };

    char at(size_t position) const { return position < text.size() ? text[position] : 0; }
    bool startsWith(size_t position, std::string_view prefix) const { return text.substr(position, prefix.size()) == prefix; }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    static bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

    static bool isNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == ':' || c == '.';
    }

    // Moves past terminator; false (the reader runs out of text) when there is none.
    bool skipPast(std::string_view terminator)
    {
        const auto found = text.find(terminator, position);
        if (found == std::string_view::npos)
            return false;
        position = found + terminator.size();
        return true;
    }

    // Entities other than the predefined and numeric ones come from a document type, which
    // the reader may expand into further elements: none of our documents has them. A numeric
    // one must be well formed, or the reader steps over whatever follows it, a quote included.
    bool entityIsPlain() const
    {
        for (const char* name : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
            if (juce::String(text.data() + position, juce::jmin(text.size() - position, std::strlen(name)))
                    .equalsIgnoreCase(name))
                return true;

        if (at(position + 1) != '#')
            return false;

        const bool hex = at(position + 2) == 'x' || at(position + 2) == 'X';
        size_t digits = position + (hex ? 3 : 2);
        const size_t first = digits;
        while (hex ? juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(at(digits))) >= 0
                   : (at(digits) >= '0' && at(digits) <= '9'))
            ++digits;

        constexpr size_t mostDigits = 8;
        return digits > first && digits - first <= mostDigits && at(digits) == ';';
    }

    // The reader's white-space skip: spaces, comments and processing instructions.
    Step skipSpace()
    {
        for (;;)
        {
            while (isSpace(at(position)))
                ++position;

            if (position >= text.size())
                return Step::done;
            if (! isAscii(at(position)) && insideElement)
                return Step::refused; // may or may not be white space to the reader
            if (startsWith(position, "<!--"))
            {
                position += 4;
                if (! skipPast("-->"))
                    return Step::done;
                continue;
            }
            if (startsWith(position, "<?"))
            {
                // Inside an element, the reader loops for ever on one followed by text.
                if (insideElement)
                    return Step::refused;
                position += 2;
                if (! skipPast("?>"))
                    return Step::done;
                continue;
            }
            return Step::onward;
        }
    }

    bool content()
    {
        const auto skipped = skipSpace();
        if (skipped != Step::onward)
        {
            finished = true;
            return skipped != Step::refused;
        }

        if (at(position) != '<')
            return textBlock();

        if (startsWith(position, "</"))
        {
            depth = juce::jmax(0, depth - 1);
            // The reader stops once the outermost element is closed.
            if (! skipPast(">") || depth == 0)
                finished = true;
            return true;
        }
        if (startsWith(position, "<![CDATA["))
        {
            position += 9;
            if (! skipPast("]]>"))
                finished = true;
            return true;
        }
        if (startsWith(position, "<!"))
            return false; // a document type or declaration: ours have none

        return element();
    }

    bool textBlock()
    {
        while (position < text.size())
        {
            const char c = at(position);
            if (c == '<' && ! startsWith(position, "<!--"))
                return true;
            if (c == '<')
            {
                position += 4;
                if (! skipPast("-->"))
                    finished = true;
                return true;
            }
            if (c == '&' && ! entityIsPlain())
                return false;
            ++position;
        }
        finished = true;
        return true;
    }

    // A start tag at position: opens an element (one level deeper), closes itself, or is
    // abandoned part way, after which the reader goes on with what follows as content.
    bool element()
    {
        ++position;
        insideElement = true;

        auto skipped = skipSpace();
        if (skipped == Step::refused)
            return false;
        const auto nameStart = position;
        while (isNameChar(at(position)))
            ++position;
        if (position == nameStart)
        {
            // No tag name: the reader ends the element it was in and goes on after the '<'
            // in the one around it; at the outermost level that ends the document.
            if (depth <= 1)
                finished = true;
            else
                --depth;
            return true;
        }
        if (! isAscii(at(position)))
            return false;

        for (;;)
        {
            skipped = skipSpace();
            if (skipped != Step::onward)
            {
                finished = true;
                return skipped != Step::refused;
            }

            const char c = at(position);
            if (c == '/' && at(position + 1) == '>')
            {
                position += 2;
                finished = depth == 0; // an empty outermost element ends the document
                return true;
            }
            if (c == '>')
            {
                ++position;
                return ++depth <= deepest;
            }
            if (! isNameChar(c))
                return isAscii(c); // abandoned at this character

            while (isNameChar(at(position)))
                ++position;
            if (! isAscii(at(position)))
                return false;

            skipped = skipSpace();
            if (skipped != Step::onward)
            {
                finished = true;
                return skipped != Step::refused;
            }
            if (at(position++) != '=')
                return true; // abandoned just after this character

            skipped = skipSpace();
            if (skipped != Step::onward)
            {
                finished = true;
                return skipped != Step::refused;
            }
            const char quote = at(position);
            if (quote != '"' && quote != '\'')
                return true; // abandoned at this character

            // The value runs to the matching quote; plain entities hold no quote characters.
            for (++position; position < text.size() && at(position) != quote; ++position)
                if (at(position) == '&' && ! entityIsPlain())
                    return false;
            if (position >= text.size())
            {
                finished = true;
                return true;
            }
            ++position;
        }
    }

    std::string_view text;
    int deepest;
    size_t position = 0;
    int depth = 0;
    bool insideElement = false; // once the first element has begun
    bool finished = false;
};

bool safeToParse(std::string_view text, int maxDepth)
{
    return juce::CharPointer_UTF8::isValidString(text.data(), static_cast<int>(text.size()))
        && Walk(text, maxDepth).safe();
}
} // namespace

bool xmlIsSafeToParse(const juce::String& text, int maxDepth)
{
    return safeToParse({ text.toRawUTF8(), text.getNumBytesAsUTF8() }, maxDepth);
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text)
{
    return xmlIsSafeToParse(text) ? juce::parseXML(text) : nullptr;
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

    const auto* bytes = static_cast<const char*>(data) + binaryXmlHeaderBytes;
    const auto length = juce::jmin(sizeInBytes - binaryXmlHeaderBytes, declared);
    if (! juce::CharPointer_UTF8::isValidString(bytes, length))
        return nullptr;

    return parseXmlSafely(juce::String::fromUTF8(bytes, length));
}
} // namespace korvale
