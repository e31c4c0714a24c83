// Several instances of one module in one host, as a mixing session has them: opening and
// closing another instance's editor must leave an open editor live (JUCE 7.0.5's VST3 wrapper
// took the whole module off the host's run loop at the first close: cmake/Vst3WrapperRunLoop.cmake).
// Display cases: DisplaySuite.UnderXvfb of this suite runs them.
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/PluginHost.h"
#include "host/ScreenProbes.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessCacheFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace
{
using korvale::test::EditorWindow;

// Where a module's editor shows that it has painted, and the lowest segment of its IN meter's
// left channel, in design coordinates (both editors keep their IN meter in the same place).
struct ModuleCase
{
    const char* name;
    const char* bundle;
    juce::Point<float> paintedProbe;
    juce::Rectangle<float> lowSegment;
};

// The highest brightness of a design rectangle as the screen shows it.
float brightestIn(const EditorWindow& window, juce::Rectangle<float> design)
{
    const auto shot = window.capture();
    const float s = window.scale();
    float brightest = 0.0f;
    for (int y = juce::roundToInt(design.getY() * s); y < juce::roundToInt(design.getBottom() * s); ++y)
        for (int x = juce::roundToInt(design.getX() * s); x < juce::roundToInt(design.getRight() * s); ++x)
            brightest = std::max(brightest, korvale::test::brightness(shot.getPixelAt(x, y)));
    return brightest;
}

bool painted(const EditorWindow& window, juce::Point<float> probe)
{
    return window.waitUntil([&] { return korvale::test::brightness(window.pixelAt(probe)) > 0.4f; });
}

bool meterLit(const EditorWindow& window, const ModuleCase& c)
{
    return window.waitUntil([&] { return brightestIn(window, c.lowSegment) > 0.5f; });
}

bool meterDark(const EditorWindow& window, const ModuleCase& c)
{
    return window.waitUntil([&] { return brightestIn(window, c.lowSegment) < 0.3f; });
}

// Another instance's editor opens below the first one, paints, and closes, as a user does.
void openAndCloseAnother(juce::AudioProcessor& other, const ModuleCase& c)
{
    EditorWindow b(other, { 1160, 329 }, { 20, 400 });
    ASSERT_TRUE(b.isOpen()) << b.error();
    ASSERT_TRUE(painted(b, c.paintedProbe));
    b.close();
}
} // namespace

TEST(OnDisplay, ClosingAnotherInstancesEditorLeavesAnOpenEditorLive)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::useProcessCacheFolder();
    const juce::Rectangle<float> lowSegment { 991.0f, 293.0f, 5.0f, 4.0f };
    const ModuleCase cases[] = {
        { "QN-01", QN01_VST3_BUNDLE, { 577.0f, 150.0f }, lowSegment },
#ifdef QN02_VST3_BUNDLE
        { "QN-02", QN02_VST3_BUNDLE, { 500.0f, 100.0f }, lowSegment },
#endif
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        korvale::test::TemporaryHome home;
        juce::String error;
        auto first = korvale::test::PluginHost::load(c.bundle, error);
        ASSERT_NE(first, nullptr) << error;
        auto second = korvale::test::PluginHost::load(c.bundle, error);
        ASSERT_NE(second, nullptr) << error;
        ASSERT_TRUE(first->prepare(48000.0, 256));

        std::atomic<bool> tone { false };
        const float amplitude = std::pow(10.0f, -12.0f / 20.0f);
        korvale::test::BackgroundAudio audio(first->instance(), 48000.0, 256, [&](long long frame) {
            return tone.load() ? amplitude
                                     * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0
                                                                   * static_cast<double>(frame) / 48000.0))
                               : 0.0f;
        });

        EditorWindow a(first->instance());
        ASSERT_TRUE(a.isOpen()) << a.error();
        ASSERT_TRUE(painted(a, c.paintedProbe));
        ASSERT_TRUE(meterDark(a, c)) << "the meter is lit in silence";
        tone = true;
        ASSERT_TRUE(meterLit(a, c)) << "the meter stayed dark with the tone";

        // A frozen editor keeps showing what it last drew: the meter must change after each close.
        ASSERT_NO_FATAL_FAILURE(openAndCloseAnother(second->instance(), c));
        tone = false;
        EXPECT_TRUE(meterDark(a, c)) << "after the other editor closed, the meter stayed lit in silence";
        ASSERT_NO_FATAL_FAILURE(openAndCloseAnother(second->instance(), c));
        tone = true;
        EXPECT_TRUE(meterLit(a, c)) << "after the other editor closed again, the meter stayed dark with the tone";
        a.close();
    }
}
