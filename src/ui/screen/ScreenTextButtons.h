#pragma once

#include "ui/screen/InkButton.h"

namespace qn01::screen
{
// An on-screen choice: "caption  value" right-aligned with a dotted underline under the
// value, or, in drop-down style, the value at the left with a small down arrow.
class ScreenChoice : public InkButton
{
public:
    ScreenChoice(const juce::String& name, const juce::String& caption);
    ~ScreenChoice() override = default;

    juce::Font font { 9.5f };
    juce::String choiceText;
    bool dropDownStyle = false;
    juce::String caption;

    void paintButton(juce::Graphics& g, bool over, bool down) override;
};

// A text link with a dotted underline that opens its address in the default browser.
class ScreenLink : public InkButton
{
public:
    ScreenLink(const juce::String& name, const juce::String& caption, juce::URL url);
    ~ScreenLink() override = default;

    juce::Font font { 9.5f };
    juce::String caption;
    juce::URL url;

    void paintButton(juce::Graphics& g, bool over, bool down) override;
};

// "caption  ON/OFF", toggled by a click.
class ScreenToggle : public InkButton
{
public:
    ScreenToggle(const juce::String& name, const juce::String& caption);
    ~ScreenToggle() override = default;

    juce::Font font { 9.5f };
    juce::String caption;

    void paintButton(juce::Graphics& g, bool over, bool down) override;
};
} // namespace qn01::screen
