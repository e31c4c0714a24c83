#include "ui/screen/WindowRefocus.h"

namespace qn01::screen
{
void keepFocusThroughWindowRefocus(juce::Component& field)
{
    auto* peer = field.getPeer();
    if (peer == nullptr || ! field.hasKeyboardFocus(false))
        return;
    // A loss and a gain while the field has the focus: the window remembers the field, and
    // gives the focus straight back to it.
    peer->handleFocusLoss();
    peer->handleFocusGain();
}

void showEditorKeepingFocus(juce::Label& label)
{
    label.showEditor();
    if (auto* editor = label.getCurrentTextEditor())
        keepFocusThroughWindowRefocus(*editor);
}
} // namespace qn01::screen
