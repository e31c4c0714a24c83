#pragma once

#include "compressor/QN01Processor.h"
#include "support/ProcessorTestSupport.h"

namespace qn01::test
{
// The processor-independent helpers (plain, setPlain, restore, stateBlob ...) come with these.
using namespace korvale::test;

// Every parameter away from its default, each on its step.
inline const korvale::test::PlainValues& unusualValues()
{
    static const korvale::test::PlainValues values {
        { "threshold", -30.0f },     { "ratio", 8.0f },     { "attack", 20.0f },        { "release", 300.0f },
        { "knee", 12.0f },           { "makeup", 6.0f },    { "sidechainHPF", 100.0f }, { "bypass", 1.0f },
        { "drive", 40.0f },          { "contour", 20.0f },  { "air", 30.0f },           { "sidechainGain", 5.0f },
        { "sidechainSource", 1.0f }, { "warmth", 25.0f },   { "output", -6.0f },        { "adaptiveRecovery", 1.0f },
        { "inputTrim", -3.0f },      { "mix", 50.0f },      { "link", 40.0f },          { "safetyClip", 1.0f },
        { "smoothPeak", 0.0f },      { "driveComp", 0.0f }, { "sidechainSlope", 1.0f },
    };
    return values;
}

inline void setUnusualValues(QN01Processor& processor)
{
    korvale::test::setPlainValues(processor, unusualValues());
}
} // namespace qn01::test
