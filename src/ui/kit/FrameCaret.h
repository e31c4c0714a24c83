#pragma once

// A text field's caret that blinks on its window's frames, and only while its field has the
// keyboard focus. JUCE's caret blinks on a timer of its own from the moment its field is laid
// out, focused or not, shown or not: every field of an editor, on a page nobody opened or in a
// window the host hid, woke the module's timer thread and the thread that runs its messages
// about three times a second. A window's frames run while X shows it anyway (they flush its
// repaints and run the editor's tick) and stop while it does not, so this caret adds no
// wake-up of its own. RackLookAndFeel makes it for every text field it draws.
#include <juce_gui_basics/juce_gui_basics.h>

namespace qn01
{
class FrameCaret : public juce::CaretComponent
{
public:
    // Lit for this long after each move, then dark as long, and so on (JUCE's caret's pace).
    static constexpr double blinkMs = 380.0;

    // Whether the caret is lit msSinceMoved after it last moved (or its field took the focus).
    static bool litAfter(double msSinceMoved) noexcept;

    explicit FrameCaret(juce::Component* keyFocusOwner);
    ~FrameCaret() override = default;

    // Called by the field whenever the caret moves and when the field gains or loses the focus.
    void setCaretPosition(const juce::Rectangle<int>& characterArea) override;

private:
    bool fieldFocused() const;
    void onFrame();

    juce::Component* const field;
    double movedAtMs = 0.0;
    // Attached while the field has the focus.
    juce::VBlankAttachment frames;

    JUCE_DECLARE_NON_COPYABLE(FrameCaret)
};
} // namespace qn01
