/*
 * Sanitises and compares the compressor's parameter set. The fourteen knob fields are reached
 * through tableValues, so each one pairs with the row of compressorParameterTable at the same
 * index. The input trim and link use their own rows.
 */
#include "compressor/CompressorParameters.h"

#include "compressor/CompressorParameterTable.h"
#include "shared/SameBits.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Pairing by index only holds if the member-pointer list and the table have the same length.
static_assert(std::size(CompressorParameters::tableValues) == compressorParameterTable.size(),
              "every knob of the table has its number");

// Sixteen numbers and eight flags, laid out as declared: a field added to the struct must be
// added to sameAs() as well.
static_assert(sizeof(CompressorParameters) == 160, "compare every field in CompressorParameters::sameAs");

namespace
{
// A non-finite value takes the row's fallback and is then clamped. For threshold, NaN or +inf
// become -18 dB, and 5 dB becomes 0.
double sanitise(double value, const CompressorParameterRow& row)
{
    if (! std::isfinite(value))
        value = row.fallback;
    return std::clamp(value, row.min, row.max);
}
} // namespace

CompressorParameters CompressorParameters::sanitised() const
{
    // Copying the whole struct first carries the booleans over unchanged.
    CompressorParameters p = *this;
    for (size_t i = 0; i < compressorParameterTable.size(); ++i)
        p.*tableValues[i] = sanitise(this->*tableValues[i], compressorParameterTable[i]);
    p.inputTrim = sanitise(inputTrim, compressorInputTrimRow);
    p.link = sanitise(link, compressorLinkRow);
    return p;
}

bool CompressorParameters::sameAs(const CompressorParameters& other) const
{
    // Returns false at the first knob field whose bits differ.
    for (const auto field : tableValues)
        if (! korvale::sameBits(this->*field, other.*field))
            return false;
    return korvale::sameBits(inputTrim, other.inputTrim) && korvale::sameBits(link, other.link)
           && bypass == other.bypass && sidechainSource == other.sidechainSource
           && adaptiveRecovery == other.adaptiveRecovery && safetyClip == other.safetyClip
           && smoothPeak == other.smoothPeak && driveComp == other.driveComp && sidechainListen == other.sidechainListen
           && sidechainSlope == other.sidechainSlope;
}
