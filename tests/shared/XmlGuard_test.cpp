/*
 * Checks the guarded XML readers against JUCE's own reader. Well-formed documents, including
 * whatever JUCE's writer emits, must come back as the same tree. Documents that nest, repeat or
 * expand past the guard's bounds, declare a document type, hold processing instructions, or carry
 * malformed text must come back as null. The bounds are taken from the constants the guard
 * exports, so each test probes both sides of a bound rather than fixed counts.
 */
#include "shared/XmlGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// Builds depth nested a elements, each carrying one attribute; nested(deepestXmlNesting) is the
// deepest document still read, and one level more is refused.
juce::String nested(int depth)
{
    return "<?xml version=\"1.0\"?>" + juce::String::repeatedString("<a x=\"1\">", depth)
           + juce::String::repeatedString("</a>", depth);
}

// Well-formed documents read into the same tree JUCE's own reader makes of them: text runs,
// character data, entities, comments and white space included.
TEST(XmlGuard, WellFormedDocumentsReadAsJuceReadsThem)
{
    const char* const documents[] = {
        ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QN01State schemaVersion=\"10\">\r\n"
         "  <PARAM id=\"threshold\" value=\"-24\"/>\r\n</QN01State>\r\n"),
        "<r a='1' b=\"&lt;&amp;&gt;&quot;&apos;&#233;&#x3c;\"><c/><d e=\"\"></d></r>",
        "<r>text <!-- note --> goes on<a/>  \n  <![CDATA[<raw> & ]]><![CDATA[]]>tail &amp; more</r>",
        "<r name=\"Caf\xc3\xa9 \xf0\x9f\x8e\xb8\"/>",                         // 2- and 4-byte characters
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r v=\"\xc3\xa9\"/>", // the bytes are UTF-8 whatever it says
        "<!-- before --><r/><!-- after -->",
        "<r/><a><b>not read", // what follows the first element
        "<r/><?after the element?>",
    };
    for (const char* text : documents)
    {
        // JUCE's parse is the reference; both readers get the same String, so an encoding
        // declaration plays no part in either.
        const auto expected = juce::parseXML(juce::String::fromUTF8(text));
        const auto read = korvale::parseXmlSafely(juce::String::fromUTF8(text));
        ASSERT_NE(expected, nullptr) << text;
        ASSERT_NE(read, nullptr) << text;
        // The false argument makes attribute order part of the comparison, so the guard must keep
        // attributes in document order too.
        EXPECT_TRUE(read->isEquivalentTo(expected.get(), false)) << text << "\n" << read->toString();
    }

    EXPECT_NE(korvale::parseXmlSafely(nested(korvale::deepestXmlNesting)), nullptr);
}

// JUCE's writer puts control characters into a document as references XML forbids; a name
// holding one must still come back, or the state or preset that carries it would be lost.
TEST(XmlGuard, WhatJucesWriterWritesReadsBack)
{
    juce::XmlElement controls("QN02Preset");
    controls.setAttribute("name", juce::String::fromUTF8("Tab\tBell\x07 Esc\x1b Nl\n Cr\r Caf\xc3\xa9"));
    controls.createNewChildElement("PARAM")->setAttribute("value", "&#1; as text");
    controls.addTextElement(juce::String("line\x01 two\nthree"));
    // The characters that stand in for control characters while parsing, written as they are.
    juce::XmlElement standIns("QN01State");
    standIns.setAttribute("presetCategory", juce::String::fromUTF8("Drums/\xef\xb7\x90\xef\xb7\xaf"));

    // Each document is checked twice: as the text toString gives, and inside the binary blob
    // copyXmlToBinary makes for a plug-in state.
    for (const auto* document : { &controls, &standIns })
    {
        const auto back = korvale::parseXmlSafely(document->toString());
        ASSERT_NE(back, nullptr) << document->toString();
        EXPECT_TRUE(back->isEquivalentTo(document, false)) << back->toString();

        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary(*document, blob);
        const auto fromBlob = korvale::xmlFromBinarySafely(blob.getData(), static_cast<int>(blob.getSize()));
        ASSERT_NE(fromBlob, nullptr);
        EXPECT_TRUE(fromBlob->isEquivalentTo(document, false));
    }
}

TEST(XmlGuard, HostileDocumentsAreRefused)
{
    // Ten entity levels, b to k, each repeat the level below ten times, so expanding &k; once
    // would take ten to the tenth copies of "ha".
    const auto laughs = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"ha\">" + [] {
        juce::String entities;
        for (char c = 'b'; c <= 'k'; ++c)
            entities << "<!ENTITY " << c << " \""
                     << juce::String::repeatedString(juce::String("&") + (char) (c - 1) + ";", 10) << "\">";
        return entities;
    }() + "]><r v=\"&k;\">&k;</r>";
    juce::String manyAttributes("<r");
    // i runs from 0 to mostXmlAttributes inclusive, one attribute more than a single element may
    // carry.
    for (int i = 0; i <= korvale::mostXmlAttributes; ++i)
        manyAttributes << " a" << i << "=\"1\"";
    manyAttributes << "/>";

    const std::pair<const char*, juce::String> refused[] = {
        { "nested too deep", nested(korvale::deepestXmlNesting + 1) },
        { "nested far too deep", "<r>" + juce::String::repeatedString("<a>", 300000) },
        { "document type", "<!DOCTYPE r><r/>" },
        { "entity amplification", laughs },
        { "external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>" },
        { "instruction then text", "<r>\n  <?xml v?>text</r>" },
        { "instruction inside", "<r><?pi?></r>" },
        { "instruction before", "<?pi data?><r/>" },
        { "invalid UTF-8", juce::String::fromUTF8("<r v=\"\xf0"
                                                  "abc\"/>") },
        { "undefined entity", "<r>&e;</r>" },
        { "malformed reference", "<r v=\"&#1\"/>" },
        { "reference to nothing", "<r v=\"&#0;\"/>" },
        { "empty tag name", "<r><></r>" },
        { "too many attributes", manyAttributes },
        { "unclosed", "<r><a>" },
        { "mismatched", "<r><a></r></a>" },
        { "no element", "no markup at all" },
        { "empty", "" },
    };
    // Each case must come back null; the label names the shape that was accepted when one fails.
    for (const auto& [what, text] : refused)
        EXPECT_EQ(korvale::parseXmlSafely(text), nullptr) << what;
}

// Documents up to the totals read; one element or attribute more is refused (before the tree
// is built further, so a document of hundreds of thousands costs milliseconds).
TEST(XmlGuard, TotalsOfElementsAndAttributesAreBounded)
{
    // count elements in all: the root plus count - 1 empty children.
    const auto elements = [](int count) { return "<r>" + juce::String::repeatedString("<a/>", count - 1) + "</r>"; };
    // Spreads count attributes over a elements holding at most mostXmlAttributes each: at every
    // multiple of that bound the previous a is closed and a new one opened. Every element but the
    // last is therefore full, so only the document-wide total is reached, never the per-element
    // bound.
    const auto attributes = [](int count) {
        juce::String text("<r>");
        for (int i = 0; i < count; ++i)
        {
            if (i % korvale::mostXmlAttributes == 0)
                text << (i > 0 ? "/>" : "") << "<a";
            text << " n" << i << "=\"1\"";
        }
        return text + "/></r>";
    };

    EXPECT_NE(korvale::parseXmlSafely(elements(korvale::mostXmlElements)), nullptr);
    EXPECT_EQ(korvale::parseXmlSafely(elements(korvale::mostXmlElements + 1)), nullptr);
    EXPECT_EQ(korvale::parseXmlSafely(elements(200000)), nullptr);

    const auto atTheBound = korvale::parseXmlSafely(attributes(korvale::mostXmlAttributesInAll));
    ASSERT_NE(atTheBound, nullptr);
    // Child 3 is the fourth a element, which exists only if the total allows at least four full
    // elements; being full, it carries exactly the per-element bound.
    ASSERT_NE(atTheBound->getChildElement(3), nullptr);
    EXPECT_EQ(atTheBound->getChildElement(3)->getNumAttributes(), korvale::mostXmlAttributes);
    EXPECT_EQ(korvale::parseXmlSafely(attributes(korvale::mostXmlAttributesInAll + 1)), nullptr);
}

TEST(XmlGuard, BinaryStateHeaderIsCheckedBeforeTheText)
{
    juce::XmlElement document("QN01State");
    document.createNewChildElement("PARAM")->setAttribute("id", "threshold");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(document, blob);
    const auto back = korvale::xmlFromBinarySafely(blob.getData(), static_cast<int>(blob.getSize()));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isEquivalentTo(&document, false));

    // A declared length shorter than the text cuts it, as JUCE reads it.
    auto cut = blob;
    // The blob's second 32-bit word is the declared text length; cut to 20 bytes, the text is too
    // short to hold the whole document, so the result is null.
    static_cast<juce::uint32*>(cut.getData())[1] = 20;
    EXPECT_EQ(korvale::xmlFromBinarySafely(cut.getData(), static_cast<int>(cut.getSize())), nullptr);

    // A null pointer, a blob no longer than its 8-byte header, and bare text without the header
    // are all refused.
    EXPECT_EQ(korvale::xmlFromBinarySafely(nullptr, 100), nullptr);
    EXPECT_EQ(korvale::xmlFromBinarySafely(blob.getData(), 8), nullptr);
    EXPECT_EQ(korvale::xmlFromBinarySafely("<QN01State/>", 12), nullptr); // not wrapped
}
} // namespace
