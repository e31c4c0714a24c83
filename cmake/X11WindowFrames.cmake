# Everything is built from a copy of JUCE 7.0.5's juce_gui_basics unit whose Linux window mends
# one fault: a window X does not show keeps costing what a shown one costs. The copy is made at
# configure time from the installed JUCE; its relative includes point back at the installed
# module. The mend applies only where the installed JUCE has exactly the code it was written
# against; otherwise it is left out with a configure message, and the module builds as JUCE
# ships it.
#
# Hidden windows. A JUCE window on X runs its frames (its vertical-blank callbacks, which also
# flush its repaints) on a timer for as long as the window exists, shown or not. A host hides a
# plug-in's window by unmapping its own top-level window and keeps the view attached, so a
# hidden editor kept ticking and painting at the display's rate for good. In the copy a window
# runs its frames only while X shows it (its map state is IsViewable: it and every ancestor
# mapped). X tells a window nothing when an ancestor is unmapped, so each window asks for the
# structure notices (map, unmap, reparent) of its ancestors below the root, keeping whatever
# this connection already selected there, and asks again when any window changes parent. Any
# map, unmap or reparent notice makes every window ask X for its map state (one round trip; they
# come when windows open, close, hide or show, not per frame). Showing again also comes as a
# visibility notice to the window itself, which X sends whenever a window turns viewable, so a
# window that missed an ancestor's notice still starts again. The first frame then runs at once,
# with the whole window to paint (X keeps nothing of an unviewable window), its callbacks first.
#
# The frame clock. JUCE times the frames with a Timer: every frame wakes JUCE's timer thread,
# which posts a message to the message thread and sleeps until it has run (two wake-ups of that
# thread and a message per frame, 200-300 a second under a display that reports no rate). In the
# copy the frames come from a timerfd the message loop polls with the rest of its descriptors
# (in a plug-in, the host's run loop), so a frame wakes only the thread that paints it, and
# frames fall on whole periods of the monotonic clock, so all windows at one rate share their
# wake-ups. Where no timerfd can be made the Timer stays. A display that reports no rate gets
# 60 frames a second instead of JUCE's 100 (an editor's tick runs at 60 anyway). The timer also
# restarted on every window move, since JUCE compared its interval in milliseconds with a rate
# in hertz.
#
# The frame clocks' descriptors rely on the run loop never calling a removed descriptor's
# callback (cmake/LinuxRunLoopCallbacks.cmake): without that mend this one is left out too.
#
# tests/host/HiddenEditorModule_test.cpp and tests/ui/VBlankTicks_test.cpp hold the behaviour;
# bench/host_EditorLoad.cpp measures a hidden editor beside a closed one. Uses the text helpers of
# cmake/Vst3WrapperRunLoop.cmake (korvale_read_juce_sources, korvale_contains_all, korvale_replace_named_pairs,
# korvale_write_generated_copy, korvale_build_juce_unit_from_copy).

# Writes to <path> the text <text> of <source>, with every pair of variables named after them
# (the text found, the text put in its place) replaced, under a note saying where it came from.
function(korvale_write_mended_copy path source text)
    korvale_replace_named_pairs(text ${ARGN})
    korvale_write_generated_copy("${path}" "${source}" cmake/X11WindowFrames.cmake "${text}")
endfunction()

function(korvale_mend_x11_window_frames)
    set(module_dir "${JUCE_MODULES_DIR}/juce_gui_basics")
    set(stock_unit "${module_dir}/juce_gui_basics.cpp")
    set(windowing_source "${module_dir}/native/juce_linux_Windowing.cpp")
    set(window_system_source "${module_dir}/native/x11/juce_linux_XWindowSystem.cpp")
    set(left_alone "JUCE's Linux window differs from JUCE 7.0.5's, which the mend that stops a hidden window's frames was written for: juce_gui_basics is built as JUCE ships it")
    if(NOT KORVALE_RUN_LOOP_CALLBACKS_MENDED)
        message(STATUS "JUCE's run loop may call a window's frame callback after the window is gone (its mend is left out): juce_gui_basics is built as JUCE ships it")
        return()
    endif()
    if(NOT TARGET juce_gui_basics)
        message(WARNING "${left_alone} (its target is missing)")
        return()
    endif()
    # JUCE's sources have Windows line ends; the texts below are matched and written with plain ones.
    korvale_read_juce_sources(found "${left_alone}" unit "${stock_unit}" windowing "${windowing_source}"
                              window_system "${window_system_source}")
    if(NOT found)
        return()
    endif()

    # --- the window (juce_linux_Windowing.cpp) ---
    set(constructor_end [=[
        getNativeRealtimeModifiers = []() -> ModifierKeys { return XWindowSystem::getInstance()->getNativeRealtimeModifiers(); };

        updateVBlankTimer();
    }]=])
    set(watching_constructor_end [=[
        getNativeRealtimeModifiers = []() -> ModifierKeys { return XWindowSystem::getInstance()->getNativeRealtimeModifiers(); };

        // Not mapped yet: the frames start when X shows the window (updateViewability).
        watchAncestors();
        updateVBlankTimer();
    }]=])
    set(association_end [=[
    void clearWindowAssociation() { association = {}; }
]=])
    set(viewability_methods [=[
    void clearWindowAssociation() { association = {}; }

    //==============================================================================
    // Whether X shows the window now: it and every ancestor mapped (map state IsViewable).
    // Frames run only while it does; when it shows again, its first frame runs at once with the
    // whole window to paint, since X kept nothing of it. Called on map, unmap, reparent and
    // visibility notices.
    void updateViewability()
    {
        const auto nowViewable = [this]
        {
            XWindowSystemUtilities::ScopedXLock xLock;
            XWindowAttributes atts;

            // A window X cannot report on runs its frames, as JUCE always did.
            return X11Symbols::getInstance()->xGetWindowAttributes (XWindowSystem::getInstance()->getDisplay(), windowH, &atts) == 0
                || atts.map_state == IsViewable;
        }();

        if (std::exchange (viewable, nowViewable) == nowViewable)
            return;

        updateVBlankTimer();

        if (viewable)
        {
            repaint (bounds.withZeroOrigin());
            onVBlank();
        }
    }

    // Asks X for the structure notices (map, unmap, reparent) of every ancestor below the root:
    // a host hides a plug-in's window by unmapping its own top-level window, which tells the
    // plug-in's window nothing. Whatever this connection selected on an ancestor is kept.
    void watchAncestors()
    {
        auto* display = XWindowSystem::getInstance()->getDisplay();
        auto* x11 = X11Symbols::getInstance();
        XWindowSystemUtilities::ScopedXLock xLock;

        for (auto window = windowH; window != 0;)
        {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int numChildren = 0;

            if (x11->xQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
                return;

            if (children != nullptr)
                x11->xFree (children);

            if (parent == 0 || parent == root)
                return;

            XWindowAttributes atts;

            if (x11->xGetWindowAttributes (display, parent, &atts) == 0)
                return;

            if ((atts.your_event_mask & StructureNotifyMask) == 0)
                x11->xSelectInput (display, parent, atts.your_event_mask | StructureNotifyMask);

            window = parent;
        }
    }
]=])
    set(timer_frames [=[
    class LinuxVBlankManager  : public Timer
    {
    public:
        explicit LinuxVBlankManager (std::function<void()> cb)  : callback (std::move (cb))
        {
            jassert (callback);
        }

        ~LinuxVBlankManager() override           { stopTimer(); }

        //==============================================================================
        void timerCallback() override            { callback(); }

    private:
        std::function<void()> callback;

        JUCE_DECLARE_NON_COPYABLE (LinuxVBlankManager)
        JUCE_DECLARE_NON_MOVEABLE (LinuxVBlankManager)
    };]=])
    set(descriptor_frames [=[
    // The frame clock: a timerfd the message loop polls with its other descriptors (in a
    // plug-in, the host's run loop), so a frame wakes only the thread that paints it. A Timer
    // where no timerfd can be made.
    class LinuxVBlankManager  : private Timer
    {
    public:
        explicit LinuxVBlankManager (std::function<void()> cb)  : callback (std::move (cb))
        {
            jassert (callback);

            if (fd >= 0)
                LinuxEventLoop::registerFdCallback (fd, [this] (int) { framesDue(); });
        }

        ~LinuxVBlankManager() override
        {
            stop();

            if (fd >= 0)
            {
                LinuxEventLoop::unregisterFdCallback (fd);
                ::close (fd);
            }
        }

        void start (int hz)
        {
            if (hz <= 0 || hz == runningHz)
                return;

            runningHz = hz;

            if (fd < 0)
            {
                startTimerHz (hz);
                return;
            }

            // Frames fall on whole periods of the monotonic clock, so every window of the
            // process at this rate (the host's, other editors') wakes the loop at the same
            // moments instead of each at its own.
            constexpr int64 nanosecondsPerSecond = 1000000000;
            const auto periodNs = nanosecondsPerSecond / hz;
            timespec now {};
            ::clock_gettime (CLOCK_MONOTONIC, &now);
            const auto nowNs = (int64) now.tv_sec * nanosecondsPerSecond + now.tv_nsec;
            const auto firstNs = (nowNs / periodNs + 1) * periodNs;

            itimerspec period {};
            period.it_interval.tv_sec = (time_t) (periodNs / nanosecondsPerSecond);
            period.it_interval.tv_nsec = (long) (periodNs % nanosecondsPerSecond);
            period.it_value.tv_sec = (time_t) (firstNs / nanosecondsPerSecond);
            period.it_value.tv_nsec = (long) (firstNs % nanosecondsPerSecond);
            ::timerfd_settime (fd, TFD_TIMER_ABSTIME, &period, nullptr);
        }

        void stop()
        {
            if (runningHz == 0)
                return;

            runningHz = 0;

            if (fd < 0)
            {
                stopTimer();
                return;
            }

            const itimerspec disarmed {};
            ::timerfd_settime (fd, 0, &disarmed, nullptr);
        }

    private:
        // One callback however many periods passed since the last.
        void framesDue()
        {
            uint64_t periods = 0;

            if (::read (fd, &periods, sizeof (periods)) == (ssize_t) sizeof (periods) && runningHz != 0)
                callback();
        }

        void timerCallback() override            { callback(); }

        std::function<void()> callback;
        const int fd = ::timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        int runningHz = 0;

        JUCE_DECLARE_NON_COPYABLE (LinuxVBlankManager)
        JUCE_DECLARE_NON_MOVEABLE (LinuxVBlankManager)
    };]=])
    set(timer_rate [=[
    void updateVBlankTimer()
    {
        if (auto* display = Desktop::getInstance().getDisplays().getDisplayForRect (bounds))
        {
            // Some systems fail to set an explicit refresh rate, or ask for a refresh rate of 0
            // (observed on Raspbian Bullseye over VNC). In these situations, use a fallback value.
            const auto newIntFrequencyHz = roundToInt (display->verticalFrequencyHz.value_or (0.0));
            const auto frequencyToUse = newIntFrequencyHz != 0 ? newIntFrequencyHz : 100;

            if (vBlankManager.getTimerInterval() != frequencyToUse)
                vBlankManager.startTimerHz (frequencyToUse);
        }
    }]=])
    set(viewable_rate [=[
    void updateVBlankTimer()
    {
        if (! viewable)
        {
            vBlankManager.stop();
            return;
        }

        if (auto* display = Desktop::getInstance().getDisplays().getDisplayForRect (bounds))
        {
            // Some systems fail to set an explicit refresh rate, or ask for a refresh rate of 0
            // (observed on Raspbian Bullseye over VNC). In these situations, use a fallback value:
            // 60 Hz, the rate most displays run at (JUCE took 100, two thirds more wake-ups).
            const auto newIntFrequencyHz = roundToInt (display->verticalFrequencyHz.value_or (0.0));
            const auto frequencyToUse = newIntFrequencyHz != 0 ? newIntFrequencyHz : 60;

            vBlankManager.start (frequencyToUse);
        }
    }]=])
    set(window_flags "    bool fullScreen = false, isAlwaysOnTop = false;\n")
    set(window_flags_viewable "    bool fullScreen = false, isAlwaysOnTop = false;\n    bool viewable = false; // see updateViewability()\n")

    # --- the events (juce_linux_XWindowSystem.cpp) ---
    set(event_mask "             | ExposureMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask")
    set(event_mask_visibility "             | ExposureMask | StructureNotifyMask | VisibilityChangeMask | FocusChangeMask | PropertyChangeMask")
    set(handler_start "void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const\n{")
    set(handler_start_with_helper [=[
// A window was mapped, unmapped or given another parent: any window's map state may have changed
// with it (an ancestor's decides a window's), and a new parent is a new ancestor to watch.
static void updateEveryPeersViewability (bool ancestryChanged)
{
    for (auto i = ComponentPeer::getNumPeers(); --i >= 0;)
    {
        if (auto* peer = dynamic_cast<LinuxComponentPeer*> (ComponentPeer::getPeer (i)))
        {
            if (ancestryChanged)
                peer->watchAncestors();

            peer->updateViewability();
        }
    }
}

void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const
{]=])
    set(reparent_case [=[
        case ReparentNotify:
        case GravityNotify:         handleGravityNotify (peer);                                        break;]=])
    set(reparent_case_watching [=[
        case ReparentNotify:        handleGravityNotify (peer); updateEveryPeersViewability (true);    break;
        case GravityNotify:         handleGravityNotify (peer);                                        break;]=])
    set(map_cases [=[
        case CirculateNotify:
        case CreateNotify:
        case DestroyNotify:
        case UnmapNotify:
            break;

        case MapNotify:
            peer->handleBroughtToFront();
            break;]=])
    set(map_cases_viewability [=[
        case CirculateNotify:
        case CreateNotify:
        case DestroyNotify:
            break;

        case UnmapNotify:
            updateEveryPeersViewability (false);
            break;

        case VisibilityNotify:
            peer->updateViewability();
            break;

        case MapNotify:
            updateEveryPeersViewability (false);
            peer->handleBroughtToFront();
            break;]=])
    set(foreign_window_events [=[
            if (event.type != ConfigureNotify)
                return;]=])
    set(foreign_window_events_watched [=[
            // Notices of the ancestors the windows watch (LinuxComponentPeer::watchAncestors).
            if (event.type == MapNotify || event.type == UnmapNotify || event.type == ReparentNotify)
            {
                updateEveryPeersViewability (event.type == ReparentNotify);
                return;
            }

            if (event.type != ConfigureNotify)
                return;]=])

    # X events the library read from the connection during a round trip made outside the
    # connection's callback (painting, creating, mapping or sizing a window) wait in its queue,
    # and the message loop, which polls the connection, is not told of them: they waited for
    # the next traffic on the connection, which a window's frames always brought. A window
    # without frames would then miss its own map notice. In the copy, releasing the display
    # with events queued outside that callback has the message loop run it once more.
    set(unlock [=[
XWindowSystemUtilities::ScopedXLock::~ScopedXLock()
{
    if (auto* xWindow = XWindowSystem::getInstanceWithoutCreating())
        if (auto* d = xWindow->getDisplay())
            X11Symbols::getInstance()->xUnlockDisplay (d);
}]=])
    set(unlock_draining [=[
// True while the connection's callback reads and handles the queued events.
static thread_local bool handlingXEvents = false;
static std::atomic<bool> xEventsCallbackPosted { false };

// Has the message loop run the connection's callback for events a round trip left queued.
static void handleQueuedXEventsLater (::Display* d)
{
    if (handlingXEvents || X11Symbols::getInstance()->xEventsQueued (d, QueuedAlready) <= 0
        || xEventsCallbackPosted.exchange (true))
        return;

    MessageManager::callAsync ([]
    {
        xEventsCallbackPosted = false;

        if (auto* xWindow = XWindowSystem::getInstanceWithoutCreating())
            if (auto* display = xWindow->getDisplay())
                LinuxEventLoopInternal::invokeEventLoopCallbackForFd (X11Symbols::getInstance()->xConnectionNumber (display));
    });
}

XWindowSystemUtilities::ScopedXLock::~ScopedXLock()
{
    if (auto* xWindow = XWindowSystem::getInstanceWithoutCreating())
    {
        if (auto* d = xWindow->getDisplay())
        {
            X11Symbols::getInstance()->xUnlockDisplay (d);
            handleQueuedXEventsLater (d);
        }
    }
}]=])
    set(events_callback [=[
                                        [this] (int)
                                        {
                                            do
                                            {]=])
    set(events_callback_marked [=[
                                        [this] (int)
                                        {
                                            const ScopedValueSetter<bool> handling (handlingXEvents, true);

                                            do
                                            {]=])

    set(windowing_include "#include \"native/juce_linux_Windowing.cpp\"")
    set(window_system_include "#include \"native/x11/juce_linux_XWindowSystem.cpp\"")

    korvale_contains_all(windowing_known "${windowing}" "${constructor_end}" "${association_end}"
                               "${timer_frames}" "${timer_rate}" "${window_flags}")
    korvale_contains_all(window_system_known "${window_system}" "${event_mask}" "${handler_start}"
                               "${reparent_case}" "${map_cases}" "${foreign_window_events}" "${unlock}"
                               "${events_callback}")
    korvale_contains_all(unit_known "${unit}" "${windowing_include}" "${window_system_include}")
    if(NOT windowing_known OR NOT window_system_known OR NOT unit_known OR NOT JUCE_VERSION VERSION_EQUAL 7.0.5)
        message(STATUS "${left_alone} (JUCE ${JUCE_VERSION}; mend left out)")
        return()
    endif()

    set(copy_dir "${CMAKE_BINARY_DIR}/juce_gui_basics_frames")
    set(windowing_copy "${copy_dir}/juce_linux_Windowing_frames.cpp")
    set(window_system_copy "${copy_dir}/juce_linux_XWindowSystem_frames.cpp")
    set(unit_copy "${copy_dir}/juce_gui_basics_frames.cpp")

    korvale_write_mended_copy("${windowing_copy}" "${windowing_source}"
                              "#include <sys/timerfd.h>\n#include <unistd.h>\n\n${windowing}"
                              constructor_end watching_constructor_end association_end viewability_methods
                              timer_frames descriptor_frames timer_rate viewable_rate window_flags window_flags_viewable)
    korvale_write_mended_copy("${window_system_copy}" "${window_system_source}"
                              "#include <juce_events/native/juce_linux_EventLoopInternal.h>\n\n${window_system}"
                              event_mask event_mask_visibility handler_start handler_start_with_helper
                              reparent_case reparent_case_watching map_cases map_cases_viewability
                              foreign_window_events foreign_window_events_watched unlock unlock_draining
                              events_callback events_callback_marked)
    # Every other include of the unit points back at the installed module.
    string(REGEX REPLACE "#include \"([^\"]*)\"" "#include \"${module_dir}/\\1\"" unit "${unit}")
    set(installed_windowing_include "#include \"${module_dir}/native/juce_linux_Windowing.cpp\"")
    set(installed_window_system_include "#include \"${module_dir}/native/x11/juce_linux_XWindowSystem.cpp\"")
    set(copied_windowing_include "#include \"${windowing_copy}\"")
    set(copied_window_system_include "#include \"${window_system_copy}\"")
    korvale_write_mended_copy("${unit_copy}" "${stock_unit}" "${unit}"
                              installed_windowing_include copied_windowing_include
                              installed_window_system_include copied_window_system_include)

    korvale_build_juce_unit_from_copy(juce_gui_basics "${stock_unit}" "${unit_copy}" "hidden windows keep running their frames")
endfunction()
