#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

// One channel of an LED peak meter: the falling bar, the held peak and the clip lamp.
// All values start at zero; the editors advance it once per meter pass with advance().
struct LedMeterChannel
{
    float level = 0.0f;       // linear peak with ballistics
    float peakHold = 0.0f;    // linear held peak
    float holdSeconds = 0.0f; // time left before the held peak starts to fall
    float clipSeconds = 0.0f; // time left on the clip lamp; positive = lit

    // Takes the peak measured since the last pass (linear; NaN, infinite or negative read
    // as 0) after dt seconds: the bar falls at 24 dB/s, the held peak stays 1 s and then
    // falls at 12 dB/s, a peak at or above full scale lights the clip lamp for 1.5 s. A
    // negative or non-finite dt leaves the meter where it is; dt above 60 s counts as 60 s.
    void advance(float peak, float dt);
};

// The gain of a level in dB, 0 at -100 dB and below: the meters' one conversion, for their
// ballistics and their segment thresholds alike.
float meterGain(float db);

// What one stereo LED meter shows, per channel: compared with the last drawn record so the
// editors repaint a meter only when a segment, the held peak or the clip lamp changed.
struct LedMeterSegments
{
    struct Channel
    {
        int litSegments = 0; // thresholds reached by the bar, 0..18
        int holdSegment = 0; // highest threshold reached by the held peak, -1 when none
        int clipLamp = 0;    // 1 while the clip lamp is lit

        bool operator==(const Channel& other) const
        {
            return litSegments == other.litSegments && holdSegment == other.holdSegment && clipLamp == other.clipLamp;
        }
    };

    std::array<Channel, 2> channels {};

    bool operator==(const LedMeterSegments& other) const { return channels == other.channels; }
    bool operator!=(const LedMeterSegments& other) const { return ! (*this == other); }
};

namespace qn01
{
// The meter thresholds in dB, lowest segment first.
inline constexpr std::array<float, 18> ledThresholdsDb { -60.0f, -48.0f, -40.0f, -34.0f, -28.0f, -24.0f,
                                                         -20.0f, -17.0f, -14.0f, -12.0f, -10.0f, -8.0f,
                                                         -6.0f,  -5.0f,  -4.0f,  -3.0f,  -2.0f,  -1.0f };

// How many thresholds a linear level reaches, counting up from the lowest: 0..18.
int ledSegmentsLit(float level);

// One stereo LED meter with its housing, clip lamp, dB scale and "dBFS" label, fitted into
// box. The scale stands right of the meter when labelsRight, else left. With toPixels (g's
// user coordinates to the device's pixels) the segments come from images kept for the module
// (within 2 per channel of the vectors drawn without it).
void drawLedMeter(juce::Graphics& g, juce::Rectangle<float> box, bool labelsRight, const juce::Font& font,
                  const LedMeterChannel channels[2], juce::Colour lowColour,
                  const std::optional<juce::AffineTransform>& toPixels = std::nullopt);

// The parts of that drawing that never change: the housing, the dark clip lamp, the dB scale
// and the label (the editors keep them in their faceplate image).
void drawLedMeterBody(juce::Graphics& g, juce::Rectangle<float> box, bool labelsRight, const juce::Font& font);

// The parts that follow the level: the segments and the lit clip lamp, drawn over the body.
// Body then lights draws what drawLedMeter draws: the lights meet only the housing, which
// drawLedMeter also draws before them.
void drawLedMeterLights(juce::Graphics& g, juce::Rectangle<float> box, const LedMeterChannel channels[2],
                        juce::Colour lowColour, const std::optional<juce::AffineTransform>& toPixels = std::nullopt);

// Where the lights drawn for before and for now may differ, in box's coordinates: per channel
// the segments from the lowest to the highest whose lit state changed, glow included, and the
// clip lamp when it turns on or off. Empty rectangles where nothing changed.
struct LedLightsChange
{
    std::array<juce::Rectangle<float>, 2> channels;
    juce::Rectangle<float> lamp;
};
LedLightsChange ledLightsChange(juce::Rectangle<float> box, const LedMeterSegments& before,
                                const LedMeterSegments& now);
} // namespace qn01
