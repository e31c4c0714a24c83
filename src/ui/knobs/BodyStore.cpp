/*
 * Keeps rendered knob bodies in a map keyed by style, size and phase, guarded by mapLock, and
 * bounds their memory by evicting whole size groups. renderJob checks under the lock that its size
 * is still current and its body absent, reads or renders it with the lock released, writes any
 * newly rendered fluted body to disk, then stores it. Fluted bodies go through a disk folder named
 * after a hash of a reference render, worked out once under folderLock; plain bodies are always
 * rendered.
 */
#include "ui/knobs/BodyStore.h"

#include "ui/knobs/BodyFile.h"
#include "ui/knobs/BodyProfile.h"
#include "ui/knobs/CacheFiles.h"
#include "ui/knobs/KnobBody.h"
#include "ui/knobs/ParallelRows.h"

#include <cstdlib>
#include <limits>

namespace qn01::knob
{
namespace
{
// One flute period in radians (2 pi / 10 flutes).
constexpr float flutePeriod = 0.62831855f;
// Size and phase (radians) of the reference body that keys the disk folder.
constexpr int referenceSize = 32;
constexpr float referencePhase = 0.3f;
// Larger than any pixel-size distance.
constexpr int farthestSize = 1 << 30;

// Multiplied in 64 bits, so large images cannot overflow int; a 64 x 64 image counts 16384 bytes.
juce::int64 imageBytes(const juce::Image& img)
{
    return (juce::int64) img.getWidth() * img.getHeight() * 4;
}

int styleSlot(int style)
{
    // Every style other than fluted shares the plain slot of currentSize.
    return style == flutedStyle ? flutedStyle : plainStyle;
}
} // namespace

float phaseRadians(int phase)
{
    // Phase 45 of 90 is half a flute period, about 0.314 radians.
    return (float) phase * flutePeriod / (float) BodyStore::phaseCount;
}

juce::Image BodyStore::findNearestSize(int style, int size) const
{
    juce::Image best;
    int bestDistance = farthestSize;

    // Phase is ignored, and only a strictly closer size replaces best, so ties go to the first key
    // in map order: with sizes 30 and 34 cached, asking for 32 gives size 30 at its lowest phase.
    // With no image of the style, best stays null.
    for (const auto& [key, img] : images)
    {
        if (std::get<0>(key) != style)
            continue;

        const int distance = std::abs(std::get<1>(key) - size);

        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = img;
        }
    }

    return best;
}

void BodyStore::renderJob(int style, int size, int phase, const std::atomic<bool>& stop)
{
    {
        const std::lock_guard<std::mutex> lock(mapLock);

        // A size that is no longer current is only dropped from prefetched, never rendered.
        if (size != currentSize[styleSlot(style)])
        {
            forgetGroup({ style, size });
            return;
        }

        if (images.count({ style, size, phase }) != 0)
            return;
    }

    // mapLock is not held during the render, so other threads keep using the map; a body stored
    // meanwhile under the same key is kept by store, which ignores the duplicate.
    const auto body = loadOrRender(style, size, phase, 1, &stop);

    // A stop raised mid-render gives a null image: nothing is written, stored or counted.
    if (! body.image.isValid())
        return;

    if (body.unwritten != juce::File())
        writeBodyFile(body.unwritten, body.image);

    const std::lock_guard<std::mutex> lock(mapLock);
    store({ style, size, phase }, body.image);
    // Counted even when store kept an image already there.
    ++jobsCompleted;
}

BodyStore::Loaded BodyStore::loadOrRender(int style, int size, int phase, int threads, const std::atomic<bool>* stop)
{
    // Non-fluted bodies never touch the disk.
    if (style != flutedStyle)
        return { renderBody(style, size, phaseRadians(phase), threads, stop), {} };

    const auto file = cacheFileFor(size, phase);

    if (auto img = readBodyFile(file, size); img.isValid())
        return { img, {} };

    auto img = renderBody(flutedStyle, size, phaseRadians(phase), threads, stop);
    // The file is handed back for writing only when the render finished; a body read from disk
    // hands back none.
    return { img, img.isValid() ? file : juce::File() };
}

void BodyStore::store(const BodyKey& key, const juce::Image& img)
{
    // Invalid images and duplicate keys change nothing, so bytesCached counts only images actually
    // in the map.
    if (! img.isValid() || ! images.emplace(key, img).second)
        return;

    bytesCached += imageBytes(img);

    // Each pass evicts the whole group with the lowest stamp that is not a current size and still
    // has images in the map.
    while (bytesCached > byteBudget)
    {
        const GroupKey* victim = nullptr;
        juce::int64 oldest = 0;

        for (const auto& [group, stamp] : groupStamps)
        {
            const auto [style, size] = group;

            if (size == currentSize[styleSlot(style)])
                continue;

            // lower_bound at the lowest possible phase lands on the group's first image, if it has
            // one.
            auto first = images.lower_bound({ style, size, std::numeric_limits<int>::min() });

            if (first == images.end() || std::get<0>(first->first) != style || std::get<1>(first->first) != size)
                continue;

            if (victim == nullptr || stamp < oldest)
            {
                victim = &group;
                oldest = stamp;
            }
        }

        if (victim == nullptr)
            return; // every group left is in use: stay over budget until sizes change

        const GroupKey group = *victim;

        for (auto it = images.begin(); it != images.end();)
        {
            if (std::get<0>(it->first) == group.first && std::get<1>(it->first) == group.second)
            {
                bytesCached -= imageBytes(it->second);
                it = images.erase(it);
            }
            else
            {
                ++it;
            }
        }

        // Its stamp and prefetched mark go too, so a later request treats the group as new.
        groupStamps.erase(group);
        prefetched.erase(group);
    }
}

void BodyStore::forgetGroup(const GroupKey& group)
{
    prefetched.erase(group);
}

juce::File BodyStore::cacheFileFor(int size, int phase)
{
    const std::lock_guard<std::mutex> lock(folderLock);

    // An empty folder means the key is not known yet; a failed reference leaves it empty, so the
    // next call tries again.
    if (folder.isEmpty())
    {
        const auto reference = renderBody(flutedStyle, referenceSize, referencePhase, synchronousRowThreads());

        if (! reference.isValid())
            return {}; // stopped before the key was known: no disk copy this time

        juce::MemoryBlock bytes;
        {
            const juce::Image::BitmapData pixels(reference, juce::Image::BitmapData::readOnly);

            // Each row is copied at width * 4 bytes, so any padding in the line stride stays out
            // of the key.
            for (int y = 0; y < pixels.height; ++y)
                bytes.append(pixels.getLinePointer(y), (size_t) pixels.width * 4);
        }

        const auto root = knobCacheFolder();
        // The name holds phaseCount and the hash of the reference pixels, so a change in either
        // gives a new folder.
        const auto current = root.getChildFile("fluted-" + juce::String(phaseCount) + "-"
                                               + cacheKeyOf(bytes.getData(), bytes.getSize()));
        folder = current.getFullPathName();

        // Folders of other renderer versions are of no use to anyone any more.
        for (const auto& other : root.findChildFiles(juce::File::findDirectories, false, "fluted-*"))
            if (other != current)
                other.deleteRecursively();

        removeStaleTemporaries(current, "*.body");
    }

    // Size 48 at phase 7 maps to 48-7.body.
    return juce::File(folder).getChildFile(juce::String(size) + "-" + juce::String(phase) + ".body");
}
} // namespace qn01::knob
