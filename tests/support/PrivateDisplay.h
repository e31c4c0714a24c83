#pragma once

// Tests that need a real display (windows, pointer, accessibility, editors with tooltip
// windows) run inside a private Xvfb server of their own. A suite names them
// "OnDisplay.<case>", starts each with KORVALE_REQUIRE_DISPLAY(), and adds one case that
// runs them there:
//
//     TEST(DisplaySuite, UnderXvfb) { korvale::test::runOnPrivateDisplay("OnDisplay.*"); }
//
// Outside that run the display cases skip themselves (CTest lists only DisplaySuite.UnderXvfb);
// with KORVALE_ON_DISPLAY set they run on whatever DISPLAY says.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace korvale::test
{
inline constexpr const char* onDisplayVariable = "KORVALE_ON_DISPLAY";
// Upper bound for one display run, Xvfb start-up included.
inline constexpr int defaultDisplayRunTimeoutMs = 180000;
// The private screen: room for a 1160 x 329 editor at 200 % times a host scale of 1.1.
inline constexpr int privateScreenWidth = 2560;
inline constexpr int privateScreenHeight = 1024;

inline bool onDisplay()
{
    return std::getenv(onDisplayVariable) != nullptr;
}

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
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (xlib == nullptr)
        return false;
    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using CloseDisplay = int (*)(void*);
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
    void* display = openDisplay != nullptr ? openDisplay(nullptr) : nullptr;
    if (display == nullptr || internAtom == nullptr || closeDisplay == nullptr)
        return false;
    for (const char* name : names)
        internAtom(display, name, 0);
    closeDisplay(display);
    return true;
}

// Computed before main(), so before JUCE opens its own connection, when this process is the
// one started on the private server.
inline const bool windowManagerAtomsReady = onDisplay() && internWindowManagerAtoms();

// Runs the cases of this executable that match gtestFilter again inside a private Xvfb
// (screen privateScreenWidth x privateScreenHeight) and fails when any of them fails, skips,
// or none ran; the child's output comes with every failure.
inline void runOnPrivateDisplay(const juce::String& gtestFilter, int timeoutMs = defaultDisplayRunTimeoutMs)
{
    if (onDisplay())
        GTEST_SKIP() << "already on a display";

    const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    // A server number of our own for every run, so parallel runs do not meet.
    const auto serverNumber = juce::String(100 + static_cast<int>(getpid() % 800));
    const auto screen = "-screen 0 " + juce::String(privateScreenWidth) + "x" + juce::String(privateScreenHeight)
                        + "x24 -nolisten tcp -noreset";
    const juce::StringArray command { "xvfb-run",
                                      "-a",
                                      "-n",
                                      serverNumber,
                                      "-s",
                                      screen,
                                      "env",
                                      juce::String(onDisplayVariable) + "=1",
                                      self.getFullPathName(),
                                      "--gtest_filter=" + gtestFilter };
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
    EXPECT_FALSE(output.contains("SKIPPED")) << output;
}
} // namespace korvale::test

// First statement of a display case: skips it outside the display run, fails it when the
// window-manager atoms could not be made (no X display).
#define KORVALE_REQUIRE_DISPLAY()                                                                                      \
    if (! korvale::test::onDisplay())                                                                                  \
        GTEST_SKIP() << "runs under Xvfb from DisplaySuite.UnderXvfb (or set " << korvale::test::onDisplayVariable     \
                     << ")";                                                                                           \
    ASSERT_TRUE(korvale::test::windowManagerAtomsReady) << "no X display"
