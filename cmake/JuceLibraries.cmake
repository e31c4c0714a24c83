# JUCE's modules are CMake interface libraries: every target that links one compiles its
# sources again. We compile them once per configuration into static libraries and hand
# their include paths and definitions on without the sources, so no module source is
# compiled into two libraries that end up in one binary.
#
# korvale_juce       : the plug-ins, the shared services, the UI kit and the unit tests.
# korvale_juce_host  : the test host and benchmarks, with VST3 hosting switched on; never
#                      linked together with korvale_juce.
#
# Only the modules our code uses are compiled: juce_audio_processors and the modules it
# depends on (GUI, events, data structures, graphics, core, audio basics). juce_audio_utils
# and juce_dsp, with juce_audio_devices and juce_audio_formats behind them, were compiled into
# both libraries and used by nothing; no remaining module's code asks whether they are there.
#
# Hosting changes juce_audio_processors alone: the modules beneath it preprocess to the same
# text either way. They are compiled once, into korvale_juce_common, which both libraries
# link; each library compiles juce_audio_processors itself, with or without VST3 hosting.
# A module our code comes to need goes into korvale_juce_common's links when it does not
# depend on juce_audio_processors (juce_dsp, say), else into korvale_add_juce_library's.

set(korvale_juce_definitions
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# Hands on what <name> compiles with (the modules' definitions and include paths), not its
# sources.
function(korvale_export_juce_usage name)
    target_compile_definitions(${name} INTERFACE
        $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} INTERFACE
        $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
endfunction()

function(korvale_add_juce_common_library)
    if(TARGET korvale_juce_common)
        return()
    endif()
    add_library(korvale_juce_common STATIC)
    korvale_compile_units_separately(korvale_juce_common)
    # Everything juce_audio_processors depends on, sources included.
    get_target_property(processors_dependencies juce_audio_processors INTERFACE_LINK_LIBRARIES)
    set(modules)
    foreach(dependency IN LISTS processors_dependencies)
        get_target_property(dependency_sources ${dependency} INTERFACE_SOURCES)
        if(dependency_sources)
            list(APPEND modules ${dependency})
        endif()
    endforeach()
    target_link_libraries(korvale_juce_common
        PRIVATE
            ${modules}
        PUBLIC
            korvale_options
            juce::juce_recommended_config_flags
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_compile_definitions(korvale_juce_common PUBLIC ${korvale_juce_definitions})
    korvale_export_juce_usage(korvale_juce_common)
endfunction()

function(korvale_add_juce_library name)
    cmake_parse_arguments(ARG "HOSTING" "" "" ${ARGN})
    korvale_add_juce_common_library()
    add_library(${name} STATIC)
    korvale_compile_units_separately(${name})

    # juce_audio_processors' own sources and what it needs besides the modules beneath it
    # (the VST3, LV2 and ARA headers), which korvale_juce_common brings.
    get_target_property(processors_sources juce_audio_processors INTERFACE_SOURCES)
    get_target_property(processors_definitions juce_audio_processors INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(processors_dependencies juce_audio_processors INTERFACE_LINK_LIBRARIES)
    set(processors_headers)
    foreach(dependency IN LISTS processors_dependencies)
        get_target_property(dependency_sources ${dependency} INTERFACE_SOURCES)
        if(NOT dependency_sources)
            list(APPEND processors_headers ${dependency})
        endif()
    endforeach()
    target_sources(${name} PRIVATE ${processors_sources})
    target_link_libraries(${name} PRIVATE ${processors_headers} PUBLIC korvale_juce_common)
    target_compile_definitions(${name} PUBLIC ${processors_definitions})

    if(ARG_HOSTING)
        target_compile_definitions(${name} PUBLIC JUCE_PLUGINHOST_VST3=1)
    else()
        target_compile_definitions(${name} PUBLIC JUCE_PLUGINHOST_VST3=0)
    endif()

    korvale_export_juce_usage(${name})
endfunction()

# Links a target of ours against a JUCE library with our warnings and options.
function(korvale_use_juce target juce_library)
    target_link_libraries(${target} PUBLIC ${juce_library})
    target_link_libraries(${target} PRIVATE korvale_warnings)
endfunction()
