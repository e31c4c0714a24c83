#include "shared/StateExtras.h"

#include "shared/ABSlots.h"
#include "shared/PresetIdentity.h"
#include "shared/StoredNumber.h"

#include <climits>

namespace korvale::stateextras
{
namespace
{
const juce::Identifier liveSlotId { "abSlot" };
const juce::Identifier presetFactoryId { "presetFactory" };

const char* const identityTextIds[] = { "presetName", "presetCategory", "presetFile" };

int longestIdentityText(const juce::String& id)
{
    return id == "presetName" ? longestPresetName : longestPresetPath();
}

// Switches and the live slot read as on from this value up.
constexpr double onThreshold = 0.5;

juce::ValueTree boundedCopy(const juce::ValueTree& sound)
{
    juce::ValueTree copy(sound.getType());
    for (int i = 0; i < sound.getNumProperties(); ++i)
    {
        const auto name = sound.getPropertyName(i);
        if (const auto& value = sound[name]; value.toString().length() <= longestSoundValue)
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

void replaceStoredExtras(const juce::ValueTree& stored, juce::ValueTree& next)
{
    for (int i = next.getNumChildren(); --i >= 0;)
        if (isStoredSound(next.getChild(i)))
            next.removeChild(i, nullptr);

    next.removeProperty(liveSlotId, nullptr);
    next.removeProperty(presetFactoryId, nullptr);
    for (const char* id : identityTextIds)
        next.removeProperty(id, nullptr);

    for (const auto& child : stored)
        if (isStoredSound(child))
            next.appendChild(boundedCopy(child), nullptr);

    for (const char* id : identityTextIds)
        if (const auto text = stored[id].toString(); stored.hasProperty(id) && text.length() <= longestIdentityText(id))
            next.setProperty(id, text, nullptr);

    double slot = 0.0;
    if (parseStoredPropertyOr(stored, liveSlotId, 0.0, slot))
        next.setProperty(liveSlotId, slot >= onThreshold ? 1 : 0, nullptr);
}
} // namespace korvale::stateextras
