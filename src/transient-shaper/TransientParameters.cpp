#include "transient-shaper/TransientParameters.h"
#include "transient-shaper/TransientParameterTable.h"

#include <algorithm>
#include <cmath>

namespace
{
double sanitise(double value, const TransientParameterRow& row)
{
    const double fallback = static_cast<double>(row.defaultValue);
    return std::clamp(std::isfinite(value) ? value : fallback, static_cast<double>(row.min),
                      static_cast<double>(row.max));
}

int sanitiseChoice(int value, int count)
{
    return value >= 0 && value < count ? value : 0;
}
} // namespace

double& TransientParameters::tableValue(int index)
{
    double* values[numTableValues] = { &strike,     &body,     &tail,     &amount, &contour, &drive,
                                       &strikeTime, &bodyTime, &tailTime, &input,  &mix,     &output };
    return *values[index];
}

double TransientParameters::tableValue(int index) const
{
    return const_cast<TransientParameters&>(*this).tableValue(index);
}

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
