#include "QN02TestSupport.h"
#include "support/FuzzInputs.h"
#include "support/HostileDocuments.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
using namespace qn02::test;

// Every seed and every input a QN-02 fuzz target once failed on, replayed through the same
// entry points the targets use: the state restore (raw and wrapped) and the preset reader.
juce::Array<juce::File> inputs(const char* kind)
{
    return korvale::test::fuzzInputs(juce::File(KORVALE_FUZZ_INPUTS), kind);
}

// The bytes as the document of a state blob, unchanged.
juce::MemoryBlock wrappedBytes(const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock blob;
    blob.append("VC2!", 4);
    const auto size = static_cast<juce::uint32>(bytes.getSize());
    blob.append(&size, 4);
    blob.append(bytes.getData(), bytes.getSize());
    return blob;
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
        restore(processor, wrappedBytes(bytes));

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
    const auto deep = "<QN02State schemaVersion=\"1\">" + juce::String::repeatedString("<ABSound>", 300000);
    // Found by the preset fuzz target: JUCE's reader loops for ever on a processing
    // instruction inside an element when text follows it.
    const juce::String looping = "<QN02State><?x?>text</QN02State>";

    for (const auto& document : { deep, looping })
    {
        QN02Processor processor;
        setPlain(processor, "strike", -3.0f);
        restore(processor, wrappedBytes({ document.toRawUTF8(), document.getNumBytesAsUTF8() }));
        EXPECT_EQ(plain(processor, "strike"), -3.0f);

        juce::String error;
        EXPECT_FALSE(processor.loadPreset({ "Fuzz", "Odd", true, {}, document }, error, nullptr));
        EXPECT_EQ(error, "Not an QN-02 preset: Odd");
    }
}

// Each shape of hostile input, around a document that would set strike if it were read: the
// state restore changes nothing and the preset reader says it is no preset.
TEST(QN02FuzzInputs, HostileDocumentsChangeNothing)
{
    const std::string start = "<QN02State schemaVersion=\"1\"><PARAM id=\"strike\" value=\"6\"/>";
    const std::string end = "</QN02State>";
    const auto documents = korvale::test::hostileDocuments(start, end, juce::File(KORVALE_FUZZ_INPUTS));
    ASSERT_GT(documents.back().bytes.size(), 900u); // the over-read input
    for (const auto& [shape, bytes, readable] : documents)
    {
        QN02Processor processor;
        setPlain(processor, "strike", -3.0f);
        processor.setStateInformation(bytes.data(), static_cast<int>(bytes.size()));
        restore(processor, wrappedBytes({ bytes.data(), bytes.size() }));
        EXPECT_EQ(plain(processor, "strike"), readable ? 6.0f : -3.0f) << shape;

        juce::String error;
        const PresetEntry entry {
            "Fuzz", "Odd", true, {}, juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()))
        };
        EXPECT_FALSE(processor.loadPreset(entry, error, nullptr)) << shape;
        EXPECT_EQ(error == "Not an QN-02 preset: Odd", ! readable) << shape << ": " << error;
    }
}
} // namespace
