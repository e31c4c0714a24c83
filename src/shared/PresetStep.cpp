/*
 * Helpers for preset navigation and for the modified check: one picks the list index a next or
 * previous step lands on, the other applies a relative tolerance.
 */
#include "shared/PresetStep.h"

#include <cmath>

namespace korvale
{
namespace
{
// Relative drift from the preset's value that counts as a change.
constexpr double modifiedTolerance = 0.0001;
} // namespace

int presetStepTarget(const PresetArray& list, bool factory, const juce::String& category, const juce::String& name,
                     int direction)
{
    const int count = list.size();
    if (count == 0)
        return -1;

    for (int i = 0; i < count; ++i)
    {
        const auto& entry = list.getReference(i);
        if (entry.isFactory == factory && entry.category == category && entry.name == name)
            return direction > 0 ? (i + 1) % count : (i - 1 + count) % count;
    }

    return direction > 0 ? 0 : count - 1;
}

bool movedFromPresetValue(double current, double stored)
{
    // The scale is at least 1: stored 0.5 allows a drift of 0.0001, and stored 200 allows 0.02.
    return std::abs(current - stored) > modifiedTolerance * juce::jmax(1.0, std::abs(stored));
}
} // namespace korvale
