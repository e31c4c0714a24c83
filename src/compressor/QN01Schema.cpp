#include "compressor/QN01Schema.h"

namespace qn01::schema
{
const std::vector<Introduction>& introductions()
{
    // Mix and link default to fully wet and fully linked, which is how the versions before
    // them sounded; everything else added later was off (0) before it existed.
    static const std::vector<Introduction> table {
        { "threshold", 1, 0.0 },
        { "ratio", 1, 0.0 },
        { "attack", 1, 0.0 },
        { "release", 1, 0.0 },
        { "knee", 1, 0.0 },
        { "makeup", 1, 0.0 },
        { "sidechainHPF", 1, 0.0 },
        { "bypass", 1, 0.0 },
        { "drive", 2, 0.0 },
        { "contour", 2, 0.0 },
        { "air", 2, 0.0 },
        { "sidechainGain", 3, 0.0 },
        { "sidechainSource", 3, 0.0 },
        { "warmth", 4, 0.0 },
        { "output", 4, 0.0 },
        { "adaptiveRecovery", 4, 0.0 },
        { "inputTrim", 5, 0.0 },
        { "mix", 6, 100.0 },
        { "link", 7, 100.0 },
        { "safetyClip", 7, 0.0 },
        { "smoothPeak", 8, 0.0 },
        { "driveComp", 9, 0.0 },
        { "sidechainSlope", 10, 0.0 },
    };
    return table;
}

int introducedIn(const juce::String& id)
{
    for (const auto& entry : introductions())
        if (id == entry.id)
            return entry.version;
    return 1;
}

bool isBypass(const juce::String& id)
{
    return id == "bypass";
}

bool isPresetExempt(const juce::String& id)
{
    return id == "bypass" || id == "safetyClip";
}
} // namespace qn01::schema
