#pragma once

#include "shared/StateExtras.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Restored states with texts of every length on their preset identity and stored sounds: what
// a preset can have is kept, any longer text is left out (and not written back at the next
// save).
namespace korvale::test
{
struct LongStateText
{
    const char* what;
    const char* attribute; // on the root, or on the "ABSound" when inSound
    int length;
    bool inSound;
    bool kept;
};

inline std::vector<LongStateText> longStateTexts()
{
    const int path = korvale::stateextras::longestPresetPath();
    const int name = korvale::stateextras::longestPresetName;
    const int value = korvale::stateextras::longestSoundValue;
    return {
        { "name as long as a file name", "presetName", name, false, true },
        { "name one longer", "presetName", name + 1, false, false },
        { "name of 10 kB", "presetName", 10 * 1024, false, false },
        { "name of 1 MB", "presetName", 1024 * 1024, false, false },
        { "category as long as a path", "presetCategory", path, false, true },
        { "category of 10 kB", "presetCategory", 10 * 1024, false, false },
        { "category of 1 MB", "presetCategory", 1024 * 1024, false, false },
        { "file as long as a path", "presetFile", path, false, true },
        { "file of 10 kB", "presetFile", 10 * 1024, false, false },
        { "file of 1 MB", "presetFile", 1024 * 1024, false, false },
        { "sound value of the longest number", "mix", value, true, true },
        { "sound value of 10 kB", "mix", 10 * 1024, true, false },
        { "sound value of 1 MB", "mix", 1024 * 1024, true, false },
    };
}

// A state document (copied from a fresh instance's, so every parameter is there) that names a
// user preset "Mine" in "Drums" with its "PresetSound" and stores sound A, with text's
// attribute replaced by its long text.
inline std::unique_ptr<juce::XmlElement> stateWithText(juce::XmlElement document, const LongStateText& text)
{
    auto result = std::make_unique<juce::XmlElement>(document);
    result->setAttribute("presetName", "Mine");
    result->setAttribute("presetCategory", "Drums");
    result->setAttribute("presetFactory", "0");
    result->setAttribute("presetFile", "/presets/Drums/Mine.preset");
    result->createNewChildElement("PresetSound")->setAttribute("mix", "40");
    auto* sound = result->createNewChildElement("ABSound");
    sound->setAttribute("slot", "0");
    sound->setAttribute("mix", "60");

    const auto longText = juce::String::repeatedString("x", text.length);
    (text.inSound ? sound : result.get())->setAttribute(text.attribute, longText);
    return result;
}

// Restores each case into a fresh Processor and checks what it kept and what it writes back.
template <typename Processor>
void expectLongStateTextsBounded()
{
    for (const auto& text : longStateTexts())
    {
        Processor processor;
        const auto fresh = savedDocument(processor);
        ASSERT_NE(fresh, nullptr);
        const auto document = stateWithText(*fresh, text);
        restore(processor, stateBlob(*document));

        // Only the long text itself is left out; the rest of the identity stays.
        const auto& state = processor.parameters.state;
        const auto expected = [&](const char* attribute) {
            const bool dropped = ! text.inSound && ! text.kept && juce::String(text.attribute) == attribute;
            return dropped ? juce::String() : document->getStringAttribute(attribute);
        };
        EXPECT_EQ(processor.getPresetName(), expected("presetName")) << text.what;
        EXPECT_EQ(processor.getPresetCategory(), expected("presetCategory")) << text.what;
        EXPECT_EQ(state["presetFile"].toString(), expected("presetFile")) << text.what;
        EXPECT_FALSE(processor.isFactoryPreset()) << text.what;
        EXPECT_TRUE(state.getChildWithName("PresetSound").isValid()) << text.what;

        const auto sound = state.getChildWithName("ABSound");
        ASSERT_TRUE(sound.isValid()) << text.what;
        EXPECT_EQ(sound["slot"].toString(), "0") << text.what;
        const auto storedValue = juce::String::repeatedString("x", text.length);
        EXPECT_EQ(sound["mix"].toString(), text.inSound ? (text.kept ? storedValue : "") : "60") << text.what;

        // What is not kept is not written back: the next save is as small as a plain state.
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        EXPECT_LT(saved.getSize(), (text.kept ? static_cast<size_t>(text.length) : 0u) + 4096u) << text.what;
    }
}
} // namespace korvale::test
