#pragma once

// Tests that need a real display (windows, pointer, accessibility, editors with tooltip
// windows) run inside a private Xvfb server of their own. A suite names them
// "OnDisplay.<case>", starts each with KORVALE_REQUIRE_DISPLAY(), and adds one case that
// runs them there:
//
//     TEST(DisplaySuite, UnderXvfb) { korvale::test::runOnPrivateDisplay("OnDisplay.*"); }
//
// Outside that run the display cases skip themselves (CTest lists only the DisplaySuite runs);
// with KORVALE_ON_DISPLAY set they run on whatever DISPLAY says.
//
// A run may also start a window manager on its display (openbox: it focuses a window's frame on
// every click and holds the pointer's events back meanwhile, as desktops do), for the cases
// whose keys must reach the editor under one:
//
//     TEST(DisplaySuite, TypedKeysWithAWindowManagerUnderXvfb)
//     {
//         korvale::test::runOnPrivateDisplay("OnDisplay.SomeTypingCase", korvale::test::WindowManager::openbox);
//     }
//
// Every run's server has the window-manager atoms a desktop has (internWindowManagerAtoms),
// unless it asks for a bare one (ServerAtoms::bare), as an X server no window manager ever ran on.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace korvale::test
{
inline constexpr const char* onDisplayVariable = "KORVALE_ON_DISPLAY";
// A display run's window manager, by program name in its environment (empty: none).
inline constexpr const char* windowManagerVariable = "KORVALE_WINDOW_MANAGER";
// Set in a display run whose server stays as bare as Xvfb starts (see ServerAtoms).
inline constexpr const char* bareServerVariable = "KORVALE_BARE_SERVER";
// Upper bound for a started window manager to take over the screen.
inline constexpr int windowManagerStartTimeoutMs = 10000;

enum class WindowManager
{
    none,
    openbox
};

// The atoms a display run's server has before the cases connect.
enum class ServerAtoms
{
    // The window-manager atoms JUCE looks up exist, as on a desktop (internWindowManagerAtoms).
    desktop,
    // None exist, as on an X server no window manager ever ran on: JUCE's requests that name
    // them fail with X errors, which a host's error handler lets pass.
    bare
};

// Upper bound for one display run, Xvfb start-up included.
inline constexpr int defaultDisplayRunTimeoutMs = 180000;
// The private screen: room for a 1160 x 329 editor at 200 % times a host scale of 1.1.
inline constexpr int privateScreenWidth = 2560;
inline constexpr int privateScreenHeight = 1024;

inline bool onDisplay()
{
    return std::getenv(onDisplayVariable) != nullptr;
}

inline bool onBareServer()
{
    return std::getenv(bareServerVariable) != nullptr;
}

// The few Xlib calls a display run makes before JUCE opens its own connection, looked up at run
// time: this header needs no Xlib headers, whose macros would rename JUCE's names.
struct Xlib
{
    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using GetSelectionOwner = unsigned long (*)(void*, unsigned long);
    using CloseDisplay = int (*)(void*);

    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    OpenDisplay openDisplay = reinterpret_cast<OpenDisplay>(symbol("XOpenDisplay"));
    InternAtom internAtom = reinterpret_cast<InternAtom>(symbol("XInternAtom"));
    GetSelectionOwner getSelectionOwner = reinterpret_cast<GetSelectionOwner>(symbol("XGetSelectionOwner"));
    CloseDisplay closeDisplay = reinterpret_cast<CloseDisplay>(symbol("XCloseDisplay"));

    void* symbol(const char* name) const { return library != nullptr ? dlsym(library, name) : nullptr; }

    bool loaded() const
    {
        return openDisplay != nullptr && internAtom != nullptr && getSelectionOwner != nullptr
               && closeDisplay != nullptr;
    }
};

// A bare X server has no window manager, so the window-manager atoms JUCE looks up (and
// uses only when they exist) are missing, and JUCE then sets properties with atom 0, which
// ends the process with BadAtom. Creating them before JUCE connects makes the server look
// like a desktop's (the server is started with -noreset, so they outlive this connection).
inline bool internWindowManagerAtoms()
{
    static const char* const names[] = { "KWM_WIN_DECORATION",
                                         "WM_CHANGE_STATE",
                                         "WM_DELETE_WINDOW",
                                         "WM_PROTOCOLS",
                                         "WM_STATE",
                                         "WM_TAKE_FOCUS",
                                         "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                         "_MOTIF_WM_HINTS",
                                         "_NET_FRAME_EXTENTS",
                                         "_NET_WM_ALLOWED_ACTIONS",
                                         "_NET_WM_PING",
                                         "_NET_WM_STATE",
                                         "_NET_WM_STATE_FULLSCREEN",
                                         "_NET_WM_STATE_HIDDEN",
                                         "_NET_WM_WINDOW_TYPE",
                                         "_NET_WM_WINDOW_TYPE_COMBO",
                                         "_NET_WM_WINDOW_TYPE_NORMAL",
                                         "_NET_WORKAREA",
                                         "_WIN_HINTS" };
    const Xlib x;
    void* display = x.loaded() ? x.openDisplay(nullptr) : nullptr;
    if (display == nullptr)
        return false;
    for (const char* name : names)
        x.internAtom(display, name, 0);
    x.closeDisplay(display);
    return true;
}

// The window manager this process started, ended when the process ends.
inline pid_t& windowManagerProcess()
{
    static pid_t process = 0;
    return process;
}

inline void endWindowManager()
{
    if (const pid_t process = std::exchange(windowManagerProcess(), 0); process > 0)
    {
        kill(process, SIGTERM);
        waitpid(process, nullptr, 0);
    }
}

// Starts the window manager the run's environment names (its output dropped) and waits until it
// manages the screen, that is owns the screen's "WM_S0" selection. True when none is asked for.
inline bool startAskedWindowManager()
{
    const char* program = std::getenv(windowManagerVariable);
    if (program == nullptr || *program == 0)
        return true;
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&output, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* const arguments[] = { const_cast<char*>(program), nullptr };
    pid_t process = 0;
    const bool spawned = posix_spawnp(&process, program, &output, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&output);
    if (! spawned)
        return false;
    windowManagerProcess() = process;
    std::atexit(endWindowManager);

    const Xlib x;
    void* display = x.loaded() ? x.openDisplay(nullptr) : nullptr;
    if (display == nullptr)
        return false;
    const auto selection = x.internAtom(display, "WM_S0", 0);
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(windowManagerStartTimeoutMs);
    bool managing = false;
    while (! managing && juce::Time::getMillisecondCounter() < deadline)
    {
        if (waitpid(process, nullptr, WNOHANG) != 0)
        {
            windowManagerProcess() = 0; // it ended (another one manages the screen, or it failed)
            break;
        }
        managing = x.getSelectionOwner(display, selection) != 0;
        if (! managing)
            juce::Thread::sleep(5);
    }
    x.closeDisplay(display);
    return managing;
}

// Computed before main(), so before JUCE opens its own connection, when this process is the
// one started on the private server (and the run did not ask for a bare one).
inline const bool windowManagerAtomsReady = onDisplay() && (onBareServer() || internWindowManagerAtoms());
// Likewise the window manager a run asked for, before any case opens a window.
inline const bool askedWindowManagerRuns = ! onDisplay() || startAskedWindowManager();

// Runs the cases of this executable that match gtestFilter again inside a private Xvfb
// (screen privateScreenWidth x privateScreenHeight), with the window manager and the server's
// atoms asked for, and fails when any of them fails, skips, or none ran; the child's output
// comes with every failure.
inline void runOnPrivateDisplay(const juce::String& gtestFilter, WindowManager windowManager,
                                int timeoutMs = defaultDisplayRunTimeoutMs,
                                ServerAtoms serverAtoms = ServerAtoms::desktop)
{
    if (onDisplay())
        GTEST_SKIP() << "already on a display";

    const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    // A server number of our own for every run, so parallel runs do not meet.
    const auto serverNumber = juce::String(100 + static_cast<int>(getpid() % 800));
    const auto screen = "-screen 0 " + juce::String(privateScreenWidth) + "x" + juce::String(privateScreenHeight)
                        + "x24 -nolisten tcp -noreset";
    juce::StringArray command { "xvfb-run",
                                "-a",
                                "-n",
                                serverNumber,
                                "-s",
                                screen,
                                "env",
                                juce::String(onDisplayVariable) + "=1",
                                juce::String(windowManagerVariable) + "="
                                    + (windowManager == WindowManager::openbox ? "openbox" : "") };
    if (serverAtoms == ServerAtoms::bare)
        command.add(juce::String(bareServerVariable) + "=1");
    command.add(self.getFullPathName());
    command.add("--gtest_filter=" + gtestFilter);
    juce::ChildProcess run;
    ASSERT_TRUE(run.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        << "xvfb-run is missing: tools/install-dependencies.sh installs it";
    const bool finished = run.waitForProcessToFinish(timeoutMs);
    if (! finished)
        run.kill();
    const auto output = run.readAllProcessOutput();
    ASSERT_TRUE(finished) << "the display run did not finish in time\n" << output;
    EXPECT_EQ(run.getExitCode(), 0u) << output;
    EXPECT_TRUE(output.contains("[  PASSED  ]")) << output;
    EXPECT_FALSE(output.contains("[  PASSED  ] 0 tests")) << "no case matched " << gtestFilter << "\n" << output;
    // A case named in full must have run: a renamed case would otherwise drop out unseen. (The
    // names after the filter's '-' are the cases left out.)
    const auto casesAskedFor = gtestFilter.upToFirstOccurrenceOf("-", false, false);
    for (const auto& name : juce::StringArray::fromTokens(casesAskedFor, ":", {}))
    {
        if (! name.containsAnyOf("*?-"))
        {
            EXPECT_TRUE(output.contains("[ RUN      ] " + name)) << name << " did not run\n" << output;
        }
    }
    EXPECT_FALSE(output.contains("SKIPPED")) << output;
}

inline void runOnPrivateDisplay(const juce::String& gtestFilter, int timeoutMs = defaultDisplayRunTimeoutMs)
{
    runOnPrivateDisplay(gtestFilter, WindowManager::none, timeoutMs);
}
} // namespace korvale::test

// First statement of a display case: skips it outside the display run, fails it when the
// window-manager atoms could not be made (no X display) or the window manager asked for did not
// start.
#define KORVALE_REQUIRE_DISPLAY()                                                                                      \
    if (! korvale::test::onDisplay())                                                                                  \
        GTEST_SKIP() << "runs under Xvfb from DisplaySuite.UnderXvfb (or set " << korvale::test::onDisplayVariable     \
                     << ")";                                                                                           \
    ASSERT_TRUE(korvale::test::windowManagerAtomsReady) << "no X display";                                             \
    ASSERT_TRUE(korvale::test::askedWindowManagerRuns)                                                                 \
        << std::getenv(korvale::test::windowManagerVariable)                                                           \
        << " did not start: tools/install-dependencies.sh installs openbox"
