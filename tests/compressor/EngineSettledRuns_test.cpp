/*
 * Renders each RunCase twice with the same parameter schedule and block sizes, once plainly and
 * once as the stepping reference. It then compares output audio, per-block read-outs and history
 * records byte for byte. settingAt rebuilds the parameters for each block from the Change list.
 * render drives the engine block by block and collects all three kinds of result.
 * expectSameAsSteppingLoop runs both renders with wide vectors off or on, then compares. The test
 * repeats this for float and double with wide vectors off and on.
 */
#include "EngineHarness.h"

#include "shared/WideVectors.h"
#include "support/SteppingRamps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace engine_test;

// Settled stretches of a block run a sample loop without ramp steps, and a plain one without
// the blends that pass one side through. Both must give what the loop with every ramp
// stepping gives, bit for bit: a reference engine is kept stepping by parking a zero-step
// glide on every ramp that has settled, which changes no value.
namespace
{
// A parameter edit that holds from fromBlock onward; apply is a plain function pointer, so only
// captureless lambdas fit.
struct Change
{
    int fromBlock;
    void (*apply)(CompressorParameters&);
};

struct RunCase
{
    const char* name;
    int channels;
    bool withKey;
    std::vector<Change> changes; // applied in order once their block is reached
};

// Rebuilt from threshold -24 on every block, so a change stays applied once reached, and a later
// entry in the list overrides an earlier one on the same field. For example, bypassOn (12) and
// bypassOff (16): at block 14 only bypassOn applies; from block 16 both apply and bypassOff,
// listed later, wins.
CompressorParameters settingAt(const RunCase& rc, int block)
{
    CompressorParameters p;
    p.threshold = -24.0;
    for (const auto& change : rc.changes)
        if (block >= change.fromBlock)
            change.apply(p);
    return p;
}

// Decaying bursts that restart every 0.2 s, which is 9600 samples at 48 kHz, peaking near 1.3 so
// the -24 dB threshold is crossed. Each channel sits 20 Hz higher.
template <typename Sample>
Audio<Sample> loudHits(int channels, int length, double frequency)
{
    return makeAudio<Sample>(channels, length, [frequency](int c, int n) {
        const double t = n / 48000.0;
        return std::exp(-9.0 * std::fmod(t, 0.2)) * 1.3 * std::sin(2.0 * pi * (frequency + 20.0 * c) * t);
    });
}

struct Render
{
    std::vector<std::vector<double>> audio;
    std::vector<AnalysisRecord> records;
    std::vector<double> readOuts; // gain reduction, key and detector levels after each block
};

template <typename Sample>
Render render(const RunCase& rc, bool reference)
{
    // One cycle of sizes is 512 + 77 + 1 + 300 = 890 samples, so 12000 samples give 13 full cycles
    // plus a last block of 430, 53 blocks in all. Every Change block in the table falls inside the
    // run.
    constexpr int length = 12000;
    const int sizes[] = { 512, 77, 1, 300 };
    // Prepared with block 0's setting, before any change applies.
    auto engine = preparedEngine(48000.0, rc.channels, settingAt(rc, 0));
    engine->analysisEnabled = true;
    engine->capture.captureEnabled = true;
    auto audio = loudHits<Sample>(rc.channels, length, 70.0);
    // The key always has two channels but is passed only when withKey is set.
    auto key = loudHits<Sample>(2, length, 45.0);
    Render out;
    int block = 0;
    for (int start = 0; start < length; ++block)
    {
        const int count = std::min(sizes[block % 4], length - start);
        Sample* channels[2] {};
        for (size_t c = 0; c < audio.size(); ++c)
            channels[c] = audio[c].data() + start;
        const Sample* keys[2] = { key[0].data() + start, key[1].data() + start };
        // Parameters go in before keepRampsStepping, so the reference parks glides on the ramps as
        // this block's setting leaves them.
        engine->updateParameters(settingAt(rc, block), false);
        if (reference)
            keepRampsStepping(engine->ramps);
        engine->process(channels, rc.channels, count, rc.withKey ? keys : nullptr, rc.withKey ? 2 : 0);
        // Three values per block, appended in block order, so both renders' vectors line up block
        // for block.
        out.readOuts.insert(out.readOuts.end(),
                            { engine->gainReductionDisplayDb, engine->keyLevelDb, engine->detectorLevelDb });
        start += count;
    }
    // Copied to double so float and double renders are compared the same way below.
    for (const auto& channel : audio)
        out.audio.emplace_back(channel.begin(), channel.end());
    // Sized to the history's capacity, then shrunk to the count takeHistoryRecords returns.
    out.records.resize(CompressorEngine::historySize);
    out.records.resize(
        static_cast<size_t>(takeHistoryRecords(*engine, out.records.data(), CompressorEngine::historySize)));
    return out;
}

template <typename Sample>
void expectSameAsSteppingLoop(const RunCase& rc, bool wide)
{
    // The setting covers both renders and is put back to allowed afterwards, so later tests start
    // with wide vectors enabled.
    korvale::allowWideVectors(wide);
    const Render settled = render<Sample>(rc, false);
    const Render stepping = render<Sample>(rc, true);
    korvale::allowWideVectors(true);
    const char* build = wide ? "AVX2 build" : "plain build";
    for (size_t c = 0; c < settled.audio.size(); ++c)
        EXPECT_EQ(
            0, std::memcmp(settled.audio[c].data(), stepping.audio[c].data(), settled.audio[c].size() * sizeof(double)))
            << rc.name << ", " << build << ", channel " << c;
    // Read-outs are doubles, so 8 bytes each.
    EXPECT_EQ(0, std::memcmp(settled.readOuts.data(), stepping.readOuts.data(), settled.readOuts.size() * 8))
        << rc.name << ", " << build << ": read-outs";
    // Asserted before indexing; an empty history would make the record loop prove nothing.
    ASSERT_EQ(settled.records.size(), stepping.records.size());
    ASSERT_FALSE(settled.records.empty());
    for (size_t i = 0; i < settled.records.size(); ++i)
    {
        const auto& a = settled.records[i];
        const auto& b = stepping.records[i];
        // Compared as bits: == would take a -0 extreme for a +0 one.
        const float af[] = { a.cleanMin, a.cleanMax, a.colouredMin, a.colouredMax };
        const float bf[] = { b.cleanMin, b.cleanMax, b.colouredMin, b.colouredMax };
        const double ad[] = { a.cleanMeanSquare, a.differenceMeanSquare };
        const double bd[] = { b.cleanMeanSquare, b.differenceMeanSquare };
        EXPECT_TRUE(std::memcmp(af, bf, sizeof(af)) == 0 && std::memcmp(ad, bd, sizeof(ad)) == 0
                    && a.allBypassed == b.allBypassed)
            << rc.name << ", " << build << ": record " << i;
    }
}

class EngineSettledRuns : public testing::TestWithParam<RunCase>
{
};

TEST_P(EngineSettledRuns, GiveTheSteppingLoopsResultsBitForBit)
{
    // Each case is checked four times: float and double, each without and with the wide build.
    for (const bool wide : { false, true })
    {
        expectSameAsSteppingLoop<float>(GetParam(), wide);
        expectSameAsSteppingLoop<double>(GetParam(), wide);
    }
}

// Changes land on blocks of 512, 77, 1 and 300 samples, so glides start and end inside
// blocks, and the plain path is left and taken again.
const Change thresholdDown { 4, [](CompressorParameters& p) { p.threshold = -36.0; } };
const Change bypassOn { 12, [](CompressorParameters& p) { p.bypass = true; } };
const Change bypassOff { 16, [](CompressorParameters& p) { p.bypass = false; } };
// halfMix (20) and fullMix (26) are both applied from block 26, and fullMix, listed after it, sets
// the mix back to 100.
const Change halfMix { 20, [](CompressorParameters& p) { p.mix = 50.0; } };
const Change fullMix { 26, [](CompressorParameters& p) { p.mix = 100.0; } };
const Change filteredLinkedKey { 8, [](CompressorParameters& p) {
                                    p.sidechainHPF = 150.0;
                                    p.link = 40.0;
                                    p.contour = 60.0;
                                } };
// Turns on the character stage, safety clip and adaptive recovery together from block 10, so their
// glides start mid-run.
const Change colour { 10, [](CompressorParameters& p) {
                         p.drive = 80.0;
                         p.warmth = 50.0;
                         p.air = 100.0;
                         p.safetyClip = true;
                         p.adaptiveRecovery = true;
                     } };
const Change externalSource { 6, [](CompressorParameters& p) { p.sidechainSource = true; } };
const Change listen { 14, [](CompressorParameters& p) { p.sidechainListen = true; } };

INSTANTIATE_TEST_SUITE_P(
    Table, EngineSettledRuns,
    testing::Values(
        RunCase { "stereo, settled", 2, false, {} },
        RunCase { "stereo, glides in and out of the plain path",
                  2,
                  false,
                  { thresholdDown, bypassOn, bypassOff, halfMix, fullMix } },
        RunCase { "mono, glides in and out of the plain path",
                  1,
                  false,
                  { thresholdDown, bypassOn, bypassOff, halfMix, fullMix } },
        RunCase { "stereo, filtered linked key and colour", 2, false, { filteredLinkedKey, colour, halfMix } },
        RunCase { "stereo, key on the side input", 2, true, { thresholdDown, halfMix, fullMix } },
        RunCase { "stereo, external source and listen", 2, true, { externalSource, listen, bypassOn, bypassOff } }));
} // namespace
