// qn-gallery OUTPUT_FOLDER
//
// Renders every piece of the rack UI kit in its states into PNG files named for what they
// show. It draws through the real look-and-feel, so it builds or reads the gain raster and
// the knob bodies in the user's knob cache exactly as an editor does, and before it exits
// it waits for the body prefetch of the last size it drew of each knob style.
#include "GalleryScenes.h"
#include "ScreenScenes.h"

#include "compressor/QN01Processor.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/knobs/BodyCache.h"

#include <iostream>
#include <mutex>

namespace
{
// The prefetch of one size renders up to 90 bodies on one low-priority thread.
constexpr int prefetchTimeoutMs = 10 * 60 * 1000;
constexpr int pollMs = 100;

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

// Waits until the cache's worker has nothing left: jobs of superseded sizes drop out without
// rendering, so what remains is the prefetch of the sizes drawn last.
bool waitForPrefetch(qn01::knob::BodyCache& cache)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(prefetchTimeoutMs);
    while (cache.pendingJobs() > 0)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep(pollMs);
    }
    return true;
}

int phasesCached(qn01::knob::BodyCache& cache, int style, int size)
{
    const std::lock_guard<std::mutex> lock(cache.bodies->mapLock);
    int count = 0;
    for (const auto& entry : cache.bodies->images)
        if (std::get<0>(entry.first) == style && std::get<1>(entry.first) == size)
            ++count;
    return count;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: qn-gallery OUTPUT_FOLDER [FILE_NAME_PREFIX]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0;
    {
        QN01Processor processor;
        RackLookAndFeel lookAndFeel;
        auto scenes = gallery::makeScenes(lookAndFeel, processor);
        for (auto& scene : gallery::makeScreenScenes(lookAndFeel))
            scenes.push_back(std::move(scene));
        const auto prefix = argc == 3 ? juce::String::fromUTF8(argv[2]) : juce::String();
        for (const auto& scene : scenes)
        {
            if (! scene.fileName.startsWith(prefix))
                continue;
            const auto file = folder.getChildFile(scene.fileName);
            const bool written = writePng(scene.render(), file);
            failures += written ? 0 : 1;
            std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
        }

        auto& cache = lookAndFeel.getBodyCache();
        std::cout << "waiting for the knob-body prefetch..." << std::endl;
        if (! waitForPrefetch(cache))
        {
            std::cerr << "the knob-body prefetch did not finish in time\n";
            ++failures;
        }
        for (int style : { 1, 2 })
        {
            const int size = cache.bodies->currentSize[style];
            std::cout << "style " << style << ": size " << size << ", " << phasesCached(cache, style, size)
                      << " phases cached\n";
        }
        std::cout << "prefetch jobs completed: " << cache.bodies->jobsCompleted.load() << "\n";
    }
    return failures == 0 ? 0 : 1;
}
