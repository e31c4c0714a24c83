#include "QN01TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Every seed and every input a fuzz target once failed on, replayed through the same entry
// points the targets use: the state restore (raw and wrapped) and the preset reader.
juce::Array<juce::File> inputs(const char* kind)
{
    juce::Array<juce::File> files;
    for (const char* folder : { "corpus", "regressions" })
        files.addArray(juce::File(KORVALE_FUZZ_INPUTS).getChildFile(folder).getChildFile(kind)
                           .findChildFiles(juce::File::findFiles, false));
    return files;
}

TEST(QN01FuzzInputs, StateInputsRestoreAndSaveAgain)
{
    const auto files = inputs("state");
    ASSERT_FALSE(files.isEmpty());
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes));
        QN01Processor processor;
        processor.setStateInformation(bytes.getData(), static_cast<int>(bytes.getSize()));
        if (const auto xml = juce::parseXML(bytes.toString()))
            qn01::test::restore(processor, qn01::test::stateBlob(*xml));

        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        EXPECT_NE(juce::AudioProcessor::getXmlFromBinary(saved.getData(), static_cast<int>(saved.getSize())), nullptr)
            << file.getFileName();
    }
}

TEST(QN01FuzzInputs, PresetInputsLoadOrReportWhy)
{
    const auto files = inputs("preset");
    ASSERT_FALSE(files.isEmpty());
    for (const auto& file : files)
    {
        QN01Processor processor;
        const PresetEntry entry { "Fuzz", "Input", true, {}, file.loadFileAsString() };
        juce::String error;
        int limited = 0;
        const bool loaded = processor.loadPreset(entry, error, &limited);
        EXPECT_EQ(loaded, error.isEmpty()) << file.getFileName();
        if (loaded)
        {
            processor.switchAB();
            processor.undo();
            processor.undo();
        }
    }
}
} // namespace
