#include "ui/knobs/GainRasterWriter.h"

#include "ui/knobs/GainRasterFile.h"

#include "shared/ModuleHold.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace qn01::knob
{
namespace
{
// At most 15 characters, as Linux takes a thread's name.
const char* const writerName = "Korvale raster";
const char* const loaderName = "Korvale gain";

// The raster work in flight, shared by the module and each work's thread: the loads and the
// writes asked for and those finished. Each runs on a thread of its own that nobody joins and
// that keeps the module mapped (a trace takes up to seconds on a busy machine, a compression
// tens of milliseconds, and a host removing the plug-in right after its first editor must wait
// for neither); the writes take turns in the order they were asked for.
struct RasterWork
{
    std::mutex lock;
    std::condition_variable changed;
    std::uint64_t asked = 0;
    std::uint64_t finished = 0;
    int loads = 0;

    std::uint64_t nextTurn()
    {
        const std::lock_guard<std::mutex> hold(lock);
        return asked++;
    }

    void writeInTurn(std::uint64_t turn, const juce::File& file, const GainRaster& raster)
    {
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return finished == turn; });
        }
        writeGainRaster(file, raster.samples);
        {
            const std::lock_guard<std::mutex> hold(lock);
            ++finished;
        }
        changed.notify_all();
    }

    void countLoad(int change)
    {
        {
            const std::lock_guard<std::mutex> hold(lock);
            loads += change;
        }
        changed.notify_all();
    }

    void waitForAll()
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return loads == 0 && finished == asked; });
    }
};

const std::shared_ptr<RasterWork>& moduleRecord()
{
    static const auto record = std::make_shared<RasterWork>();
    return record;
}

// Destroyed when the module is really unmapped, which happens only once every work's thread has
// ended (each holds the module): nothing is left to wait for then. At the process's exit it may
// still find a load or a write running, which it lets finish, so none is cut off halfway. Made
// after the record, so it is destroyed before it and the threads it waits for still find it.
struct WaitAtExit
{
    ~WaitAtExit() { moduleRecord()->waitForAll(); }
};

const std::shared_ptr<RasterWork>& moduleWork()
{
    const auto& record = moduleRecord();
    static const WaitAtExit waitAtExit;
    return record;
}
} // namespace

void writeGainRasterInBackground(const juce::File& file, SharedGainRaster raster)
{
    const auto work = moduleWork();
    const auto turn = work->nextTurn();
    const bool started = korvale::startThreadHoldingModule(
        writerName, [work, turn, file, raster] { work->writeInTurn(turn, file, *raster); });

    // Where no thread can be started the caller writes it, so the turns still follow each other.
    if (! started)
        work->writeInTurn(turn, file, *raster);
}

bool startGainRasterLoad(std::function<void()> load)
{
    const auto work = moduleWork();
    work->countLoad(+1);
    const bool started = korvale::startThreadHoldingModule(loaderName, [work, load = std::move(load)] {
        load();
        work->countLoad(-1);
    });

    if (! started)
        work->countLoad(-1);
    return started;
}

void finishGainRasterWrites()
{
    moduleWork()->waitForAll();
}
} // namespace qn01::knob
