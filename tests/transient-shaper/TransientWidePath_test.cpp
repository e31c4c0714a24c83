#include "shared/WideVectors.h"
#include "transient-shaper/TransientEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Parameters = TransientEngine::Parameters;

struct PathCase
{
    const char* name;
    int channels;
    bool everythingOn;
};

// Drum-like hits on a tone with noise, rendered in blocks of 512 and 77 samples, with the
// wide paths allowed or not.
template <typename Sample>
std::vector<std::vector<Sample>> render(const PathCase& pc, bool wide)
{
    korvale::allowWideVectors(wide);
    Parameters p;
    if (pc.everythingOn)
    {
        p.strike = 6.0;
        p.body = -6.0;
        p.tail = 6.0;
        p.drive = 100.0;
        p.focus = Parameters::focusMid;
        p.mix = 70.0;
        p.safetyClip = true;
    }
    TransientEngine engine;
    engine.prepare(48000.0, pc.channels, p);
    constexpr int length = 24000;
    std::vector<std::vector<Sample>> audio(static_cast<size_t>(pc.channels), std::vector<Sample>(length));
    for (int c = 0; c < pc.channels; ++c)
        for (int n = 0; n < length; ++n)
        {
            const double t = n / 48000.0;
            const double noise =
                static_cast<double>(
                    (static_cast<unsigned>(n) * 1103515245u + 12345u + 977u * static_cast<unsigned>(c)) >> 8 & 0xffff)
                    / 32768.0
                - 1.0;
            audio[static_cast<size_t>(c)][static_cast<size_t>(n)] =
                static_cast<Sample>(std::exp(-20.0 * std::fmod(t, 0.25))
                                    * (1.2 * std::sin(2.0 * 3.141592653589793 * (70.0 + 30.0 * c) * t) + 0.3 * noise));
        }
    int which = 0;
    for (int start = 0; start < length;)
    {
        const int count = std::min(which++ % 2 == 0 ? 512 : 77, length - start);
        Sample* channels[2] {};
        for (int c = 0; c < pc.channels; ++c)
            channels[c] = audio[static_cast<size_t>(c)].data() + start;
        engine.process(channels, pc.channels, count, nullptr, 0);
        start += count;
    }
    korvale::allowWideVectors(true);
    return audio;
}

template <typename Sample>
void expectSamePaths(const PathCase& pc)
{
    const auto plain = render<Sample>(pc, false);
    const auto wide = render<Sample>(pc, true);
    for (size_t c = 0; c < plain.size(); ++c)
        EXPECT_EQ(0, std::memcmp(plain[c].data(), wide[c].data(), plain[c].size() * sizeof(Sample)))
            << pc.name << ", channel " << c;
}

class TransientWidePath : public testing::TestWithParam<PathCase>
{
};

// The AVX2 builds of the sample loop and the drive stage give the plain builds' results bit
// for bit (on a machine without AVX2 both renders take the plain path).
TEST_P(TransientWidePath, GivesThePlainPathsResultsBitForBit)
{
    expectSamePaths<float>(GetParam());
    expectSamePaths<double>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, TransientWidePath,
                         testing::Values(PathCase { "stereo defaults", 2, false },
                                         PathCase { "mono defaults", 1, false },
                                         PathCase { "stereo everything on", 2, true },
                                         PathCase { "mono everything on", 1, true }));
} // namespace

namespace
{
// Drum-like stereo hits rendered in blocks of 512 and 77 samples. When toggleAt is not empty,
// the drive-compensation switch flips at those blocks: with no drive it changes nothing, but
// its ramp keeps every other value being worked out per sample for 20 ms from there.
std::vector<std::vector<float>> renderWithToggles(int focus, bool trigger, const std::vector<int>& toggleAt)
{
    Parameters p;
    p.strike = 6.0;
    p.tail = -4.0;
    p.focus = focus;
    p.externalTrigger = trigger;
    p.safetyClip = true;
    TransientEngine engine;
    engine.prepare(48000.0, 2, p);

    constexpr int length = 30000;
    std::vector<std::vector<float>> audio(2, std::vector<float>(length));
    std::vector<std::vector<float>> key(2, std::vector<float>(length));
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < length; ++n)
        {
            const double t = n / 48000.0;
            audio[static_cast<size_t>(c)][static_cast<size_t>(n)] = static_cast<float>(
                std::exp(-25.0 * std::fmod(t, 0.2)) * std::sin(2.0 * 3.141592653589793 * (90.0 + 700.0 * c) * t));
            key[static_cast<size_t>(c)][static_cast<size_t>(n)] =
                static_cast<float>(std::exp(-40.0 * std::fmod(t + 0.05, 0.3)) * std::sin(0.2 * n));
        }

    int block = 0;
    for (int start = 0; start < length; ++block)
    {
        if (std::find(toggleAt.begin(), toggleAt.end(), block) != toggleAt.end())
        {
            p.driveComp = ! p.driveComp;
            engine.updateParameters(p, false);
            // The flip must start a ramp, or both renders would take the settled loop alone.
            EXPECT_FALSE(engine.ramps[TransientEngine::rampDriveComp].isSettled()) << "block " << block;
        }
        const int count = std::min(block % 2 == 0 ? 512 : 77, length - start);
        float* channels[2] = { audio[0].data() + start, audio[1].data() + start };
        const float* keys[2] = { key[0].data() + start, key[1].data() + start };
        // The trigger is connected for the first half only, so its filters come to rest.
        const bool connected = trigger && start < length / 2;
        engine.process(channels, 2, count, connected ? keys : nullptr, connected ? 2 : 0);
        start += count;
    }
    return audio;
}

struct RampCase
{
    const char* name;
    int focus;
    bool trigger;
};

class TransientRampPath : public testing::TestWithParam<RampCase>
{
};

// Blocks in which ramps start, run and stop mid-block give the samples of a settled run bit
// for bit: the settled shortcuts compute what the per-sample controls do.
TEST_P(TransientRampPath, RampsThatChangeNothingLeaveEverySampleAsSettled)
{
    const auto& rc = GetParam();
    const auto settled = renderWithToggles(rc.focus, rc.trigger, {});
    const auto ramping = renderWithToggles(rc.focus, rc.trigger, { 1, 2, 9, 30, 31, 32 });
    for (size_t c = 0; c < 2; ++c)
        EXPECT_EQ(0, std::memcmp(settled[c].data(), ramping[c].data(), settled[c].size() * sizeof(float)))
            << rc.name << ", channel " << c;
}

INSTANTIATE_TEST_SUITE_P(Table, TransientRampPath,
                         testing::Values(RampCase { "focus full", Parameters::focusFull, false },
                                         RampCase { "focus low", Parameters::focusLow, false },
                                         RampCase { "focus mid on the trigger", Parameters::focusMid, true },
                                         RampCase { "focus high on the trigger", Parameters::focusHigh, true }));
} // namespace
