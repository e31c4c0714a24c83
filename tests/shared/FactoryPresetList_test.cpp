/*
 * Gives factoryPresetsFrom a five-entry resource table with a lookup over it. It checks which
 * entries become presets, in what order and with which defaults, and how findResource finds an
 * entry by file name.
 */
#include "shared/FactoryPresetList.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A small resource set the way the generator lays one out.
const char* const identifiers[] = { "b_preset", "a_preset", "logo_svg", "broken_preset", "bare_PRESET" };
const char* const fileNames[] = { "b.preset", "a.preset", "logo.svg", "broken.preset", "bare.x.PRESET" };
const char* const texts[] = {
    "<P category=\"Drums\" name=\"Beta\"/>",
    "<P category=\"Drums\" name=\"alpha\"/>",
    "<svg/>",
    "not a document",
    "<P/>",
};

// Finds an identifier in the arrays above and reports its text's length. An unknown identifier
// gives nullptr and size 0.
const char* namedResource(const char* identifier, int& size)
{
    for (size_t i = 0; i < std::size(identifiers); ++i)
    {
        if (std::strcmp(identifier, identifiers[i]) == 0)
        {
            size = static_cast<int>(std::strlen(texts[i]));
            return texts[i];
        }
    }
    size = 0;
    return nullptr;
}

TEST(FactoryPresetList, TakesTheParsingPresetResourcesInFactoryOrder)
{
    const korvale::ResourceTable table { identifiers, fileNames, 5, namedResource };
    const auto presets = korvale::factoryPresetsFrom(table, ".preset", { "Drums", "Utility" });

    // Three of the five become presets. logo.svg lacks the suffix and broken.preset fails to
    // parse, while bare.x.PRESET is kept despite its upper-case suffix.
    ASSERT_EQ(presets.size(), 3);
    // alpha comes before Beta, so the order ignores case: plain byte order would put 'B' (66)
    // ahead of 'a' (97).
    EXPECT_EQ(presets[0].name, "alpha");
    EXPECT_EQ(presets[1].name, "Beta");
    EXPECT_EQ(presets[1].factoryXml, texts[0]);
    EXPECT_TRUE(presets[1].isFactory);
    EXPECT_EQ(presets[2].category, "Utility"); // no category, no name: the defaults
    EXPECT_EQ(presets[2].name, "bare");

    // 6 is the length of "<svg/>".
    EXPECT_EQ(korvale::findResource(table, "logo.svg").size, 6);
    EXPECT_EQ(korvale::findResource(table, "missing").data, nullptr);
}
} // namespace
