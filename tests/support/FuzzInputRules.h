#pragma once

// The fuzz targets' inputs replayed through the entry points they use, the same rules for both
// plug-ins: a typed suite each plug-in's test suite instantiates with its own traits,
//
//     INSTANTIATE_TYPED_TEST_SUITE_P(QN01, FuzzInputRules, QN01FuzzTraits);
//
// where the traits name the processor, the fuzz input folders, the state document's root and
// schema version, a sound parameter with a value set before and a value a readable document
// sets, an element name of the state, the preset reader's "no preset" message for an entry
// name, and how the plug-in undoes.
#include "shared/PresetEntry.h"
#include "support/FuzzInputs.h"
#include "support/HostileDocuments.h"
#include "support/ProcessorTestSupport.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace korvale::test
{
template <typename Traits>
class FuzzInputRules : public testing::Test
{
protected:
    using Processor = typename Traits::Processor;

    static juce::Array<juce::File> inputs(const char* kind)
    {
        return fuzzInputs(juce::File(KORVALE_FUZZ_INPUTS), kind);
    }

    // The bytes as the document of a state blob, as they are and with a terminating zero.
    static std::vector<juce::MemoryBlock> wrappings(const void* data, size_t size)
    {
        juce::MemoryBlock exact;
        exact.append("VC2!", 4);
        const auto count = static_cast<juce::uint32>(size);
        exact.append(&count, 4);
        exact.append(data, size);
        return { exact, wrappedText(data, size) };
    }

    static juce::String stateOpen()
    {
        return juce::String("<") + Traits::stateRoot + " schemaVersion=\"" + Traits::stateVersion + "\">";
    }
    static juce::String stateClose() { return juce::String("</") + Traits::stateRoot + ">"; }

    TemporaryHome home;
};

TYPED_TEST_SUITE_P(FuzzInputRules);

// Every state input restores, raw and wrapped; the state saves again, and never names a file
// outside the user preset folder to save over or into.
TYPED_TEST_P(FuzzInputRules, StateInputsRestoreSaveAgainAndNeverAimASaveOutsideThePresetFolder)
{
    const auto files = this->inputs(TypeParam::stateInputs);
    ASSERT_FALSE(files.isEmpty());
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes));
        typename TypeParam::Processor processor;
        processor.setStateInformation(bytes.getData(), static_cast<int>(bytes.getSize()));
        for (const auto& blob : this->wrappings(bytes.getData(), bytes.getSize()))
            restore(processor, blob);

        const auto folder = TypeParam::Processor::getUserPresetFolder();
        const auto saveOver = processor.getPresetFile();
        const auto saveAs = processor.getSaveTargetFile(processor.getPresetCategory(), processor.getPresetName());
        EXPECT_TRUE(saveOver == juce::File() || saveOver.isAChildOf(folder)) << file.getFileName();
        EXPECT_TRUE(saveAs == juce::File() || saveAs.isAChildOf(folder)) << file.getFileName();
        EXPECT_NE(savedDocument(processor), nullptr) << file.getFileName();
    }
}

// Every preset input loads or says why; a loaded one can be compared, copied and undone.
TYPED_TEST_P(FuzzInputRules, PresetInputsLoadOrReportWhy)
{
    const auto files = this->inputs(TypeParam::presetInputs);
    ASSERT_FALSE(files.isEmpty());
    for (const auto& file : files)
    {
        typename TypeParam::Processor processor;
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
            TypeParam::undo(processor);
            TypeParam::undo(processor);
        }
    }
}

// Found by the fuzz targets: JUCE's XML reader descends once per nested element, so a project
// or preset nesting a few hundred thousand elements overflowed the stack; and it loops for
// ever on a processing instruction inside an element when text follows it. Both are refused
// before the reader sees them; generated here rather than kept as files of nearly a megabyte.
TYPED_TEST_P(FuzzInputRules, DeeplyNestedAndLoopingDocumentsAreRefusedNotFollowed)
{
    const juce::String documents[] = {
        this->stateOpen() + juce::String::repeatedString("<a>", 300000),
        this->stateOpen() + juce::String::repeatedString(TypeParam::nestedElement, 300000),
        juce::String("<") + TypeParam::stateRoot + "><?x?>text" + this->stateClose(),
    };
    for (const auto& document : documents)
    {
        typename TypeParam::Processor processor;
        setPlain(processor, TypeParam::probeId, TypeParam::probeBefore);
        for (const auto& blob : this->wrappings(document.toRawUTF8(), document.getNumBytesAsUTF8()))
            restore(processor, blob);
        EXPECT_EQ(plain(processor, TypeParam::probeId), TypeParam::probeBefore);

        juce::String error;
        EXPECT_FALSE(processor.loadPreset({ "Fuzz", "Odd", true, {}, document }, error, nullptr));
        EXPECT_EQ(error, TypeParam::notAPreset("Odd"));
    }
}

// Each shape of hostile input, around a document that would set the probe parameter if it
// were read: the state restore changes nothing and the preset reader says it is no preset.
TYPED_TEST_P(FuzzInputRules, HostileDocumentsChangeNothing)
{
    const std::string start =
        (this->stateOpen() + "<PARAM id=\"" + TypeParam::probeId + "\" value=\"" + TypeParam::probeReadText + "\"/>")
            .toStdString();
    const auto documents = hostileDocuments(start, this->stateClose().toStdString(), juce::File(KORVALE_FUZZ_INPUTS));
    ASSERT_GT(documents.back().bytes.size(), 900u); // the over-read input
    for (const auto& [shape, bytes, readable] : documents)
    {
        typename TypeParam::Processor processor;
        for (const auto& blob : this->wrappings(bytes.data(), bytes.size()))
        {
            setPlain(processor, TypeParam::probeId, TypeParam::probeBefore);
            processor.setStateInformation(bytes.data(), static_cast<int>(bytes.size()));
            restore(processor, blob);
            EXPECT_EQ(plain(processor, TypeParam::probeId), readable ? TypeParam::probeRead : TypeParam::probeBefore)
                << shape;
        }

        juce::String error;
        const PresetEntry entry {
            "Fuzz", "Odd", true, {}, juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()))
        };
        EXPECT_FALSE(processor.loadPreset(entry, error, nullptr)) << shape;
        EXPECT_EQ(error == TypeParam::notAPreset("Odd"), ! readable) << shape << ": " << error;
    }
}

REGISTER_TYPED_TEST_SUITE_P(FuzzInputRules, StateInputsRestoreSaveAgainAndNeverAimASaveOutsideThePresetFolder,
                            PresetInputsLoadOrReportWhy, DeeplyNestedAndLoopingDocumentsAreRefusedNotFollowed,
                            HostileDocumentsChangeNothing);
} // namespace korvale::test
