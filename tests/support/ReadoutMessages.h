#pragma once

// The readout line's messages for the text-fit checks: every preset outcome an editor turns
// into a message, with each name a user meets, and the readout laid out as the screen draws it.
#include "shared/PresetEntry.h"
#include "ui/editor/PresetActions.h"
#include "ui/screen/ClippedText.h"
#include "ui/screen/ScreenControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

namespace korvale::test
{
// The longest name the save page's name field takes.
inline juce::String longestPresetName()
{
    const int length = qn01::screen::ScreenTextField::FileNameFilter::maxLength;
    return juce::String::repeatedString("Wide name ", 10).substring(0, length - 1) + "Z";
}

// Every outcome that names a preset or its file, for the longest name and every factory
// preset's name: loaded (plain and limited), saved, the replace question; and the two without a
// name. (A failure shows the processor's own message as it stands.)
inline std::vector<qn01::PresetOutcome> presetOutcomesForEveryName(const PresetArray& presets, const juce::File& folder,
                                                                   const juce::String& extension)
{
    using Kind = qn01::PresetOutcome::Kind;
    juce::StringArray names { longestPresetName() };
    for (const auto& preset : presets)
        if (preset.isFactory)
            names.addIfNotAlreadyThere(preset.name);
    std::vector<qn01::PresetOutcome> outcomes { { Kind::cannotCreateFolder, {}, 0, {}, {} },
                                                { Kind::needsName, {}, 0, {}, {} } };
    for (const auto& name : names)
    {
        const auto file = folder.getChildFile(name + extension);
        outcomes.push_back({ Kind::loaded, name, 0, {}, {} });
        outcomes.push_back({ Kind::loaded, name, 3, {}, {} });
        outcomes.push_back({ Kind::saved, name, 0, {}, {} });
        outcomes.push_back({ Kind::confirmReplace, {}, 0, {}, file });
    }
    return outcomes;
}

// Paints the readout alone at each window scale, so the screen's text observer sees its text as
// laid out there.
inline void layOutReadout(juce::Component& readout)
{
    for (const float scale : { 0.75f, 1.0f, 2.0f })
    {
        juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(readout.getWidth()) * scale),
                          juce::roundToInt(static_cast<float>(readout.getHeight()) * scale), true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        readout.paintEntireComponent(g, true);
    }
}
// Each REPLACE question among the texts laid out keeps its instruction whole (its name gives
// way), and there was one.
inline void expectReplaceQuestionsKeepTheInstruction(const std::vector<qn01::LaidOutText>& seen)
{
    int questions = 0;
    for (const auto& laidOut : seen)
        if (laidOut.text.startsWith("REPLACE "))
        {
            ++questions;
            EXPECT_TRUE(laidOut.text.endsWith("?   SAVE AGAIN TO CONFIRM")) << laidOut.text;
        }
    EXPECT_GT(questions, 0);
}
} // namespace korvale::test
