#include "ui/faceplate/RecentImages.h"

#include <gtest/gtest.h>

namespace
{
juce::Image imageOfWidth(int width)
{
    return juce::Image(juce::Image::ARGB, width, 1, true);
}

// Found images are reused without making them again; a full cache drops the image used least
// recently, not the oldest one made, and never grows past its capacity.
TEST(RecentImages, KeepsRecentlyUsedWithinCapacity)
{
    qn01::RecentImages<int> cache(3);
    int made = 0;
    const auto get = [&](int key) {
        return cache
            .get(key,
                 [&] {
                     ++made;
                     return imageOfWidth(key);
                 })
            .getWidth();
    };

    for (const int key : { 1, 2, 3 })
        EXPECT_EQ(get(key), key);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(get(1), 1); // 1 is now the most recent
    EXPECT_EQ(made, 3);

    EXPECT_EQ(get(4), 4); // drops 2, the least recently used
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(made, 4);
    for (const int key : { 1, 3, 4 })
        EXPECT_EQ(get(key), key);
    EXPECT_EQ(made, 4);
    EXPECT_EQ(get(2), 2);
    EXPECT_EQ(made, 5);

    for (int key = 10; key < 100; ++key)
        get(key);
    EXPECT_EQ(cache.size(), 3u);
}
} // namespace
