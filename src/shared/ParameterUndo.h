#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace korvale::dynamics
{
// Turns every finished parameter gesture into one undoable edit on the processor's undo
// manager. Records gestures only (never plain value changes), and only on the message
// thread; undo and redo replay the value as a complete host gesture without recording.
class ParameterUndo : public juce::AudioProcessorParameter::Listener
{
public:
    class Edit : public juce::UndoableAction
    {
    public:
        Edit(ParameterUndo* owner, int parameterIndex, float valueBefore, float valueAfter);
        ~Edit() override = default;

        bool perform() override;
        bool undo() override;
        int getSizeInUnits() override;

        ParameterUndo* owner;
        int parameterIndex;
        float valueBefore;
        float valueAfter;
    };

    ParameterUndo(juce::AudioProcessor& processor, juce::UndoManager& undoManager);
    ~ParameterUndo() override;

    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

    // Sets one parameter the way an undo step does: one begin/set/end gesture for the host,
    // recorded by nobody.
    void applyValue(int parameterIndex, float normalisedValue);

    juce::UndoManager* undoManager;
    std::vector<juce::AudioProcessorParameter*> parameters;
    std::vector<float> startValues;
    std::vector<bool> inGesture;
    bool applying = false;

    JUCE_DECLARE_NON_COPYABLE(ParameterUndo)
};
} // namespace korvale::dynamics
