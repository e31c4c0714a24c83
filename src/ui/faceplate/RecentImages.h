#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace qn01
{
// Images the module keeps for reuse, made on demand and bounded: once full, the image used
// least recently makes room. A host that keeps sending new scale factors cannot grow it
// without end. Message thread only.
template <typename Key>
class RecentImages
{
public:
    explicit RecentImages(std::size_t capacity) : capacity(std::max<std::size_t>(capacity, 1)) {}

    // The image kept for key, made by make() when missing. The reference holds until the next
    // call on this cache.
    template <typename Make>
    const juce::Image& get(const Key& key, Make&& make)
    {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
        if (found != entries.end())
        {
            found->lastUse = ++useCount;
            return found->image;
        }
        if (entries.size() >= capacity)
            entries.erase(std::min_element(entries.begin(), entries.end(),
                                           [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
        entries.push_back({ key, make(), ++useCount });
        return entries.back().image;
    }

    std::size_t size() const { return entries.size(); }

private:
    struct Entry
    {
        Key key;
        juce::Image image;
        std::size_t lastUse;
    };

    std::size_t capacity;
    std::size_t useCount = 0;
    std::vector<Entry> entries;
};
} // namespace qn01
