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
    EXPECT_TRUE(korvale::xmlNestingWithin(nested(64)));
    EXPECT_FALSE(korvale::xmlNestingWithin(nested(65)));
    EXPECT_TRUE(korvale::xmlNestingWithin(nested(3), 3));
    EXPECT_FALSE(korvale::xmlNestingWithin(nested(4), 3));

    const char* const withinTwo[] = {
        "<r><a/><b/><c/></r>",                        // siblings and empty elements
        "<r><a v=\"<b><c><d>\"/></r>",                // markup inside a value
        "<r><a v='x/>'><b/></a></r>",                 // a quoted '/>' does not close
        "<r><!-- <a><b><c> --><a/></r>",              // comments
        "<r><![CDATA[<a><b><c>]]></r>",               // character data
        "<?xml version=\"1.0\"?><!DOCTYPE r><r><?pi <a><b>?></r>",
        "",
        "no markup at all",
    };
    for (const char* text : withinTwo)
        EXPECT_TRUE(korvale::xmlNestingWithin(text, 2)) << text;

    EXPECT_FALSE(korvale::xmlNestingWithin("<r><a><b>", 2)); // never closed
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
