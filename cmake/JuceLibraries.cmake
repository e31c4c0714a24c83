# JUCE's modules are CMake interface libraries: every target that links one compiles its
# sources again. We compile them once per configuration into a static library and hand
# its include paths and definitions on without the sources, so no module source is
# compiled into two libraries that end up in one binary.
#
# korvale_juce       : the plug-ins, the shared services, the UI kit and the unit tests.
# korvale_juce_host  : the test host and benchmarks, with VST3 hosting switched on; never
#                      linked together with korvale_juce.
function(korvale_add_juce_library name)
    cmake_parse_arguments(ARG "HOSTING" "" "" ${ARGN})
    add_library(${name} STATIC)

    target_link_libraries(${name}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_audio_processors
            juce::juce_gui_extra
            juce::juce_dsp
        PUBLIC
            korvale_options
            juce::juce_recommended_config_flags
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

    set(common_definitions
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

    if(ARG_HOSTING)
        target_compile_definitions(${name} PUBLIC ${common_definitions} JUCE_PLUGINHOST_VST3=1)
    else()
        target_compile_definitions(${name} PUBLIC ${common_definitions} JUCE_PLUGINHOST_VST3=0)
    endif()

    # Re-export what the modules' interface targets give their consumers, minus the sources.
    target_compile_definitions(${name} INTERFACE
        $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} INTERFACE
        $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
endfunction()

# Links a target of ours against a JUCE library with our warnings and options.
function(korvale_use_juce target juce_library)
    target_link_libraries(${target} PUBLIC ${juce_library})
    target_link_libraries(${target} PRIVATE korvale_warnings)
endfunction()
