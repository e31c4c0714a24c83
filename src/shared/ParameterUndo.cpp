/*
 * Listens to every parameter of the processor and turns each begin/end gesture pair seen on the
 * message thread into one Edit on the UndoManager. The Edit holds the normalised values from
 * before and after the gesture. parameterGestureChanged stores the start value on begin and
 * compares it with the current value on end. Edit::perform and undo route back through applyValue,
 * which raises applying so that the gesture it causes is not recorded again. startValues and
 * inGesture share the parameters vector's indices.
 */
#include "shared/ParameterUndo.h"

namespace korvale::dynamics
{
namespace
{
// Size of one edit in the undo manager's units.
constexpr int editSizeInUnits = 16;
} // namespace

ParameterUndo::Edit::Edit(ParameterUndo* ownerToUse, int index, float before, float after)
    : owner(ownerToUse),
      parameterIndex(index),
      valueBefore(before),
      valueAfter(after)
{}

bool ParameterUndo::Edit::perform()
{
    owner->applyValue(parameterIndex, valueAfter);
    // Returning true tells the UndoManager that the action succeeded, so it is kept in the
    // history.
    return true;
}

bool ParameterUndo::Edit::undo()
{
    owner->applyValue(parameterIndex, valueBefore);
    return true;
}

int ParameterUndo::Edit::getSizeInUnits()
{
    return editSizeInUnits;
}

ParameterUndo::ParameterUndo(juce::AudioProcessor& processor, juce::UndoManager& manager) : undoManager(&manager)
{
    // Kept in getParameters() order, so the parameterIndex a listener callback receives addresses
    // these vectors directly.
    for (auto* parameter : processor.getParameters())
        parameters.push_back(parameter);

    for (auto* parameter : parameters)
        parameter->addListener(this);

    // Sized after parameters is filled, so every index has a slot; no parameter starts inside a
    // gesture.
    startValues.assign(parameters.size(), 0.0f);
    inGesture.assign(parameters.size(), false);
}

ParameterUndo::~ParameterUndo()
{
    // The destructor dereferences each stored pointer, so the parameters must outlive this object.
    for (auto* parameter : parameters)
        parameter->removeListener(this);
}

// A value change that is not wrapped in a gesture produces no edit.
void ParameterUndo::parameterValueChanged(int, float) {}

void ParameterUndo::parameterGestureChanged(int parameterIndex, bool gestureIsStarting)
{
    // applying is raised while applyValue replays an edit; indices outside the list copied in the
    // constructor are ignored.
    if (applying || parameterIndex < 0 || parameterIndex >= static_cast<int>(parameters.size()))
        return;

    // Gestures reported from any other thread are dropped, so the undo manager and both vectors
    // are only touched on the message thread.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    const auto index = static_cast<size_t>(parameterIndex);

    if (gestureIsStarting)
    {
        startValues[index] = parameters[index]->getValue();
        inGesture[index] = true;
        return;
    }

    // An end without a recorded begin makes no edit, for example when the begin came during
    // applying or from another thread.
    if (! inGesture[index])
        return;

    inGesture[index] = false;
    const float before = startValues[index];
    const float after = parameters[index]->getValue();

    // Exact float comparison: a gesture that ends on its start value, such as a click without a
    // drag, adds nothing to the history.
    if (before == after)
        return;

    // UndoManager::perform calls Edit::perform at once; the parameter already holds after, so
    // applyValue returns early. The manager takes ownership of the Edit.
    undoManager->perform(new Edit(this, parameterIndex, before, after));
}

void ParameterUndo::applyValue(int parameterIndex, float normalisedValue)
{
    if (parameterIndex < 0 || parameterIndex >= static_cast<int>(parameters.size()))
        return;

    auto* parameter = parameters[static_cast<size_t>(parameterIndex)];
    const float current = parameter->getValue();

    // NaN on either side compares unequal, so it is applied.
    if (current == normalisedValue)
        return;

    // The gesture this causes must not be recorded again; the flag comes back down even if
    // a listener throws.
    const juce::ScopedValueSetter<bool> ignoreOwnGesture(applying, true);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(normalisedValue);
    parameter->endChangeGesture();
}
} // namespace korvale::dynamics
