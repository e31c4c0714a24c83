# JUCE's juce_gui_basics is built from a copy of its unit whose text fields no longer keep the
# desktop asking the window system where the pointer is. The copy is made at configure time
# from the unit the module builds by then (JUCE's own, or the copy cmake/X11WindowFrames.cmake
# makes); its includes point back at the installed module, but for the mended text field
# written beside it. The mend applies only where the installed JUCE has exactly the code it
# was written against; otherwise it is left out with a configure message, and the text field
# builds as JUCE ships it.
#
# JUCE 7.0.5's TextEditor registers a global mouse listener with the Desktop for its whole
# life, only to tell isTextInputActive() whether the last click landed in the field, which it
# asks only when clicks outside are to dismiss a virtual keyboard (off unless the owner sets
# it). While any global listener is registered, the Desktop polls the pointer on its timer (a
# round trip to the X server every 100 ms, every 20 ms after the pointer moved outside the
# process's windows) to fake mouse moves for it. So every text field, on a page never shown
# or in an editor a host has hidden, kept the module's timer thread and the host's thread
# that runs the module's messages waking ten to fifty times a second. In the copy a field
# listens only while setClicksOutsideDismissVirtualKeyboard (true) asks for it; the clicks a
# field takes itself reach it as before.
#
# tests/host/EditorsAtRest_test.cpp holds the behaviour. Uses the text helpers of
# cmake/Vst3WrapperRunLoop.cmake (korvale_read_juce_sources, korvale_find_juce_unit_including,
# korvale_contains_all, korvale_write_generated_copy, korvale_build_juce_unit_including_copy).

function(korvale_mend_text_fields_at_rest)
    set(module_dir "${JUCE_MODULES_DIR}/juce_gui_basics")
    set(text_editor_source "${module_dir}/widgets/juce_TextEditor.cpp")
    set(left_alone "JUCE's TextEditor differs from JUCE 7.0.5's, for which the mend that stops a text field keeping the desktop polling the pointer was written: it is built as JUCE ships it")
    if(NOT TARGET juce_gui_basics)
        message(WARNING "${left_alone} (its target is missing)")
        return()
    endif()
    korvale_read_juce_sources(found "${left_alone}" text_editor "${text_editor_source}")
    if(NOT found)
        return()
    endif()

    # The unit that builds the text field: JUCE's own, or a mended copy of it made before.
    korvale_find_juce_unit_including(juce_gui_basics "${module_dir}" widgets/juce_TextEditor.cpp unit_source unit)
    if(unit_source STREQUAL "")
        message(WARNING "${left_alone} (no unit of juce_gui_basics includes it)")
        return()
    endif()

    set(constructor_end [=[
    setWantsKeyboardFocus (true);
    recreateCaret();
}]=])
    set(unlistening_constructor_end [=[
    setWantsKeyboardFocus (true);
    recreateCaret();

    // The global listener the member registered tells isTextInputActive() where the last click
    // landed only when clicks outside dismiss the virtual keyboard; registered, it keeps the
    // desktop polling the pointer for as long as the field exists. It listens only while that
    // is asked for (setClicksOutsideDismissVirtualKeyboard). The cast reaches its private base.
    Desktop::getInstance().removeGlobalMouseListener ((MouseListener*) &globalMouseListener);
}]=])
    set(dismiss_setter [=[
void TextEditor::setClicksOutsideDismissVirtualKeyboard (bool newValue)
{
    clicksOutsideDismissVirtualKeyboard = newValue;
}]=])
    set(listening_dismiss_setter [=[
void TextEditor::setClicksOutsideDismissVirtualKeyboard (bool newValue)
{
    if (std::exchange (clicksOutsideDismissVirtualKeyboard, newValue) == newValue)
        return;

    auto* listener = (MouseListener*) &globalMouseListener;

    if (newValue)
        Desktop::getInstance().addGlobalMouseListener (listener);
    else
        Desktop::getInstance().removeGlobalMouseListener (listener);
}]=])
    set(what_it_asks [=[
    return ! isReadOnly() && (! clicksOutsideDismissVirtualKeyboard || globalMouseListener.lastMouseDownInEditor());]=])

    korvale_contains_all(text_editor_known "${text_editor}" "${constructor_end}" "${dismiss_setter}" "${what_it_asks}")
    if(NOT text_editor_known OR NOT JUCE_VERSION VERSION_EQUAL 7.0.5)
        message(STATUS "${left_alone} (JUCE ${JUCE_VERSION}; mend left out)")
        return()
    endif()

    set(copy_dir "${CMAKE_BINARY_DIR}/juce_gui_basics_text_fields")
    set(text_editor_copy "${copy_dir}/juce_TextEditor_at_rest.cpp")
    string(REPLACE "${constructor_end}" "${unlistening_constructor_end}" text_editor "${text_editor}")
    string(REPLACE "${dismiss_setter}" "${listening_dismiss_setter}" text_editor "${text_editor}")
    korvale_write_generated_copy("${text_editor_copy}" "${text_editor_source}" cmake/TextFieldsAtRest.cmake
                                 "${text_editor}")

    korvale_build_juce_unit_including_copy(juce_gui_basics "${module_dir}" widgets/juce_TextEditor.cpp
                                           "${text_editor_copy}" "${unit_source}" unit
                                           "${copy_dir}/juce_gui_basics_text_fields.cpp" cmake/TextFieldsAtRest.cmake
                                           "text fields keep the desktop polling the pointer")
endfunction()
