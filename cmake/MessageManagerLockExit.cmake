# JUCE's juce_events is built from a copy of its unit whose message manager lock never lets
# its holder go on while the message thread still uses the lock. The copy is made at configure
# time from the unit the module builds by then (JUCE's own, or the copy
# cmake/LinuxRunLoopCallbacks.cmake makes); its includes point back at the installed module, but
# for the mended message manager written beside it. The mend applies only where the installed
# JUCE has exactly the code it was written against; otherwise it is left out with a configure
# message, and the lock builds as JUCE ships it.
#
# In JUCE 7.0.5 a thread takes the lock by posting a message and waiting until the message
# thread, inside that message, marks the lock gained and wakes it: it sets the lock's flags, then
# signals the lock's event. A waiting thread that checks the flags between those two steps goes
# on at once, may be done with the lock and destroy it (a MessageManagerLock on its stack) while
# the message thread is still about to signal the lock's event, which then lives in memory the
# thread has reused: the message thread blocks for good in the condition variable it finds there
# (and every later taker of the lock with it), or the C library aborts on the mutex. A host
# without a run loop that calls the module's view from its own thread takes the lock for every
# call, so on a busy machine, where the message thread can be held between those two steps, a
# host hung closing the editor about once in 1,800 load/show/unload cycles. In the copy the
# holder, as it lets go, also waits for the message thread to have left the lock's part of the
# message (as JUCE 8 does), so the lock is never destroyed while the message thread uses it.
#
# tests/host/NoRunLoopEditor_test.cpp holds the host's behaviour (its long hunt by hand met the
# hang without the mend).
# Uses the text helpers of cmake/Vst3WrapperRunLoop.cmake (korvale_read_juce_sources,
# korvale_find_juce_unit_including, korvale_contains_all, korvale_write_generated_copy,
# korvale_build_juce_unit_including_copy).

function(korvale_mend_message_manager_lock_exit)
    set(module_dir "${JUCE_MODULES_DIR}/juce_events")
    set(manager_source "${module_dir}/messages/juce_MessageManager.cpp")
    set(left_alone "JUCE's message manager lock differs from JUCE 7.0.5's, for which the mend that never destroys the lock while the message thread uses it was written: it is built as JUCE ships it")
    if(NOT TARGET juce_events)
        message(WARNING "${left_alone} (its target is missing)")
        return()
    endif()
    korvale_read_juce_sources(found "${left_alone}" manager "${manager_source}")
    if(NOT found)
        return()
    endif()

    # The unit that builds the message manager: JUCE's own, or a mended copy of it made before.
    korvale_find_juce_unit_including(juce_events "${module_dir}" messages/juce_MessageManager.cpp unit_source unit)
    if(unit_source STREQUAL "")
        message(WARNING "${left_alone} (no unit of juce_events includes it)")
        return()
    endif()

    set(release [=[
        if (blockingMessage != nullptr)
        {
            blockingMessage->releaseEvent.signal();
            blockingMessage = nullptr;
        }]=])
    set(release_after_message [=[
        if (blockingMessage != nullptr)
        {
            blockingMessage->releaseEvent.signal();

            // The message thread marks the lock gained and then signals its event, inside the
            // message and holding ownerCriticalSection; a holder that saw the mark early may
            // get here first. Waiting for that section means the message thread is done with
            // this lock, which may be destroyed once this returns.
            {
                const ScopedLock messageDone (blockingMessage->ownerCriticalSection);
                blockingMessage->owner.set (nullptr);
            }

            blockingMessage = nullptr;
        }]=])
    set(message_callback [=[
            if (auto* o = owner.get())
                o->messageCallback();]=])

    korvale_contains_all(manager_known "${manager}" "${release}" "${message_callback}")
    if(NOT manager_known OR NOT JUCE_VERSION VERSION_EQUAL 7.0.5)
        message(STATUS "${left_alone} (JUCE ${JUCE_VERSION}; mend left out)")
        return()
    endif()

    set(copy_dir "${CMAKE_BINARY_DIR}/juce_events_lock")
    set(manager_copy "${copy_dir}/juce_MessageManager_lock_exit.cpp")
    string(REPLACE "${release}" "${release_after_message}" manager "${manager}")
    korvale_write_generated_copy("${manager_copy}" "${manager_source}" cmake/MessageManagerLockExit.cmake
                                 "${manager}")

    korvale_build_juce_unit_including_copy(juce_events "${module_dir}" messages/juce_MessageManager.cpp
                                           "${manager_copy}" "${unit_source}" unit "${copy_dir}/juce_events_lock.cpp"
                                           cmake/MessageManagerLockExit.cmake
                                           "the message manager lock may be destroyed while the message thread uses it")
endfunction()
