#include "ui/editor/FieldFocus.h"

#include "ui/screen/WindowRefocus.h"

namespace qn01
{
namespace
{
constexpr int checkEveryMs = 5;

// Adds every component under parent that can take the keyboard focus.
void addKeyTakers(juce::Component& parent, std::vector<juce::Component::SafePointer<juce::Component>>& takers)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getWantsKeyboardFocus())
            takers.emplace_back(child);
        addKeyTakers(*child, takers);
    }
}
} // namespace

FieldFocus::~FieldFocus()
{
    release();
}

void FieldFocus::give(juce::Component& target)
{
    release();
    field = &target;
    if (auto* peer = target.getPeer(); peer != nullptr && ! peer->isFocused())
        peer->grabFocus();
    focusField();
    if (auto* window = target.getTopLevelComponent(); window != nullptr && target.isShowing())
        hold(*window);
}

void FieldFocus::hold(juce::Component& window)
{
    listenedTo.emplace_back(&window);
    addKeyTakers(window, listenedTo);
    for (auto& component : listenedTo)
        component->addKeyListener(this);
    juce::Desktop::getInstance().addGlobalMouseListener(this);
    holdEnds = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(holdMs);
    startTimer(checkEveryMs);
}

void FieldFocus::release()
{
    stopTimer();
    if (listenedTo.empty())
        return;
    for (auto& component : listenedTo)
        if (component != nullptr)
            component->removeKeyListener(this);
    listenedTo.clear();
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
}

void FieldFocus::timerCallback()
{
    if (field == nullptr || ! field->isShowing()
        || static_cast<juce::int32>(juce::Time::getMillisecondCounter() - holdEnds) >= 0)
    {
        release();
        return;
    }
    // Once anything in the window has the focus, the window's own focus has come back: the
    // field takes it over.
    if (! field->hasKeyboardFocus(false) && juce::Component::getCurrentlyFocusedComponent() != nullptr)
        focusField();
}

bool FieldFocus::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (field == nullptr || ! field->isShowing())
    {
        release();
        return false;
    }
    if (field->hasKeyboardFocus(false))
    {
        // The field takes its keys itself from now on.
        release();
        return false;
    }
    focusField();
    return field->keyPressed(key);
}

void FieldFocus::mouseDown(const juce::MouseEvent&)
{
    // A click says where the user wants to go on from here.
    release();
}

void FieldFocus::focusField()
{
    if (field != nullptr && field->isShowing())
    {
        field->grabKeyboardFocus();
        screen::keepFocusThroughWindowRefocus(*field);
    }
}
} // namespace qn01
