#pragma once

#include "support/ProcessorTestSupport.h"
#include "transient-shaper/QN02Processor.h"

namespace qn02::test
{
// The processor-independent helpers (plain, setPlain, restore, stateBlob ...) come with these.
using namespace korvale::test;

// Every parameter away from its default, each on its step.
inline const korvale::test::PlainValues& unusualValues()
{
    static const korvale::test::PlainValues values {
        { "strike", 4.5f },     { "body", -6.2f },      { "tail", 3.0f },         { "amount", 75.0f },
        { "contour", -20.0f },  { "drive", 33.3f },     { "strikeTime", 12.5f },  { "bodyTime", 140.0f },
        { "tailTime", 777.0f }, { "input", -3.0f },     { "mix", 60.0f },         { "output", -1.5f },
        { "bypass", 1.0f },     { "focus", 2.0f },      { "driveTarget", 3.0f },  { "externalTrigger", 1.0f },
        { "delta", 1.0f },      { "safetyClip", 1.0f }, { "sensitivity", 70.0f }, { "driveComp", 0.0f },
    };
    return values;
}

inline void setUnusualValues(QN02Processor& processor)
{
    korvale::test::setPlainValues(processor, unusualValues());
}

inline bool isSoundParameter(const juce::String& id)
{
    return id != "bypass" && id != "delta" && id != "safetyClip";
}
} // namespace qn02::test
