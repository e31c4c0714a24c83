# The modules are built from a copy of JUCE 7.0.5's VST3 wrapper with the faults below mended. The
# copy is made at configure time from the installed JUCE; its relative includes point back at
# the installed module. Each mend applies only where the installed JUCE has exactly the code it
# was written against; otherwise it is left out, with a configure message saying so, and that
# part of the wrapper builds as JUCE ships it.
#
# Editors' run loop. On Linux the wrapper runs a module's message loop (timers, repaints, X
# input) on the host's IRunLoop while at least one of its editors is open. It counts the open
# editors by keeping each one's run loop in a std::multiset, and on an editor's removed() it
# calls multiset::erase(runLoop), which erases every entry for that loop, not one. Every editor
# of a host shares one run loop, so closing any editor detaches the whole module from the
# host's loop, and every other open editor of the module freezes (its meters stop, it no longer
# repaints or takes input) until some editor of the module is opened again. The copy erases
# one entry per closed editor. tests/host/EditorInstances_test.cpp holds the behaviour.
#
# The plug-in's own message thread. While no editor is attached to the host's run loop (most of
# a session's life), the wrapper runs the module's messages (timers, async updates such as the
# latency notice to the host) on a thread of its own, which dispatches whatever is pending and
# then sleeps for one millisecond, over and over: a thousand wake-ups a second for every loaded
# module, which also keeps a laptop's cores out of their deep idle states. In the copy that
# thread waits in JUCE's own Linux run loop instead (dispatchNextMessageOnSystemQueue (false)
# sleeps in poll on the message queue's socket and the X connection until one of them has
# something). Stopping it writes to an eventfd the run loop watches while the thread runs, so
# a waiting thread wakes to see that it must end; a posted message would not do, since the
# message manager drops every message once stopDispatchLoop() has run, which the thread's
# destructor does first. The wait holds the run loop's lock while it polls, so attaching an
# editor to the host's run loop stops the thread before it asks the run loop for its
# descriptors, not after: the host's thread would otherwise wait there for the next message.
# The mend relies on how the installed juce_linux_Messaging.cpp waits, so that is checked too.
# tests/host/MessageThread_test.cpp holds the behaviour.
#
# The size of a host's state. Before the plug-in sees a state, the wrapper reads the host's
# whole stream into memory: one that tells its size is read at once when that is under 100 MB,
# and any other to its end, however long, four kilobytes at a time into a growing block. A
# damaged or crafted project of a gigabyte cost half a minute and gigabytes of memory before
# the plug-in refused it at its first tag. The copy reads a stream that tells a size up to the
# largest document the plug-ins read (src/shared/DocumentBytes.h) at once, and stops reading
# any other stream one block past that size, telling the host its setState failed
# (kResultFalse), as it does for a stream it cannot read. A stream that tells its size may
# still hand it over in pieces (the wrapper reads until it has it all, for hosts whose size is
# wrong), but JUCE's loop read every piece into the start of the block, over the one before: the
# plug-in got the last piece followed by zeros, refused it, and the host heard the state was
# taken. The copy reads each piece after the one before. tests/host/StateSize_test.cpp holds
# the behaviour.
#
# The channel mapping copied every block. Before each processBlock the wrapper's buffer mapper
# (ClientBufferMapperData in juce_VST3Common.h) copies each input bus's channel mapping by
# value, a std::vector with it: a heap allocation and a free per bus and block on the host's
# audio thread. The copy reads the mapping by reference, from a copy of that header.
# tests/host/AudioThreadEditors_test.cpp and the modules' allocation tests hold the behaviour.
#
# Editors in a host without a run loop. A host whose plug-in frame offers no IRunLoop calls the
# view from a thread of its own while the plug-in's own message thread runs the module's
# messages, X events and window frames, so both threads drove the module's windows and its one
# X connection at once. Inside IPlugView::attached() the host's thread asked X about the new
# window's ancestors while the message thread met an X error handling a property notice of that
# window (on a server no window manager ever ran on, JUCE's requests naming the window
# manager's atoms fail); Xlib's error path then waited for the display lock the host's thread
# held while that thread waited for its reply: the host hung for good. The message thread also
# walked the list of windows while the host's thread added one, still without its X window,
# and asked X about window 0. Only part of what the view does was under the message
# manager lock (making and deleting the editor), and attaching the window, sizing it and the
# view's other calls were not. In the copy every call of the view that a thread other than the
# message thread makes (attached, removed, setFrame, onSize, getSize, canResize,
# checkSizeConstraint, setContentScaleFactor) holds the message manager lock for its whole
# length while the plug-in's own message thread runs: that thread then waits inside a message,
# outside every X call and every window's callbacks, until the call is over, and the windows
# are only ever driven by one thread at a time. The calls keep the host's thread, so whatever
# they call back in the host (resizeView) runs on the thread the host called from, as before.
# Where the frame offers a run loop nothing is locked: the host's thread becomes the message
# thread when the view attaches, stopping the plug-in's own thread, which would otherwise wait
# for this lock for ever. The lock waits for the message thread to reach a message, so a host
# that keeps its own lock while it calls the view, and takes it again in a call the module
# makes from its message thread (performEdit, restartComponent), still deadlocks, as it did
# with JUCE's partial locking. tests/host/NoRunLoopEditor_test.cpp holds the behaviour.

# Writes content to path only when it differs, so a reconfigure does not rebuild both modules.
function(korvale_write_if_changed path content)
    set(written "")
    if(EXISTS "${path}")
        file(READ "${path}" written)
    endif()
    if(NOT written STREQUAL content)
        file(WRITE "${path}" "${content}")
    endif()
endfunction()

# Writes <content>, made by <maker> (the cmake file that mends it) from JUCE's <source>, to
# <path> under a line that says so, only when it differs.
function(korvale_write_generated_copy path source maker content)
    korvale_write_if_changed("${path}" "// Generated by ${maker} from ${source}; the fix is made there, so edit that instead.\n${content}")
endfunction()

# Builds <copy> in place of JUCE's <stock_unit> in JUCE's module <target>; where the target does
# not build that unit, says so with <left_as_is> (what stays unmended) and changes nothing.
function(korvale_build_juce_unit_from_copy target stock_unit copy left_as_is)
    get_target_property(sources ${target} INTERFACE_SOURCES)
    list(FIND sources "${stock_unit}" stock_at)
    if(stock_at EQUAL -1)
        message(WARNING "JUCE's ${target} target does not build ${stock_unit}: ${left_as_is}")
        return()
    endif()
    list(REMOVE_AT sources ${stock_at})
    list(INSERT sources ${stock_at} "${copy}")
    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
endfunction()

# Reads JUCE's sources, given as pairs of a variable name and a path, into those variables of the
# caller with plain line ends, and has CMake configure again when one of them changes. Sets
# <found_variable> to whether all of them exist; where one is missing, says so after
# <left_alone> (what is built unmended) and reads none.
function(korvale_read_juce_sources found_variable left_alone)
    set(${found_variable} FALSE PARENT_SCOPE)
    set(pairs ${ARGN})
    list(LENGTH pairs count)
    set(paths "")
    set(at 1)
    while(at LESS count)
        list(GET pairs ${at} path)
        if(NOT EXISTS "${path}")
            message(WARNING "${left_alone} (${path} is missing)")
            return()
        endif()
        list(APPEND paths "${path}")
        math(EXPR at "${at} + 2")
    endwhile()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${paths})
    set(at 0)
    while(at LESS count)
        math(EXPR next "${at} + 1")
        list(GET pairs ${at} name)
        list(GET pairs ${next} path)
        file(READ "${path}" text)
        string(REPLACE "\r\n" "\n" text "${text}")
        set(${name} "${text}" PARENT_SCOPE)
        math(EXPR at "${at} + 2")
    endwhile()
    set(${found_variable} TRUE PARENT_SCOPE)
endfunction()

# Finds the unit of JUCE's module <target> that builds <module_dir>/<relative_path>: JUCE's own
# unit (which includes it by the relative path) or a mended copy of it made before (which
# includes the installed file). Sets <unit_source_variable> to that unit's path, empty when no
# unit does, and <unit_variable> to its text with plain line ends.
function(korvale_find_juce_unit_including target module_dir relative_path unit_source_variable unit_variable)
    get_target_property(sources ${target} INTERFACE_SOURCES)
    set(relative_include "#include \"${relative_path}\"")
    set(installed_include "#include \"${module_dir}/${relative_path}\"")
    set(${unit_source_variable} "" PARENT_SCOPE)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.cpp$" AND EXISTS "${source}")
            file(READ "${source}" text)
            string(REPLACE "\r\n" "\n" text "${text}")
            korvale_contains_all(relative "${text}" "${relative_include}")
            korvale_contains_all(installed "${text}" "${installed_include}")
            if(relative OR installed)
                set(${unit_source_variable} "${source}" PARENT_SCOPE)
                set(${unit_variable} "${text}" PARENT_SCOPE)
            endif()
        endif()
    endforeach()
endfunction()

# Builds JUCE's module <target> from a copy (<unit_copy>, written under <maker>'s name) of its
# unit <unit_source>, whose text is in the variable named <unit_variable>: the copy includes
# <file_copy> in place of <module_dir>/<relative_path>, and every other file of the module by
# its installed path. <left_as_is> says what stays unmended where the target does not build
# that unit.
function(korvale_build_juce_unit_including_copy target module_dir relative_path file_copy unit_source unit_variable
         unit_copy maker left_as_is)
    set(unit "${${unit_variable}}")
    string(REGEX REPLACE "#include \"([^\"/][^\"]*)\"" "#include \"${module_dir}/\\1\"" unit "${unit}")
    string(REPLACE "#include \"${module_dir}/${relative_path}\"" "#include \"${file_copy}\"" unit "${unit}")
    korvale_write_generated_copy("${unit_copy}" "${unit_source}" ${maker} "${unit}")
    korvale_build_juce_unit_from_copy(${target} "${unit_source}" "${unit_copy}" "${left_as_is}")
endfunction()

# Replaces, in the caller's variable <text_variable>, each pair of texts named after the caller's
# variables that hold them (the text found, the text put in its place). The pairs go by name,
# since the texts hold semicolons, which a list would split.
function(korvale_replace_named_pairs text_variable)
    set(pair_text "${${text_variable}}")
    set(pair_names ${ARGN})
    list(LENGTH pair_names pair_count)
    set(pair_at 0)
    while(pair_at LESS pair_count)
        math(EXPR pair_next "${pair_at} + 1")
        list(GET pair_names ${pair_at} pair_found)
        list(GET pair_names ${pair_next} pair_replacement)
        string(REPLACE "${${pair_found}}" "${${pair_replacement}}" pair_text "${pair_text}")
        math(EXPR pair_at "${pair_at} + 2")
    endwhile()
    set(${text_variable} "${pair_text}" PARENT_SCOPE)
endfunction()

# Sets <found_variable> to whether the text of each of the caller's variables named after
# <text_variable> occurs in the text of <text_variable> exactly once. The texts go by name, since
# they hold semicolons, which a list would split.
function(korvale_contains_each_once found_variable text_variable)
    set(each_once TRUE)
    foreach(each_name IN LISTS ARGN)
        string(FIND "${${text_variable}}" "${${each_name}}" each_first)
        string(FIND "${${text_variable}}" "${${each_name}}" each_last REVERSE)
        if(each_first EQUAL -1 OR NOT each_first EQUAL each_last)
            set(each_once FALSE)
        endif()
    endforeach()
    set(${found_variable} ${each_once} PARENT_SCOPE)
endfunction()

# Sets <found_variable> to whether every one of the given texts occurs in <text>.
function(korvale_contains_all found_variable text)
    set(found TRUE)
    foreach(wanted IN LISTS ARGN)
        string(FIND "${text}" "${wanted}" at)
        if(at EQUAL -1)
            set(found FALSE)
        endif()
    endforeach()
    set(${found_variable} ${found} PARENT_SCOPE)
endfunction()

# The message-thread mend: rewrites the wrapper text in <wrapper_variable> to include a blocking
# copy of the thread's header written into <copy_dir>; sets <applied_variable> to whether it did.
function(korvale_mend_plugin_message_thread wrapper_variable copy_dir applied_variable)
    set(${applied_variable} FALSE PARENT_SCOPE)
    set(client_dir "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
    set(thread_source "${client_dir}/utility/juce_LinuxMessageThread.h")
    set(messaging_source "${JUCE_MODULES_DIR}/juce_events/native/juce_linux_Messaging.cpp")
    set(left_alone "JUCE's plug-in message thread or Linux run loop differs from JUCE 7.0.5's, which the mend that lets the thread sleep until there is work was written for: that part of the wrapper is built as JUCE ships it")
    korvale_read_juce_sources(found "${left_alone}" thread "${thread_source}" messaging "${messaging_source}")
    if(NOT found)
        return()
    endif()
    set(wrapper "${${wrapper_variable}}")

    set(unit_start [=[
#if JUCE_LINUX || JUCE_BSD

namespace juce
{]=])
    set(unit_start_with_eventfd [=[
#if JUCE_LINUX || JUCE_BSD

#include <sys/eventfd.h>
#include <unistd.h>

namespace juce
{]=])
    set(plain_destructor [=[
    ~MessageThread() override
    {
        MessageManager::getInstance()->stopDispatchLoop();
        stop();
    }]=])
    set(closing_destructor [=[
    ~MessageThread() override
    {
        MessageManager::getInstance()->stopDispatchLoop();
        stop();

        if (wakeFd >= 0)
            ::close (wakeFd);
    }]=])
    set(plain_stop [=[
    void stop()
    {
        signalThreadShouldExit();
        stopThread (-1);
    }]=])
    set(waking_stop [=[
    void stop()
    {
        signalThreadShouldExit();

        // Wakes run() from its wait, so that it sees the request and ends. (A posted message
        // would not do: once stopDispatchLoop() has run, the message manager drops them.)
        if (wakeFd >= 0)
            ::eventfd_write (wakeFd, 1);

        stopThread (-1);
    }]=])
    set(polling_loop [=[
        threadInitialised.signal();

        while (! threadShouldExit())
        {
            if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);
        }]=])
    set(waiting_loop [=[
        // The run loop watches the wake-up descriptor while this thread runs, so the wait
        // below ends when stop() writes to it. Registered before start() returns and removed
        // before stop() does, so the run loop's listeners are never called concurrently.
        if (wakeFd >= 0)
            LinuxEventLoop::registerFdCallback (wakeFd, [] (int fd) { eventfd_t count; ::eventfd_read (fd, &count); });

        threadInitialised.signal();

        // Sleeps in the run loop's poll until a message, an X event or stop() arrives; without
        // a wake-up descriptor, polls every millisecond as JUCE does.
        while (! threadShouldExit())
        {
            if (wakeFd >= 0)
                dispatchNextMessageOnSystemQueue (false);
            else if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);
        }

        if (wakeFd >= 0)
            LinuxEventLoop::unregisterFdCallback (wakeFd);]=])
    set(plain_members [=[
private:
    WaitableEvent threadInitialised;]=])
    set(waking_members [=[
private:
    // Written by stop() to end run()'s wait; -1 when none could be made.
    const int wakeFd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    WaitableEvent threadInitialised;]=])
    # What the waiting loop relies on: without pending messages the dispatch waits in poll on
    # the registered descriptors, two seconds at a time, until one of them has something.
    set(blocking_dispatch [=[
            if (runLoop->dispatchPendingEvents())
                break;

            if (returnIfNoPendingMessages)
                return false;

            runLoop->sleepUntilNextEvent (2000);]=])
    set(attach_then_stop [=[
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.insert (runLoop); });
            updateCurrentMessageThread();]=])
    set(stop_then_attach [=[
            // The plug-in's message thread waits in the run loop's poll holding the run
            // loop's lock: it stops first, so the attach below never waits for that poll.
            updateCurrentMessageThread();
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.insert (runLoop); });]=])
    set(thread_include "#include \"../utility/juce_LinuxMessageThread.h\"")

    korvale_contains_all(thread_known "${thread}" "${unit_start}" "${plain_destructor}" "${plain_stop}" "${polling_loop}"
                         "${plain_members}")
    korvale_contains_all(messaging_known "${messaging}" "${blocking_dispatch}")
    korvale_contains_all(wrapper_known "${wrapper}" "${attach_then_stop}" "${thread_include}")
    if(NOT thread_known OR NOT messaging_known OR NOT wrapper_known OR NOT JUCE_VERSION VERSION_EQUAL 7.0.5)
        message(STATUS "${left_alone} (JUCE ${JUCE_VERSION}; mend left out)")
        return()
    endif()

    string(REPLACE "${unit_start}" "${unit_start_with_eventfd}" thread "${thread}")
    string(REPLACE "${plain_destructor}" "${closing_destructor}" thread "${thread}")
    string(REPLACE "${plain_stop}" "${waking_stop}" thread "${thread}")
    string(REPLACE "${polling_loop}" "${waiting_loop}" thread "${thread}")
    string(REPLACE "${plain_members}" "${waking_members}" thread "${thread}")
    set(thread_copy "${copy_dir}/juce_LinuxMessageThread_waiting.h")
    korvale_write_generated_copy("${thread_copy}" "${thread_source}" cmake/Vst3WrapperRunLoop.cmake "${thread}")

    string(REPLACE "${attach_then_stop}" "${stop_then_attach}" wrapper "${wrapper}")
    string(REPLACE "${thread_include}" "#include \"${thread_copy}\"" wrapper "${wrapper}")
    set(${wrapper_variable} "${wrapper}" PARENT_SCOPE)
    set(${applied_variable} TRUE PARENT_SCOPE)
endfunction()

# The channel-mapping mend: writes a copy of juce_VST3Common.h into <copy_dir> that reads each
# input bus's channel mapping by reference, and rewrites the wrapper text in <wrapper_variable>
# to include it; sets <applied_variable> to whether it did.
function(korvale_mend_channel_mapping_copy wrapper_variable copy_dir applied_variable)
    set(${applied_variable} FALSE PARENT_SCOPE)
    set(common_source "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VST3Common.h")
    set(common_include "#include <juce_audio_processors/format_types/juce_VST3Common.h>")
    set(copying_line "            const auto mapping = map[busIndex];")
    set(referring_line "            const auto& mapping = map[busIndex];")
    set(left_alone "JUCE's VST3 buffer mapper differs from JUCE 7.0.5's, for which the mend that reads each bus's channel mapping by reference instead of copying it every block was written: the wrapper keeps JUCE's copy")
    if(NOT EXISTS "${common_source}")
        message(STATUS "${left_alone} (${common_source} is missing)")
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${common_source}")
    file(READ "${common_source}" common)
    set(wrapper "${${wrapper_variable}}")

    # Exactly one copying line, inside the input set-up it was written against.
    string(REPLACE "${copying_line}" "" without_copy "${common}")
    string(LENGTH "${common}" common_length)
    string(LENGTH "${without_copy}" without_copy_length)
    string(LENGTH "${copying_line}" copying_length)
    math(EXPR removed "${common_length} - ${without_copy_length}")
    korvale_contains_all(common_known "${common}" "static void setUpInputChannels (Steinberg::Vst::ProcessData& data,"
                         "if (! mapping.isClientActive())")
    korvale_contains_all(wrapper_known "${wrapper}" "${common_include}")
    if(NOT removed EQUAL copying_length OR NOT common_known OR NOT wrapper_known OR NOT JUCE_VERSION VERSION_EQUAL 7.0.5)
        message(STATUS "${left_alone} (JUCE ${JUCE_VERSION}; mend left out)")
        return()
    endif()

    string(REPLACE "${copying_line}" "${referring_line}" common "${common}")
    set(common_copy "${copy_dir}/juce_VST3Common_mapping_by_reference.h")
    korvale_write_generated_copy("${common_copy}" "${common_source}" cmake/Vst3WrapperRunLoop.cmake "${common}")

    string(REPLACE "${common_include}" "#include \"${common_copy}\"" wrapper "${wrapper}")
    set(${wrapper_variable} "${wrapper}" PARENT_SCOPE)
    set(${applied_variable} TRUE PARENT_SCOPE)
endfunction()

# The state-size mend: rewrites the wrapper text in <wrapper_variable> to refuse a state larger
# than the plug-ins read before it is copied, and to keep every piece of a sized stream's read;
# sets <applied_variable> to whether it did.
function(korvale_mend_state_size wrapper_variable applied_variable)
    set(${applied_variable} FALSE PARENT_SCOPE)
    set(wrapper "${${wrapper_variable}}")
    set(bound_header "${PROJECT_SOURCE_DIR}/src/shared/DocumentBytes.h")
    set(sized_read [=[
             && size > 0
             && size < 1024 * 1024 * 100) // (some hosts seem to return junk for the size)]=])
    set(bounded_sized_read [=[
             && size > 0
             && size <= (Steinberg::int64) korvale::largestDocumentBytes) // larger: junk from some hosts, or a state refused by the read below]=])
    set(overwriting_pieces [=[
                if (state->read (block.getData(), static_cast<int32> (block.getSize()), &bytesRead) != kResultOk)]=])
    set(appending_pieces [=[
                if (state->read (addBytesToPointer (block.getData(), len), static_cast<int32> (block.getSize()) - len, &bytesRead) != kResultOk)]=])
    set(unbounded_read [=[
                allData.write (buffer, static_cast<size_t> (bytesRead));
            }]=])
    set(bounded_read [=[
                allData.write (buffer, static_cast<size_t> (bytesRead));

                // Larger than any state the plug-in reads: refused before the rest is read.
                if (allData.getDataSize() > korvale::largestDocumentBytes)
                    return false;
            }]=])
    foreach(known IN ITEMS sized_read overwriting_pieces unbounded_read)
        string(FIND "${wrapper}" "${${known}}" first)
        string(FIND "${wrapper}" "${${known}}" last REVERSE)
        if(first EQUAL -1 OR NOT first EQUAL last OR NOT EXISTS "${bound_header}")
            message(STATUS "JUCE's VST3 wrapper reads a host's state differently from JUCE 7.0.5's, which the mend that refuses an oversized state before reading it whole was written for: left as it is")
            return()
        endif()
    endforeach()

    string(REPLACE "${sized_read}" "${bounded_sized_read}" wrapper "${wrapper}")
    string(REPLACE "${overwriting_pieces}" "${appending_pieces}" wrapper "${wrapper}")
    string(REPLACE "${unbounded_read}" "${bounded_read}" wrapper "${wrapper}")
    string(PREPEND wrapper "#include \"${bound_header}\"\n")
    set(${wrapper_variable} "${wrapper}" PARENT_SCOPE)
    set(${applied_variable} TRUE PARENT_SCOPE)
endfunction()

# The view-call mend: rewrites the wrapper text in <wrapper_variable> so every call of an editor's
# view from a thread other than the message thread holds the message manager lock while the
# plug-in's own message thread runs; sets <applied_variable> to whether it did.
function(korvale_mend_view_calls_without_run_loop wrapper_variable applied_variable)
    set(${applied_variable} FALSE PARENT_SCOPE)
    set(wrapper "${${wrapper_variable}}")
    set(view_calls
        "tresult PLUGIN_API attached (void* parent, FIDString type) override"
        "tresult PLUGIN_API removed() override"
        "tresult PLUGIN_API onSize (ViewRect* newSize) override"
        "tresult PLUGIN_API getSize (ViewRect* size) override"
        "tresult PLUGIN_API canResize() override"
        "tresult PLUGIN_API checkSizeConstraint (ViewRect* rectToCheck) override"
        "tresult PLUGIN_API setContentScaleFactor ([[maybe_unused]] const Steinberg::IPlugViewContentScaleSupport::ScaleFactor factor) override")
    set(body_start "\n        {\n")
    set(locked_body_start [=[

        {
           #if JUCE_LINUX || JUCE_BSD
            const ScopedViewCallLock viewCallLock { *this };
           #endif

]=])
    set(view_methods_start [=[
        REFCOUNT_METHODS (Vst::EditorView)
]=])
    set(view_methods_start_with_lock [=[
        REFCOUNT_METHODS (Vst::EditorView)

       #if JUCE_LINUX || JUCE_BSD
        /*  In a host whose frame offers no IRunLoop, the plug-in's own message thread runs the
            module's windows and X connection while the host calls the view from a thread of its
            own. For the length of such a call the message thread is held inside a message (the
            message manager lock), outside every X call and window callback, so the two threads
            never drive the windows at once. A frame with a run loop is left alone: attaching
            the view to it stops the plug-in's message thread, which would wait for this lock.
        */
        class ScopedViewCallLock
        {
        public:
            explicit ScopedViewCallLock (const JuceVST3Editor& view)
            {
                if (view.messageThread->isRunning()
                    && ! MessageManager::getInstance()->isThisTheMessageThread()
                    && ! offersRunLoop (view.plugFrame))
                {
                    lock.emplace();
                }
            }

        private:
            static bool offersRunLoop (IPlugFrame* frame)
            {
                Steinberg::Linux::IRunLoop* runLoop = nullptr;

                if (frame == nullptr
                    || frame->queryInterface (Steinberg::Linux::IRunLoop::iid, (void**) &runLoop) != kResultOk
                    || runLoop == nullptr)
                    return false;

                runLoop->release();
                return true;
            }

            std::optional<MessageManagerLock> lock;
        };

        // The message thread reads the frame when the editor resizes itself.
        tresult PLUGIN_API setFrame (IPlugFrame* frame) override
        {
            const ScopedViewCallLock viewCallLock { *this };
            return Vst::EditorView::setFrame (frame);
        }
       #endif
]=])
    # Each text exactly once.
    set(names view_methods_start)
    foreach(call IN LISTS view_calls)
        list(LENGTH names at)
        set(view_call_${at} "${call}${body_start}")
        list(APPEND names view_call_${at})
    endforeach()
    korvale_contains_each_once(known wrapper ${names})
    string(FIND "${wrapper}" "PLUGIN_API setFrame" overridden)
    if(NOT known OR NOT overridden EQUAL -1 OR NOT JUCE_VERSION VERSION_EQUAL 7.0.5)
        message(STATUS "JUCE's VST3 editor view differs from JUCE 7.0.5's, for which the mend that keeps a host's thread and the plug-in's message thread from driving the editor's windows at once was written: its calls stay as JUCE ships them (JUCE ${JUCE_VERSION}; mend left out)")
        return()
    endif()

    foreach(call IN LISTS view_calls)
        string(REPLACE "${call}${body_start}" "${call}${locked_body_start}" wrapper "${wrapper}")
    endforeach()
    string(REPLACE "${view_methods_start}" "${view_methods_start_with_lock}" wrapper "${wrapper}")
    set(${wrapper_variable} "${wrapper}" PARENT_SCOPE)
    set(${applied_variable} TRUE PARENT_SCOPE)
endfunction()

# Builds the modules with JUCE's wrapper exactly as JUCE ships it, every mend above left out:
# for telling a fault of the wrapper's own from one of a mend. Never for a release.
option(KORVALE_VST3_WRAPPER_AS_SHIPPED "Build the modules with JUCE's VST3 wrapper unmended (fault hunting only)" OFF)

function(korvale_mend_vst3_wrapper_run_loop)
    if(KORVALE_VST3_WRAPPER_AS_SHIPPED)
        message(STATUS "KORVALE_VST3_WRAPPER_AS_SHIPPED: JUCE's VST3 wrapper built as JUCE ships it, unmended")
        return()
    endif()
    set(wrapper_target juce_audio_plugin_client_VST3)
    set(client_dir "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
    set(stock_unit "${client_dir}/juce_audio_plugin_client_VST3.cpp")
    set(wrapper_source "${client_dir}/VST3/juce_VST3_Wrapper.cpp")
    if(NOT TARGET ${wrapper_target} OR NOT EXISTS "${wrapper_source}")
        message(WARNING "JUCE's VST3 wrapper was not found where expected: its run-loop and message-thread faults stay unmended")
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${wrapper_source}")
    file(READ "${wrapper_source}" wrapper)
    set(copy_dir "${CMAKE_BINARY_DIR}/juce_vst3_wrapper")

    set(faulty_line "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });")
    string(FIND "${wrapper}" "${faulty_line}" at)
    set(run_loop_mended FALSE)
    if(at EQUAL -1)
        message(STATUS "JUCE's VST3 wrapper no longer has the line that drops every editor's run loop at once: left as it is")
    else()
        set(mended_line
            "refreshAttachedEventLoop ([this, runLoop] { const auto one = hostRunLoops.find (runLoop); if (one != hostRunLoops.end()) hostRunLoops.erase (one); });")
        string(REPLACE "${faulty_line}" "${mended_line}" wrapper "${wrapper}")
        set(run_loop_mended TRUE)
    endif()

    korvale_mend_plugin_message_thread(wrapper "${copy_dir}" message_thread_mended)
    korvale_mend_state_size(wrapper state_size_mended)
    korvale_mend_channel_mapping_copy(wrapper "${copy_dir}" mapping_mended)
    korvale_mend_view_calls_without_run_loop(wrapper view_calls_mended)

    if(NOT run_loop_mended AND NOT message_thread_mended AND NOT state_size_mended AND NOT mapping_mended
       AND NOT view_calls_mended)
        message(STATUS "JUCE's VST3 wrapper built unchanged")
        return()
    endif()
    string(REPLACE "#include \"../utility/" "#include \"${client_dir}/utility/" wrapper "${wrapper}")
    set(mended_source "${copy_dir}/juce_VST3_Wrapper_run_loop.cpp")
    korvale_write_generated_copy("${mended_source}" "${wrapper_source}" cmake/Vst3WrapperRunLoop.cmake "${wrapper}")

    korvale_build_juce_unit_from_copy(${wrapper_target} "${stock_unit}" "${mended_source}" "the VST3 wrapper's faults stay unmended")
endfunction()
