#pragma once

// What an editor's meters show, read from a capture of its window: the IN and OUT LED meters
// of both editors, and the QN-01 METER page's VU needle and gain-reduction bar. For cases that
// compare two editors' pictures at whatever scale each is shown.
#include "host/ScreenProbes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

namespace korvale::test
{
struct MeterReading
{
    // Per meter (IN, OUT) and channel: segments lit from the bottom without a gap, and the
    // highest lit segment (the held peak when it stands above the bar), -1 when none.
    std::array<std::array<int, 2>, 2> litFromBottom {};
    std::array<std::array<int, 2>, 2> highestLit {};
    std::array<bool, 2> clipLamp {};
    // QN-01 only: the needle's angle (radians, 0 straight up) and the gain-reduction
    // segments lit from the left.
    float needleAngle = 0.0f;
    int gainReductionSegments = 0;
};

namespace meter_probes
{
inline juce::Colour pixel(const juce::Image& shot, float scale, juce::Point<float> design)
{
    return shot.getPixelAt(juce::roundToInt(design.x * scale), juce::roundToInt(design.y * scale));
}

// The centre of LED segment j (0 the lowest) of a channel of a meter, in design coordinates:
// the meter drawing's layout placed by scale 1.2 and translation (943.24, 228.6).
inline juce::Point<float> segmentCentre(int meter, int channel, int j)
{
    const float boxCentre = (meter == 0 ? 37.0f : 148.0f) + 8.4f;
    const float x = 6.45f * static_cast<float>(channel) - 5.9f + 2.675f;
    const float y = 57.64f - static_cast<float>(j + 1) * 54.4f / 18.0f + 1.0711f;
    return { 943.24f + 1.2f * (boxCentre + x), 228.6f + 1.2f * y };
}

inline juce::Point<float> clipLampCentre(int meter)
{
    return { 943.24f + 1.2f * ((meter == 0 ? 37.0f : 148.0f) + 8.4f), 228.6f + 1.2f * -2.7f };
}

// The METER page's VU face: the needle is the darkest line from its pivot across the face.
constexpr float pivotX = 577.0f, pivotY = 390.683f;

inline float needleAngle(const juce::Image& shot, float scale)
{
    float best = 0.0f, darkest = 1.0e9f;
    for (float angle = -0.46f; angle <= 0.46f; angle += 0.0025f)
    {
        float sum = 0.0f;
        for (float y = 56.0f; y <= 118.0f; y += 1.0f)
            sum += brightness(pixel(shot, scale, { pivotX + (pivotY - y) * std::tan(angle), y }));
        if (sum < darkest)
            darkest = sum, best = angle;
    }
    return best;
}

// The inside of segment i of the gain-reduction bar (30 segments, 1 dB each).
inline juce::Rectangle<float> gainReductionSegment(int i)
{
    const float left = 448.6f, width = 5.0433f, pitch = width + 1.5f;
    return { left + pitch * static_cast<float>(i) + 1.0f, 130.0f, width - 2.0f, 7.0f };
}

inline float darkestIn(const juce::Image& shot, float scale, juce::Rectangle<float> design)
{
    float darkest = 1.0f;
    const int top = juce::roundToInt(design.getY() * scale);
    const int bottom = std::max(juce::roundToInt(design.getBottom() * scale), top + 1);
    const int left = juce::roundToInt(design.getX() * scale);
    const int right = std::max(juce::roundToInt(design.getRight() * scale), left + 1);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            darkest = std::min(darkest, brightness(shot.getPixelAt(x, y)));
    return darkest;
}
} // namespace meter_probes

inline MeterReading readMeters(const juce::Image& shot, float scale, bool compressor)
{
    using namespace meter_probes;
    MeterReading r;
    for (int meter = 0; meter < 2; ++meter)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            auto& lit = r.litFromBottom[static_cast<size_t>(meter)][static_cast<size_t>(channel)];
            auto& highest = r.highestLit[static_cast<size_t>(meter)][static_cast<size_t>(channel)];
            highest = -1;
            bool gap = false;
            for (int j = 0; j < 18; ++j)
            {
                // Dark segments read about 0.15-0.19, lit ones well above 0.5.
                if (brightness(pixel(shot, scale, segmentCentre(meter, channel, j))) > 0.4f)
                {
                    highest = j;
                    lit += gap ? 0 : 1;
                }
                else
                    gap = true;
            }
        }
        // The lamp: dark red when out, light red when lit.
        r.clipLamp[static_cast<size_t>(meter)] = pixel(shot, scale, clipLampCentre(meter)).getRed() > 150;
    }
    if (compressor)
    {
        r.needleAngle = needleAngle(shot, scale);
        while (r.gainReductionSegments < 30
               && meter_probes::darkestIn(shot, scale, gainReductionSegment(r.gainReductionSegments)) < 0.35f)
            ++r.gainReductionSegments;
    }
    return r;
}

inline std::string describe(const MeterReading& r)
{
    std::ostringstream text;
    for (int meter = 0; meter < 2; ++meter)
    {
        const auto m = static_cast<size_t>(meter);
        text << (meter == 0 ? "IN" : " OUT") << " lit " << r.litFromBottom[m][0] << "/" << r.litFromBottom[m][1]
             << " highest " << r.highestLit[m][0] << "/" << r.highestLit[m][1] << " clip "
             << (r.clipLamp[m] ? "on" : "off");
    }
    text << " needle " << r.needleAngle << " GR " << r.gainReductionSegments;
    return text.str();
}

// Two editors read alike: within a segment on every LED meter channel (the bar and the held
// peak) and on the gain-reduction bar, the same clip lamps, the needles within 0.03 rad (a
// couple of ticks of the needle's ballistics at most).
inline testing::AssertionResult readAlike(const MeterReading& shown, const MeterReading& reference)
{
    bool alike = shown.clipLamp == reference.clipLamp && std::abs(shown.needleAngle - reference.needleAngle) <= 0.03f
                 && std::abs(shown.gainReductionSegments - reference.gainReductionSegments) <= 1;
    for (size_t meter = 0; meter < 2; ++meter)
        for (size_t channel = 0; channel < 2; ++channel)
            alike = alike
                    && std::abs(shown.litFromBottom[meter][channel] - reference.litFromBottom[meter][channel]) <= 1
                    && std::abs(shown.highestLit[meter][channel] - reference.highestLit[meter][channel]) <= 1;
    if (alike)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "shown again: " << describe(shown)
                                       << "\nnever hidden: " << describe(reference);
}
} // namespace korvale::test
