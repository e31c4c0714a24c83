# Precompiled headers: nearly every file of ours includes JUCE's module headers, and every test
# file GoogleTest's; parsing them again for each of several hundred files was most of the
# build. Each target that uses them compiles them once into a precompiled header of its own
# (with that target's flags and definitions, so the header means exactly what an #include
# would) and every C++ file of the target starts from it.
#
# The headers travel as usage requirements: a target linking a JUCE library of ours
# (directly or through korvale_shared, korvale_ui, QN01, ...) gets JUCE's, a target made by
# the test suites' function GoogleTest's, one made by the benchmarks' function Google
# Benchmark's. New files and new targets get them without further ado.
#
# korvale_finish_precompiled_headers() runs once everything is declared and switches them off
# where they cost more than they save or where JUCE's own sources must see the headers first.

# The one JUCE header that brings every module our code includes (core, events, data
# structures, graphics, GUI, audio basics, processors).
set(KORVALE_JUCE_PRECOMPILED_HEADER "<juce_audio_processors/juce_audio_processors.h>")

function(korvale_precompile_juce_headers library)
    target_precompile_headers(${library} INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:${KORVALE_JUCE_PRECOMPILED_HEADER}>")
endfunction()

# For a target that includes the given headers (e.g. <gtest/gtest.h>) in most of its files.
function(korvale_precompile_headers target)
    foreach(header IN LISTS ARGN)
        target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
endfunction()

# JUCE's plug-in client sources define their own settings and then include the module headers,
# so they never start from a precompiled header: the plug-in wrappers' targets not at all, and
# the client's files compiled into a plug-in's shared code target are skipped one by one.
function(korvale_keep_juce_client_sources_plain plugin_target)
    if(TARGET ${plugin_target}_VST3)
        set_target_properties(${plugin_target}_VST3 PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
    endif()
    file(GLOB client_sources "${JUCE_MODULES_DIR}/juce_audio_plugin_client/*.cpp")
    set_source_files_properties(${client_sources} TARGET_DIRECTORY ${plugin_target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(korvale_collect_targets directory result_variable)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        korvale_collect_targets("${subdirectory}" nested)
        list(APPEND targets ${nested})
    endforeach()
    set(${result_variable} ${targets} PARENT_SCOPE)
endfunction()

# Making a precompiled header costs about as much as compiling a handful of files that include
# it, and each file then saves one or two seconds: a target with fewer C++ files of its own
# than this (a benchmark group, a fuzz target, a small tool) parses the headers in each file
# instead.
set(KORVALE_PRECOMPILE_MIN_SOURCES 8)

function(korvale_finish_precompiled_headers)
    korvale_collect_targets("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
        list(LENGTH sources source_count)
        if(source_count LESS KORVALE_PRECOMPILE_MIN_SOURCES)
            set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()
