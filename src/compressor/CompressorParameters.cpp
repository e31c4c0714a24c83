#include "compressor/CompressorParameters.h"

#include "compressor/CompressorParameterTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

static_assert(std::size(CompressorParameters::tableValues) == compressorParameterTable.size(),
              "every knob of the table has its number");

namespace
{
double sanitise(double value, const CompressorParameterRow& row)
{
    if (! std::isfinite(value))
        value = row.fallback;
    return std::clamp(value, row.min, row.max);
}
} // namespace

CompressorParameters CompressorParameters::sanitised() const
{
    CompressorParameters p = *this;
    for (size_t i = 0; i < compressorParameterTable.size(); ++i)
        p.*tableValues[i] = sanitise(this->*tableValues[i], compressorParameterTable[i]);
    p.inputTrim = sanitise(inputTrim, compressorInputTrimRow);
    p.link = sanitise(link, compressorLinkRow);
    return p;
}
