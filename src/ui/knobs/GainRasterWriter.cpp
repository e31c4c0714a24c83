#include "ui/knobs/GainRasterWriter.h"

#include "ui/knobs/GainRasterFile.h"

#include <mutex>
#include <thread>

namespace qn01::knob
{
namespace
{
// One write at a time on a plain std::thread: it needs no message manager and no JUCE thread
// machinery, so it can still be joined while the module's statics are torn down.
class RasterWriter
{
public:
    ~RasterWriter() { finish(); }

    void start(const juce::File& file, SharedGainRaster raster)
    {
        const std::lock_guard<std::mutex> hold(lock);
        joinLocked();
        writer = std::thread([file, raster = std::move(raster)] { writeGainRaster(file, raster->samples); });
    }

    void finish()
    {
        const std::lock_guard<std::mutex> hold(lock);
        joinLocked();
    }

private:
    void joinLocked()
    {
        if (writer.joinable())
            writer.join();
    }

    std::mutex lock;
    std::thread writer;
};

RasterWriter& moduleWriter()
{
    // Destroyed when the module unloads (or the process exits), joining a running write.
    static RasterWriter writer;
    return writer;
}
} // namespace

void writeGainRasterInBackground(const juce::File& file, SharedGainRaster raster)
{
    moduleWriter().start(file, std::move(raster));
}

void finishGainRasterWrites()
{
    moduleWriter().finish();
}
} // namespace qn01::knob
