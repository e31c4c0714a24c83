/*
 * Sorts preset lists in place into menu order. Factory presets go by a given category order, and
 * user presets put the top-level category first. Both orders use stable sorts, so entries that
 * compare equal keep their incoming order, and names compare naturally, ignoring case, through
 * compareNames. The user sort ranks the categories once, maps each preset to an integer place and
 * sorts an index array. It then moves the entries into a new array and swaps that in.
 */
#include "shared/PresetSort.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace korvale
{
namespace
{
int compareNames(const PresetEntry& a, const PresetEntry& b)
{
    return a.name.compareNatural(b.name, false);
}
} // namespace

void sortFactoryPresets(PresetArray& presets, const juce::StringArray& categoryOrder)
{
    // Categories missing from the order share rank categoryOrder.size(). With order
    // {"Drums","Bass"}, "Keys" ranks 2, after both. This lookup is case-sensitive.
    const auto rank = [&categoryOrder](const juce::String& category) {
        const int index = categoryOrder.indexOf(category, false);
        return index >= 0 ? index : categoryOrder.size();
    };

    std::stable_sort(presets.begin(), presets.end(), [&rank](const PresetEntry& a, const PresetEntry& b) {
        const int rankA = rank(a.category);
        const int rankB = rank(b.category);
        if (rankA != rankB)
            return rankA < rankB;
        // Only categories sharing the unknown rank can differ here; they go by plain
        // case-sensitive text order before names.
        if (a.category != b.category)
            return a.category.compare(b.category) < 0;
        return compareNames(a, b) < 0;
    });
}

void sortUserPresets(PresetArray& presets)
{
    // A user's presets are many and their categories (folders) few: the categories are put
    // in order once, and each preset then compares by its category's place, an integer, and
    // only within one place by name.
    std::vector<juce::String> categories;
    std::unordered_map<juce::String, int> categoryIndex;
    std::vector<int> presetCategory;
    presetCategory.reserve(static_cast<size_t>(presets.size()));

    for (const auto& entry : presets)
    {
        // try_emplace inserts only on a category's first sighting and gives it the next index;
        // later entries reuse that index. Categories Drums, User, Drums give 0, 1, 0.
        const auto found = categoryIndex.try_emplace(entry.category, static_cast<int>(categories.size()));
        if (found.second)
            categories.push_back(entry.category);
        presetCategory.push_back(found.first->second);
    }

    // User comes before any other category, and two Users compare equal. Others compare naturally,
    // ignoring case, so "Take 2" precedes "Take 10".
    const auto compareCategories = [](const juce::String& a, const juce::String& b) {
        const bool topA = a == topLevelCategory;
        const bool topB = b == topLevelCategory;
        if (topA != topB)
            return topA ? -1 : 1;
        return topA ? 0 : a.compareNatural(b, false);
    };

    std::vector<int> categoryOrder(categories.size());
    std::iota(categoryOrder.begin(), categoryOrder.end(), 0);
    std::stable_sort(categoryOrder.begin(), categoryOrder.end(), [&](int a, int b) {
        return compareCategories(categories[static_cast<size_t>(a)], categories[static_cast<size_t>(b)]) < 0;
    });

    // Categories that compare equal ("Drums" and "drums") share a place, so their presets
    // mix by name as one category's would.
    std::vector<int> place(categories.size());
    // Places are dense: a category equal to the one before it in sorted order takes the same
    // place, otherwise the next. Sorted User, drums, Drums, Keys get places 0, 1, 1, 2.
    for (size_t i = 0; i < categoryOrder.size(); ++i)
    {
        const auto current = static_cast<size_t>(categoryOrder[i]);
        const auto previous = i > 0 ? static_cast<size_t>(categoryOrder[i - 1]) : current;
        place[current] = i == 0                                                              ? 0
                         : compareCategories(categories[previous], categories[current]) == 0 ? place[previous]
                                                                                             : place[previous] + 1;
    }

    std::vector<int> order(static_cast<size_t>(presets.size()));
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices keeps each comparison to integer lookups and leaves moving the entries to a
    // single pass.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int placeA = place[static_cast<size_t>(presetCategory[static_cast<size_t>(a)])];
        const int placeB = place[static_cast<size_t>(presetCategory[static_cast<size_t>(b)])];
        if (placeA != placeB)
            return placeA < placeB;
        return compareNames(presets.getReference(a), presets.getReference(b)) < 0;
    });

    PresetArray sorted;
    sorted.ensureStorageAllocated(presets.size());
    // Each index appears once in order, so each entry is moved from exactly once; the emptied
    // originals leave with sorted after the swap.
    for (const int index : order)
        sorted.add(std::move(presets.getReference(index)));
    presets.swapWith(sorted);
}
} // namespace korvale
