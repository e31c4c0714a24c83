#pragma once

// Helpers of the QN-01 meter and painting tests: the editor's timer in the test's hands, and
// snapshots with pixel comparisons.
#include "QN01EditorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qn01::test
{
// Takes the editor's timer into the test's hands: stopped, with clocks that each tick()
// advances by one 60 Hz interval, and a record of the areas it repaints.
struct MeterDriver
{
    MeterDriver(QN01Editor& e, QN01Processor& p) : editor(e), processor(p)
    {
        editor.stopTimer();
        editor.clocks.hiResMilliseconds = [this] { return hiResMs; };
        editor.clocks.milliseconds = [this] { return counterMs; };
        editor.repaintRecorder = [this](juce::Rectangle<int> area) { repaints.push_back(area); };
        editor.timerCallback(); // with the constructor's call: the next tick does the slow work
        feedBlock();
    }

    // A block just arrived: the plain readings are fresh.
    void feedBlock(float gainReduction = 0.0f)
    {
        processor.lastBlockTimeMs = counterMs;
        processor.lastBlockDurationMs = 10;
        processor.gainReductionDb = gainReduction;
    }

    void tick()
    {
        hiResMs += 1000.0 / 60.0;
        counterMs += 17;
        editor.timerCallback();
    }

    void slowTick() // one pass of the every-second-tick work
    {
        tick();
        tick();
    }

    bool repainted(juce::Rectangle<int> area) const
    {
        return std::find(repaints.begin(), repaints.end(), area) != repaints.end();
    }

    QN01Editor& editor;
    QN01Processor& processor;
    double hiResMs = 5000.0;
    juce::uint32 counterMs = 100000;
    std::vector<juce::Rectangle<int>> repaints;
};

inline juce::Image snapshot(QN01Editor& editor, float scale)
{
    return editor.createComponentSnapshot(editor.getLocalBounds(), true, scale);
}

inline juce::Colour pixel(const juce::Image& image, float scale, juce::Point<float> at)
{
    return image.getPixelAt(juce::roundToInt(at.x * scale), juce::roundToInt(at.y * scale));
}

inline float brightnessOf(juce::Colour c)
{
    return (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue()) / 3.0f;
}

// The largest difference of any channel over the two images, outside skip.
inline int largestDifference(const juce::Image& a, const juce::Image& b,
                             const std::vector<juce::Rectangle<int>>& skip = {}, juce::Rectangle<int>* where = nullptr)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (std::any_of(skip.begin(), skip.end(), [x, y](auto r) { return r.contains(x, y); }))
                continue;
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const int difference = std::max({ std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                              std::abs(p.getBlue() - q.getBlue()) });
            largest = std::max(largest, difference);
            if (where != nullptr && difference > 0)
                *where = where->isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : where->getUnion({ x, y, 1, 1 });
        }
    return largest;
}

// The areas of the fluted knobs, whose bodies the shared cache renders in the background and
// which may arrive between two snapshots: pictures are compared outside them.
inline std::vector<juce::Rectangle<int>> knobAreas(QN01Editor& editor, float scale)
{
    std::vector<juce::Rectangle<int>> areas;
    for (auto* child : editor.getChildren())
        if (dynamic_cast<juce::Slider*>(child) != nullptr && child->getProperties()["qnPrimary"])
            areas.push_back((child->getBounds().toFloat() * scale).getSmallestIntegerContainer().expanded(1));
    return areas;
}

} // namespace qn01::test
