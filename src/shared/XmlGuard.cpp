/*
 * Reads XML from untrusted sources into a juce::XmlElement tree with expat, refusing documents
 * that break the header's limits. parseXmlSafely copies the bytes up to the first zero, replaces
 * control-character references, and runs a single expat pass whose callbacks feed a TreeBuilder.
 * The tree comes back only when the first element closed with nothing refused. The String overload
 * and xmlFromBinarySafely feed the same path, the latter after checking and stripping the host
 * blob's eight-byte header.
 */
#include "shared/XmlGuard.h"

#include "shared/XmlControlCharacters.h"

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

// Builds the element tree from expat's callbacks. Children are collected per open element
// and handed over when it closes, so a document of many siblings costs no more than one of
// few; text is kept as JUCE's reader keeps it (a run of text between tags, comments left out,
// when it is more than white space; each character data section as it stands).
class TreeBuilder
{
public:
    // Registers every handler with this object as user data, so the builder must outlive the
    // XML_Parse call; content that has no handler here, such as comments, never reaches the tree.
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

    // A non-resumable stop ends XML_Parse after the current callback, and take() then yields null.
    void refuse()
    {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }

    juce::String textOf(const char* utf8, size_t size) const
    {
        return restoreControls ? restoreControlCharacters(utf8, size)
                               : juce::String::fromUTF8(utf8, static_cast<int>(size));
    }

    juce::String textOf(const char* utf8) const { return textOf(utf8, std::strlen(utf8)); }

    // Turns the text gathered since the last boundary into one text child of the innermost open
    // element. Comments have no handler, so "a<!--x-->b" collects as one run and becomes the
    // single text child "ab".
    void addText(bool evenIfBlank)
    {
        if (open.empty())
            return;
        auto content = textOf(pendingText.data(), pendingText.size());
        pendingText.clear();
        if (evenIfBlank || content.containsNonWhitespaceChars())
            open.back().children.emplace_back(juce::XmlElement::createTextElement(content));
    }

    // Counts the null-terminated name/value pairs and applies every limit before allocating. The
    // depth test counts the elements already open, so the 65th nested element is refused. Because
    // of short-circuiting, the totals only grow after the earlier tests pass, and any refusal ends
    // the parse anyway.
    static void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = of(userData);
        if (! self.reading())
            return;
        self.addText(false);

        int attributeCount = 0;
        while (attributes[2 * attributeCount] != nullptr)
            ++attributeCount;
        if (static_cast<int>(self.open.size()) >= deepestXmlNesting || attributeCount > mostXmlAttributes
            || ++self.elementCount > mostXmlElements
            || (self.attributeCount += attributeCount) > mostXmlAttributesInAll)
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
        // Prepending from the last child back leaves the children in document order.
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

    // expat may split one run of text over several calls; the pieces join here, and text outside
    // every element is dropped.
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

    // A character data section stays a text child even when it is only white space.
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
    int elementCount = 0;
    int attributeCount = 0;
    bool refused = false;
    bool complete = false;
};

struct ParserDeleter
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
} // namespace

// strnlen cuts the text at the first zero byte within size, and the INT_MAX test guards the int
// length that XML_Parse takes. XML_Parse's status is not checked: an error before the root closes
// leaves the builder incomplete, so take() returns null.
std::unique_ptr<juce::XmlElement> parseXmlSafely(const char* utf8, size_t size)
{
    if (utf8 == nullptr || size > largestDocumentBytes)
        return nullptr;

    std::string text(utf8, strnlen(utf8, size));
    if (text.size() > static_cast<size_t>(INT_MAX))
        return nullptr;
    const bool controlsReplaced = replaceControlCharacterReferences(text);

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

// The blob needs more than the eight header bytes and must open with binaryXmlMagic. A declared
// length that reads as zero or less is refused; otherwise the shorter of the present and the
// declared text is read, e.g. a 108-byte blob declaring 200 yields 100 bytes.
std::unique_ptr<juce::XmlElement> xmlFromBinarySafely(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= binaryXmlHeaderBytes
        || static_cast<size_t>(sizeInBytes) > largestDocumentBytes
        || juce::ByteOrder::littleEndianInt(data) != binaryXmlMagic)
        return nullptr;

    const auto declared = static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (declared <= 0)
        return nullptr;

    const auto length = juce::jmin(sizeInBytes - binaryXmlHeaderBytes, declared);
    return parseXmlSafely(static_cast<const char*>(data) + binaryXmlHeaderBytes, static_cast<size_t>(length));
}
} // namespace korvale
