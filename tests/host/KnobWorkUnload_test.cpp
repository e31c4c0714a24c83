// Closing the editor, deleting the instance and unloading the module never wait for the knob
// bodies the module renders ahead, in a bare host that unloads modules as DAWs do. That work
// runs at the batch policy, and on a busy machine it may wait for a core for a while. Here a
// job of it is held for as long as the test likes (it reads a body file that is a pipe nobody
// answers) while every core is kept busy: the host's calls all return with the job
// still held, the module stays mapped while the job runs in it, and once the job is let go the
// worker ends and the module's unload completes. The module must not have been loaded in the
// process before: DisplaySuite.KnobWorkHeldWhileUnloadingUnderXvfb runs the display case in a
// process of its own.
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
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Lets the held read go once the host's calls have not returned for heldTeardownBoundMs: they
// wait for the job, and would wait for good.
class LetGoIfTheHostWaits
{
public:
    explicit LetGoIfTheHostWaits(HeldBodyReads& readsIn) : reads(readsIn), thread([this] { watch(); }) {}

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
            letGoEarly = reads.letGo();
    }

    HeldBodyReads& reads;
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    std::atomic<bool> letGoEarly { false };
    std::thread thread;
};

void unloadWhileAKnobJobIsHeld(const ModuleEditor& module)
{
    const juce::File bundle(module.bundle);
    ASSERT_FALSE(libraryMapped(bundle)) << "the module was loaded before in this process";
    const TemporaryHome home;
    const TemporaryFolder cache { "korvale-knob-cache" };
    const CacheHomeVariable cacheHome { cache.path() };
    const auto cacheRoot = cache.path().getChildFile("Korvale Audio/Knob Cache");

    // A first editor on the empty cache shows which bodies the editor asks for, and where.
    BodyFolder bodies;
    {
        juce::String error;
        auto host = loadWithEditorShowing(bundle, settleTimeoutMs, error);
        ASSERT_NE(host, nullptr) << error;
        bodies = waitForBodiesOnDisk(cacheRoot);
        ASSERT_FALSE(bodies.sizes.empty()) << "the worker wrote no body file";
    }
    ASSERT_TRUE(waitUntil(noKnobWorkerLeft)) << "the first editor's knob worker never ended";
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
        {
            LetGoIfTheHostWaits watch(reads);
            host->closeEditor();
            host->deleteInstance();
            host->unloadModule();
            host.reset();
            returnedWhileHeld = ! watch.hadToLetGo();
        }
        workerThere = ! noKnobWorkerLeft();
        mappedMeanwhile = libraryMapped(bundle);
    }
    EXPECT_TRUE(returnedWhileHeld) << "closing, deleting and unloading waited for the held knob job";
    EXPECT_TRUE(workerThere) << "the held job's thread was gone";
    EXPECT_TRUE(mappedMeanwhile) << "the module was unmapped while its knob worker ran";

    reads.letGo();
    EXPECT_TRUE(waitUntil(noKnobWorkerLeft)) << "the knob worker did not end once its job was let go";
    EXPECT_TRUE(unloadLibraryLeftUnused(bundle)) << "the module stayed loaded after its worker ended";
}
} // namespace

TEST(DisplaySuite, KnobWorkHeldWhileUnloadingUnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.ClosingAndUnloadingNeverWaitForKnobWorkOnABusyMachine");
}

TEST(OnDisplay, ClosingAndUnloadingNeverWaitForKnobWorkOnABusyMachine)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const auto& module : moduleEditors)
    {
        SCOPED_TRACE(module.name);
        unloadWhileAKnobJobIsHeld(module);
    }
}
