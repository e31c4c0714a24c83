/*
 * Reads a ValueTree property as a finite double, accepting in-memory numbers and bools directly
 * and text through parseNumber.
 */
#include "shared/StoredNumber.h"

#include "shared/ParseNumber.h"

#include <cmath>

namespace korvale
{
bool parseStoredNumber(const juce::var& property, double& value)
{
    if (property.isDouble() || property.isInt() || property.isInt64() || property.isBool())
    {
        const auto number = static_cast<double>(property);
        // Infinite or NaN numbers fail and leave value as it was.
        if (! std::isfinite(number))
            return false;
        value = number;
        return true;
    }

    return property.isString() && parseNumber(property.toString().toRawUTF8(), value);
}

bool parseStoredPropertyOr(const juce::ValueTree& tree, const juce::Identifier& name, double fallback, double& value)
{
    // Only absence takes the fallback; a present but unreadable property returns false.
    if (! tree.hasProperty(name))
    {
        value = fallback;
        return true;
    }
    return parseStoredNumber(tree[name], value);
}
} // namespace korvale
