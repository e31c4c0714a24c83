// A host whose plug-in frame offers no IRunLoop (off the VST3 rules on Linux, but some hosts do
// it) leaves the module's messages on the module's own message thread while the host's thread
// opens and closes the editor: both threads then talk to the X server at once. Opening and
// closing the editor again and again must never hang either module. Display cases:
// DisplaySuite.UnderXvfb of this suite runs them.
#include "host/NoRunLoopHost.h"
#include "support/HangWatchdog.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessCacheFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using korvale::test::NoRunLoopHost;

struct BareHostModule
{
    const char* name;
    const char* bundle;
};

const BareHostModule bareHostModules[] = {
    { "QN-01", QN01_VST3_BUNDLE },
#ifdef QN02_VST3_BUNDLE
    { "QN-02", QN02_VST3_BUNDLE },
#endif
};

// Open/close cycles per module; KORVALE_NO_RUN_LOOP_CYCLES asks for more (a long hunt).
int cyclesPerModule()
{
    const char* asked = std::getenv("KORVALE_NO_RUN_LOOP_CYCLES");
    const int cycles = asked != nullptr ? std::atoi(asked) : 0;
    return cycles > 0 ? cycles : 40;
}

struct HostWindowCase
{
    const char* name;
    NoRunLoopHost::HostWindow kind;
};

const HostWindowCase hostWindows[] = {
    { "a plain X window", NoRunLoopHost::HostWindow::plainX },
    { "a plain X window destroyed before the view is detached", NoRunLoopHost::HostWindow::plainXDestroyedFirst },
    { "a JUCE XEmbed window", NoRunLoopHost::HostWindow::juceXEmbed },
};

// Upper bound for an editor to show once attached (a cycle takes well under a second).
constexpr int showTimeoutMs = 30000;
// A call into the module that has not returned after this long never will: the watchdog then
// reports a hang, with every thread's stack.
constexpr int stallMs = 2 * showTimeoutMs;

// One instance of each given module in the same kind of host window, with audio running, each
// on its own place of the screen.
struct LoadedHosts
{
    std::vector<std::unique_ptr<NoRunLoopHost>> hosts;
    juce::String error;
};

LoadedHosts loadHosts(const std::vector<const BareHostModule*>& which, NoRunLoopHost::HostWindow kind)
{
    LoadedHosts loaded;
    for (const auto* module : which)
    {
        auto host = NoRunLoopHost::load(juce::File(module->bundle), kind, loaded.error);
        if (host == nullptr || ! host->startAudio(loaded.error))
        {
            loaded.hosts.clear();
            loaded.error = juce::String(module->name) + ": " + loaded.error;
            return loaded;
        }
        loaded.hosts.push_back(std::move(host));
    }
    return loaded;
}

// Opens every host's editor, waits until all of them show, closes them, `cycles` times; returns
// the cycles done, with error set when one fell short. Tells the watchdog each step.
int openAndCloseEditors(std::vector<std::unique_ptr<NoRunLoopHost>>& hosts, int cycles,
                        korvale::test::HangWatchdog& watchdog, juce::String& error)
{
    for (int done = 0; done < cycles; ++done)
    {
        const auto cycle = "cycle " + std::to_string(done + 1);
        watchdog.advanced(cycle + ": IPlugView::attached()");
        for (size_t i = 0; i < hosts.size(); ++i)
            if (! hosts[i]->openEditor(error, { 20, 20 + 400 * static_cast<int>(i) }))
                return done;
        watchdog.advanced(cycle + ": waiting for the editors to show");
        for (auto& host : hosts)
            if (! host->waitUntilEditorShows(showTimeoutMs, error))
                return done;
        watchdog.advanced(cycle + ": IPlugView::removed()");
        for (auto& host : hosts)
            host->closeEditor();
    }
    return cycles;
}

// Runs the cycles for the given modules loaded together, in each kind of host window.
void cycleEditors(const std::vector<const BareHostModule*>& which)
{
    juce::String names;
    for (const auto* module : which)
        names << (names.isEmpty() ? "" : " and ") << module->name;
    const int cycles = cyclesPerModule();
    for (const auto& hostWindow : hostWindows)
    {
        const auto what = names + " in " + hostWindow.name;
        SCOPED_TRACE(what);
        korvale::test::TemporaryHome home;
        korvale::test::HangWatchdog watchdog(what.toStdString(), stallMs, true);
        watchdog.advanced("loading");
        const int xErrorsBefore = NoRunLoopHost::xErrorsSeen();
        auto loaded = loadHosts(which, hostWindow.kind);
        ASSERT_FALSE(loaded.hosts.empty()) << loaded.error;

        const int done = openAndCloseEditors(loaded.hosts, cycles, watchdog, loaded.error);
        EXPECT_EQ(done, cycles) << loaded.error;
        std::printf("%s: %d open/close cycles without a run loop, %d X errors let pass\n", what.toRawUTF8(), done,
                    NoRunLoopHost::xErrorsSeen() - xErrorsBefore);
        // The host really offered none: the module asked for one at each attach.
        for (auto& host : loaded.hosts)
            EXPECT_GE(host->runLoopRequests(), done);

        watchdog.advanced("unloading");
        loaded.hosts.clear();
    }
}
} // namespace

TEST(OnDisplay, EditorsOpenAndCloseAgainAndAgainInAHostWithoutARunLoop)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::useProcessCacheFolder();
    for (const auto& module : bareHostModules)
        cycleEditors({ &module });
}

// A session with both plug-ins: two modules, each with its own message thread and X connection,
// their editors open at the same time.
TEST(OnDisplay, BothModulesEditorsOpenAndCloseTogetherInAHostWithoutARunLoop)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::useProcessCacheFolder();
    std::vector<const BareHostModule*> all;
    for (const auto& module : bareHostModules)
        all.push_back(&module);
    cycleEditors(all);
}
