#pragma once

// The IN and OUT LED meters beside the screen, as both editors feed, place and draw them.
//
// Timer (message thread), once per meter pass, moving the meters by step seconds with the
// peaks taken since the last pass (the kit's LedMeterFeed takes them from the editor's inbox
// and paces the steps by the host's blocks):
//     qn01::advanceLedMeters(inMeter, inbox.takeInputPeaks(), step);
//     qn01::advanceLedMeters(outMeter, inbox.takeOutputPeaks(), step);
//     for (const auto& area : qn01::updateLedMeterSegments(qn01::LedMeterSide::input, inSegments, inMeter))
//         repaint(area);
//     for (const auto& area : qn01::updateLedMeterSegments(qn01::LedMeterSide::output, outSegments, outMeter))
//         repaint(area);
// with the records starting as a silent meter shows (silentLedMeterSegments()), as the meters do.
//
// renderFaceplate (the static image, last): the meters' housings, scales and labels
//     qn01::drawEditorLedMeterBodies(g, lookAndFeel.monoFont(10.0f));
// paint (faceplate coordinates, after the faceplate image): the segments and clip lamps
//     qn01::drawEditorLedMeterLights(g, inMeter, outMeter);
//
// Each meter is drawn only when the clip touches its area, so the timer's meter repaints
// redraw that meter's lights alone and a repaint elsewhere draws neither.
#include "ui/screen/LedMeter.h"

#include <array>
#include <atomic>

namespace qn01
{
using LedMeterPair = std::array<LedMeterChannel, 2>;

enum class LedMeterSide
{
    input = 0,
    output = 1
};

// Empties both peak atomics (exchange with 0: every block's peak reaches one pass) and
// returns what they held. (The editors collect the peaks into their inbox instead.)
std::array<float, 2> takeMeterPeaks(std::array<std::atomic<float>, 2>& peaks);

// Advances the two channels by dt seconds with the peaks taken. A NaN, infinite or
// non-positive peak is silence.
void advanceLedMeters(LedMeterPair& meter, const std::array<float, 2>& peaks, float dt);

// What the meter shows now: segments the bar reaches, the held peak's segment (-1 below
// -60 dB), the clip lamp.
LedMeterSegments ledMeterSegmentsOf(const LedMeterPair& meter);

// Stores what the meter shows in shown; true when it changed (the meter needs a repaint).
bool updateLedMeterSegments(LedMeterSegments& shown, const LedMeterPair& meter);

// What a silent meter (all values zero) shows: the record a newly opened editor starts from,
// so that its first pass repaints whatever the meter then shows differently.
LedMeterSegments silentLedMeterSegments();

// The editor areas whose pixels may change when the meter's lights go from before to now: per
// channel the span of segments whose lit state changed, and the clip lamp when it turns on or
// off, each with the lit glow and a pixel of anti-aliasing around it, inside
// ledMeterRepaintArea(side). The two channels share one rectangle when their spans overlap
// in height. Empty when both draw the same.
juce::RectangleList<int> ledMeterChangedAreas(LedMeterSide side, const LedMeterSegments& before,
                                              const LedMeterSegments& now);

// Stores what the meter shows in shown and returns the areas that repaints (above).
juce::RectangleList<int> updateLedMeterSegments(LedMeterSide side, LedMeterSegments& shown, const LedMeterPair& meter);

// Where the meters sit: the meter drawing's boxes are placed by scale 1.2 followed by
// translation (943.24, 228.6).
juce::AffineTransform ledMeterTransform();
// The meter's box before that transform: IN (37, 0, 16.8, 59), OUT (148, 0, 16.8, 59).
juce::Rectangle<float> ledMeterBox(LedMeterSide side);
// The area a clip must touch for the meter to be drawn, scale included.
juce::Rectangle<int> ledMeterClipArea(LedMeterSide side);
// The area of the meter's segments and lamp, which holds every area the timer repaints.
juce::Rectangle<int> ledMeterRepaintArea(LedMeterSide side);

// Draws one meter (its scale right of IN, left of OUT) when the clip touches its area;
// true when it drew.
bool drawEditorLedMeter(juce::Graphics& g, LedMeterSide side, const juce::Font& font, const LedMeterPair& meter);

// Both meters, each only where the clip touches it.
void drawEditorLedMeters(juce::Graphics& g, const juce::Font& font, const LedMeterPair& in, const LedMeterPair& out);

// The static part of both meters (housing, dark clip lamp, scale, label), for the faceplate
// image: that image followed by the lights draws what drawEditorLedMeters draws.
void drawEditorLedMeterBodies(juce::Graphics& g, const juce::Font& font);

// The lights of one meter (segments, lit clip lamp) when the clip touches its area; true
// when it drew.
bool drawEditorLedMeterLights(juce::Graphics& g, LedMeterSide side, const LedMeterPair& meter);

// The lights of both meters, each only where the clip touches it.
void drawEditorLedMeterLights(juce::Graphics& g, const LedMeterPair& in, const LedMeterPair& out);
} // namespace qn01
