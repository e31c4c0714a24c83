#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace korvale::test
{
struct HostileDocument
{
    const char* shape;
    std::string bytes;
    bool readable = false;
};

// Shapes of crafted input that once harmed a reader of ours, each wrapped around a document
// that would change one parameter if it were read (start: the root's start tag and that
// parameter; end: the root's end tag), after that document alone, which must be read (so a
// test sees a hostile one get through). The last is an input from the fuzz inputs folder
// that made JUCE's reader read past the end of the text.
inline std::vector<HostileDocument> hostileDocuments(const std::string& start, const std::string& end,
                                                     const juce::File& fuzzInputs)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const auto around = [&](const std::string& inside) { return declaration + start + inside + end; };

    constexpr int farTooDeep = 100000;
    std::string deep;
    for (int i = 0; i < farTooDeep; ++i)
        deep += "<a>";
    for (int i = 0; i < farTooDeep; ++i)
        deep += "</a>";

    // Ten levels of ten references each: ten billion copies once expanded.
    std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"ha\">";
    for (int level = 1; level <= 10; ++level)
    {
        laughs += "<!ENTITY l" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += "&l" + std::to_string(level - 1) + ";";
        laughs += "\">";
    }
    laughs += "]>";

    // 200,000 elements (7 MB), and 64 elements of 1,000 attributes each (all names new): each
    // kept a reader without bounds on the totals busy for a second or more.
    std::string manyElements;
    for (int i = 0; i < 200000; ++i)
        manyElements += "<PARAM id=\"threshold\" value=\"-20\"/>";
    std::string manyAttributes;
    for (int e = 0; e < 64; ++e)
    {
        manyAttributes += "<a";
        for (int a = 0; a < 1000; ++a)
            manyAttributes += " a" + std::to_string(e) + "x" + std::to_string(a) + "=\"1\"";
        manyAttributes += "/>";
    }

    juce::MemoryBlock overRead;
    fuzzInputs.getChildFile("regressions/qn02-preset/heap-overread-quoted-value.bin").loadFileAsData(overRead);

    return {
        { "plain", start + end, true },
        { "deep nesting", around(deep) },
        { "processing instruction then text", around("<?x?>text") },
        { "invalid UTF-8", around("<a v=\"\xf0"
                                  "abc\"/>") },
        { "malformed entity", around("<a v=\"&#1\"/>") },
        { "undefined entity", around("<a>&e;</a>") },
        { "empty tag name", around("<>") },
        { "entity amplification", declaration + laughs + start + "<a>&l10;</a>" + end },
        { "external entity",
          declaration + "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/passwd\">]>" + start + "<a>&e;</a>" + end },
        { "many elements", around(manyElements) },
        { "many attributes in all", around(manyAttributes) },
        { "over-read input", std::string(static_cast<const char*>(overRead.getData()), overRead.getSize()) },
    };
}

// The bytes as the document of a plug-in state, in the wrapper a project carries it in.
inline juce::MemoryBlock wrappedState(const std::string& bytes)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out(blob, false);
    out.writeInt(0x21324356); // "VC2!", then the text's length
    out.writeInt(static_cast<int>(bytes.size()));
    out.write(bytes.data(), bytes.size());
    out.writeByte(0);
    return blob;
}
} // namespace korvale::test
