# JUCE's core is built from a copy of its unity source whose child processes start without
# fork. The copy is made at configure time from the installed JUCE; its relative includes point
# back at the installed module, but for one mended header written beside it. The mend applies
# only where the installed JUCE has exactly the code it was written against; otherwise it is
# left out, with a configure message saying so, and the core builds as JUCE ships it.
#
# On Linux JUCE 7.0.5 asks gsettings for the desktop's theme and scale when an editor first
# makes the module's Desktop (and again when the displays change) wherever no XSETTINGS
# manager answers, through ChildProcess, which forks. Forking copies the whole process's page
# tables under its memory-map lock and leaves every private page of the host copy-on-write:
# the host's audio thread then waits on that lock if it faults meanwhile, and takes a page
# fault for every page it writes after (its stack, the processors' state, the host's buffers),
# blocks of a few microseconds turning into milliseconds while an editor opens. The copy starts
# the child with posix_spawnp instead, which shares the parent's memory until the child
# executes its program: nothing is copied or write-protected. Process::openDocument, which
# the ABOUT page's links reach through URL::launchInDefaultBrowser, forks the same way and gets
# the same mend (the child still starts its own session). tests/host/AudioThreadEditors_test.cpp
# holds the behaviour.
#
# Differences from the fork: a program that cannot be executed fails start() at once (the fork
# started a child that exited with 255), and the child is not left a copy of the parent's
# memory. The pipe and the standard streams are handed over as before.
#
# Uses korvale_write_generated_copy and korvale_build_juce_unit_from_copy from
# cmake/Vst3WrapperRunLoop.cmake, included before this file.

# Writes content, generated from source_path, to copy_path under a line that says so.
function(korvale_write_generated_core_copy copy_path source_path content)
    korvale_write_generated_copy("${copy_path}" "${source_path}" cmake/JuceChildProcessSpawn.cmake "${content}")
endfunction()

function(korvale_spawn_juce_child_processes)
    set(core_target juce_core)
    set(core_dir "${JUCE_MODULES_DIR}/juce_core")
    set(unit_source "${core_dir}/juce_core.cpp")
    set(shared_source "${core_dir}/native/juce_posix_SharedCode.h")
    set(files_source "${core_dir}/native/juce_linux_Files.cpp")
    set(left_alone "JUCE's child-process start differs from JUCE 7.0.5's, for which the mend that starts children without fork was written: the core builds as JUCE ships it")
    if(NOT TARGET ${core_target} OR NOT EXISTS "${unit_source}" OR NOT EXISTS "${shared_source}" OR NOT EXISTS "${files_source}")
        message(STATUS "${left_alone} (${core_target} or one of its sources is missing)")
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${unit_source}" "${shared_source}" "${files_source}")
    file(READ "${unit_source}" unit)
    file(READ "${shared_source}" shared)
    file(READ "${files_source}" files)

    set(forking_start [=[
        int pipeHandles[2] = {};

        if (pipe (pipeHandles) == 0)
        {
            auto result = fork();

            if (result < 0)
            {
                close (pipeHandles[0]);
                close (pipeHandles[1]);
            }
            else if (result == 0)
            {
                // we're the child process..
                close (pipeHandles[0]);   // close the read handle

                if ((streamFlags & wantStdOut) != 0)
                    dup2 (pipeHandles[1], STDOUT_FILENO); // turns the pipe into stdout
                else
                    dup2 (open ("/dev/null", O_WRONLY), STDOUT_FILENO);

                if ((streamFlags & wantStdErr) != 0)
                    dup2 (pipeHandles[1], STDERR_FILENO);
                else
                    dup2 (open ("/dev/null", O_WRONLY), STDERR_FILENO);

                close (pipeHandles[1]);

                Array<char*> argv;

                for (auto& arg : arguments)
                    if (arg.isNotEmpty())
                        argv.add (const_cast<char*> (arg.toRawUTF8()));

                argv.add (nullptr);

                execvp (exe.toRawUTF8(), argv.getRawDataPointer());
                _exit (-1);
            }
            else
            {
                // we're the parent process..
                childPID = result;
                pipeHandle = pipeHandles[0];
                close (pipeHandles[1]); // close the write handle
            }
        }]=])
    set(spawning_start [=[
        int pipeHandles[2] = {};

        if (pipe (pipeHandles) == 0)
        {
            // Started with posix_spawnp, not fork: the child shares this process's memory
            // until it executes the program, so no page table is copied and no page of the
            // host (its audio thread's among them) is left copy-on-write.
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addclose (&actions, pipeHandles[0]);

            if ((streamFlags & wantStdOut) != 0)
                posix_spawn_file_actions_adddup2 (&actions, pipeHandles[1], STDOUT_FILENO);
            else
                posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

            if ((streamFlags & wantStdErr) != 0)
                posix_spawn_file_actions_adddup2 (&actions, pipeHandles[1], STDERR_FILENO);
            else
                posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

            posix_spawn_file_actions_addclose (&actions, pipeHandles[1]);

            Array<char*> argv;

            for (auto& arg : arguments)
                if (arg.isNotEmpty())
                    argv.add (const_cast<char*> (arg.toRawUTF8()));

            argv.add (nullptr);

            pid_t child = 0;
            const auto failed = posix_spawnp (&child, exe.toRawUTF8(), &actions, nullptr,
                                              argv.getRawDataPointer(), environ);
            posix_spawn_file_actions_destroy (&actions);

            if (failed != 0)
            {
                close (pipeHandles[0]);
                close (pipeHandles[1]);
            }
            else
            {
                childPID = child;
                pipeHandle = pipeHandles[0];
                close (pipeHandles[1]); // close the write handle
            }
        }]=])
    set(forking_open [=[
    const auto cpid = fork();

    if (cpid == 0)
    {
        setsid();

        // Child process
        execve (argv[0], (char**) argv, environ);
        exit (0);
    }

    return cpid >= 0;]=])
    set(spawning_open [=[
    // Started with posix_spawn, not fork, in a session of its own: no page of the host is
    // left copy-on-write.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const auto failed = posix_spawn (&child, argv[0], nullptr, &attributes, (char**) argv, environ);
    posix_spawnattr_destroy (&attributes);

    return failed == 0;]=])
    set(shared_start "namespace juce\n{")
    set(shared_include [=[ #include "native/juce_posix_SharedCode.h"]=])
    set(files_include [=[ #include "native/juce_linux_Files.cpp"]=])

    string(FIND "${shared}" "${forking_start}" forking_at)
    string(FIND "${shared}" "${shared_start}" start_at)
    string(FIND "${unit}" "${shared_include}" include_at)
    string(FIND "${files}" "${forking_open}" open_at)
    string(FIND "${unit}" "${files_include}" files_include_at)
    if(forking_at EQUAL -1 OR start_at EQUAL -1 OR include_at EQUAL -1 OR open_at EQUAL -1 OR files_include_at EQUAL -1
       OR NOT JUCE_VERSION VERSION_EQUAL 7.0.5)
        message(STATUS "${left_alone} (JUCE ${JUCE_VERSION}; mend left out)")
        return()
    endif()

    set(copy_dir "${CMAKE_BINARY_DIR}/juce_core_spawn")
    string(REPLACE "${forking_start}" "${spawning_start}" shared "${shared}")
    string(SUBSTRING "${shared}" 0 ${start_at} shared_head)
    string(SUBSTRING "${shared}" ${start_at} -1 shared_tail)
    set(shared "${shared_head}#include <spawn.h>\n\nextern char** environ;\n\n${shared_tail}")
    set(shared_copy "${copy_dir}/juce_posix_SharedCode_spawn.h")
    korvale_write_generated_core_copy("${shared_copy}" "${shared_source}" "${shared}")

    string(REPLACE "${forking_open}" "${spawning_open}" files "${files}")
    set(files_copy "${copy_dir}/juce_linux_Files_spawn.cpp")
    korvale_write_generated_core_copy("${files_copy}" "${files_source}" "${files}")

    # The unit's relative includes point back at the installed module, but for the two copies.
    string(REPLACE "#include \"" "#include \"${core_dir}/" unit "${unit}")
    string(REPLACE "#include \"${core_dir}/native/juce_posix_SharedCode.h\"" "#include \"${shared_copy}\"" unit "${unit}")
    string(REPLACE "#include \"${core_dir}/native/juce_linux_Files.cpp\"" "#include \"${files_copy}\"" unit "${unit}")
    set(unit_copy "${copy_dir}/juce_core_spawn.cpp")
    korvale_write_generated_core_copy("${unit_copy}" "${unit_source}" "${unit}")

    korvale_build_juce_unit_from_copy(${core_target} "${unit_source}" "${unit_copy}" "its children still start with fork")
endfunction()
