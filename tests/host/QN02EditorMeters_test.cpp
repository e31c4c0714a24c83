// The QN-02 editor's live parts through the built module in a real window under Xvfb, fed by
// an audio thread: the DETECT page's TRIG lamp, the IN meter and the clip lamp. Display
// cases: DisplaySuite.UnderXvfb of this suite runs them.
#include "host/EditorWindow.h"
#include "host/ModuleTest.h"
#include "host/PluginHost.h"
#include "support/PrivateDisplay.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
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
        if (host == nullptr || !host->prepare(48000.0, 256))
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
            for (int i = 0; i < 256; ++i, ++position)
            {
                float v = 0.0f;
                if (s == Signal::clicks)
                    v = position % 12000 < 8 ? 0.9f : 0.0f;
                else if (s == Signal::toneMinus12)
                    v = 0.2512f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 1000.0 * position / 48000.0));
                else if (s == Signal::oneFullScale && !fullScaleSent.exchange(true))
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

float brightness(juce::Colour c)
{
    return (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue()) / 3.0f;
}

// The brightest pixel of a design rectangle as the screen shows it.
float brightestIn(const EditorWindow& window, juce::Rectangle<float> design)
{
    const auto shot = window.capture();
    const float s = window.scale();
    float brightest = 0.0f;
    for (int y = juce::roundToInt(design.getY() * s); y < juce::roundToInt(design.getBottom() * s); ++y)
        for (int x = juce::roundToInt(design.getX() * s); x < juce::roundToInt(design.getRight() * s); ++x)
            brightest = std::max(brightest, brightness(shot.getPixelAt(x, y)));
    return brightest;
}

float blueness(juce::Colour c)
{
    return c.getFloatBlue() - c.getFloatRed();
}

// Design places: the TRIG lamp, the IN meter's lowest segment of the left channel, the clip lamp.
const juce::Point<float> trigLamp { 727.0f, 54.0f };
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
    // DETECT: the page mark, then wait until the lamp is drawn (dark).
    window.click({ 586.0f, 26.0f });
    const auto lampBlue = [&] { return blueness(window.pixelAt(trigLamp)); };
    ASSERT_TRUE(window.waitUntil([&] { return lampBlue() < 0.1f && brightestIn(window, lowSegment) < 0.3f; }))
        << lampBlue() << " " << brightestIn(window, lowSegment);
    const float darkClip = brightestIn(window, clipLamp);

    fed.play(Signal::clicks);
    EXPECT_TRUE(window.waitUntil([&] { return lampBlue() > 0.2f; })) << "the TRIG lamp never lit: " << lampBlue();
    fed.play(Signal::silence);
    EXPECT_TRUE(window.waitUntil([&] { return lampBlue() < 0.1f; })) << "the TRIG lamp stayed lit";

    fed.play(Signal::toneMinus12);
    EXPECT_TRUE(window.waitUntil([&] { return brightestIn(window, lowSegment) > 0.5f; }))
        << "the IN meter's low segments stayed dark";
    fed.play(Signal::silence);
    EXPECT_TRUE(window.waitUntil([&] { return brightestIn(window, lowSegment) < 0.3f; }))
        << "the IN meter did not fall back";

    fed.play(Signal::oneFullScale);
    EXPECT_TRUE(window.waitUntil([&] { return brightestIn(window, clipLamp) > darkClip + 0.25f; }))
        << "no clip lamp: " << brightestIn(window, clipLamp) << " dark " << darkClip;
    window.close();
}
