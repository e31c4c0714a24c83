// A host whose plug-in frame offers no IRunLoop (off the VST3 rules on Linux, but some hosts do
// it) leaves the module's messages on the module's own message thread while the host's thread
// opens and closes the editor: both threads then talk to the X server at once. Opening and
// closing the editor again and again must never hang either module, nor a host that loads the
// modules afresh for each editor on an X server no window manager ever ran on (JUCE's requests
// that name the window manager's atoms then fail, and the module's message thread meets X errors
// while the host's thread makes the module's window). Display cases:
// DisplaySuite.EditorsWithoutARunLoopUnderXvfb runs the first two,
// DisplaySuite.ModulesLoadedForEachEditorWithoutARunLoop the last one.
#include "host/NoRunLoopHost.h"
#include "support/HangWatchdog.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessCacheFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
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

// Cycles per module and host: byDefault, or as many as KORVALE_NO_RUN_LOOP_CYCLES asks for (a
// long hunt by hand, or fewer where the modules run slower).
int cyclesAsked(int byDefault)
{
    const char* asked = std::getenv("KORVALE_NO_RUN_LOOP_CYCLES");
    const int cycles = asked != nullptr ? std::atoi(asked) : 0;
    return cycles > 0 ? cycles : byDefault;
}

// Open/close cycles per module.
int cyclesPerModule()
{
    return cyclesAsked(40);
}

// The modules of a session by name: "QN-01", "QN-01 and QN-02".
juce::String sessionNames(const std::vector<const BareHostModule*>& which)
{
    juce::String names;
    for (const auto* module : which)
        names << (names.isEmpty() ? "" : " and ") << module->name;
    return names;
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

LoadedHosts loadHosts(const std::vector<const BareHostModule*>& which, NoRunLoopHost::HostWindow kind,
                      int audioBlockSize = 512)
{
    LoadedHosts loaded;
    for (const auto* module : which)
    {
        auto host = NoRunLoopHost::load(juce::File(module->bundle), kind, loaded.error);
        if (host == nullptr || ! host->startAudio(loaded.error, audioBlockSize))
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
    const auto names = sessionNames(which);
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

// The open/close cycles in a display run of their own: well over a minute on a loaded machine,
// which beside the suite's other display cases took that run past its limit.
TEST(DisplaySuite, EditorsWithoutARunLoopUnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.EditorsOpenAndCloseAgainAndAgainInAHostWithoutARunLoop"
                                       ":OnDisplay.BothModulesEditorsOpenAndCloseTogetherInAHostWithoutARunLoop");
}

namespace
{
// The audio of a session that loads a module for each editor: 256-sample blocks.
constexpr int sessionBlockSize = 256;
// Load/show/unload cycles per module, and for both together.
constexpr int loadedForEachEditorCycles = 10;
// Upper bound for the display run of those cycles, the instrumented build's included; a hang
// ends it sooner (the watchdog's report).
constexpr int loadedForEachEditorRunTimeoutMs = 600000;

// How long each editor stays open at least, from attached() on: none (closed once it shows), or
// as many milliseconds as KORVALE_NO_RUN_LOOP_OPEN_MS asks for (a long hunt by hand, as a user
// who looks at the editor for a moment).
std::chrono::milliseconds openAtLeast()
{
    const char* asked = std::getenv("KORVALE_NO_RUN_LOOP_OPEN_MS");
    return std::chrono::milliseconds(asked != nullptr ? std::max(0, std::atoi(asked)) : 0);
}

// Whether the session of the named modules runs: every one, or only the one
// KORVALE_NO_RUN_LOOP_SESSION names ("QN-01", "QN-02", "QN-01 and QN-02"), so that a long hunt
// runs each in a process of its own.
bool sessionAsked(const juce::String& names)
{
    const char* asked = std::getenv("KORVALE_NO_RUN_LOOP_SESSION");
    return asked == nullptr || names == asked;
}

// The session of a host that loads the modules for each editor it shows, `cycles` times: load
// each module afresh (dlopen, ModuleEntry, component and controller connected, stereo audio
// running), attach each editor to a plain host window that X may not have mapped yet, keep them
// open until they show, close them (removed, setFrame (nullptr), release) and unload the
// modules (deactivate, disconnect, terminate, ModuleExit, dlclose). Returns the cycles done,
// with error set when one fell short. Tells the watchdog each step.
int loadShowAndUnload(const std::vector<const BareHostModule*>& which, int cycles,
                      korvale::test::HangWatchdog& watchdog, juce::String& error)
{
    for (int done = 0; done < cycles; ++done)
    {
        const auto cycle = "cycle " + std::to_string(done + 1);
        watchdog.advanced(cycle + ": loading");
        auto loaded = loadHosts(which, NoRunLoopHost::HostWindow::plainX, sessionBlockSize);
        if (loaded.hosts.empty())
        {
            error = loaded.error;
            return done;
        }
        watchdog.advanced(cycle + ": IPlugView::attached()");
        const auto attached = std::chrono::steady_clock::now();
        for (size_t i = 0; i < loaded.hosts.size(); ++i)
            if (! loaded.hosts[i]->openEditor(error, { 20, 20 + 400 * static_cast<int>(i) },
                                              NoRunLoopHost::HostWindowMapping::notAwaited))
                return done;
        watchdog.advanced(cycle + ": waiting for the editors to show");
        for (auto& host : loaded.hosts)
            if (! host->waitUntilEditorShows(showTimeoutMs, error))
                return done;
        std::this_thread::sleep_until(attached + openAtLeast());
        watchdog.advanced(cycle + ": IPlugView::removed() and unloading");
        loaded.hosts.clear();
        // A long hunt's progress, for reading while it runs.
        if ((done + 1) % 100 == 0)
        {
            std::printf("%d cycles\n", done + 1);
            std::fflush(stdout);
        }
    }
    return cycles;
}

void loadShowAndUnloadCycles(const std::vector<const BareHostModule*>& which)
{
    const auto names = sessionNames(which);
    if (! sessionAsked(names))
        return;
    const auto what = names + " loaded for each editor";
    SCOPED_TRACE(what);
    korvale::test::TemporaryHome home;
    korvale::test::HangWatchdog watchdog(what.toStdString(), stallMs, true);
    const int cycles = cyclesAsked(loadedForEachEditorCycles);
    const int xErrorsBefore = NoRunLoopHost::xErrorsSeen();
    juce::String error;
    const int done = loadShowAndUnload(which, cycles, watchdog, error);
    EXPECT_EQ(done, cycles) << error;
    std::printf("%s: %d load/open/close/unload cycles without a run loop, %d X errors let pass\n", what.toRawUTF8(),
                done, NoRunLoopHost::xErrorsSeen() - xErrorsBefore);
}
} // namespace

// In a display run of its own on a bare server, which the instrumented build runs too
// (tools/run-sanitized-tests.sh asks for fewer cycles there): its modules report a use after
// free that the Release build may survive. DisplaySuite.UnderXvfb leaves the case out. A long
// hunt runs the case by hand, each session in a process of its own, editors open 0.6 s:
//   KORVALE_NO_RUN_LOOP_CYCLES=2000 KORVALE_NO_RUN_LOOP_OPEN_MS=600 KORVALE_NO_RUN_LOOP_SESSION=QN-01
//   xvfb-run -a -s "-screen 0 2560x1024x24 -nolisten tcp -noreset"
//   env KORVALE_ON_DISPLAY=1 KORVALE_BARE_SERVER=1 build/tests/host_tests
//   --gtest_filter=OnDisplay.ModulesLoadedForEachEditorInAHostWithoutARunLoop
// (as one command line; the sessions: "QN-01", "QN-02", "QN-01 and QN-02").
TEST(DisplaySuite, ModulesLoadedForEachEditorWithoutARunLoop)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.ModulesLoadedForEachEditorInAHostWithoutARunLoop",
                                       korvale::test::WindowManager::none, loadedForEachEditorRunTimeoutMs,
                                       korvale::test::ServerAtoms::bare);
}

TEST(OnDisplay, ModulesLoadedForEachEditorInAHostWithoutARunLoop)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::useProcessCacheFolder();
    for (const auto& module : bareHostModules)
        loadShowAndUnloadCycles({ &module });
    std::vector<const BareHostModule*> all;
    for (const auto& module : bareHostModules)
        all.push_back(&module);
    loadShowAndUnloadCycles(all);
}
