#include "ui/kit/FrameCaret.h"

#include <cmath>

namespace qn01
{
bool FrameCaret::litAfter(double msSinceMoved) noexcept
{
    return msSinceMoved < 0.0 || std::fmod(msSinceMoved, 2.0 * blinkMs) < blinkMs;
}

FrameCaret::FrameCaret(juce::Component* keyFocusOwner) : juce::CaretComponent(keyFocusOwner), field(keyFocusOwner) {}

bool FrameCaret::fieldFocused() const
{
    return field != nullptr && field->hasKeyboardFocus(false) && ! field->isCurrentlyBlockedByAnotherModalComponent();
}

void FrameCaret::setCaretPosition(const juce::Rectangle<int>& characterArea)
{
    // JUCE's own caret starts its blink timer here; this one rides the frames instead.
    setBounds(characterArea.withWidth(2));
    movedAtMs = juce::Time::getMillisecondCounterHiRes();
    const bool focused = fieldFocused();
    setVisible(focused);
    if (focused && frames.isEmpty())
        frames = juce::VBlankAttachment(this, [this] { onFrame(); });
    else if (! focused && ! frames.isEmpty())
        frames = juce::VBlankAttachment();
}

void FrameCaret::onFrame()
{
    // A field that lost the focus without placing its caret (a modal component took over)
    // shows none; the attachment goes at the next placement, not from inside its own callback.
    const bool lit = fieldFocused() && litAfter(juce::Time::getMillisecondCounterHiRes() - movedAtMs);
    if (lit != isVisible())
        setVisible(lit);
}
} // namespace qn01
