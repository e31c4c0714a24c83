/*
 * Handles factory and user presets: listing, saving, loading, stepping, and telling whether the
 * live sound has moved from the loaded preset. Saving writes the captured sound, the schema
 * version, the category and the name as root attributes of an XML file. Loading accepts that form
 * or an exported state tree, reads every sound parameter, limits it to range, and applies the
 * whole sound in one undo transaction. The loaded preset's identity and reference sound are
 * recorded in the parameter state, and the name, category, modified and save-over queries read
 * them back. Files this instance loaded or saved are remembered as save-over targets.
 */
#include "transient-shaper/QN02Processor.h"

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
#include "transient-shaper/QN02Resources.h"
#include "transient-shaper/QN02Sound.h"

#include <cmath>

namespace
{
const char* const presetExtension = ".qn02preset";
const char* const presetRootType = "QN02Preset";
const char* const stateRootType = "QN02State";

// Schema versions of user preset files: 2 added sensitivity, 3 drive compensation.
constexpr int presetSchemaVersion = 3;
// A file below these versions may lack the parameter, and missingMeansOff then reads its absence
// as 0.
constexpr int sensitivityAddedIn = 2;
constexpr int driveCompAddedIn = 3;

// A read value further than this from its clamped value counts as limited.
constexpr double clampTolerance = 1e-6;

// The stored text of id: a root attribute of a preset file, or the "value" of the PARAM child
// of an exported state. Void when there is none.
juce::var storedValue(const juce::ValueTree& tree, const juce::String& id)
{
    if (tree.hasType(presetRootType))
        return tree[juce::Identifier(id)];

    return tree.getChildWithProperty("id", id)["value"];
}

// Files from before a parameter existed hold no value for it: it was off then.
bool missingMeansOff(const juce::String& id, int version)
{
    // A schema 1 file without sensitivity loads it as 0. At schema 3 a missing driveComp is not
    // excused and goes to parseStoredNumber like any other stored value.
    return (id == "sensitivity" && version < sensitivityAddedIn) || (id == "driveComp" && version < driveCompAddedIn);
}
} // namespace

const juce::StringArray& QN02Processor::getPresetCategories()
{
    static const juce::StringArray categories { "Kick",   "Snare",       "Toms & Percussion", "Room & Overheads",
                                                "Bass",   "Loops & Mix", "External Trigger",  "Drive",
                                                "Utility" };
    return categories;
}

const PresetArray& QN02Processor::getFactoryPresets()
{
    // Built on the first call and shared by every instance afterwards.
    static const PresetArray presets = buildFactoryPresetList();
    return presets;
}

PresetArray QN02Processor::buildFactoryPresetList()
{
    return korvale::factoryPresetsFrom(qn02::resources::table(), presetExtension, getPresetCategories());
}

juce::File QN02Processor::getUserPresetFolder()
{
    return korvale::companyUserFolder("QN-02").getChildFile("Presets");
}

juce::String QN02Processor::categoryForFile(const juce::File& file)
{
    return korvale::presetCategoryForFile(getUserPresetFolder(), file);
}

PresetArray QN02Processor::getPresetList() const
{
    // Factory presets come first and user files after them, so an index returned by stepPreset
    // counts factory entries first.
    PresetArray list = getFactoryPresets();
    list.addArray(korvale::findUserPresets(getUserPresetFolder(), juce::String("*") + presetExtension));
    return list;
}

bool QN02Processor::savePreset(const juce::File& file, juce::String& error)
{
    // A saved file is always a user preset; its category comes from where the file sits under the
    // user preset folder.
    const PresetEntry entry { categoryForFile(file), file.getFileNameWithoutExtension(), false, file, {} };

    juce::ValueTree tree(presetRootType);
    tree.copyPropertiesFrom(captureSound(), nullptr);
    tree.setProperty("schemaVersion", presetSchemaVersion, nullptr);
    tree.setProperty("category", entry.category, nullptr);
    tree.setProperty("name", entry.name, nullptr);

    // JUCE's default text form: declaration, CR LF line ends, attributes wrapped at 60 columns.
    const auto xml = tree.createXml();
    const auto text = xml != nullptr ? xml->toString() : juce::String();
    // sizeInBytes includes the terminating null, hence the - 1 in the write below.
    const auto utf8 = text.toUTF8();

    // Short-circuit order: nothing touches the disk unless the XML exists and the extension
    // matches, and the parent folder is created before the temporary-file write.
    const bool written = xml != nullptr && file.hasFileExtension(presetExtension)
                         && file.getParentDirectory().createDirectory().wasOk()
                         && korvale::writeViaTemporaryFile(file, utf8.getAddress(), utf8.sizeInBytes() - 1);
    if (! written)
    {
        error = "Could not write " + file.getFullPathName();
        return false;
    }

    rememberPresetFile(file);
    // The identity change gets its own named transaction; the empty one opened after it keeps
    // later edits out of it.
    undoManager.beginNewTransaction("Save preset");
    setPresetInfo(entry);
    undoManager.beginNewTransaction();
    return true;
}

bool QN02Processor::loadPresetFile(const juce::File& file, juce::String& error, int* limitedCount)
{
    const PresetEntry entry { categoryForFile(file), file.getFileNameWithoutExtension(), false, file, {} };
    return loadPreset(entry, error, limitedCount);
}

bool QN02Processor::loadPreset(const PresetEntry& entry, juce::String& error, int* limitedCount)
{
    const auto xml = korvale::parsePresetXml(entry);
    if (xml == nullptr)
    {
        // Factory presets are named in the message, user files by their full path.
        error = "Not an QN-02 preset: " + (entry.isFactory ? entry.name : entry.file.getFullPathName());
        return false;
    }

    if (! applyPresetTree(juce::ValueTree::fromXml(*xml), entry, error, limitedCount))
        return false;

    // Only user files become save-over targets; factory entries are never remembered.
    if (! entry.isFactory)
        rememberPresetFile(entry.file);
    return true;
}

bool QN02Processor::applyPresetTree(const juce::ValueTree& tree, const PresetEntry& entry, juce::String& error,
                                    int* limitedCount)
{
    if (! tree.isValid() || ! (tree.hasType(presetRootType) || tree.hasType(stateRootType)))
    {
        error = "Not an QN-02 preset";
        return false;
    }

    // -1 for an unreadable version is refused by the same check as one above the current schema.
    const int version = readSchemaVersion(tree);
    if (version < 1 || version > presetSchemaVersion)
    {
        error = "Preset from a newer QN-02 (schema " + juce::String(version) + ")";
        return false;
    }

    // Values are gathered into a separate tree first, so a preset with any invalid value changes
    // nothing.
    juce::ValueTree sound(qn02::sound::soundType);
    int clamped = 0;

    for (auto* parameter : qn02::sound::parameters(*this))
    {
        const auto id = parameter->getParameterID();
        const auto stored = storedValue(tree, id);

        double value = 0.0;
        if (stored.isVoid() && missingMeansOff(id, version))
            value = 0.0;
        else if (! korvale::parseStoredNumber(stored, value))
        {
            error = "Incomplete or invalid preset (" + id + ")";
            return false;
        }

        // Limited to the range, not snapped to the step: a preset keeps the values it holds.
        const double limited = korvale::parameters::clampToRange(*parameter, value);
        // With a 0 to 100 range, a stored 120 becomes 100 and is counted; a stored 50 passes
        // unchanged.
        if (std::abs(limited - value) > clampTolerance)
            ++clamped;
        sound.setProperty(id, limited, nullptr);
    }

    // The sound and the preset identity change together in one named transaction, which undo
    // reverses as one step.
    undoManager.beginNewTransaction("Load preset");
    applySound(sound);
    setPresetInfo(entry);
    undoManager.beginNewTransaction();

    // limitedCount is optional and written only on success.
    if (limitedCount != nullptr)
        *limitedCount = clamped;
    return true;
}

void QN02Processor::setPresetInfo(const PresetEntry& entry)
{
    juce::ValueTree presetSound(korvale::presetidentity::soundType());
    // The reference sound is captured after applySound, so isPresetModified compares against the
    // values as actually applied.
    presetSound.copyPropertiesFrom(captureSound(), nullptr);
    korvale::presetidentity::record(parameters.state, entry, presetSound, &undoManager);
}

int QN02Processor::stepPreset(int direction, juce::String& error)
{
    const auto list = getPresetList();
    const int target =
        korvale::presetStepTarget(list, isFactoryPreset(), getPresetCategory(), getPresetName(), direction);
    if (target < 0)
        return -1;

    // The index into list of the preset loaded, or -1 when there is no target or loading failed.
    return loadPreset(list.getReference(target), error, nullptr) ? target : -1;
}

juce::String QN02Processor::getPresetName() const
{
    return korvale::presetidentity::name(parameters.state);
}

juce::String QN02Processor::getPresetCategory() const
{
    return korvale::presetidentity::category(parameters.state);
}

bool QN02Processor::isFactoryPreset() const
{
    return korvale::presetidentity::isFactory(parameters.state);
}

juce::File QN02Processor::getPresetFile() const
{
    // Only a preset file the user keeps in the preset folder, or one this instance itself
    // loaded or saved, may be replaced.
    return korvale::saveOverTargetAt(korvale::presetidentity::filePath(parameters.state), getUserPresetFolder(),
                                     presetExtension, presetFilesOfThisInstance);
}

bool QN02Processor::isPresetModified() const
{
    const auto presetSound = korvale::presetidentity::sound(parameters.state);
    // With no reference sound or no preset name, nothing counts as modified.
    if (! presetSound.isValid() || getPresetName().isEmpty())
        return false;

    for (auto* parameter : qn02::sound::parameters(*this))
    {
        double stored = 0.0;
        // Parameters missing from the reference sound or unreadable there are skipped rather than
        // counted as changed.
        if (korvale::parseStoredNumber(presetSound[juce::Identifier(parameter->getParameterID())], stored)
            && korvale::movedFromPresetValue(korvale::parameters::plainValue(*parameter), stored))
            return true;
    }

    return false;
}

juce::File QN02Processor::getSaveTargetFile(const juce::String& folder, const juce::String& name) const
{
    return korvale::presetSaveTarget(getUserPresetFolder(), folder, name, presetExtension);
}

void QN02Processor::rememberPresetFile(const juce::File& file)
{
    presetFilesOfThisInstance.addIfNotAlreadyThere(file);
}
