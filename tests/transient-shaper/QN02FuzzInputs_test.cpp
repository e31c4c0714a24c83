// Every seed and every input a QN-02 fuzz target once failed on, and the hostile documents
// they found, through the same entry points the targets use (the rules: support/FuzzInputRules.h).
#include "support/FuzzInputRules.h"
#include "transient-shaper/QN02Processor.h"

namespace
{
struct QN02FuzzTraits
{
    using Processor = QN02Processor;
    static constexpr const char* stateInputs = "qn02-state";
    static constexpr const char* presetInputs = "qn02-preset";
    static constexpr const char* stateRoot = "QN02State";
    static constexpr const char* stateVersion = "1";
    static constexpr const char* nestedElement = "<ABSound>";
    static constexpr const char* probeId = "strike";
    static constexpr float probeBefore = -3.0f;
    static constexpr const char* probeReadText = "6";
    static constexpr float probeRead = 6.0f;
    static juce::String notAPreset(const juce::String& entryName) { return "Not an QN-02 preset: " + entryName; }
    static void undo(QN02Processor& processor) { processor.undoManager.undo(); }
};
} // namespace

namespace korvale::test
{
INSTANTIATE_TYPED_TEST_SUITE_P(QN02, FuzzInputRules, QN02FuzzTraits);
} // namespace korvale::test
