# Everything is built from a copy of JUCE 7.0.5's juce_events unit whose Linux run loop mends
# one fault: a descriptor's callback could run after it was unregistered, on an object already
# freed. The copy is made at configure time from the installed JUCE; its relative includes point
# back at the installed module. The mend applies only where the installed JUCE has exactly the
# code it was written against; otherwise it is left out with a configure message, and the module
# builds as JUCE ships it.
#
# Callbacks run after they were removed. The run loop's dispatch polls every registered
# descriptor, copies the callbacks of those that are ready, then calls the copies one after the
# other without its lock. A callback that an earlier one of the same pass unregistered (an
# editor closed by a message deletes its window, whose frame clock removes its timer descriptor),
# or that another thread unregistered meanwhile (a host's thread closing an editor while the
# plug-in's own message thread dispatches), was still called, on the object that registered it
# and was freed since: every callback captures its owner. With the windows' frame clocks on
# descriptors of their own (cmake/X11WindowFrames.cmake) that is every closing editor's frame,
# not a rare race. In the copy each copied callback is called only if it is still the one
# registered for its descriptor when its turn comes, and unregistering waits while another
# thread is inside the callback it removed, so once unregisterFdCallback returns, the callback
# is neither running elsewhere nor called again, whichever thread removed it. A callback that
# unregisters itself goes on to its end, as before.
#
# tests/host/NoRunLoopEditor_test.cpp holds the behaviour (a host without a run loop closing
# editors from its own thread; the instrumented build reports the use after free).
# Uses the text helpers of cmake/Vst3WrapperRunLoop.cmake (korvale_read_juce_sources,
# korvale_contains_each_once, korvale_replace_named_pairs, korvale_write_generated_copy,
# korvale_build_juce_unit_from_copy).

function(korvale_mend_linux_run_loop_callbacks)
    set(KORVALE_RUN_LOOP_CALLBACKS_MENDED FALSE PARENT_SCOPE)
    set(module_dir "${JUCE_MODULES_DIR}/juce_events")
    set(stock_unit "${module_dir}/juce_events.cpp")
    set(messaging_source "${module_dir}/native/juce_linux_Messaging.cpp")
    set(left_alone "JUCE's Linux run loop differs from JUCE 7.0.5's, which the mend that never calls an unregistered descriptor callback was written for: juce_events is built as JUCE ships it")
    if(NOT TARGET juce_events)
        message(WARNING "${left_alone} (its target is missing)")
        return()
    endif()
    korvale_read_juce_sources(found "${left_alone}" unit "${stock_unit}" messaging "${messaging_source}")
    if(NOT found)
        return()
    endif()
    get_target_property(event_sources juce_events INTERFACE_SOURCES)

    # Each text found in the run loop, with what takes its place.
    set(unregister_start [=[
    void unregisterFdCallback (int fd)
    {
]=])
    set(unregister_start_keeping [=[
    void unregisterFdCallback (int fd)
    {
        SharedCallback removed;

]=])
    set(erase [=[
            callbacks.erase (fd);
]=])
    set(erase_keeping [=[
            if (const auto registered = callbacks.find (fd); registered != callbacks.end())
            {
                removed = registered->second;
                callbacks.erase (registered);
            }
]=])
    set(unregister_end [=[
        listeners.call ([] (auto& l) { l.fdCallbacksChanged(); });
    }

    bool dispatchPendingEvents()]=])
    set(unregister_end_waiting [=[
        // What the callback refers to may be freed as soon as this returns.
        waitWhileRunningElsewhere (removed.get());

        listeners.call ([] (auto& l) { l.fdCallbacksChanged(); });
    }

    bool dispatchPendingEvents()]=])
    set(pending_calls [=[
        // CriticalSection should be available during the callback
        for (auto& fn : callbackStorage)
            (*fn)();]=])
    set(pending_calls_registered [=[
        // A callback unregistered since it was collected (by an earlier callback of this pass,
        // or by another thread) is skipped: its owner may be gone.
        for (auto& fn : callbackStorage)
            callIfRegistered (fn);]=])
    set(event_call [=[
        // CriticalSection should be available during the callback
        if (auto* callback = fn.get())
            (*callback)();]=])
    set(event_call_registered [=[
        if (fn != nullptr)
            callIfRegistered (fn);]=])
    set(private_start [=[
private:
    using SharedCallback = std::shared_ptr<std::function<void()>>;
]=])
    set(private_start_running [=[
private:
    using SharedCallback = std::shared_ptr<std::function<void()>>;

    // A callback being called, and the thread calling it.
    struct Running
    {
        const std::function<void()>* callback;
        std::thread::id thread;

        bool operator== (const Running& other) const { return callback == other.callback && thread == other.thread; }
    };

    // Calls fn unless it is no longer registered, marked as running on this thread meanwhile.
    // The check and the mark share the lock unregisterFdCallback removes a callback under, so an
    // unregistering thread either finds the mark or keeps the call from starting. (The lock
    // itself is left free during the call, as the callbacks may register and unregister.)
    void callIfRegistered (const SharedCallback& fn) const
    {
        const Running call { fn.get(), std::this_thread::get_id() };

        {
            const ScopedLock sl (lock);

            const auto registered = std::any_of (callbacks.begin(), callbacks.end(), [&] (const auto& entry)
            {
                return entry.second == fn;
            });

            if (! registered)
                return;

            const std::lock_guard<std::mutex> runningLock { runningMutex };
            running.push_back (call);
        }

        struct Unmark
        {
            const InternalRunLoop& loop;
            const Running& call;

            ~Unmark()
            {
                {
                    const std::lock_guard<std::mutex> runningLock { loop.runningMutex };
                    loop.running.erase (std::find (loop.running.begin(), loop.running.end(), call));
                }

                loop.runningEnded.notify_all();
            }
        } const unmark { *this, call };

        (*fn)();
    }

    // Returns once no thread but this one is inside the given callback.
    void waitWhileRunningElsewhere (const std::function<void()>* callback) const
    {
        if (callback == nullptr)
            return;

        const auto self = std::this_thread::get_id();
        std::unique_lock<std::mutex> runningLock { runningMutex };
        runningEnded.wait (runningLock, [&]
        {
            return std::none_of (running.begin(), running.end(), [&] (const Running& call)
            {
                return call.callback == callback && call.thread != self;
            });
        });
    }
]=])
    set(members [=[
    std::map<int, SharedCallback> callbacks;
]=])
    set(members_running [=[
    // The callbacks being called now (see callIfRegistered), under their own lock.
    mutable std::mutex runningMutex;
    mutable std::condition_variable runningEnded;
    mutable std::vector<Running> running;

    std::map<int, SharedCallback> callbacks;
]=])
    set(messaging_include [=[ #include "native/juce_linux_Messaging.cpp"]=])
    # Pairs of the names of a text found and of the text put in its place.
    set(replacements unregister_start unregister_start_keeping erase erase_keeping unregister_end
                     unregister_end_waiting pending_calls pending_calls_registered event_call event_call_registered
                     private_start private_start_running members members_running)

    # Each text found exactly once, and the unit built from JUCE's own file.
    korvale_contains_each_once(known messaging unregister_start erase unregister_end pending_calls event_call
                               private_start members)
    string(FIND "${unit}" "${messaging_include}" included)
    if(NOT known OR included EQUAL -1 OR NOT "${stock_unit}" IN_LIST event_sources OR NOT JUCE_VERSION VERSION_EQUAL 7.0.5)
        message(STATUS "${left_alone} (JUCE ${JUCE_VERSION}; mend left out)")
        return()
    endif()

    set(copy_dir "${CMAKE_BINARY_DIR}/juce_events_run_loop")
    set(messaging_copy "${copy_dir}/juce_linux_Messaging_run_loop.cpp")
    set(unit_copy "${copy_dir}/juce_events_run_loop.cpp")
    korvale_replace_named_pairs(messaging ${replacements})
    korvale_write_generated_copy("${messaging_copy}" "${messaging_source}" cmake/LinuxRunLoopCallbacks.cmake "${messaging}")

    # Every other include of the unit points back at the installed module.
    string(REPLACE "${messaging_include}" " #include \"${messaging_copy}\"" unit "${unit}")
    string(REGEX REPLACE "#include \"([^\"/][^\"]*)\"" "#include \"${module_dir}/\\1\"" unit "${unit}")
    korvale_write_generated_copy("${unit_copy}" "${stock_unit}" cmake/LinuxRunLoopCallbacks.cmake "${unit}")

    korvale_build_juce_unit_from_copy(juce_events "${stock_unit}" "${unit_copy}" "an unregistered descriptor callback may still run")
    set(KORVALE_RUN_LOOP_CALLBACKS_MENDED TRUE PARENT_SCOPE)
endfunction()
