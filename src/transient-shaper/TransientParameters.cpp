/*
 * Sanitises and compares parameter snapshots. sanitised runs each table value and the sensitivity
 * through its table row, and bounds both choices. sameAs compares every field bit for bit, which
 * is what lets the engine skip snapshots that have not changed.
 */
#include "transient-shaper/TransientParameters.h"
#include "shared/SameBits.h"
#include "transient-shaper/TransientParameterTable.h"

#include <algorithm>
#include <cmath>

// Thirteen numbers, two choices and five flags, laid out as declared: a field added to the
// struct must be added to sameAs() as well.
static_assert(sizeof(TransientParameters) == 120, "compare every field in TransientParameters::sameAs");

namespace
{
double sanitise(double value, const TransientParameterRow& row)
{
    // A NaN body becomes its default 0; a body of 40 is clamped to 12.
    const double fallback = static_cast<double>(row.defaultValue);
    return std::clamp(std::isfinite(value) ? value : fallback, static_cast<double>(row.min),
                      static_cast<double>(row.max));
}

int sanitiseChoice(int value, int count)
{
    // Out-of-range choices such as -1 or 7 become 0, the first choice.
    return value >= 0 && value < count ? value : 0;
}
} // namespace

TransientParameters TransientParameters::sanitised() const
{
    TransientParameters p = *this;
    for (int i = 0; i < numTableValues; ++i)
        p.tableValue(i) = sanitise(tableValue(i), transientParameterTable[static_cast<size_t>(i)]);
    p.sensitivity = sanitise(sensitivity, transientSensitivityRow);
    p.focus = sanitiseChoice(focus, numFocusChoices);
    p.driveTarget = sanitiseChoice(driveTarget, numDriveTargets);
    return p;
}

bool TransientParameters::sameAs(const TransientParameters& other) const
{
    // Walks the member-pointer list, so the twelve knob fields are compared in table order.
    for (const auto field : tableValues)
        if (! korvale::sameBits(this->*field, other.*field))
            return false;
    return korvale::sameBits(sensitivity, other.sensitivity) && focus == other.focus && driveTarget == other.driveTarget
           && externalTrigger == other.externalTrigger && delta == other.delta && bypass == other.bypass
           && safetyClip == other.safetyClip && driveComp == other.driveComp;
}
