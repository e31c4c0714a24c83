#include "QN02TestSupport.h"
#include "shared/XmlGuard.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
using namespace qn02::test;

// Every seed and every input a QN-02 fuzz target once failed on, replayed through the same
// entry points the targets use: the state restore (raw and wrapped) and the preset reader.
juce::Array<juce::File> inputs(const char* kind)
{
    juce::Array<juce::File> files;
    for (const char* folder : { "corpus", "regressions" })
        files.addArray(juce::File(KORVALE_FUZZ_INPUTS).getChildFile(folder).getChildFile(kind)
                           .findChildFiles(juce::File::findFiles, false));
    return files;
}

TEST(QN02FuzzInputs, StateInputsRestoreAndNeverAimASaveOutsideThePresetFolder)
{
    korvale::test::TemporaryHome home;
    const auto files = inputs("qn02-state");
    ASSERT_FALSE(files.isEmpty());
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes));
        QN02Processor processor;
        processor.setStateInformation(bytes.getData(), static_cast<int>(bytes.getSize()));
        const auto xml = korvale::parseXmlSafely(bytes.toString());
        ASSERT_NE(xml, nullptr) << file.getFileName();
        restore(processor, stateBlob(*xml));

        const auto folder = QN02Processor::getUserPresetFolder();
        const auto saveOver = processor.getPresetFile();
        const auto saveAs = processor.getSaveTargetFile(processor.getPresetCategory(), processor.getPresetName());
        EXPECT_TRUE(saveOver == juce::File() || saveOver.isAChildOf(folder)) << file.getFileName();
        EXPECT_TRUE(saveAs == juce::File() || saveAs.isAChildOf(folder)) << file.getFileName();
        EXPECT_NE(savedDocument(processor), nullptr) << file.getFileName();
    }
}

TEST(QN02FuzzInputs, PresetInputsLoadOrReportWhy)
{
    const auto files = inputs("qn02-preset");
    ASSERT_FALSE(files.isEmpty());
    for (const auto& file : files)
    {
        QN02Processor processor;
        const PresetEntry entry { "Fuzz", "Input", true, {}, file.loadFileAsString() };
        juce::String error;
        int limited = -1;
        const bool loaded = processor.loadPreset(entry, error, &limited);
        EXPECT_EQ(loaded, error.isEmpty()) << file.getFileName();
        if (loaded)
        {
            EXPECT_GE(limited, 0);
            processor.switchAB();
            processor.copyAB();
            processor.undoManager.undo();
            processor.undoManager.undo();
        }
    }
}

// A project or preset nesting elements far deeper than any document of ours is refused before
// JUCE's recursive reader could overflow the stack; generated here rather than kept as a file.
TEST(QN02FuzzInputs, DeeplyNestedDocumentsAreRefusedNotFollowed)
{
    const auto document = "<QN02State schemaVersion=\"1\">" + juce::String::repeatedString("<ABSound>", 300000);

    QN02Processor processor;
    setPlain(processor, "strike", -3.0f);
    juce::MemoryBlock blob;
    blob.append("VC2!", 4);
    const auto size = static_cast<juce::uint32>(document.getNumBytesAsUTF8());
    blob.append(&size, 4);
    blob.append(document.toRawUTF8(), size);
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    EXPECT_EQ(plain(processor, "strike"), -3.0f);

    juce::String error;
    EXPECT_FALSE(processor.loadPreset({ "Fuzz", "Deep", true, {}, document }, error, nullptr));
    EXPECT_EQ(error, "Not an QN-02 preset: Deep");
}
} // namespace
