#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessagePump.h"
#include "support/SamePixels.h"
#include "support/StubProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// Helpers of the rack-kit tests: snapshots, pixel probes, synthetic mouse events, a tiny
// processor to attach controls to, and a message pump.
namespace kittest
{
inline juce::Image snapshot(juce::Component& component, float scale)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, scale);
}

// Channel-wise distance between a pixel and an expected colour (premultiplied compare).
inline int colourDistance(juce::Colour a, juce::Colour b)
{
    const auto pa = a.getPixelARGB();
    const auto pb = b.getPixelARGB();
    return std::max({ std::abs(pa.getAlpha() - pb.getAlpha()), std::abs(pa.getRed() - pb.getRed()),
                      std::abs(pa.getGreen() - pb.getGreen()), std::abs(pa.getBlue() - pb.getBlue()) });
}

inline ::testing::AssertionResult pixelNear(const juce::Image& image, int x, int y, juce::Colour expected,
                                            int tolerance = 6)
{
    const auto actual = image.getPixelAt(x, y);
    if (colourDistance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString(true)
                                         << ", expected " << expected.toDisplayString(true) << " within " << tolerance;
}

// The pixel at a point given in component coordinates of a snapshot taken at scale.
inline juce::Colour pixelAt(const juce::Image& image, float scale, juce::Point<float> p)
{
    return image.getPixelAt(static_cast<int>(std::floor(p.x * scale)), static_cast<int>(std::floor(p.y * scale)));
}

inline float brightness(juce::Colour c)
{
    return (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue()) / 3.0f * c.getFloatAlpha();
}

inline juce::MouseEvent mouseEvent(juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                   juce::Point<float> downPosition, int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                            downPosition, now, clicks, dragged);
}

// Press at from, drag to to, release there, with the given button (and modifier) flags.
inline void dragWith(juce::Component& target, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods)
{
    target.mouseDown(mouseEvent(target, from, mods, from));
    const auto middle = from + (to - from) * 0.5f;
    target.mouseDrag(mouseEvent(target, middle, mods, from, 1, true));
    target.mouseDrag(mouseEvent(target, to, mods, from, 1, true));
    target.mouseUp(mouseEvent(target, to, mods.withoutMouseButtons(), from, 1, true));
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

// Runs the message loop for about the given time.
inline void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

using korvale::test::pumpUntil;

// A processor with the parameters the controls bind to: a dB trim like the compressor's,
// a plain knob and a switch; counts change gestures per parameter.
class ControlsProcessor : public korvale::test::StubProcessor, private juce::AudioProcessorParameter::Listener
{
public:
    ControlsProcessor()
        : state(*this, nullptr, "KitTest",
                { std::make_unique<juce::AudioParameterFloat>(
                      juce::ParameterID { "inputTrim", 1 }, "Input Trim",
                      juce::NormalisableRange<float>(-24.0f, 12.0f, 0.1f), 0.0f,
                      juce::AudioParameterFloatAttributes().withStringFromValueFunction(
                          [](float value, int) { return juce::String(static_cast<double>(value), 1) + " dB"; })),
                  std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "ratio", 1 }, "Ratio",
                                                              juce::NormalisableRange<float>(0.0f, 1.0f), 0.5f),
                  std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "adaptive", 1 }, "Adaptive", true) })
    {
        for (auto* parameter : getParameters())
            parameter->addListener(this);
    }

    ~ControlsProcessor() override
    {
        for (auto* parameter : getParameters())
            parameter->removeListener(this);
    }

    juce::RangedAudioParameter& parameter(const char* id) { return *state.getParameter(id); }
    float plainValue(const char* id) { return state.getRawParameterValue(id)->load(); }

    int gestureBegins = 0;
    int gestureEnds = 0;
    int valueChanges = 0;

    juce::AudioProcessorValueTreeState state;

private:
    void parameterValueChanged(int, float) override { ++valueChanges; }
    void parameterGestureChanged(int, bool starting) override { ++(starting ? gestureBegins : gestureEnds); }
};
} // namespace kittest
