#include "shared/XmlGuard.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace korvale
{
namespace
{
// The four bytes JUCE writes before a wrapped document ("VC2!"), then the text's length.
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr int binaryXmlHeaderBytes = 8;

// JUCE's writer puts control characters (other than tab, line feed and carriage return in
// text) into a document as "&#1;" and the like, which XML forbids, so a preset or state whose
// name holds one would no longer read. Before parsing, each such reference becomes a
// noncharacter of the block U+FDD0..U+FDEF (one per control character), and every text read
// is turned back. A document that already holds one of these noncharacters, written or
// referenced, is left as it is.
constexpr unsigned char placeholderLead = 0xef;
constexpr unsigned char placeholderSecond = 0xb7;
constexpr unsigned char placeholderFirstLast = 0x90;
constexpr unsigned char placeholderLastLast = 0xaf;

bool isPlaceholderAt(const std::string& text, size_t i)
{
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == placeholderLead
        && static_cast<unsigned char>(text[i + 1]) == placeholderSecond
        && static_cast<unsigned char>(text[i + 2]) >= placeholderFirstLast
        && static_cast<unsigned char>(text[i + 2]) <= placeholderLastLast;
}

bool isForbiddenControl(juce::int64 c)
{
    return c >= 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

bool isPlaceholderCode(juce::int64 c)
{
    return c >= 0xfdd0 && c <= 0xfdef;
}

// The character a numeric reference ("&#233;", "&#xe9;") at position i stands for, and its
// length; -1 when there is none.
juce::int64 numericReferenceAt(const std::string& text, size_t i, size_t& length)
{
    if (text.compare(i, 2, "&#") != 0)
        return -1;
    const bool hex = i + 2 < text.size() && (text[i + 2] == 'x' || text[i + 2] == 'X');
    size_t end = i + (hex ? 3 : 2);
    const size_t first = end;
    juce::int64 value = 0;
    constexpr juce::int64 beyondUnicode = 0x110000;
    for (; end < text.size(); ++end)
    {
        const int digit = hex ? juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(text[end]))
                              : (text[end] >= '0' && text[end] <= '9' ? text[end] - '0' : -1);
        if (digit < 0)
            break;
        value = juce::jmin(beyondUnicode, value * (hex ? 16 : 10) + digit);
    }
    if (end == first || end >= text.size() || text[end] != ';')
        return -1;
    length = end + 1 - i;
    return value;
}

// True when any reference was replaced; nothing is replaced when the text already holds a
// placeholder, as a character or as a reference.
bool replaceControlReferences(std::string& text)
{
    if (text.find("&#") == std::string::npos)
        return false;

    bool any = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        size_t length = 0;
        const auto referenced = numericReferenceAt(text, i, length);
        if (isPlaceholderAt(text, i) || isPlaceholderCode(referenced))
            return false;
        any = any || isForbiddenControl(referenced);
    }
    if (! any)
        return false;

    std::string replaced;
    replaced.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        size_t length = 0;
        const auto referenced = numericReferenceAt(text, i, length);
        if (isForbiddenControl(referenced))
        {
            replaced += static_cast<char>(placeholderLead);
            replaced += static_cast<char>(placeholderSecond);
            replaced += static_cast<char>(placeholderFirstLast + referenced);
            i += length;
        }
        else
        {
            replaced += text[i++];
        }
    }
    text.swap(replaced);
    return true;
}

// Builds the element tree from expat's callbacks. Children are collected per open element
// and handed over when it closes, so a document of many siblings costs no more than one of
// few; text is kept as JUCE's reader keeps it (a run of text between tags, comments left out,
// when it is more than white space; each character data section as it stands).
class TreeBuilder
{
public:
    TreeBuilder(XML_Parser parserToUse, bool controlsReplaced) : parser(parserToUse), restoreControls(controlsReplaced)
    {
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, startElement, endElement);
        XML_SetCharacterDataHandler(parser, characters);
        XML_SetCdataSectionHandler(parser, startCdata, endCdata);
        XML_SetProcessingInstructionHandler(parser, instruction);
        XML_SetStartDoctypeDeclHandler(parser, documentType);
    }

    // The root element once it closed without anything refused on the way.
    std::unique_ptr<juce::XmlElement> take() { return complete && ! refused ? std::move(root) : nullptr; }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static TreeBuilder& of(void* userData) { return *static_cast<TreeBuilder*>(userData); }
    bool reading() const { return ! refused && ! complete; }

    void refuse()
    {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }

    juce::String textOf(const char* utf8, size_t size) const
    {
        if (! restoreControls)
            return juce::String::fromUTF8(utf8, static_cast<int>(size));

        std::string restored(utf8, size);
        size_t kept = 0;
        for (size_t i = 0; i < restored.size(); ++kept)
        {
            if (isPlaceholderAt(restored, i))
            {
                restored[kept] = static_cast<char>(static_cast<unsigned char>(restored[i + 2]) - placeholderFirstLast);
                i += 3;
            }
            else
            {
                restored[kept] = restored[i++];
            }
        }
        return juce::String::fromUTF8(restored.data(), static_cast<int>(kept));
    }

    juce::String textOf(const char* utf8) const { return textOf(utf8, std::strlen(utf8)); }

    void addText(bool evenIfBlank)
    {
        if (open.empty())
            return;
        auto content = textOf(pendingText.data(), pendingText.size());
        pendingText.clear();
        if (evenIfBlank || content.containsNonWhitespaceChars())
            open.back().children.emplace_back(juce::XmlElement::createTextElement(content));
    }

    static void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = of(userData);
        if (! self.reading())
            return;
        self.addText(false);

        int attributeCount = 0;
        while (attributes[2 * attributeCount] != nullptr)
            ++attributeCount;
        if (static_cast<int>(self.open.size()) >= deepestXmlNesting || attributeCount > mostXmlAttributes)
        {
            self.refuse();
            return;
        }

        auto element = std::make_unique<juce::XmlElement>(self.textOf(name));
        for (int i = 0; i < attributeCount; ++i)
            element->setAttribute(juce::Identifier(self.textOf(attributes[2 * i])), self.textOf(attributes[2 * i + 1]));
        self.open.push_back({ std::move(element), {} });
    }

    static void XMLCALL endElement(void* userData, const XML_Char*)
    {
        auto& self = of(userData);
        if (! self.reading() || self.open.empty())
            return;
        self.addText(false);

        auto closed = std::move(self.open.back());
        self.open.pop_back();
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement(child->release());

        if (! self.open.empty())
        {
            self.open.back().children.push_back(std::move(closed.element));
            return;
        }
        // Whatever follows the first element is not read.
        self.root = std::move(closed.element);
        self.complete = true;
        XML_StopParser(self.parser, XML_FALSE);
    }

    static void XMLCALL characters(void* userData, const XML_Char* text, int length)
    {
        auto& self = of(userData);
        if (self.reading() && ! self.open.empty())
            self.pendingText.append(text, static_cast<size_t>(length));
    }

    static void XMLCALL startCdata(void* userData)
    {
        auto& self = of(userData);
        if (self.reading())
            self.addText(false);
    }

    static void XMLCALL endCdata(void* userData)
    {
        auto& self = of(userData);
        if (self.reading())
            self.addText(true);
    }

    static void XMLCALL instruction(void* userData, const XML_Char*, const XML_Char*) { of(userData).refuse(); }

    static void XMLCALL documentType(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        of(userData).refuse();
    }

    XML_Parser parser;
    bool restoreControls;
    std::vector<OpenElement> open;
    std::string pendingText;
    std::unique_ptr<juce::XmlElement> root;
    bool refused = false;
    bool complete = false;
};

struct ParserDeleter
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlSafely(const char* utf8, size_t size)
{
    if (utf8 == nullptr)
        return nullptr;

    std::string text(utf8, strnlen(utf8, size));
    if (text.size() > static_cast<size_t>(INT_MAX))
        return nullptr;
    const bool controlsReplaced = replaceControlReferences(text);

    // The bytes are UTF-8 whatever the declaration says; expat refuses invalid sequences.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (parser == nullptr)
        return nullptr;

    TreeBuilder builder(parser.get(), controlsReplaced);
    XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    return builder.take();
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    return parseXmlSafely(utf8, std::strlen(utf8));
}

std::unique_ptr<juce::XmlElement> xmlFromBinarySafely(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= binaryXmlHeaderBytes
        || juce::ByteOrder::littleEndianInt(data) != binaryXmlMagic)
        return nullptr;

    const auto declared = static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (declared <= 0)
        return nullptr;

    const auto length = juce::jmin(sizeInBytes - binaryXmlHeaderBytes, declared);
    return parseXmlSafely(static_cast<const char*>(data) + binaryXmlHeaderBytes, static_cast<size_t>(length));
}
} // namespace korvale
