#pragma once

// Preset rules both plug-ins keep alike, as a typed suite each plug-in's test suite instantiates
// with its traits:
//
//     INSTANTIATE_TYPED_TEST_SUITE_P(QN01, PresetRules, QN01PresetTraits);
//
// The traits name the processor, its preset extension, a state document as its restore reads
// one (stateDocument()), a readable user preset text, the factory preset a failed save starts
// from and its name, the list's length with one user preset "Zed", its first and next-to-last
// names, the messages of a failed write and of a file that is no preset, and the targets its
// save refuses beyond a folder or a file in the way (refusedTargets(presetFolder)).
#include "support/PresetTestSupport.h"
#include "support/ProcessorTestSupport.h"

namespace korvale::test
{
template <typename Traits>
class PresetRules : public PresetFolderTest<typename Traits::Processor>
{
protected:
    static juce::String ext() { return Traits::extension; }
};

TYPED_TEST_SUITE_P(PresetRules);

TYPED_TEST_P(PresetRules, StepsThroughTheWholeListAndWrapsAround)
{
    auto& processor = this->processor;
    auto& error = this->error;
    const auto zed = this->writeUser("Zed" + this->ext(), TypeParam::presetText());
    const int count = processor.getPresetList().size();
    ASSERT_EQ(count, TypeParam::listLengthWithZed);

    // No current preset: forward loads the first, backward the last.
    typename TypeParam::Processor fresh;
    EXPECT_EQ(fresh.stepPreset(-1, error), count - 1);
    EXPECT_EQ(fresh.getPresetName(), "Zed");
    EXPECT_EQ(processor.stepPreset(1, error), 0);
    EXPECT_EQ(processor.getPresetName(), TypeParam::firstPresetName);
    EXPECT_EQ(processor.stepPreset(-1, error), count - 1);
    EXPECT_EQ(processor.getPresetName(), "Zed");
    EXPECT_EQ(processor.stepPreset(1, error), 0);
    EXPECT_EQ(processor.getPresetName(), TypeParam::firstPresetName);
    EXPECT_EQ(processor.stepPreset(0, error), count - 1); // 0 steps backwards
    EXPECT_EQ(processor.stepPreset(-1, error), count - 2);
    EXPECT_EQ(processor.getPresetName(), TypeParam::nextToLastPresetName);

    // A step that lands on a broken file reports it.
    this->writeUser("Zed" + this->ext(), "broken");
    error.clear();
    EXPECT_EQ(processor.stepPreset(1, error), -1);
    EXPECT_EQ(error, TypeParam::notAPresetFile(zed));
}

TYPED_TEST_P(PresetRules, AFailedSaveReportsAndChangesNothing)
{
    auto& processor = this->processor;
    auto& error = this->error;
    const auto folder = this->presetFolder();
    ASSERT_TRUE(processor.loadPreset(TypeParam::Processor::getFactoryPresets()[TypeParam::failedSaveFactoryIndex],
                                     error, nullptr));
    processor.undoManager.beginNewTransaction();
    const auto folderInTheWay = folder.getChildFile("Taken" + this->ext());
    ASSERT_TRUE(folderInTheWay.createDirectory());
    const auto fileInTheWay = this->writeUser("Blocked", "a file where a folder should be");
    const auto original = this->writeUser("Keep" + this->ext(), "original");

    auto targets = TypeParam::refusedTargets(folder);
    targets.insert(targets.begin(), { folderInTheWay, fileInTheWay.getChildFile("New" + this->ext()) });
    for (const auto& target : targets)
    {
        error.clear();
        EXPECT_FALSE(processor.savePreset(target, error)) << target.getFullPathName();
        EXPECT_EQ(error, TypeParam::couldNotWrite(target));
        EXPECT_EQ(processor.getPresetName(), TypeParam::failedSaveFactoryName);
        EXPECT_TRUE(processor.isFactoryPreset());
        EXPECT_EQ(processor.undoManager.getUndoDescription(), "Load preset");
    }
    EXPECT_TRUE(folderInTheWay.isDirectory());
    EXPECT_EQ(original.loadFileAsString(), "original");
    for (const auto& target : TypeParam::refusedTargets(folder))
        EXPECT_FALSE(target.exists()) << target.getFullPathName();
    // The three files and folders made here, and no temporary file left behind.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 3);
    EXPECT_TRUE(folder.findChildFiles(juce::File::findFiles, true, "*.tmp").isEmpty());
}

TYPED_TEST_P(PresetRules, ARestoredStateCannotAimASaveOutsideThePresetFolder)
{
    auto& processor = this->processor;
    auto& error = this->error;
    const auto folder = this->presetFolder();
    const auto& home = this->home;
    // Files a crafted project might name: outside the folder, climbing out of it, not presets.
    const auto outside = home.path().getChildFile("Documents/victim" + this->ext());
    outside.getParentDirectory().createDirectory();
    outside.replaceWithText("precious");
    const auto inside = this->writeUser("Drums/Kick" + this->ext(), TypeParam::presetText());
    const auto climbing = folder.getFullPathName() + "/Drums/../../../../Documents/victim" + this->ext();

    for (const juce::String& path :
         { outside.getFullPathName(), climbing, juce::String("/etc/passwd"), "relative/Kick" + this->ext(),
           "~/Documents/victim" + this->ext(), folder.getFullPathName(),
           folder.getChildFile("Nope" + this->ext()).getFullPathName(),
           folder.getChildFile("Drums").getFullPathName() })
    {
        auto document = TypeParam::stateDocument();
        document.setAttribute("presetName", "../../../Documents/victim");
        document.setAttribute("presetCategory", "../../..");
        document.setAttribute("presetFactory", "0");
        document.setAttribute("presetFile", path);
        restore(processor, stateBlob(document));
        ASSERT_EQ(processor.getPresetName(), "../../../Documents/victim");

        EXPECT_EQ(processor.getPresetFile(), juce::File()) << path;
        EXPECT_EQ(processor.getSaveTargetFile(processor.getPresetCategory(), processor.getPresetName()), juce::File());
        EXPECT_EQ(processor.getSaveTargetFile("", processor.getPresetName()), juce::File());
    }

    const std::pair<const char*, const char*> hostileNames[] = {
        { "", "/etc/x" }, { "", "a\\b" }, { "/abs", "n" }, { "C:", "n" },       { "", "CON" },
        { "a/./b", "n" }, { "", "" },     { "", ".." },    { "", "tab\tname" }, { "dots.", "n" },
    };
    for (const auto& [hostileFolder, name] : hostileNames)
        EXPECT_EQ(processor.getSaveTargetFile(hostileFolder, name), juce::File()) << hostileFolder << " | " << name;
    EXPECT_EQ(processor.getSaveTargetFile("Drums/Kicks", "Punchy & Short"),
              folder.getChildFile("Drums/Kicks/Punchy & Short" + this->ext()));

    // A preset the user keeps in the folder may be saved over.
    auto legit = TypeParam::stateDocument();
    legit.setAttribute("presetFile", inside.getFullPathName());
    restore(processor, stateBlob(legit));
    EXPECT_EQ(processor.getPresetFile(), inside);

    // A file this instance loaded itself from elsewhere may be too (loading from anywhere
    // stays possible); a restored state naming it does not make another instance trust it.
    const auto elsewhere = home.path().getChildFile("Elsewhere/Mine" + this->ext());
    elsewhere.getParentDirectory().createDirectory();
    elsewhere.replaceWithText(TypeParam::presetText());
    ASSERT_TRUE(processor.loadPresetFile(elsewhere, error, nullptr)) << error;
    EXPECT_EQ(processor.getPresetFile(), elsewhere);

    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    typename TypeParam::Processor other;
    restore(other, blob);
    EXPECT_EQ(other.getPresetName(), "Mine");
    EXPECT_EQ(other.getPresetFile(), juce::File());
    EXPECT_EQ(outside.loadFileAsString(), "precious");
}

REGISTER_TYPED_TEST_SUITE_P(PresetRules, StepsThroughTheWholeListAndWrapsAround, AFailedSaveReportsAndChangesNothing,
                            ARestoredStateCannotAimASaveOutsideThePresetFolder);
} // namespace korvale::test
