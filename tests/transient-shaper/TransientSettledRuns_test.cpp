/*
 * Renders one decaying tone through a TransientEngine twice per case, once as the settled run and
 * once as the reference that parks glides before every update, then requires the audio and the
 * per-block read-outs to match byte for byte. Each RunCase lists Change entries, and settingAt
 * turns them into the Parameters for any block. render drives the engine through a repeating cycle
 * of block sizes, feeding the hit display when the case asks for it, and records a row of
 * read-outs after each block. expectSameRender compares both renders, and every case runs at float
 * and at double.
 */
#include "support/SteppingRamps.h"
#include "transient-shaper/HitAnalysis.h"
#include "transient-shaper/TransientEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Settled stretches of a block run a sample loop without ramp steps, and with the drive off
// and its residue gone, one without the drive stage's own work. Both must give what the loop
// with every ramp stepping gives, bit for bit: a reference engine is kept stepping by parking
// a zero-step glide on every ramp that has settled, which changes no value.
namespace
{
using Parameters = TransientEngine::Parameters;

// One parameter edit that holds from fromBlock to the end of the render.
struct Change
{
    int fromBlock;
    void (*apply)(Parameters&);
};

struct RunCase
{
    const char* name;
    int channels;
    bool display;                // the hit display collects
    std::vector<Change> changes; // applied in order once their block is reached
};

void PrintTo(const RunCase& rc, std::ostream* os)
{
    *os << rc.name;
}

// Starts from default Parameters every block and applies every change whose block has been
// reached, in list order, so a later entry wins over an earlier one on the same field. For
// example, in "stereo drive on and off" at block 14, strike is 6, drive is set to 80 and then to
// 0, which leaves drive at 0.
Parameters settingAt(const RunCase& rc, int block)
{
    Parameters p;
    for (const auto& change : rc.changes)
        if (block >= change.fromBlock)
            change.apply(p);
    return p;
}

// Audio is widened to double so float and double renders are compared with the same element size.
struct Render
{
    std::vector<std::vector<double>> audio;
    std::vector<double> readOuts; // per block: hit count, input and output peaks
};

template <typename Sample>
Render render(const RunCase& rc, bool reference)
{
    // 24000 samples at 48 kHz is half a second of audio.
    constexpr int length = 24000;
    // These sizes repeat and sum to 890, which mixes long blocks, short blocks and one-sample
    // blocks.
    const int sizes[] = { 512, 77, 1, 300 };
    auto engine = std::make_unique<TransientEngine>();
    // Prepared with block 0's setting so the engine starts from the case's first values.
    engine->prepare(48000.0, rc.channels, settingAt(rc, 0));
    auto analysis = std::make_unique<HitAnalysis>();
    if (rc.display)
    {
        analysis->configure(48000.0, engine->lookahead);
        analysis->active.store(true);
        // The engine keeps only a raw pointer, so analysis must outlive every process call in this
        // function.
        engine->analysis = analysis.get();
    }

    std::vector<std::vector<Sample>> audio(static_cast<size_t>(rc.channels), std::vector<Sample>(length));
    for (int c = 0; c < rc.channels; ++c)
        for (int n = 0; n < length; ++n)
        {
            const double t = n / 48000.0;
            // The envelope restarts every 0.15 s with a peak of 1.1. Channel 0 is at 80 Hz and
            // channel 1 at 580 Hz, so the two channels differ.
            audio[static_cast<size_t>(c)][static_cast<size_t>(n)] =
                static_cast<Sample>(std::exp(-22.0 * std::fmod(t, 0.15)) * 1.1
                                    * std::sin(2.0 * 3.141592653589793 * (80.0 + 500.0 * c) * t));
        }

    Render out;
    int block = 0;
    for (int start = 0; start < length; ++block)
    {
        // The last block is cut short. After 26 cycles, 23140 samples are done and 860 remain,
        // which gives blocks of 512, 77, 1 and then 270 instead of 300, or 108 blocks in all.
        const int count = std::min(sizes[block % 4], length - start);
        // Parked before the update, which counts the samples the engine has to step.
        if (reference)
            keepRampsStepping(engine->ramps);
        engine->updateParameters(settingAt(rc, block), false);
        if (rc.display)
            analysis->updateTransport(start / 24000.0, 120.0, 4.0, true, count);
        // Entries past rc.channels stay null.
        Sample* channels[2] {};
        for (int c = 0; c < rc.channels; ++c)
            channels[c] = audio[static_cast<size_t>(c)].data() + start;
        engine->process(channels, rc.channels, count, nullptr, 0);
        out.readOuts.push_back(static_cast<double>(engine->hitCount));
        // Both channels' peaks are read even in mono, so each block adds exactly five values.
        for (int c = 0; c < 2; ++c)
        {
            out.readOuts.push_back(engine->blockInputPeak[static_cast<size_t>(c)]);
            out.readOuts.push_back(engine->blockOutputPeak[static_cast<size_t>(c)]);
        }
        start += count;
    }
    for (const auto& channel : audio)
        out.audio.emplace_back(channel.begin(), channel.end());
    return out;
}

template <typename Sample>
void expectSameRender(const RunCase& rc)
{
    const auto settled = render<Sample>(rc, false);
    // Only this render parks the glides.
    const auto stepping = render<Sample>(rc, true);
    ASSERT_EQ(settled.audio.size(), stepping.audio.size());
    for (size_t c = 0; c < settled.audio.size(); ++c)
        EXPECT_EQ(
            0, std::memcmp(settled.audio[c].data(), stepping.audio[c].data(), settled.audio[c].size() * sizeof(double)))
            << rc.name << ", channel " << c;
    ASSERT_EQ(settled.readOuts.size(), stepping.readOuts.size());
    EXPECT_EQ(0,
              std::memcmp(settled.readOuts.data(), stepping.readOuts.data(), settled.readOuts.size() * sizeof(double)))
        << rc.name << ", read-outs";
}

class TransientSettledRuns : public testing::TestWithParam<RunCase>
{
};

TEST_P(TransientSettledRuns, GiveTheSteppingLoopsResultsBitForBit)
{
    expectSameRender<float>(GetParam());
    expectSameRender<double>(GetParam());
}

// In the last case, both block-1 changes apply together, so the drive target and the drive level
// switch in the same block.
INSTANTIATE_TEST_SUITE_P(Table, TransientSettledRuns,
                         testing::Values(RunCase { "stereo defaults", 2, false, {} },
                                         RunCase { "mono defaults with the display", 1, true, {} },
                                         // The drive comes and goes: its residue dies away before the stage turns idle.
                                         RunCase { "stereo drive on and off",
                                                   2,
                                                   false,
                                                   { { 3, [](Parameters& p) { p.strike = 6.0; } },
                                                     { 6, [](Parameters& p) { p.drive = 80.0; } },
                                                     { 14, [](Parameters& p) { p.drive = 0.0; } } } },
                                         RunCase { "mono mix, output and bypass",
                                                   1,
                                                   false,
                                                   { { 2, [](Parameters& p) { p.tail = -6.0; } },
                                                     { 5, [](Parameters& p) { p.mix = 60.0; } },
                                                     { 9, [](Parameters& p) { p.output = -3.0; } },
                                                     { 12, [](Parameters& p) { p.bypass = true; } },
                                                     { 16, [](Parameters& p) { p.bypass = false; } } } },
                                         RunCase {
                                             "stereo strike drive with the display",
                                             2,
                                             true,
                                             { { 1, [](Parameters& p) { p.driveTarget = Parameters::driveStrike; } },
                                               { 1, [](Parameters& p) { p.drive = 50.0; } },
                                               { 8, [](Parameters& p) { p.focus = Parameters::focusMid; } } } }),
                         [](const testing::TestParamInfo<RunCase>& info) {
                             // gtest parameter names allow only letters, digits and underscores,
                             // so "stereo drive on and off" becomes "stereo_drive_on_and_off".
                             std::string name = info.param.name;
                             for (auto& ch : name)
                                 if (! std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });
} // namespace
