#include "transient-shaper/QN02Processor.h"

#include "shared/ParameterAccess.h"
#include "shared/ParseNumber.h"
#include "shared/SettingsFile.h"
#include "shared/StateExtras.h"
#include "shared/StoredNumber.h"
#include "shared/XmlGuard.h"

#include <cmath>

namespace
{
const juce::Identifier schemaVersionId { "schemaVersion" };
const juce::Identifier editorPageId { "editorPage" };
const juce::Identifier editorPageLockedId { "editorPageLocked" };
const juce::Identifier editorScaleId { "editorScale" };
const juce::Identifier idId { "id" };
const juce::Identifier valueId { "value" };

// Largest number read as a schema version; anything beyond is not a version at all.
constexpr double largestSchemaNumber = 1000.0;
constexpr int lastEditorPage = 3;

// Parameters a document may lack because it was saved before they existed: they were off then.
bool offWhenMissing(const juce::String& id)
{
    return id == "sensitivity" || id == "driveComp";
}

// Switches and choices a document always carries when it knows them: missing means default.
bool defaultWhenMissing(const juce::String& id)
{
    return id == "focus" || id == "driveTarget" || id == "externalTrigger" || id == "delta" || id == "safetyClip";
}

void writeValue(juce::ValueTree& next, const juce::String& id, float value)
{
    auto child = next.getChildWithProperty(idId, id);
    if (! child.isValid())
    {
        child = juce::ValueTree("PARAM");
        child.setProperty(idId, id, nullptr);
        next.appendChild(child, nullptr);
    }
    child.setProperty(valueId, value, nullptr);
}

// The value the stored document gives the parameter; false when it leaves it as it is.
bool restoredValue(const juce::ValueTree& stored, const juce::RangedAudioParameter& parameter, float& value)
{
    const auto id = parameter.getParameterID();
    const auto child = stored.getChildWithProperty(idId, id);

    if (! child.isValid())
    {
        if (offWhenMissing(id))
            value = 0.0f;
        else if (defaultWhenMissing(id))
            value = parameter.convertFrom0to1(parameter.getDefaultValue());
        else
            return false;
        return true;
    }

    double number = 0.0;
    if (! korvale::parseStoredNumber(child[valueId], number))
        return false;

    // On the parameter's own grid, as the host would have set it: 90.4 ms of body length is 90.
    const auto& range = parameter.getNormalisableRange();
    const float clamped = static_cast<float>(korvale::parameters::clampToRange(parameter, number));
    value = range.snapToLegalValue(clamped);
    return true;
}
} // namespace

int QN02Processor::readSchemaVersion(const juce::ValueTree& tree)
{
    if (! tree.hasProperty(schemaVersionId))
        return 1;

    double number = 0.0;
    if (! parseNumber(tree[schemaVersionId].toString().toRawUTF8(), number))
        return -1;

    if (number != std::floor(number) || number < 1.0 || number > largestSchemaNumber)
        return -1;

    return static_cast<int>(number);
}

bool QN02Processor::isStoredSound(const juce::ValueTree& tree)
{
    return korvale::stateextras::isStoredSound(tree);
}

void QN02Processor::getStateInformation(juce::MemoryBlock& destData)
{
    auto copy = parameters.copyState();
    copy.setProperty(schemaVersionId, stateSchemaVersion, nullptr);
    copy.setProperty(editorPageId, editorPage.load(), nullptr);
    copy.setProperty(editorPageLockedId, editorPageLocked.load(), nullptr);
    // A project always records the window scale, the user's setting when the editor never chose one.
    copy.setProperty(editorScaleId, getEditorScale(), nullptr);

    if (auto xml = copy.createXml())
        copyXmlToBinary(*xml, destData);
}

void QN02Processor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto xml = korvale::xmlFromBinarySafely(data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName("QN02State"))
        return;

    const auto stored = juce::ValueTree::fromXml(*xml);
    if (! stored.isValid() || readSchemaVersion(stored) != stateSchemaVersion)
        return;

    auto next = parameters.copyState();
    for (auto* parameter : korvale::parameters::ranged(*this))
        if (float value = 0.0f; restoredValue(stored, *parameter, value))
            writeValue(next, parameter->getParameterID(), value);

    // A/B sounds, the preset identity and the live slot come from the document, never from
    // the live state; a state without a preset records the factory flag off.
    korvale::stateextras::replaceStoredExtras(stored, next, korvale::parameters::ids(*this),
                                              korvale::stateextras::MissingFactoryFlag::off);
    parameters.replaceState(next);
    undoManager.clearUndoHistory();

    double value = 0.0;
    if (korvale::parseStoredPropertyOr(stored, editorPageId, 0.0, value))
        editorPage.exchange(static_cast<int>(juce::jlimit(0.0, static_cast<double>(lastEditorPage), value)));

    if (korvale::parseStoredPropertyOr(stored, editorPageLockedId, 0.0, value))
        editorPageLocked.exchange(value >= korvale::storedSwitchOnThreshold);

    if (stored.hasProperty(editorScaleId) && korvale::parseStoredNumber(stored[editorScaleId], value) && value > 0.0)
        editorScale.exchange(korvale::snapWindowScale(static_cast<float>(value)));
}
