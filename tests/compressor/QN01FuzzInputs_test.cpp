#include "QN01TestSupport.h"
#include "support/FuzzInputs.h"
#include "support/HostileDocuments.h"

#include <gtest/gtest.h>

namespace
{
// Every seed and every input a fuzz target once failed on, replayed through the same entry
// points the targets use: the state restore (raw, and wrapped as a project would carry it)
// and the preset reader.
juce::Array<juce::File> inputs(const char* kind)
{
    return korvale::test::fuzzInputs(juce::File(KORVALE_FUZZ_INPUTS), kind);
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
        qn01::test::restore(processor, qn01::test::wrappedText(bytes.getData(), bytes.getSize()));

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

// Found by the fuzz targets: JUCE's XML reader descends once per nested element, so a project
// or preset nesting a few hundred thousand elements overflowed the stack. Generated here
// rather than kept as files of nearly a megabyte.
TEST(QN01FuzzInputs, DeeplyNestedDocumentsAreRefusedNotFollowed)
{
    const auto nested = juce::String::repeatedString("<a>", 300000);

    QN01Processor processor;
    qn01::test::setPlain(processor, "threshold", -30.0f);
    const auto document = "<QN01State schemaVersion=\"10\">" + nested;
    qn01::test::restore(processor, qn01::test::wrappedText(document.toRawUTF8(), document.getNumBytesAsUTF8()));
    EXPECT_EQ(qn01::test::plain(processor, "threshold"), -30.0f);

    juce::String error;
    EXPECT_FALSE(processor.loadPreset({ "Fuzz", "Deep", true, {}, document }, error, nullptr));
    EXPECT_EQ(error, "This is not an QN-01 preset.");
}

// Each shape of hostile input, around a document that would set the threshold if it were read:
// the state restore changes nothing and the preset reader says it is no preset.
TEST(QN01FuzzInputs, HostileDocumentsChangeNothing)
{
    const std::string start = "<QN01State schemaVersion=\"10\"><PARAM id=\"threshold\" value=\"-10\"/>";
    const std::string end = "</QN01State>";
    const auto documents = korvale::test::hostileDocuments(start, end, juce::File(KORVALE_FUZZ_INPUTS));
    ASSERT_GT(documents.back().bytes.size(), 900u); // the over-read input
    for (const auto& [shape, bytes, readable] : documents)
    {
        QN01Processor processor;
        qn01::test::setPlain(processor, "threshold", -30.0f);
        processor.setStateInformation(bytes.data(), static_cast<int>(bytes.size()));
        qn01::test::restore(processor, qn01::test::wrappedText(bytes.data(), bytes.size()));
        EXPECT_EQ(qn01::test::plain(processor, "threshold"), readable ? -10.0f : -30.0f) << shape;

        juce::String error;
        const PresetEntry entry {
            "Fuzz", "Odd", true, {}, juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()))
        };
        EXPECT_FALSE(processor.loadPreset(entry, error, nullptr)) << shape;
        EXPECT_EQ(error == "This is not an QN-01 preset.", ! readable) << shape << ": " << error;
    }
}
} // namespace
