#include "ui/controls/ThumbSwitch.h"

#include "ui/controls/ThumbSwitchDrawing.h"

#include <cmath>
#include <utility>

namespace qn01
{
namespace
{
// Lever animation: frame rate, the share of the remaining distance each tick covers for
// the lever and for the lamps, and how close counts as arrived.
constexpr int animationHz = 60;
constexpr float leverEase = 0.45f;
constexpr float glowEase = 0.35f;
constexpr float settledDistance = 0.001f;
} // namespace

ThumbSwitch::ThumbSwitch(const juce::String& name, const juce::String& up, const juce::String& down, bool upMeansOn)
    : juce::Button(name),
      upLabel(up),
      downLabel(down),
      upIsOn(upMeansOn)
{
    setClickingTogglesState(false);
    // Lets accessibility clients see and set the on/off state.
    setToggleable(true);
    setWantsKeyboardFocus(true);
    setTitle(name);
    setDescription("Thumb switch. Up selects " + upLabel + ", down selects " + downLabel + ".");
}

ThumbSwitch::~ThumbSwitch()
{
    stopTimer();
}

void ThumbSwitch::setThumbSwitchFont(juce::Font font)
{
    labelFont = std::move(font);
    repaint();
}

float ThumbSwitch::target() const
{
    return getToggleState() != upIsOn ? 1.0f : 0.0f;
}

void ThumbSwitch::mouseExit(const juce::MouseEvent& e)
{
    juce::Button::mouseExit(e);
    if (target() == 0.0f)
        pressY = -1.0f;
}

void ThumbSwitch::mouseDown(const juce::MouseEvent& e)
{
    pressY = e.position.y;
    juce::Button::mouseDown(e);
}

void ThumbSwitch::mouseUp(const juce::MouseEvent& e)
{
    juce::Button::mouseUp(e);
    pressY = -1.0f;
}

void ThumbSwitch::setStateFromUser(bool newState)
{
    setToggleState(newState, juce::sendNotification);
}

bool ThumbSwitch::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::spaceKey || key == juce::KeyPress::returnKey)
        setStateFromUser(! getToggleState());
    else if (key == juce::KeyPress::upKey)
        setStateFromUser(upIsOn);
    else if (key == juce::KeyPress::downKey)
        setStateFromUser(! upIsOn);
    else
        return juce::Button::keyPressed(key);
    return true;
}

void ThumbSwitch::handleCommandMessage(int commandId)
{
    // A programmatic click (triggerClick, which the accessibility press uses) arrives here;
    // it has no press position, so clicked() toggles.
    const juce::ScopedValueSetter<bool> triggered(clickTriggered, true);
    juce::Button::handleCommandMessage(commandId);
}

void ThumbSwitch::clicked()
{
    // The listeners (and so the parameter attachment) run after this and read the new state.
    if (clickTriggered)
    {
        pressY = -1.0f;
        setToggleState(! getToggleState(), juce::dontSendNotification);
        return;
    }
    // State set elsewhere with a notification (keys, the attachment): nothing to decide.
    if (pressY < 0.0f)
        return;

    // A mouse click selects the half it lands on; it never toggles.
    const bool newState = pressY < style.plateCentreY() ? upIsOn : ! upIsOn;
    pressY = -1.0f;
    setToggleState(newState, juce::dontSendNotification);
}

void ThumbSwitch::timerCallback()
{
    const float t = target();
    leverPosition += (t - leverPosition) * leverEase;
    downGlow += (t - downGlow) * glowEase;
    upGlow = 1.0f - downGlow;

    if (std::abs(leverPosition - t) < settledDistance && std::abs(downGlow - t) < settledDistance)
    {
        leverPosition = t;
        downGlow = t;
        upGlow = 1.0f - t;
        stopTimer();
    }
    repaint();
}

void ThumbSwitch::paintButton(juce::Graphics& g, bool isHighlighted, bool)
{
    const float t = target();
    if (leverPosition < 0.0f)
    {
        // First paint: show the final position without animating.
        leverPosition = t;
        upGlow = 1.0f - t;
        downGlow = t;
    }
    if (std::abs(leverPosition - t) > settledDistance || std::abs(downGlow - t) > settledDistance)
        if (! isTimerRunning())
            startTimerHz(animationHz);

    drawThumbSwitch(g, style, { leverPosition, upGlow, downGlow, isHighlighted }, static_cast<float>(getWidth()),
                    labelFont, upLabel, downLabel);
}
} // namespace qn01
