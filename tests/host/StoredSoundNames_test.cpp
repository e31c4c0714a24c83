#include "host/PluginHost.h"
#include "host/StateRecord.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using korvale::test::PluginHost;

const std::string megabyteName(1 << 20, 'a');
const std::string megabyteText(1 << 20, 'x');

struct NameCase
{
    const char* what;
    const char* element; // "ABSound", "PresetSound", or the root when empty
    std::string name;    // a parameter id when empty: the module's probe
    std::string value;
    const char* savedAs; // the value the next save writes; null when it writes none
};

// Attributes a restored state's stored sounds and preset identity may carry, and what a save
// after the restore writes back: a sound keeps only parameter values (and an A/B sound its
// slot), and the factory flag is a flag.
const NameCase nameCases[] = {
    { "1 MiB name in an A/B sound", "ABSound", megabyteName, "1", nullptr },
    { "1 MiB name in the preset's sound", "PresetSound", megabyteName, "1", nullptr },
    { "unknown name in an A/B sound", "ABSound", "colour", "1", nullptr },
    { "unknown name in the preset's sound", "PresetSound", "level", "1", nullptr },
    { "slot in the preset's sound", "PresetSound", "slot", "1", nullptr },
    { "parameter in an A/B sound", "ABSound", "", "4", "4" },
    { "parameter in the preset's sound", "PresetSound", "", "4", "4" },
    { "slot of an A/B sound", "ABSound", "slot", "1", "1" },
    { "1 MiB factory flag", "", "presetFactory", megabyteText, nullptr },
    { "factory flag of words", "", "presetFactory", "yes", nullptr },
    { "factory flag on", "", "presetFactory", "1", "1" },
    { "factory flag on from one half", "", "presetFactory", "0.7", "1" },
    { "factory flag off", "", "presetFactory", "0", "0" },
    { "factory flag off below one half", "", "presetFactory", "0.2", "0" },
};

juce::XmlElement* elementOf(juce::XmlElement& document, const char* element)
{
    return juce::String(element).isEmpty() ? &document : document.getChildByName(element);
}

// Restores, through the built module, its own state carrying a preset "Mine" with its sound,
// an A/B sound and each case's attribute, then reads what it saves.
void expectOnlyKnownNamesSavedBack(const char* bundle, const char* probeId)
{
    const korvale::test::TemporaryHome home;
    juce::String error;
    const auto host = PluginHost::load(bundle, error);
    ASSERT_NE(host, nullptr) << error;
    const auto fresh = korvale::test::pluginDocument(host->saveState());
    ASSERT_NE(fresh, nullptr);

    for (const auto& c : nameCases)
    {
        juce::XmlElement document(*fresh);
        document.setAttribute("presetName", "Mine");
        document.createNewChildElement("PresetSound")->setAttribute(probeId, "3");
        auto* sound = document.createNewChildElement("ABSound");
        sound->setAttribute("slot", "0");
        sound->setAttribute(probeId, "3");
        const juce::String name = c.name.empty() ? probeId : c.name;
        elementOf(document, c.element)->setAttribute(name, juce::String(c.value));
        host->restoreState(korvale::test::hostRecord(korvale::test::wrap(document)));

        const auto saved = host->saveState();
        EXPECT_LT(saved.getSize(), 64u * 1024u) << c.what;
        const auto written = korvale::test::pluginDocument(saved);
        ASSERT_NE(written, nullptr) << c.what;
        EXPECT_EQ(written->getStringAttribute("presetName"), "Mine") << c.what;
        for (const char* type : { "PresetSound", "ABSound" })
        {
            const auto* kept = written->getChildByName(type);
            ASSERT_NE(kept, nullptr) << c.what;
            if (! (juce::String(c.element) == type && name == probeId))
            {
                EXPECT_EQ(kept->getStringAttribute(probeId), "3") << c.what;
            }
        }

        const auto* element = elementOf(*written, c.element);
        if (c.savedAs == nullptr)
        {
            EXPECT_FALSE(element->hasAttribute(name)) << c.what;
        }
        else
        {
            EXPECT_EQ(element->getStringAttribute(name), c.savedAs) << c.what;
        }
    }
}

TEST(StoredSoundNames, QN01SavesBackOnlyWhatItsSoundsAndPresetIdentityHold)
{
    expectOnlyKnownNamesSavedBack(QN01_VST3_BUNDLE, "mix");
}

#ifdef QN02_VST3_BUNDLE
TEST(StoredSoundNames, QN02SavesBackOnlyWhatItsSoundsAndPresetIdentityHold)
{
    expectOnlyKnownNamesSavedBack(QN02_VST3_BUNDLE, "strike");
}
#endif
} // namespace
