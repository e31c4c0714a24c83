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

namespace
{
using korvale::test::NoRunLoopHost;

struct ModuleCase
{
    const char* name;
    const char* bundle;
};

const ModuleCase modules[] = {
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

// A cycle takes well under a second; one that has not ended after this long never will.
constexpr int stallMs = 60000;
// Longer than the stall: a hang is reported by the watchdog, with every thread's stack.
constexpr int showTimeoutMs = 2 * stallMs;
} // namespace

TEST(OnDisplay, EditorsOpenAndCloseAgainAndAgainInAHostWithoutARunLoop)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::useProcessCacheFolder();
    const int cycles = cyclesPerModule();
    for (const auto& hostWindow : hostWindows)
        for (const auto& module : modules)
        {
            SCOPED_TRACE(std::string(module.name) + " in " + hostWindow.name);
            korvale::test::TemporaryHome home;
            korvale::test::HangWatchdog watchdog(std::string(module.name) + "'s editor cycles in " + hostWindow.name,
                                                 stallMs, true);
            watchdog.advanced("loading the module");
            juce::String error;
            const int xErrorsBefore = NoRunLoopHost::xErrorsSeen();
            auto host = NoRunLoopHost::load(juce::File(module.bundle), hostWindow.kind, error);
            ASSERT_NE(host, nullptr) << error;
            ASSERT_TRUE(host->startAudio(error)) << error;

            int done = 0;
            for (; done < cycles; ++done)
            {
                watchdog.advanced("cycle " + std::to_string(done + 1) + ": IPlugView::attached()");
                if (! host->openEditor(error))
                    break;
                watchdog.advanced("cycle " + std::to_string(done + 1) + ": waiting for the editor to show");
                if (! host->waitUntilEditorShows(showTimeoutMs))
                {
                    error = "the editor did not show";
                    break;
                }
                watchdog.advanced("cycle " + std::to_string(done + 1) + ": IPlugView::removed()");
                host->closeEditor();
            }
            EXPECT_EQ(done, cycles) << error;
            std::printf("%s in %s: %d open/close cycles without a run loop, %d X errors let pass\n", module.name,
                        hostWindow.name, done, NoRunLoopHost::xErrorsSeen() - xErrorsBefore);
            // The host really offered none: the module asked for one at each attach.
            EXPECT_GE(host->runLoopRequests(), done);

            watchdog.advanced("unloading the module");
            host.reset();
        }
}
