#include "shared/XmlGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
juce::String nested(int depth)
{
    return "<?xml version=\"1.0\"?>" + juce::String::repeatedString("<a x=\"1\">", depth)
         + juce::String::repeatedString("</a>", depth);
}

TEST(XmlGuard, CountsOnlyRealNesting)
{
    EXPECT_TRUE(korvale::xmlIsSafeToParse(nested(64)));
    EXPECT_FALSE(korvale::xmlIsSafeToParse(nested(65)));
    EXPECT_TRUE(korvale::xmlIsSafeToParse(nested(3), 3));
    EXPECT_FALSE(korvale::xmlIsSafeToParse(nested(4), 3));

    const char* const withinTwo[] = {
        "<r><a/><b/><c/></r>",                             // siblings and empty elements
        "<r><a v=\"&lt;b&gt;&amp;&#60;&#x3c;\"/></r>",     // escaped markup inside a value
        "<r><a v='x/>'><b/></a></r>",                      // a quoted '/>' does not close
        "<r><!-- <a><b><c> --><a/></r>",                   // comments
        "<r><![CDATA[<a><b><c>]]></r>",                    // character data
        "<?xml version=\"1.0\"?><?pi <a><b>?><r/>",        // instructions before the element
        "<r/><a><b><c>",                                   // the reader stops after the first element
        "",
        "no markup at all",
    };
    for (const char* text : withinTwo)
        EXPECT_TRUE(korvale::xmlIsSafeToParse(text, 2)) << text;
}

// What the reader would descend into, or cannot be judged exactly, is refused.
TEST(XmlGuard, RefusesWhatCouldMisleadTheCount)
{
    const char* const refused[] = {
        "<r><a><b>",                                // three open at once
        "<r><a x=\"</\"><b x=\"</\"><c/></b></a></r>", // a quoted close tag does not close
        "<r><a <!--/-->><b <!--/-->></b></a></r>",  // nor does a '/>' in a comment
        "<!DOCTYPE r [<!ENTITY e \"<a><a>\">]><r>&e;</r>",
        "<r>&e;</r>",                               // entities a document type would define
        "<r><a v=\"&x;\"/></r>",
        "<r><a v=\"&#1\"/><b v=\"</r>\"><c/></b></r>", // a broken number swallows the quote
        "<r><a v=\"&#x\"/></r>",
        "<r><\xc3\xa9/></r>",                         // non-ASCII where a name goes
        "<r><a x=\xe2\x80\x83\"1\"/></r>",           // a space some locales know
        "<r>\xff</r>",                               // not UTF-8
    };
    for (const char* text : refused)
        EXPECT_FALSE(korvale::xmlIsSafeToParse(text, 2)) << text;

    // An abandoned tag opens nothing; what follows it is read as content, as the reader does.
    EXPECT_TRUE(korvale::xmlIsSafeToParse("<r><a x=1><a x=1><a x=1></r>", 1));
    EXPECT_FALSE(korvale::xmlIsSafeToParse("<r><a x=1 y=\"<b><c>\"></r>", 2));
}

TEST(XmlGuard, RefusesProcessingInstructionsInsideElements)
{
    // Found by fuzzing presets: JUCE's reader loops for ever on the second form.
    EXPECT_TRUE(korvale::xmlIsSafeToParse("<?xml version=\"1.0\"?>\n<r/>\n<?after?>"));
    EXPECT_FALSE(korvale::xmlIsSafeToParse("<r><?pi?></r>"));
    EXPECT_FALSE(korvale::xmlIsSafeToParse("<r>\n  <?xml v?>text</r>"));
    // A '<' without a tag name only ends the element it stands in; the reader goes on.
    EXPECT_FALSE(korvale::xmlIsSafeToParse("<r><a><><?pi?>text</r>"));
    EXPECT_EQ(korvale::parseXmlSafely("<r>\n  <?xml v?>text</r>"), nullptr);
}

TEST(XmlGuard, SafeParsingRefusesDeepDocumentsAndReadsTheRest)
{
    const auto deep = juce::String::repeatedString("<a>", 200000);
    EXPECT_EQ(korvale::parseXmlSafely(deep), nullptr);
    const auto shallow = korvale::parseXmlSafely(nested(10));
    ASSERT_NE(shallow, nullptr);
    EXPECT_TRUE(shallow->hasTagName("a"));

    juce::XmlElement document("QN01State");
    document.createNewChildElement("PARAM")->setAttribute("id", "threshold");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(document, blob);
    const auto back = korvale::xmlFromBinarySafely(blob.getData(), static_cast<int>(blob.getSize()));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isEquivalentTo(&document, false));

    EXPECT_EQ(korvale::xmlFromBinarySafely(nullptr, 100), nullptr);
    EXPECT_EQ(korvale::xmlFromBinarySafely(blob.getData(), 8), nullptr);
    EXPECT_EQ(korvale::xmlFromBinarySafely("<QN01State/>", 12), nullptr); // not wrapped
}
} // namespace
