#pragma once

#include "ui/controls/ThumbSwitchStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qn01
{
// A lever switch: a dark plate with a lever that slides up or down, a lamp in each half
// (the one the lever uncovers glows) and a label above and below. A mouse click selects the
// half it lands on; space, Return and the accessibility press toggle; the arrows choose.
class ThumbSwitch : public juce::Button, private juce::Timer
{
public:
    ThumbSwitch(const juce::String& name, const juce::String& upLabel, const juce::String& downLabel, bool upIsOn);
    ~ThumbSwitch() override;

    // Public so editors may restyle a switch after construction.
    ThumbSwitchStyle style;

    void setThumbSwitchFont(juce::Font font);

    // The captions above and below the plate.
    const juce::String& getUpLabel() const noexcept { return upLabel; }
    const juce::String& getDownLabel() const noexcept { return downLabel; }

    // Drawn state: lever 0 = up .. 1 = down, and the brightness of each side.
    float getLeverPosition() const noexcept { return leverPosition; }
    float getUpGlow() const noexcept { return upGlow; }
    float getDownGlow() const noexcept { return downGlow; }
    bool isAnimating() const noexcept { return isTimerRunning(); }
    // Moves the lever animation one tick on (what the 60 Hz timer does).
    void advanceAnimation() { timerCallback(); }

    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;

protected:
    void clicked() override;
    void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;
    void handleCommandMessage(int commandId) override;

private:
    void timerCallback() override;
    float target() const;
    void setStateFromUser(bool newState);

    juce::String upLabel;
    juce::String downLabel;
    bool upIsOn;
    float pressY = -1.0f; // y of a pending mouse press, negative when none
    juce::Font labelFont { 11.0f };
    float leverPosition = -1.0f; // negative until the first paint
    float upGlow = 1.0f;
    float downGlow = 0.0f;
    bool clickTriggered = false; // inside a Return/accessibility click

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ThumbSwitch)
};
} // namespace qn01
