/*
 * Saves and restores the processor's state as XML, with the parameters in host order plus a schema
 * version and the editor settings. Restoring parses the document and refuses it when the tag is
 * wrong, or when the version is unreadable or newer than currentSchemaVersion. It then migrates
 * each parameter from the stored version onto a copy of the live state and carries over the stored
 * extras. It replaces the state with one call. The editor settings are read after that, each with
 * its own default, and the undo history is cleared at the end.
 */
#include "compressor/QN01Processor.h"

#include "compressor/QN01Schema.h"
#include "shared/ParameterAccess.h"
#include "shared/ParseNumber.h"
#include "shared/SettingsFile.h"
#include "shared/StateExtras.h"
#include "shared/StoredNumber.h"
#include "shared/XmlGuard.h"

#include <cmath>

namespace
{
using korvale::parseStoredNumber;

const juce::Identifier schemaVersionId { "schemaVersion" };
const juce::Identifier editorPageId { "editorPage" };
const juce::Identifier editorPageLockedId { "editorPageLocked" };
const juce::Identifier colourShapeId { "colourShape" };
const juce::Identifier vuReferenceId { "vuReference" };
const juce::Identifier editorScaleId { "editorScale" };
const juce::Identifier valueId { "value" };
const juce::Identifier idId { "id" };

// Largest schema number read as one; anything beyond is not a version at all.
constexpr double largestSchemaNumber = 1000.0;
// Editor pages run from 0 to 3, and a stored page is clamped into that range.
constexpr int lastEditorPage = 3;
constexpr double defaultVuReference = -18.0;

// A stored number at or above the shared on-threshold becomes 1; anything else becomes 0.
double toSwitch(double value)
{
    return value >= korvale::storedSwitchOnThreshold ? 1.0 : 0.0;
}

// The stored "value" of the parameter id, when the document has one that parses.
bool storedValue(const juce::ValueTree& stored, const juce::String& id, double& value)
{
    // A missing child, a missing value or text that does not parse all give false, so each caller
    // applies its own default.
    const auto child = stored.getChildWithProperty(idId, id);
    return child.isValid() && child.hasProperty(valueId) && parseStoredNumber(child[valueId], value);
}

void writeValue(juce::ValueTree& next, const juce::String& id, double value)
{
    // Only a child that already exists in next is written; an id the live state lacks is skipped.
    auto child = next.getChildWithProperty(idId, id);
    if (child.isValid())
        child.setProperty(valueId, value, nullptr);
}

// The parameter values a stored document of version v gives the live state next.
void migrateParameters(const juce::ValueTree& stored, int version, juce::ValueTree& next)
{
    double value = 0.0;

    for (const auto& spec : QN01Processor::parameterSpecs)
    {
        const auto introduced = qn01::schema::introducedIn(spec.id);
        // Parameters newer than the document get 0, except mix, which gets 100. Stored values are
        // clamped to the spec's range, and parameters the document lacks keep their live value.
        if (version < introduced)
            writeValue(next, spec.id, juce::String(spec.id) == "mix" ? 100.0 : 0.0);
        else if (storedValue(stored, spec.id, value))
            writeValue(next, spec.id,
                       juce::jlimit(static_cast<double>(spec.min), static_cast<double>(spec.max), value));
    }

    // These are switches, so the spec pass's clamped raw number is overwritten with 0 or 1.
    for (const char* id : { "sidechainSource", "adaptiveRecovery" })
    {
        if (version < qn01::schema::introducedIn(id))
            writeValue(next, id, 0.0);
        else if (storedValue(stored, id, value))
            writeValue(next, id, toSwitch(value));
    }

    // inputTrim is clamped again to -24..12 after the spec pass.
    if (version < qn01::schema::introducedIn("inputTrim"))
        writeValue(next, "inputTrim", 0.0);
    else if (storedValue(stored, "inputTrim", value))
        writeValue(next, "inputTrim", juce::jlimit(-24.0, 12.0, value));

    // Unlike the others, a document new enough to have link but lacking it still gets 100 rather
    // than the live value.
    if (version < qn01::schema::introducedIn("link"))
        writeValue(next, "link", 100.0);
    else
        writeValue(next, "link", juce::jlimit(0.0, 100.0, storedValue(stored, "link", value) ? value : 100.0));

    // Switches whose absence from a document that has them means a fixed setting.
    struct SwitchRule
    {
        const char* id;
        double whenMissing;
    };
    // For example, a version 7 document gets smoothPeak 0 because it predates the parameter. A
    // version 8 document without smoothPeak gets toSwitch of its whenMissing value, 1.
    for (const auto& rule : { SwitchRule { "safetyClip", 0.0 }, SwitchRule { "smoothPeak", 1.0 },
                              SwitchRule { "driveComp", 1.0 }, SwitchRule { "sidechainSlope", 0.0 } })
    {
        if (version < qn01::schema::introducedIn(rule.id))
            writeValue(next, rule.id, 0.0);
        else
            writeValue(next, rule.id, toSwitch(storedValue(stored, rule.id, value) ? value : rule.whenMissing));
    }

    // Bypass has no version rule: only a stored value changes it, and otherwise the live bypass
    // stays.
    if (storedValue(stored, "bypass", value))
        writeValue(next, "bypass", toSwitch(value));
}

} // namespace

int QN01Processor::readSchemaVersion(const juce::ValueTree& tree)
{
    // A document without the property counts as version 1.
    if (! tree.hasProperty(schemaVersionId))
        return 1;

    double number = 0.0;
    // -1 marks a version that cannot be read; setStateInformation refuses it because it is below
    // 1.
    if (! parseNumber(tree[schemaVersionId].toString().toRawUTF8(), number))
        return -1;

    // For example, 2.5 and 5000 are refused, while 7.0 gives 7.
    if (number != std::floor(number) || std::abs(number) > largestSchemaNumber)
        return -1;

    return static_cast<int>(number);
}

bool QN01Processor::isStoredSound(const juce::ValueTree& tree)
{
    return korvale::stateextras::isStoredSound(tree);
}

juce::ValueTree QN01Processor::copyStateInParameterOrder()
{
    auto copy = parameters.copyState();
    // Moves each child that matches a parameter to the next front position, in host order.
    // Children that match no parameter end up after the moved ones.
    int position = 0;

    for (auto* parameter : korvale::parameters::ranged(*this))
        if (const auto child = copy.getChildWithProperty(idId, parameter->getParameterID()); child.isValid())
            copy.moveChild(copy.indexOf(child), position++, nullptr);

    return copy;
}

void QN01Processor::getStateInformation(juce::MemoryBlock& destData)
{
    auto copy = copyStateInParameterOrder();
    copy.setProperty(schemaVersionId, currentSchemaVersion, nullptr);
    copy.setProperty(editorPageId, editorPage.load(), nullptr);
    copy.setProperty(editorPageLockedId, editorPageLocked.load(), nullptr);
    copy.setProperty(colourShapeId, colourShape.load(), nullptr);
    copy.setProperty(vuReferenceId, vuReference.load(), nullptr);

    // Only a positive scale is written, so restoring such a document leaves editorScale unchanged.
    if (const float scale = editorScale.load(); scale > 0.0f)
        copy.setProperty(editorScaleId, scale, nullptr);

    // If createXml yields nothing, destData is left untouched.
    if (auto xml = copy.createXml())
        copyXmlToBinary(*xml, destData);
}

void QN01Processor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto xml = korvale::xmlFromBinarySafely(data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName("QN01State"))
        return;

    const auto stored = juce::ValueTree::fromXml(*xml);
    if (! stored.isValid())
        return;

    const int version = readSchemaVersion(stored);
    // A document newer than currentSchemaVersion is ignored as a whole rather than read in part.
    if (version < 1 || version > currentSchemaVersion)
        return;

    // Migration starts from a copy of the live state, so anything the document does not set keeps
    // its current value.
    auto next = parameters.copyState();
    migrateParameters(stored, version, next);
    // A/B sounds, the preset identity and the live slot come from the document, never from
    // the live state; a state without a preset has no factory flag.
    korvale::stateextras::replaceStoredExtras(stored, next, korvale::parameters::ids(*this),
                                              korvale::stateextras::MissingFactoryFlag::unset);
    parameters.replaceState(next);

    double value = 0.0;
    // The page and its lock change only when parseStoredPropertyOr returns true. colourShape, by
    // contrast, is always written, and it is false when that call fails.
    if (korvale::parseStoredPropertyOr(stored, editorPageId, 0.0, value))
        editorPage.exchange(static_cast<int>(juce::jlimit(0.0, static_cast<double>(lastEditorPage), value)));

    if (korvale::parseStoredPropertyOr(stored, editorPageLockedId, 0.0, value))
        editorPageLocked.exchange(value >= korvale::storedSwitchOnThreshold);

    colourShape.exchange(korvale::parseStoredPropertyOr(stored, colourShapeId, 0.0, value)
                         && value >= korvale::storedSwitchOnThreshold);

    // A failed parse falls back to -18, which snapVuReference then keeps if listed or replaces
    // with the first level.
    if (! korvale::parseStoredPropertyOr(stored, vuReferenceId, defaultVuReference, value))
        value = defaultVuReference;
    vuReference.exchange(snapVuReference(static_cast<float>(value)));

    // The scale changes only when the document stores one that parses.
    if (stored.hasProperty(editorScaleId) && parseStoredNumber(stored[editorScaleId], value))
        editorScale.exchange(korvale::snapWindowScale(static_cast<float>(value)));

    // Done last, so undo cannot step back to the state from before the load.
    undoManager.clearUndoHistory();
}
