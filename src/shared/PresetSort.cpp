#include "shared/PresetSort.h"

#include <algorithm>

namespace korvale
{
namespace
{
const char* const topLevelCategory = "User";

int compareNames(const PresetEntry& a, const PresetEntry& b)
{
    return a.name.compareNatural(b.name, false);
}
} // namespace

void sortFactoryPresets(PresetArray& presets, const juce::StringArray& categoryOrder)
{
    const auto rank = [&categoryOrder](const juce::String& category) {
        const int index = categoryOrder.indexOf(category, false);
        return index >= 0 ? index : categoryOrder.size();
    };

    std::stable_sort(presets.begin(), presets.end(), [&rank](const PresetEntry& a, const PresetEntry& b) {
        const int rankA = rank(a.category);
        const int rankB = rank(b.category);
        if (rankA != rankB)
            return rankA < rankB;
        if (a.category != b.category)
            return a.category.compare(b.category) < 0;
        return compareNames(a, b) < 0;
    });
}

void sortUserPresets(PresetArray& presets)
{
    std::stable_sort(presets.begin(), presets.end(), [](const PresetEntry& a, const PresetEntry& b) {
        const bool topA = a.category == topLevelCategory;
        const bool topB = b.category == topLevelCategory;
        if (topA != topB)
            return topA;
        if (! topA)
            if (const int byCategory = a.category.compareNatural(b.category, false); byCategory != 0)
                return byCategory < 0;
        return compareNames(a, b) < 0;
    });
}
} // namespace korvale
