// Closing the editor, deleting the instance and unloading the module never wait for the knob
// bodies the module renders ahead, in a bare host that unloads modules as DAWs do. That work
// runs at the batch policy, and on a busy machine it may wait for a core for a while. Here a
// job of it is held for as long as the test likes (it reads a body file that is a pipe nobody
// answers) while every core is kept busy: the host's calls all return with the job
// still held, the module stays mapped while the job runs in it, and once the job is let go the
// worker ends and the module's unload completes. The same holds for the gain raster a first
// editor on an empty cache writes (its compression takes tens of milliseconds, far more on a
// busy machine): here its write is held in its sync to the disk, as a slow disk holds it; and
// for the raster's load (a trace takes seconds on a busy machine), held opening the file. The
// module must not have been loaded in the process before: DisplaySuite.KnobWorkHeldWhileUnloadingUnderXvfb
// and DisplaySuite.Raster*HeldWhileUnloadingUnderXvfb run each display case in a process of its
// own.
#include "host/BareHostEditor.h"
#include "host/ModuleEditors.h"
#include "host/ModuleFactory.h"
#include "support/BusyCores.h"
#include "support/CacheHomeVariable.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"
#include "support/TemporaryFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// The sync to the disk of a gain raster's temporary file, held while a case asks for it (this
// program's fsync stands in for the C library's, for the modules it loads too). Never
// destroyed: a sync may come from a static's destructor as the process exits.
struct RasterSyncHold
{
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    int held = 0;
};

RasterSyncHold& rasterSyncHold()
{
    static auto* hold = new RasterSyncHold;
    return *hold;
}

// True when fd is open on a temporary the module writes a gain raster through (the raster's
// name, a dash, a UUID and ".tmp").
bool isRasterTemporary(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const auto length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const std::string name = std::strrchr(path, '/') != nullptr ? std::strrchr(path, '/') + 1 : path;
    const auto ending = std::string(".tmp");
    return name.rfind("gain-", 0) == 0 && name.find(".raster-") != std::string::npos && name.size() > ending.size()
           && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}
} // namespace

// Exported (the suites build with hidden visibility), so the loaded modules call it too.
extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    auto& hold = rasterSyncHold();
    {
        std::unique_lock<std::mutex> lock(hold.mutex);
        if (hold.armed && isRasterTemporary(fd))
        {
            ++hold.held;
            hold.changed.notify_all();
            hold.changed.wait(lock, [&] { return ! hold.armed; });
            --hold.held;
        }
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace
{
using namespace korvale::test;

// Upper bound for the editor to show, for the worker to write its first bodies or to end once
// nothing holds it: far beyond their time however loaded the machine (they are waited on, not
// timed).
constexpr int settleTimeoutMs = 180000;
// The host's calls that have not returned this long after the job was held wait for it: the
// job is then let go so that the case can end and report it.
constexpr int heldTeardownBoundMs = 30000;

// Waits (running the host's messages) until done() holds; false when it still does not after
// settleTimeoutMs.
bool waitUntil(const std::function<bool()>& done)
{
    return pumpUntil(done, settleTimeoutMs);
}

// The fluted bodies' folder in a knob cache, and the pixel sizes with a body file in it.
struct BodyFolder
{
    juce::File folder;
    std::set<int> sizes;
};

// The body folder once the worker has written two body files: the first body the editor drew
// (the message thread rendered it, the worker writes it) and the first it rendered ahead, of
// the size the editor draws now.
BodyFolder waitForBodiesOnDisk(const juce::File& cacheRoot)
{
    BodyFolder found;
    waitUntil([&] {
        const auto folders = cacheRoot.findChildFiles(juce::File::findDirectories, false, "fluted-90-*");
        if (folders.size() != 1)
            return false;
        const auto files = folders[0].findChildFiles(juce::File::findFiles, false, "*.body");
        found = { folders[0], {} };
        for (const auto& file : files)
            found.sizes.insert(
                file.getFileNameWithoutExtension().upToFirstOccurrenceOf("-", false, false).getIntValue());
        return files.size() >= 2;
    });
    return found;
}

// Every body file of the given sizes as a named pipe that nobody writes to. The first read of
// one is answered at once with an empty file: it comes from the editor's first body, which the
// module's message thread waits for (no job of the worker reads a body file before it). The
// next read is left open and unanswered: the worker's job that reads it is held there until
// letGo(), when it reads an empty file.
class HeldBodyReads
{
public:
    HeldBodyReads(const juce::File& folder, const std::set<int>& sizes)
    {
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
            file.deleteFile();
        for (const int size : sizes)
            for (int phase = 0; phase < 90; ++phase)
            {
                const auto path = folder.getChildFile(juce::String(size) + "-" + juce::String(phase) + ".body");
                made = made && mkfifo(path.getFullPathName().toRawUTF8(), 0600) == 0;
                pipes.push_back(path.getFullPathName().toStdString());
            }
        thread = std::thread([this] { answerFirstHoldNext(); });
    }

    ~HeldBodyReads()
    {
        stopping = true;
        thread.join();
        letGo();
    }

    bool pipesMade() const { return made; }
    bool holding() const { return held.load() >= 0; }

    // Closes the held pipe, whose reader then reads an empty file; false when none was held.
    bool letGo()
    {
        const int fd = held.exchange(-1);
        if (fd >= 0)
            close(fd);
        return fd >= 0;
    }

private:
    void answerFirstHoldNext()
    {
        int answered = -1;
        while (! stopping)
        {
            for (size_t i = 0; i < pipes.size(); ++i)
            {
                if (static_cast<int>(i) == answered)
                    continue; // its reader may still have it open
                // Opens only while a reader waits on it.
                const int fd = open(pipes[i].c_str(), O_WRONLY | O_NONBLOCK);
                if (fd < 0)
                    continue;
                if (answered < 0)
                {
                    close(fd);
                    answered = static_cast<int>(i);
                    continue;
                }
                held = fd;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::vector<std::string> pipes;
    bool made = true;
    std::atomic<bool> stopping { false };
    std::atomic<int> held { -1 };
    std::thread thread;
};

// Lets the held work go (letGo says whether it held any) once the host's calls have not
// returned for heldTeardownBoundMs: they wait for it, and would wait for good.
class LetGoIfTheHostWaits
{
public:
    explicit LetGoIfTheHostWaits(std::function<bool()> letGoIn) : letGo(std::move(letGoIn)), thread([this] { watch(); })
    {}

    ~LetGoIfTheHostWaits()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            returned = true;
        }
        changed.notify_one();
        thread.join();
    }

    bool hadToLetGo() const { return letGoEarly; }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (! changed.wait_for(lock, std::chrono::milliseconds(heldTeardownBoundMs), [this] { return returned; }))
            letGoEarly = letGo();
    }

    const std::function<bool()> letGo;
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    std::atomic<bool> letGoEarly { false };
    std::thread thread;
};

// Closes the editor, deletes the instance and unloads the module as a host removing the plug-in
// does, while some of the module's work is held; true when all three returned with it still
// held (letGo lets it go, saying whether it held any).
bool removedWhileHeld(std::unique_ptr<NoRunLoopHost>& host, std::function<bool()> letGo)
{
    LetGoIfTheHostWaits watch(std::move(letGo));
    host->closeEditor();
    host->deleteInstance();
    host->unloadModule();
    host.reset();
    return ! watch.hadToLetGo();
}

// A fresh HOME and an empty knob cache for one case.
struct EmptyKnobCache
{
    const TemporaryHome home;
    const TemporaryFolder cache { "korvale-knob-cache" };
    const CacheHomeVariable cacheHome { cache.path() };
    const juce::File root = cache.path().getChildFile("Korvale Audio/Knob Cache");
};

void unloadWhileAKnobJobIsHeld(const ModuleEditor& module)
{
    const juce::File bundle(module.bundle);
    ASSERT_FALSE(libraryMapped(bundle)) << "the module was loaded before in this process";
    const EmptyKnobCache cache;
    const auto& cacheRoot = cache.root;

    // A first editor on the empty cache shows which bodies the editor asks for, and where.
    BodyFolder bodies;
    {
        juce::String error;
        auto host = loadWithEditorShowing(bundle, settleTimeoutMs, error);
        ASSERT_NE(host, nullptr) << error;
        bodies = waitForBodiesOnDisk(cacheRoot);
        ASSERT_FALSE(bodies.sizes.empty()) << "the worker wrote no body file";
    }
    ASSERT_TRUE(waitUntil(noModuleBackgroundThreadLeft)) << "the first editor's background work never ended";
    ASSERT_TRUE(unloadLibraryLeftUnused(bundle)) << "the module stayed loaded";

    // The module again, its bodies on disk as pipes: the worker's first job is held reading one.
    HeldBodyReads reads(bodies.folder, bodies.sizes);
    ASSERT_TRUE(reads.pipesMade());
    juce::String error;
    auto host = loadWithEditorShowing(bundle, settleTimeoutMs, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(waitUntil([&] { return reads.holding(); })) << "no job of the worker read a body file";

    bool returnedWhileHeld = false;
    bool workerThere = false;
    bool mappedMeanwhile = false;
    {
        const BusyCores busy;
        returnedWhileHeld = removedWhileHeld(host, [&] { return reads.letGo(); });
        workerThere = ! noKnobWorkerLeft();
        mappedMeanwhile = libraryMapped(bundle);
    }
    EXPECT_TRUE(returnedWhileHeld) << "closing, deleting and unloading waited for the held knob job";
    EXPECT_TRUE(workerThere) << "the held job's thread was gone";
    EXPECT_TRUE(mappedMeanwhile) << "the module was unmapped while its knob worker ran";

    reads.letGo();
    EXPECT_TRUE(waitUntil(noModuleBackgroundThreadLeft)) << "the knob worker did not end once its job was let go";
    EXPECT_TRUE(unloadLibraryLeftUnused(bundle)) << "the module stayed loaded after its worker ended";
}
// Holds the gain raster's write in its sync to the disk from construction until letGo() or
// destruction.
class HeldRasterWrite
{
public:
    HeldRasterWrite() { setArmed(true); }
    ~HeldRasterWrite() { letGo(); }

    bool holding() const
    {
        auto& hold = rasterSyncHold();
        const std::lock_guard<std::mutex> lock(hold.mutex);
        return hold.held > 0;
    }

    // Lets the held sync (and any later one) go; false when none was held.
    bool letGo()
    {
        const bool wasHolding = holding();
        setArmed(false);
        return wasHolding;
    }

private:
    static void setArmed(bool armed)
    {
        auto& hold = rasterSyncHold();
        {
            const std::lock_guard<std::mutex> lock(hold.mutex);
            hold.armed = armed;
        }
        hold.changed.notify_all();
    }
};

juce::Array<juce::File> cacheFilesMatching(const juce::File& folder, const juce::String& pattern)
{
    return folder.findChildFiles(juce::File::findFiles, false, pattern);
}

void unloadWhileTheRasterWriteIsHeld(const ModuleEditor& module)
{
    const juce::File bundle(module.bundle);
    ASSERT_FALSE(libraryMapped(bundle)) << "the module was loaded before in this process";
    const EmptyKnobCache cache;
    const auto& cacheRoot = cache.root;

    // A first editor on the empty cache traces the gain knob and writes its raster.
    HeldRasterWrite write;
    juce::String error;
    auto host = loadWithEditorShowing(bundle, settleTimeoutMs, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(waitUntil([&] { return write.holding(); })) << "the first editor wrote no gain raster";

    const bool returnedWhileHeld = removedWhileHeld(host, [&] { return write.letGo(); });
    const bool mappedMeanwhile = libraryMapped(bundle);
    const auto rastersMeanwhile = cacheFilesMatching(cacheRoot, "gain-*.raster").size();
    EXPECT_TRUE(returnedWhileHeld) << "closing, deleting and unloading waited for the gain raster's write";
    EXPECT_TRUE(mappedMeanwhile) << "the module was unmapped while its raster write ran";
    EXPECT_EQ(rastersMeanwhile, 0) << "the held write was renamed into place";

    // Let go, the write completes after all: the whole file, no temporary left.
    write.letGo();
    EXPECT_TRUE(waitUntil(noModuleBackgroundThreadLeft)) << "the raster write did not end once let go";
    EXPECT_EQ(cacheFilesMatching(cacheRoot, "gain-*.raster").size(), 1);
    EXPECT_TRUE(cacheFilesMatching(cacheRoot, "*.tmp").isEmpty());
    EXPECT_TRUE(unloadLibraryLeftUnused(bundle)) << "the module stayed loaded after its raster write ended";
}
// True when a thread of this process waits in open() on path: a named pipe no writer has opened.
// A waiting thread's syscall file names the call and its arguments, the path a pointer into
// this process's own memory.
bool threadWaitsToOpen(const std::string& path)
{
    for (const auto& task : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
    {
        const auto call = juce::StringArray::fromTokens(task.getChildFile("syscall").loadFileAsString(), " ", "");
        constexpr int openCall = 2, openAtCall = 257;
        const int number = call[0].getIntValue();
        const int pathArgument = number == openCall ? 1 : number == openAtCall ? 2 : 0;
        if (pathArgument == 0 || call.size() <= pathArgument)
            continue;
        const auto* asked =
            reinterpret_cast<const char*>(static_cast<std::uintptr_t>(call[pathArgument].getHexValue64()));
        if (asked != nullptr && std::strncmp(asked, path.c_str(), path.size() + 1) == 0)
            return true;
    }
    return false;
}

// The gain raster file as a named pipe nobody writes to: the module's load of the raster waits
// opening it until letGo(), then reads an empty file (and traces the knob).
class HeldRasterRead
{
public:
    explicit HeldRasterRead(const juce::File& raster) : path(raster.getFullPathName().toStdString())
    {
        raster.deleteFile();
        made = mkfifo(path.c_str(), 0600) == 0;
    }

    ~HeldRasterRead() { letGo(); }

    bool pipeMade() const { return made; }
    bool holding() const { return made && threadWaitsToOpen(path); }

    // Opens the pipe for writing and closes it again, which lets a waiting reader in to an
    // empty file; false when nobody waited.
    bool letGo()
    {
        const int fd = made ? open(path.c_str(), O_WRONLY | O_NONBLOCK) : -1;
        if (fd >= 0)
            close(fd);
        return fd >= 0;
    }

private:
    std::string path;
    bool made = false;
};

void unloadWhileTheRasterLoadIsHeld(const ModuleEditor& module)
{
    const juce::File bundle(module.bundle);
    ASSERT_FALSE(libraryMapped(bundle)) << "the module was loaded before in this process";
    const EmptyKnobCache cache;

    // A first editor on the empty cache shows where the raster file goes.
    {
        juce::String error;
        auto host = loadWithEditorShowing(bundle, settleTimeoutMs, error);
        ASSERT_NE(host, nullptr) << error;
        ASSERT_TRUE(waitUntil([&] { return cacheFilesMatching(cache.root, "gain-*.raster").size() == 1; }))
            << "the first editor wrote no gain raster";
    }
    ASSERT_TRUE(waitUntil(noModuleBackgroundThreadLeft)) << "the first editor's background work never ended";
    ASSERT_TRUE(unloadLibraryLeftUnused(bundle)) << "the module stayed loaded";

    // The module again, its raster a pipe: the editor view made (not shown) starts the load of
    // the raster, which waits opening the file.
    HeldRasterRead read(cacheFilesMatching(cache.root, "gain-*.raster")[0]);
    ASSERT_TRUE(read.pipeMade());
    juce::String error;
    auto host = NoRunLoopHost::load(bundle, NoRunLoopHost::HostWindow::plainX, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(host->makeEditorView(error)) << error;
    ASSERT_TRUE(waitUntil([&] { return read.holding(); })) << "nothing loaded the gain raster";

    const bool returnedWhileHeld = removedWhileHeld(host, [&] { return read.letGo(); });
    const bool mappedMeanwhile = libraryMapped(bundle);
    EXPECT_TRUE(returnedWhileHeld) << "closing, deleting and unloading waited for the gain raster's load";
    EXPECT_TRUE(mappedMeanwhile) << "the module was unmapped while its raster load ran";

    // Let go, the load reads nothing, traces the knob and writes the raster after all.
    read.letGo();
    EXPECT_TRUE(waitUntil(noModuleBackgroundThreadLeft)) << "the raster load did not end once let go";
    const auto rasters = cacheFilesMatching(cache.root, "gain-*.raster");
    ASSERT_EQ(rasters.size(), 1);
    EXPECT_GT(rasters[0].getSize(), 0) << "the traced raster was not written over the pipe";
    EXPECT_TRUE(unloadLibraryLeftUnused(bundle)) << "the module stayed loaded after its raster load ended";
}

// Each module in turn, in a process that has loaded none before.
void forEachModuleEditor(void (*check)(const ModuleEditor&))
{
    for (const auto& module : moduleEditors)
    {
        SCOPED_TRACE(module.name);
        check(module);
    }
}
} // namespace

TEST(DisplaySuite, KnobWorkHeldWhileUnloadingUnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.ClosingAndUnloadingNeverWaitForKnobWorkOnABusyMachine");
}

TEST(OnDisplay, ClosingAndUnloadingNeverWaitForKnobWorkOnABusyMachine)
{
    KORVALE_REQUIRE_DISPLAY();
    forEachModuleEditor(unloadWhileAKnobJobIsHeld);
}

TEST(DisplaySuite, RasterWriteHeldWhileUnloadingUnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.ClosingAndUnloadingNeverWaitForTheGainRasterWrite");
}

TEST(OnDisplay, ClosingAndUnloadingNeverWaitForTheGainRasterWrite)
{
    KORVALE_REQUIRE_DISPLAY();
    forEachModuleEditor(unloadWhileTheRasterWriteIsHeld);
}

TEST(DisplaySuite, RasterLoadHeldWhileUnloadingUnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.ClosingAndUnloadingNeverWaitForTheGainRasterLoad");
}

TEST(OnDisplay, ClosingAndUnloadingNeverWaitForTheGainRasterLoad)
{
    KORVALE_REQUIRE_DISPLAY();
    forEachModuleEditor(unloadWhileTheRasterLoadIsHeld);
}
