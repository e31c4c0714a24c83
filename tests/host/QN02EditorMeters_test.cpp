// The QN-02 editor's live parts through the built module in a real window under Xvfb, fed by
// an audio thread: the DETECT page's TRIG lamp, the IN meter and the clip lamp. Display
// cases: DisplaySuite.UnderXvfb of this suite runs them.
#include "host/EditorWindow.h"
#include "host/ModuleTest.h"
#include "host/PluginHost.h"
#include "host/ScreenProbes.h"
#include "support/PrivateDisplay.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using korvale::test::brightness;
using korvale::test::EditorWindow;

enum class Signal
{
    silence,
    clicks,      // a full click every 250 ms
    toneMinus12, // a 1 kHz sine at -12 dBFS
    oneFullScale // one sample at full scale, then silence
};

// A host's audio thread playing the chosen signal through the module.
struct FedModule
{
    FedModule()
    {
        juce::String error;
        host = korvale::test::PluginHost::load(QN02_VST3_BUNDLE, error);
        if (host == nullptr || ! host->prepare(48000.0, 256))
        {
            ADD_FAILURE() << error;
            return;
        }
        audio = std::thread([this] { run(); });
    }
    ~FedModule()
    {
        running = false;
        if (audio.joinable())
            audio.join();
    }
    void play(Signal s)
    {
        fullScaleSent = false;
        signal = s;
    }

    void run()
    {
        juce::AudioBuffer<float> buffer(2, 256);
        long long position = 0;
        while (running.load())
        {
            const auto s = signal.load();
            const bool sendFullScale = s == Signal::oneFullScale && ! fullScaleSent.exchange(true);
            for (int i = 0; i < 256; ++i, ++position)
            {
                float v = 0.0f;
                if (s == Signal::clicks)
                    v = position % 12000 < 8 ? 0.9f : 0.0f;
                else if (s == Signal::toneMinus12)
                    v = 0.2512f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 1000.0 * position / 48000.0));
                else if (sendFullScale && i == 0)
                    v = 1.0f;
                buffer.setSample(0, i, v);
                buffer.setSample(1, i, v);
            }
            host->process(buffer, 256);
            // Paced like a device: one block per block duration.
            std::this_thread::sleep_for(std::chrono::microseconds(5333));
        }
    }

    korvale::test::TemporaryHome home;
    std::unique_ptr<korvale::test::PluginHost> host;
    std::atomic<Signal> signal { Signal::silence };
    std::atomic<bool> fullScaleSent { false };
    std::atomic<bool> running { true };
    std::thread audio;
};

float redness(juce::Colour c)
{
    return c.getFloatRed() - 0.5f * (c.getFloatGreen() + c.getFloatBlue());
}

// The highest measure of a pixel in a design rectangle as the screen shows it.
float highestIn(const EditorWindow& window, juce::Rectangle<float> design, float (*measure)(juce::Colour))
{
    const auto shot = window.capture();
    const float s = window.scale();
    float brightest = 0.0f;
    for (int y = juce::roundToInt(design.getY() * s); y < juce::roundToInt(design.getBottom() * s); ++y)
        for (int x = juce::roundToInt(design.getX() * s); x < juce::roundToInt(design.getRight() * s); ++x)
            brightest = std::max(brightest, measure(shot.getPixelAt(x, y)));
    return brightest;
}

float blueness(juce::Colour c)
{
    return c.getFloatBlue() - c.getFloatRed();
}

// Design places: the TRIG lamp's top (above the hit markers of the bar's last columns), the
// IN meter's lowest segment of the left channel, the clip lamp.
const juce::Point<float> trigLamp { 727.0f, 51.6f };
const juce::Rectangle<float> lowSegment { 991.0f, 293.0f, 5.0f, 4.0f };
const juce::Rectangle<float> clipLamp { 995.0f, 224.5f, 5.0f, 1.5f };
} // namespace

TEST(OnDisplay, QN02EditorLampsAndMetersFollowTheAudio)
{
    KORVALE_REQUIRE_DISPLAY();
    FedModule fed;
    ASSERT_NE(fed.host, nullptr);
    EditorWindow window(fed.host->instance());
    ASSERT_TRUE(window.isOpen()) << window.error();
    // DETECT by its page mark, once the editor painted its screen.
    ASSERT_TRUE(window.waitUntil([&] { return brightness(window.pixelAt({ 500.0f, 100.0f })) > 0.6f; }));
    window.click({ 586.0f, 26.0f });
    const auto lampBlue = [&] { return blueness(window.pixelAt(trigLamp)); };
    // DETECT shows once its focus band (Full: blue from end to end) is drawn.
    ASSERT_TRUE(window.waitUntil([&] {
        return blueness(window.pixelAt({ 589.0f, 128.0f })) > 0.2f;
    })) << "no DETECT page";
    ASSERT_TRUE(window.waitUntil([&] { return highestIn(window, lowSegment, brightness) < 0.3f; }))
        << highestIn(window, lowSegment, brightness);
    const float darkLamp = lampBlue();

    fed.play(Signal::clicks);
    EXPECT_TRUE(window.waitUntil([&] { return lampBlue() > darkLamp + 0.08f; }))
        << "the TRIG lamp never lit: " << lampBlue() << " dark " << darkLamp;
    fed.play(Signal::silence);
    EXPECT_TRUE(window.waitUntil([&] { return lampBlue() < darkLamp + 0.04f; }))
        << "the TRIG lamp stayed lit: " << lampBlue() << " dark " << darkLamp;

    fed.play(Signal::toneMinus12);
    EXPECT_TRUE(window.waitUntil([&] { return highestIn(window, lowSegment, brightness) > 0.5f; }))
        << "the IN meter's low segments stayed dark";
    fed.play(Signal::silence);
    EXPECT_TRUE(window.waitUntil([&] { return highestIn(window, lowSegment, brightness) < 0.3f; }))
        << "the IN meter did not fall back";

    fed.play(Signal::oneFullScale);
    // The lamp: dark red (0.09) when out, light red (0.48) when lit.
    EXPECT_TRUE(window.waitUntil([&] { return highestIn(window, clipLamp, redness) > 0.3f; }))
        << "no clip lamp: " << highestIn(window, clipLamp, redness);
    window.close();
}
