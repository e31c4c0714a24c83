/*
 * Lists, loads, steps through and saves QN-01 presets, and records which preset the current sound
 * came from. Factory presets come from embedded resources and user presets from a folder, joined
 * in one list with factory entries first. Loading parses the XML and validates every parameter
 * before changing any. It then applies them in one undo transaction together with a record of the
 * loaded sound, which isPresetModified later compares live values against. Saving writes the
 * parameter state without per-instance properties and records the saved file the same way.
 */
#include "compressor/QN01Processor.h"

#include "compressor/QN01Resources.h"
#include "compressor/QN01Schema.h"
#include "shared/FactoryPresetList.h"
#include "shared/ParameterAccess.h"
#include "shared/PlatformFolders.h"
#include "shared/PresetFileRead.h"
#include "shared/PresetFolder.h"
#include "shared/PresetIdentity.h"
#include "shared/PresetPaths.h"
#include "shared/PresetStep.h"
#include "shared/StoredNumber.h"
#include "shared/TemporaryFileWrite.h"

namespace
{
using korvale::parseStoredNumber;

// One extension for factory lookup, user search, save targets and save-over checks.
const char* const presetExtension = ".qn01preset";
const char* const notAPresetMessage = "This is not an QN-01 preset.";
} // namespace

const juce::StringArray& QN01Processor::getPresetCategories()
{
    static const juce::StringArray categories { "Vocals",   "Drums",     "Bass",      "Guitars & Keys", "Mix Bus",
                                                "Parallel", "Sidechain", "Character", "Utility" };
    return categories;
}

const PresetArray& QN01Processor::getFactoryPresets()
{
    // Function-local static: built on the first call and shared by every instance afterwards.
    static const PresetArray presets = buildFactoryPresetList();
    return presets;
}

PresetArray QN01Processor::buildFactoryPresetList()
{
    return korvale::factoryPresetsFrom(qn01::resources::table(), presetExtension, getPresetCategories());
}

juce::File QN01Processor::getUserPresetFolder()
{
    return korvale::companyUserFolder("QN-01").getChildFile("Presets");
}

juce::String QN01Processor::categoryForFile(const juce::File& file)
{
    return korvale::presetCategoryForFile(getUserPresetFolder(), file);
}

PresetArray QN01Processor::getPresetList() const
{
    // Factory entries first, user files after; the indices stepPreset returns refer to this
    // combined order.
    PresetArray list = getFactoryPresets();
    list.addArray(korvale::findUserPresets(getUserPresetFolder(), juce::String("*") + presetExtension));
    return list;
}

bool QN01Processor::loadPreset(const PresetEntry& entry, juce::String& error, int* limitedCount)
{
    // A failed parse and a root with another tag give the same message.
    const auto xml = korvale::parsePresetXml(entry);

    if (xml == nullptr || ! xml->hasTagName("QN01State"))
    {
        error = notAPresetMessage;
        return false;
    }

    if (! applyPresetTree(juce::ValueTree::fromXml(*xml), entry, error, limitedCount))
        return false;

    // Only user files are remembered, so getPresetFile can offer save-over for them even outside
    // the user folder.
    if (! entry.isFactory)
        rememberPresetFile(entry.file);
    return true;
}

bool QN01Processor::applyPresetTree(const juce::ValueTree& tree, const PresetEntry& entry, juce::String& error,
                                    int* limitedCount)
{
    // readSchemaVersion gives -1 for a malformed version; this check rejects it along with
    // versions above currentSchemaVersion.
    const int version = readSchemaVersion(tree);
    if (version < 1 || version > currentSchemaVersion)
    {
        error = "Unsupported preset version.";
        return false;
    }

    struct Change
    {
        juce::RangedAudioParameter* parameter;
        double value;
    };
    // All values are collected before any is set, so a missing or unreadable entry fails with no
    // parameter changed.
    std::vector<Change> changes;
    int clamped = 0;

    for (auto* parameter : korvale::parameters::ranged(*this))
    {
        const auto id = parameter->getParameterID();
        // Exempt ids are neither read from nor written to presets.
        if (qn01::schema::isPresetExempt(id))
            continue;

        double value = 0.0;
        if (version < qn01::schema::introducedIn(id))
        {
            // A preset older than the parameter gets a fixed value, e.g. a version 3 file and a
            // parameter introduced in 5 give 100 for mix or link and 0 for others.
            value = id == "mix" || id == "link" ? 100.0 : 0.0;
        }
        else
        {
            const auto child = tree.getChildWithProperty("id", id);
            if (! child.isValid() || ! child.hasProperty("value") || ! parseStoredNumber(child["value"], value))
            {
                error = "Incomplete or invalid preset: " + id;
                return false;
            }
        }

        // Judged in single precision, as the parameter holds it: a file's "0.1" is not below
        // a range that starts at 0.1f.
        const auto& range = parameter->getNormalisableRange();
        const float single = static_cast<float>(value);
        if (single < range.start || single > range.end)
            ++clamped;

        // Out-of-range values are counted, then clamped rather than refused.
        changes.push_back({ parameter, korvale::parameters::clampToRange(*parameter, value) });
    }

    // Gestures and the preset record share one named transaction, so one undo restores both sound
    // and identity; the empty transaction after keeps later edits out of it.
    undoManager.beginNewTransaction("Load preset");
    for (const auto& change : changes)
        korvale::parameters::setAsGesture(*change.parameter, change.value);
    setPresetInfo(entry);
    undoManager.beginNewTransaction();

    // limitedCount is optional and written only on success.
    if (limitedCount != nullptr)
        *limitedCount = clamped;
    return true;
}

void QN01Processor::setPresetInfo(const PresetEntry& entry)
{
    // The plain values as applied, against which isPresetModified measures later edits.
    juce::ValueTree sound(korvale::presetidentity::soundType());
    for (auto* parameter : korvale::parameters::ranged(*this))
        if (! qn01::schema::isPresetExempt(parameter->getParameterID()))
            sound.setProperty(parameter->getParameterID(), korvale::parameters::plainValue(*parameter), nullptr);

    // Recorded through the undo manager, so undoing a load also brings back the previous preset
    // identity.
    korvale::presetidentity::record(parameters.state, entry, sound, &undoManager);
}

bool QN01Processor::loadPresetFile(const juce::File& file, juce::String& error, int* limitedCount)
{
    // A file loaded directly is a user entry: category from its place under the user folder, name
    // from the file name.
    const PresetEntry entry { categoryForFile(file), file.getFileNameWithoutExtension(), false, file, {} };
    return loadPreset(entry, error, limitedCount);
}

int QN01Processor::stepPreset(int direction, juce::String& error)
{
    const auto list = getPresetList();
    // Steps from the current preset's identity; a negative target means there is nowhere to go.
    const int target =
        korvale::presetStepTarget(list, isFactoryPreset(), getPresetCategory(), getPresetName(), direction);
    if (target < 0)
        return -1;

    // -1 both when there is no target, leaving error untouched, and when loading fails, which sets
    // error.
    return loadPreset(list.getReference(target), error, nullptr) ? target : -1;
}

bool QN01Processor::isPresetModified() const
{
    const auto sound = korvale::presetidentity::sound(parameters.state);
    // With no recorded sound or no name there is nothing to differ from.
    if (! sound.isValid() || getPresetName().isEmpty())
        return false;

    for (auto* parameter : korvale::parameters::ranged(*this))
    {
        if (qn01::schema::isPresetExempt(parameter->getParameterID()))
            continue;

        double stored = 0.0;
        // Parameters the record holds no number for are skipped rather than counted as moved.
        if (! parseStoredNumber(sound[juce::Identifier(parameter->getParameterID())], stored))
            continue;

        if (korvale::movedFromPresetValue(korvale::parameters::plainValue(*parameter), stored))
            return true;
    }

    return false;
}

bool QN01Processor::savePreset(const juce::File& file, juce::String& error)
{
    // Starts from the live state in parameter order, so files list parameters as the table does.
    auto copy = copyStateInParameterOrder();
    copy.setProperty("schemaVersion", currentSchemaVersion, nullptr);

    // Walks backwards so removing a child does not shift the ones still to visit.
    for (int i = copy.getNumChildren(); --i >= 0;)
    {
        const auto child = copy.getChild(i);
        if (isStoredSound(child) || qn01::schema::isPresetExempt(child["id"].toString()))
            copy.removeChild(i, nullptr);
    }

    // Per-instance properties stay out of the file: the A/B slot and the current preset identity.
    for (const auto* id : { "abSlot", "presetName", "presetCategory", "presetFactory", "presetFile" })
        copy.removeProperty(id, nullptr);

    const auto xml = copy.createXml();
    const auto text = xml != nullptr ? xml->toString() : juce::String();
    const auto utf8 = text.toUTF8();

    // sizeInBytes counts the terminating null, hence the minus one; the text goes to disk through
    // a temporary file.
    if (xml == nullptr || ! korvale::writeViaTemporaryFile(file, utf8.getAddress(), utf8.sizeInBytes() - 1))
    {
        error = "Could not write preset file.";
        return false;
    }

    // After a successful write the file becomes the preset identity in its own undo transaction,
    // as with loading.
    rememberPresetFile(file);
    undoManager.beginNewTransaction("Save preset");
    setPresetInfo({ categoryForFile(file), file.getFileNameWithoutExtension(), false, file, {} });
    undoManager.beginNewTransaction();
    return true;
}

juce::String QN01Processor::getPresetName() const
{
    return korvale::presetidentity::name(parameters.state);
}

juce::String QN01Processor::getPresetCategory() const
{
    return korvale::presetidentity::category(parameters.state);
}

bool QN01Processor::isFactoryPreset() const
{
    return korvale::presetidentity::isFactory(parameters.state);
}

juce::File QN01Processor::getPresetFile() const
{
    // Only a preset file the user keeps in the preset folder, or one this instance itself
    // loaded or saved, may be replaced.
    return korvale::saveOverTargetAt(korvale::presetidentity::filePath(parameters.state), getUserPresetFolder(),
                                     presetExtension, presetFilesOfThisInstance);
}

juce::File QN01Processor::getSaveTargetFile(const juce::String& folder, const juce::String& name) const
{
    return korvale::presetSaveTarget(getUserPresetFolder(), folder, name, presetExtension);
}

void QN01Processor::rememberPresetFile(const juce::File& file)
{
    // Adding a file already listed changes nothing.
    presetFilesOfThisInstance.addIfNotAlreadyThere(file);
}
