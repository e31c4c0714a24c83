/*
 * Tests how the processor takes its editor window scale from a per-user settings file and how VU
 * reference levels snap to a fixed set. Each case runs inside a TemporaryHome so the settings file
 * lands in a throwaway home directory, and writeWindowSize writes through the same
 * openSettingsFile the processor reads.
 */
#include "QN01TestSupport.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
using namespace qn01::test;

void writeWindowSize(const juce::var& value)
{
    auto settings = QN01Processor::openSettingsFile();
    settings->setValue("windowSize", value);
}

TEST(QN01Settings, TheWindowSizeIsReadOnceAndSnapped)
{
    // Only values close to an allowed size snap: 1.2505 becomes 1.25, while 1.3, though nearer
    // 1.25, falls back to 1.0 like the unreadable "big".
    const std::pair<juce::var, float> cases[] = { { juce::var(1.5), 1.5f },
                                                  { juce::var("1.2505"), 1.25f },
                                                  { juce::var(1.3), 1.0f },
                                                  { juce::var("big"), 1.0f },
                                                  { juce::var(0.75), 0.75f } };
    for (const auto& [stored, expected] : cases)
    {
        // A fresh home per case means each processor reads only this case's file.
        korvale::test::TemporaryHome home;
        writeWindowSize(stored);
        QN01Processor processor;
        EXPECT_EQ(processor.getEditorScale(), expected) << stored.toString();
        EXPECT_EQ(processor.editorScale.load(), expected);

        // Once known, the instance keeps its scale whatever the file says later.
        writeWindowSize(2.0);
        EXPECT_EQ(processor.getEditorScale(), expected);
    }

    // With no file at all the scale is 1.0, and reading it does not create the file.
    korvale::test::TemporaryHome empty;
    QN01Processor processor;
    EXPECT_EQ(processor.getEditorScale(), 1.0f);
    EXPECT_FALSE(empty.path().getChildFile(".config/Korvale Audio/QN-01/QN-01.settings").exists());
}

TEST(QN01Settings, ARestoredScaleWinsOverTheFile)
{
    korvale::test::TemporaryHome home;
    writeWindowSize(0.75);
    juce::XmlElement document("QN01State");
    document.setAttribute("editorScale", "2");
    QN01Processor processor;
    restore(processor, stateBlob(document));
    EXPECT_EQ(processor.getEditorScale(), 2.0f);
}

TEST(QN01Settings, ChoosingASizeWritesTheSnappedValueForLaterInstances)
{
    korvale::test::TemporaryHome home;
    QN01Processor processor;
    processor.editorScale = 1.0f;
    // The static writer stores the snapped text for later instances but leaves this instance's
    // scale at 1.0.
    QN01Processor::writeWindowSizeSetting(1.2505f);
    EXPECT_EQ(processor.editorScale.load(), 1.0f);

    const auto file = home.path().getChildFile(".config/Korvale Audio/QN-01/QN-01.settings");
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_EQ(QN01Processor::openSettingsFile()->getValue("windowSize"), "1.25");
    QN01Processor later;
    EXPECT_EQ(later.getEditorScale(), 1.25f);
}

TEST(QN01Settings, VuReferencesSnapToTheirTable)
{
    // -10.0004 is close enough to snap to -10 and -10.002 is not; values off the table, such as
    // -12 and 0, fall back to -18.
    const std::pair<double, float> cases[] = { { -18.0, -18.0f }, { -14.0, -14.0f }, { -10.0004, -10.0f },
                                               { -8.0, -8.0f },   { -12.0, -18.0f }, { -10.002, -18.0f },
                                               { 0.0, -18.0f } };
    for (const auto& [level, expected] : cases)
        EXPECT_EQ(QN01Processor::snapVuReference(level), expected) << level;
}
} // namespace
