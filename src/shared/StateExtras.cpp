/*
 * Copies the A/B sounds, preset identity and live slot from a stored state into the next one,
 * bounding every kept text. The old extras are removed from next first. Stored sounds are then
 * copied property by property through boundedCopy, identity texts are kept only within their
 * length limits, and the factory flag and live slot are parsed as stored numbers and reduced to on
 * or off.
 */
#include "shared/StateExtras.h"

#include "shared/ABSlots.h"
#include "shared/PresetIdentity.h"
#include "shared/StoredNumber.h"

#include <climits>

namespace korvale::stateextras
{
namespace
{
// The identity's texts, each with the longest text it may keep.
struct IdentityText
{
    // Returns the property's identifier; isName chooses between the name limit and the path limit.
    const juce::Identifier& (*property)();
    bool isName;
};
constexpr IdentityText identityTexts[] = { { presetidentity::nameProperty, true },
                                           { presetidentity::categoryProperty, false },
                                           { presetidentity::fileProperty, false } };

int longestIdentityText(const IdentityText& text)
{
    return text.isName ? longestPresetName : longestPresetPath();
}

// A parameter id counts on any sound, but the slot property only on an ABSound, so a PresetSound's
// slot is dropped.
bool isSoundProperty(const juce::ValueTree& sound, const juce::Identifier& name, const juce::StringArray& parameterIds)
{
    return parameterIds.contains(name.toString()) || (name == ab::slotProperty() && sound.hasType(ab::soundType()));
}

// The sound's own properties, each within its bound: a stored sound may come from anywhere,
// and whatever is kept is written back at every save.
juce::ValueTree boundedCopy(const juce::ValueTree& sound, const juce::StringArray& parameterIds)
{
    // Starts from the type alone, so children of the stored sound are never copied.
    juce::ValueTree copy(sound.getType());
    for (int i = 0; i < sound.getNumProperties(); ++i)
    {
        const auto name = sound.getPropertyName(i);
        if (const auto& value = sound[name];
            isSoundProperty(sound, name, parameterIds) && value.toString().length() <= longestSoundValue)
            copy.setProperty(name, value, nullptr);
    }
    return copy;
}
} // namespace

int longestPresetPath()
{
#if JUCE_WINDOWS
    return 32767; // with long paths enabled
#elif defined(PATH_MAX)
    return PATH_MAX;
#else
    return 4096;
#endif
}

bool isStoredSound(const juce::ValueTree& tree)
{
    return tree.hasType(ab::soundType()) || tree.hasType(presetidentity::soundType());
}

void replaceStoredExtras(const juce::ValueTree& stored, juce::ValueTree& next, const juce::StringArray& parameterIds,
                         MissingFactoryFlag missingFactoryFlag)
{
    // Counts down so removing a child does not shift the indices still to visit.
    for (int i = next.getNumChildren(); --i >= 0;)
        if (isStoredSound(next.getChild(i)))
            next.removeChild(i, nullptr);

    // Clearing these first means anything stored lacks or rejects stays absent rather than keeping
    // next's old value.
    next.removeProperty(ab::liveSlotProperty(), nullptr);
    next.removeProperty(presetidentity::factoryProperty(), nullptr);
    for (const auto& identityText : identityTexts)
        next.removeProperty(identityText.property(), nullptr);

    for (const auto& child : stored)
        if (isStoredSound(child))
            next.appendChild(boundedCopy(child, parameterIds), nullptr);

    for (const auto& identityText : identityTexts)
    {
        const auto& id = identityText.property();
        if (const auto text = stored[id].toString();
            stored.hasProperty(id) && text.length() <= longestIdentityText(identityText))
            next.setProperty(id, text, nullptr);
    }

    const auto& factoryId = presetidentity::factoryProperty();
    // An absent flag with MissingFactoryFlag::off parses as the fallback 0 and becomes false; with
    // unset it is skipped. A present but unparsable value fails the parse and leaves the flag
    // removed; a stored 0.7 gives true.
    if (double factory = 0.0; (stored.hasProperty(factoryId) || missingFactoryFlag == MissingFactoryFlag::off)
                              && parseStoredPropertyOr(stored, factoryId, 0.0, factory))
        next.setProperty(factoryId, factory >= storedSwitchOnThreshold, nullptr);

    double slot = 0.0;
    // An absent slot reads as 0; a stored 0.5 gives 1, and 0.49 gives 0.
    if (parseStoredPropertyOr(stored, ab::liveSlotProperty(), 0.0, slot))
        next.setProperty(ab::liveSlotProperty(), slot >= storedSwitchOnThreshold ? 1 : 0, nullptr);
}
} // namespace korvale::stateextras
