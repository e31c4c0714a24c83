# Unity builds: each target of ours compiles its C++ files in batches, one compiler run per
# batch (CMake writes a source for each batch that includes its files in turn). Nearly every
# file of ours includes JUCE's module headers, every test file GoogleTest's as well, and
# parsing them was most of each file's compile time: with GCC 7-10 s of CPU for
# juce_gui_basics.h or juce_audio_processors.h against 1 s for a file that needs no JUCE. A
# batch parses them once and instantiates JUCE's inline code once.
#
# No precompiled headers: GCC reads the whole of one (270 MB for JUCE's headers) into every
# file that starts from it, which cost more than parsing the headers, batch or single file;
# with batches, clang's (which it reads lazily) saved nothing either. tools/README.md has the
# figures.
#
# The files of a batch are one translation unit, so what a file keeps to itself at namespace
# scope (an anonymous namespace, a static function) must not share a name with another file's
# in the same target; the compiler says so where they do. -DKORVALE_UNITY_BUILD=OFF compiles
# every file on its own, to check that each includes what it uses.
#
# JUCE's own units (its modules, the plug-in client sources) are each compiled on their own:
# they set options of their own before they include the module headers, and the largest of
# them is already the longest job of a build. Sources with options or definitions of their own
# (set_source_files_properties) are compiled on their own too; CMake leaves them out of the
# batches.

option(KORVALE_UNITY_BUILD "Compile the C++ files of each target of ours in batches" ON)

# Files per batch: large enough that the headers' parse is a small part of a batch, small
# enough that a target's batches keep eight cores busy. 0 puts each target's files into one
# batch, which shows every clash of names a later batch could bring together.
set(KORVALE_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch of a unity build (0: all of a target's)")

# For targets whose sources are JUCE's own units.
function(korvale_compile_units_separately target)
    set_target_properties(${target} PROPERTIES KORVALE_SEPARATE_UNITS ON)
endfunction()

# JUCE's plug-in client sources define their own settings and then include the module headers:
# the plug-in wrappers' targets are compiled file by file, and the client's files compiled into
# a plug-in's shared code target stay out of its batches.
function(korvale_compile_juce_client_sources_separately plugin_target)
    if(TARGET ${plugin_target}_VST3)
        korvale_compile_units_separately(${plugin_target}_VST3)
    endif()
    file(GLOB client_sources "${JUCE_MODULES_DIR}/juce_audio_plugin_client/*.cpp")
    set_source_files_properties(${client_sources} TARGET_DIRECTORY ${plugin_target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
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

# Xlib's headers define macros (None, Bool, Status, KeyPress...) that rename JUCE's and
# GoogleTest's names in every file after them, so a file of ours that includes them, itself or
# through a header of ours, is compiled on its own. Sets result to a regular expression that
# matches such an include line.
function(korvale_x11_include_pattern result)
    set(pattern "X11/")
    file(GLOB_RECURSE headers "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/tests/*.h"
        "${PROJECT_SOURCE_DIR}/bench/*.h" "${PROJECT_SOURCE_DIR}/tools/*.h")
    foreach(header IN LISTS headers)
        file(STRINGS "${header}" x11_lines REGEX "^#include <X11/")
        if(x11_lines)
            get_filename_component(name "${header}" NAME)
            string(REPLACE "." "\\." name "${name}")
            string(APPEND pattern "|.*/${name}")
        endif()
    endforeach()
    set(${result} "^#include [<\"](${pattern})" PARENT_SCOPE)
endfunction()

# The C++ files among sources (relative to directory) that include Xlib's headers.
function(korvale_x11_sources result directory)
    set(found)
    foreach(source IN LISTS ARGN)
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${directory}")
        if(source MATCHES "\\.(cpp|cc|cxx)$" AND EXISTS "${source}")
            file(STRINGS "${source}" x11_lines REGEX "${KORVALE_X11_INCLUDE}")
            if(x11_lines)
                list(APPEND found "${source}")
            endif()
        endif()
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

function(korvale_finish_unity_builds)
    if(NOT KORVALE_UNITY_BUILD)
        return()
    endif()
    korvale_x11_include_pattern(KORVALE_X11_INCLUDE)
    korvale_collect_targets("${PROJECT_SOURCE_DIR}" targets)

    # Sources that interface libraries of ours hand to the targets linking them.
    set(x11_interface_sources)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(sources ${target} INTERFACE_SOURCES)
            get_target_property(source_dir ${target} SOURCE_DIR)
            if(sources)
                korvale_x11_sources(found "${source_dir}" ${sources})
                list(APPEND x11_interface_sources ${found})
            endif()
        endif()
    endforeach()

    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        # Sources from outside the project (Debian's expat in the instrumented build) keep their
        # own build.
        get_target_property(source_dir ${target} SOURCE_DIR)
        string(FIND "${source_dir}/" "${PROJECT_SOURCE_DIR}/" at)
        get_target_property(separate ${target} KORVALE_SEPARATE_UNITS)
        if(NOT at EQUAL 0 OR separate)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
        list(LENGTH sources source_count)
        if(source_count LESS 2)
            continue()
        endif()
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${KORVALE_UNITY_BATCH_SIZE})
        # GCC takes an included file for a header and then warns of a class deriving from one in
        # an anonymous namespace (a test fixture), which in a source file it lets be.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
        endif()
        korvale_x11_sources(x11_sources "${source_dir}" ${sources})
        list(APPEND x11_sources ${x11_interface_sources})
        if(x11_sources)
            set_source_files_properties(${x11_sources} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()
