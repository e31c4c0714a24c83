/*
 * Makes the JUCE peer lose and regain focus while the field holds keyboard focus, so the window
 * remembers that field.
 */
#include "ui/screen/WindowRefocus.h"

namespace qn01::screen
{
void keepFocusThroughWindowRefocus(juce::Component& field)
{
    auto* peer = field.getPeer();
    if (peer == nullptr || ! field.hasKeyboardFocus(false))
        return;
    peer->handleFocusLoss();
    peer->handleFocusGain();
}
} // namespace qn01::screen
