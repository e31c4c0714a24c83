// Every seed and every input a QN-01 fuzz target once failed on, and the hostile documents
// they found, through the same entry points the targets use (the rules: support/FuzzInputRules.h).
#include "compressor/QN01Processor.h"
#include "support/FuzzInputRules.h"

namespace
{
struct QN01FuzzTraits
{
    using Processor = QN01Processor;
    static constexpr const char* stateInputs = "state";
    static constexpr const char* presetInputs = "preset";
    static constexpr const char* stateRoot = "QN01State";
    static constexpr const char* stateVersion = "10";
    static constexpr const char* nestedElement = "<ABSound>";
    static constexpr const char* probeId = "threshold";
    static constexpr float probeBefore = -30.0f;
    static constexpr const char* probeReadText = "-10";
    static constexpr float probeRead = -10.0f;
    static juce::String notAPreset(const juce::String&) { return "This is not an QN-01 preset."; }
    static void undo(QN01Processor& processor) { processor.undo(); }
};
} // namespace

namespace korvale::test
{
INSTANTIATE_TYPED_TEST_SUITE_P(QN01, FuzzInputRules, QN01FuzzTraits);
} // namespace korvale::test
