// The character view on a real processor: the hand-over with the engine on construction
// and destruction, the AMOUNT states and captions from real audio, audio left untouched by
// the display work, the narrow-box guard, the tooltip rows and the page image.
#include "QN01TestSupport.h"
#include "ui/KitTestSupport.h"

#include "compressor/editor/ColourView.h"
#include "compressor/editor/QN01HelpTable.h"
#include "ui/kit/RackPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace
{
// The one rate serves the signal generators, prepareToPlay and the tick interval. Ticking every
// second 512-sample block gives 1024 / 48000 ≈ 21.3 ms.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double pi = 3.14159265358979323846;

using Signal = std::function<float(int channel, long sample)>;

Signal sine(double frequency, double amplitude)
{
    return [=](int channel, long n) {
        // Channel 1 is phase-shifted by 0.2 rad, so the two channels never carry identical
        // samples.
        return static_cast<float>(amplitude * std::sin(2.0 * pi * frequency * n / sampleRate + 0.2 * channel));
    };
}

// A drum-like test signal: decaying noise bursts over a low sine.
Signal drums()
{
    return [](int channel, long n) {
        // A burst restarts every 12000 samples (0.25 s at 48 kHz) and decays with a time constant
        // of 1500 samples.
        const long inBeat = n % 12000;
        // A pseudo-random integer from the sample index and channel, scaled down by 1000, gives
        // the noise inside each burst.
        const double burst =
            std::exp(-inBeat / 1500.0) * (((n * 1103515245L + 12345L + channel) >> 8) % 2001 - 1000) / 1000.0;
        return static_cast<float>(0.5 * burst + 0.3 * std::sin(2.0 * pi * 60.0 * n / sampleRate));
    };
}

// Runs blocks of signal through the processor, calling between(block) after each.
void render(QN01Processor& processor, int blocks, const Signal& signal, const std::function<void(int)>& between = {},
            std::vector<float>* output = nullptr)
{
    // One buffer is reused. Every sample is rewritten before each block, so only the processor's
    // state carries from block to block.
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < blockSize; ++n)
                buffer.setSample(c, n, signal(c, static_cast<long>(block) * blockSize + n));
        processor.processBlock(buffer, midi);
        if (output != nullptr)
            for (int c = 0; c < 2; ++c)
                output->insert(output->end(), buffer.getReadPointer(c), buffer.getReadPointer(c) + blockSize);
        if (between)
            between(block);
    }
}

std::unique_ptr<QN01Processor> preparedProcessor(const korvale::test::PlainValues& values = {})
{
    auto processor = std::make_unique<QN01Processor>();
    // The values are set before prepareToPlay, so preparation already sees them.
    korvale::test::setPlainValues(*processor, values);
    processor->prepareToPlay(sampleRate, blockSize);
    return processor;
}

// Audio with the view ticking as the editor's timer would (about every 21 ms).
std::unique_ptr<ColourView> viewAfter(QN01Processor& processor, int blocks, const Signal& signal)
{
    // The view exists before any audio runs, so its hand-over with the engine happens before
    // anything is captured.
    auto view = std::make_unique<ColourView>(processor);
    // Later checks rely on this size: 40 bar segments across 312 pixels, the bar at y = 125 and
    // the tooltip boundary at 106.
    view->setSize(312, 131);
    render(processor, blocks, signal, [&](int block) {
        if (block % 2 == 1)
            view->tick(2.0f * blockSize / static_cast<float>(sampleRate));
    });
    return view;
}

TEST(ColourView, HandOverDiscardsWhatWasWaitingAndSwitchesProductionOnAndOff)
{
    auto processor = preparedProcessor();
    auto& engine = processor->engine;
    // Analysis and capture are switched on by hand to leave stale history records and a finished
    // capture waiting.
    engine.analysisEnabled = true;
    engine.capture.captureEnabled = true;
    render(*processor, 40, sine(1000.0, 0.5));
    // The 40 blocks (20480 samples) must leave more than 10 history records unread.
    ASSERT_GT(engine.historyWriteCount.load() - engine.historyReadCount.load(), 10u);
    ASSERT_TRUE(engine.capture.ready.load());
    // Turning both off again means the view's constructor must switch them on itself.
    engine.analysisEnabled = false;
    engine.capture.captureEnabled = false;

    auto view = std::make_unique<ColourView>(*processor);
    // Construction marks every waiting record as read, so the view starts with none.
    EXPECT_EQ(engine.historyReadCount.load(), engine.historyWriteCount.load());
    EXPECT_FALSE(engine.capture.ready.load());
    EXPECT_TRUE(engine.analysisEnabled.load());
    EXPECT_TRUE(engine.capture.captureEnabled.load());
    EXPECT_FALSE(view->getMeasure().hasWave) << "a capture made for an earlier view is not shown";

    view.reset();
    EXPECT_FALSE(engine.analysisEnabled.load());
    EXPECT_FALSE(engine.capture.captureEnabled.load());
}

TEST(ColourView, AmountStatesAndCaptionsFromRealAudio)
{
    struct Case
    {
        const char* name;
        korvale::test::PlainValues values;
        Signal signal;
        const char* readout; // nullptr: a percentage
        bool barLit;
        const char* caption;
    };
    const Case cases[] = {
        { "drive on a 1 kHz sine", { { "drive", 60.0f } }, sine(1000.0, 0.5), nullptr, true, "WAVE" },
        { "drive on a 20 Hz sine", { { "drive", 60.0f } }, sine(20.0, 0.5), nullptr, true, "LAST 20 ms" },
        { "no drive", {}, sine(1000.0, 0.5), "CLEAN", false, "WAVE" },
        { "bypassed", { { "drive", 60.0f }, { "bypass", 1.0f } }, sine(1000.0, 0.5), "BYPASSED", false, "WAVE" },
        { "silence", { { "drive", 60.0f } }, [](int, long) { return 0.0f; }, "NO SIGNAL", false, "LAST 20 ms" },
    };
    for (const auto& c : cases)
    {
        auto processor = preparedProcessor(c.values);
        // 120 blocks is 61440 samples, about 1.28 s, with 60 ticks.
        const auto view = viewAfter(*processor, 120, c.signal);
        const auto text = view->amountText();
        if (c.readout != nullptr)
            EXPECT_EQ(text, c.readout) << c.name;
        else
            EXPECT_TRUE(text.endsWith(" %") && text.getIntValue() > 0) << c.name << ": " << text;
        EXPECT_EQ(view->getMeasure().barFraction() > 0.0f, c.barLit) << c.name;
        EXPECT_STREQ(view->getMeasure().waveCaption(), c.caption) << c.name;
    }
}

// The display work must never change the sound: the same audio through two processors, one
// of them with views coming and going (and ticking) during the render.
TEST(ColourView, AudioIsBitIdenticalWithViewsComingAndGoing)
{
    const korvale::test::PlainValues values {
        { "drive", 40.0f }, { "warmth", 30.0f }, { "air", 20.0f }, { "threshold", -24.0f }
    };
    auto plainProcessor = preparedProcessor(values);
    auto watchedProcessor = preparedProcessor(values);
    std::vector<float> plainOut, watchedOut;
    render(*plainProcessor, 300, drums(), {}, &plainOut);

    std::unique_ptr<ColourView> view;
    int views = 0;
    render(
        *watchedProcessor, 300, drums(),
        [&](int block) {
            // Every 7 blocks any view is destroyed, and every 14 a new one is made. Views live
            // through blocks 0–6, 14–20 and so on, and none exist in between. Across 300 blocks
            // that makes 22 views.
            if (block % 7 == 0)
            {
                view.reset();
                if (block % 14 == 0)
                {
                    view = std::make_unique<ColourView>(*watchedProcessor);
                    ++views;
                }
            }
            if (view != nullptr)
                view->tick(1.0f / 30.0f);
        },
        &watchedOut);
    ASSERT_GT(views, 10);
    ASSERT_EQ(plainOut.size(), watchedOut.size());
    // memcmp compares bit patterns, which is stricter than ==: a -0.0 or a differing NaN would
    // also fail.
    EXPECT_EQ(std::memcmp(plainOut.data(), watchedOut.data(), plainOut.size() * sizeof(float)), 0);
}

int countPixels(const juce::Image& image, const std::function<bool(juce::Colour)>& wanted)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += wanted(image.getPixelAt(x, y)) ? 1 : 0;
    return count;
}

// A wave box narrower than one column of points draws its frame but no trace (and does
// not divide by zero); a normal box draws both traces.
TEST(ColourView, NarrowWaveBoxDrawsNoTrace)
{
    auto processor = preparedProcessor({ { "drive", 80.0f } });
    const auto view = viewAfter(*processor, 60, sine(1000.0, 0.5));
    ASSERT_TRUE(view->getMeasure().hasWave);
    // A large measured difference makes sure there is something to trace, so a missing trace can
    // come only from the box width.
    ASSERT_GT(view->getMeasure().waveDifference, 0.5f);
    const auto blueTrace = [](juce::Colour c) {
        return c.getAlpha() > 100 && kittest::colourDistance(c, RackPalette::screenBlue) < 40;
    };
    // Widths 0, 3 and 4.2 must draw no trace, and 100 must draw one. The 50-pixel test only
    // separates the two groups.
    for (float width : { 0.0f, 3.0f, 4.2f, 100.0f })
    {
        // The image starts cleared, so only pixels the call draws can count. The box at x = 2 fits
        // the 110-pixel width even at 100 wide.
        juce::Image image(juce::Image::ARGB, 110, 70, true);
        juce::Graphics g(image);
        view->drawWaveform(g, { 2.0f, 4.0f, width, 62.0f });
        EXPECT_EQ(countPixels(image, blueTrace) > 0, width > 50.0f) << width;
    }
}

TEST(ColourView, TooltipNamesTheAmountRowFromItsTop)
{
    const auto page = findHelpText("Character page");
    const auto amount = findHelpText("Character AMOUNT readout");
    // The two texts must differ, or the boundary checks below could not tell the rows apart.
    ASSERT_TRUE(page.isNotEmpty() && amount.isNotEmpty() && page != amount);
    EXPECT_EQ(ColourView::tooltipAt(0.0f), page);
    EXPECT_EQ(ColourView::tooltipAt(105.9f), page);
    // The amount row starts at exactly 106. 105.9 still gives the page text, and 130 is near the
    // bottom of the 131-pixel view.
    EXPECT_EQ(ColourView::tooltipAt(106.0f), amount);
    EXPECT_EQ(ColourView::tooltipAt(130.0f), amount);
}

class ColourViewImage : public ::testing::TestWithParam<float>
{
};

// The AMOUNT bar lights from the left as far as the amount reaches; the wave box shows the
// coloured trace in blue.
TEST_P(ColourViewImage, BarAndTracesShowTheMeasuredColour)
{
    const float scale = GetParam();
    auto processor = preparedProcessor({ { "drive", 60.0f } });
    const auto view = viewAfter(*processor, 120, sine(1000.0, 0.5));
    // A fraction between 0.1 and 0.9 guarantees both lit and unlit segments to check.
    const float fraction = view->getMeasure().barFraction();
    ASSERT_GT(fraction, 0.1f);
    ASSERT_LT(fraction, 0.9f);
    const auto image = kittest::snapshot(*view, scale);
    // Each of the 40 bar segments is 7.8 logical pixels wide.
    const float segment = 312.0f / 40.0f;
    const auto blue = RackPalette::screenBlue;
    // The bar is lit up to the rounded-up segment count, e.g. fraction 0.42 gives ceil(16.8) = 17
    // lit segments, indices 0–16.
    const int litSegments = static_cast<int>(std::ceil(40.0f * fraction));
    // The first, last lit, first unlit and last segments pin both ends and the edge between them.
    for (int i : { 0, litSegments - 1, litSegments, 39 })
    {
        // Sampling 0.3 into each segment at y = 125 stays inside it. Points are in logical pixels
        // and pixelAt applies the scale.
        const auto colour = kittest::pixelAt(image, scale, { (i + 0.3f) * segment, 125.0f });
        if (i < litSegments)
            EXPECT_LE(kittest::colourDistance(colour, blue), 8) << i;
        else
            EXPECT_LE(kittest::colourDistance(colour, RackPalette::screenInkFaint), 8) << i;
    }
    // The region is given in logical pixels and multiplied by the scale to match the snapshot.
    const auto waveBox = image.getClippedImage(juce::Rectangle<int>(0, 31, 150, 62) * scale);
    EXPECT_GT(countPixels(waveBox,
                          [&](juce::Colour c) { return c.getAlpha() > 150 && kittest::colourDistance(c, blue) < 50; }),
              20);
}

// Each check runs at 1× and 2× snapshot scale.
INSTANTIATE_TEST_SUITE_P(Scales, ColourViewImage, ::testing::Values(1.0f, 2.0f));
} // namespace
