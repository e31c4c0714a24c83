/*
 * Renders each PathCase twice through the shared harness, with wide vectors disallowed and then
 * allowed, in blocks of 512, 77 and 1 samples. It compares the output audio byte for byte and
 * three fields of every history record with ==. Each case runs for float and for double.
 */
#include "EngineHarness.h"

#include "shared/WideVectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace engine_test;

namespace
{
struct PathCase
{
    const char* name;
    int channels;
    bool everythingOn;
};

CompressorParameters settingFor(const PathCase& pc)
{
    CompressorParameters p;
    p.threshold = -24.0;
    // Turns on drive, warmth, air, the sidechain filter and slope, contour, a partial mix and the
    // clip, so those branches run in both builds.
    if (pc.everythingOn)
    {
        p.drive = 100.0;
        p.warmth = 70.0;
        p.air = 100.0;
        p.adaptiveRecovery = true;
        p.sidechainHPF = 200.0;
        p.sidechainSlope = true;
        p.contour = 50.0;
        p.mix = 60.0;
        p.safetyClip = true;
    }
    return p;
}

// Hits on a tone with noise, loud enough to compress, drive and clip.
template <typename Sample>
Audio<Sample> hits(int channels)
{
    return makeAudio<Sample>(channels, 24000, [](int c, int n) {
        const double t = n / 48000.0;
        // A deterministic integer hash of n and c. Bits 8 to 23 give 0 to 65535, which /32768 - 1
        // maps to -1 up to just under 1, so each channel gets its own repeatable noise.
        const double noise =
            static_cast<double>((static_cast<unsigned>(n) * 1103515245u + 12345u + 977u * static_cast<unsigned>(c)) >> 8
                                & 0xffff)
                / 32768.0
            - 1.0;
        // Bursts restart every 0.25 s, which is 12000 samples, so 24000 samples hold two. The peak
        // can reach 1.4 + 0.3, above full scale, so drive and clip have work.
        return std::exp(-14.0 * std::fmod(t, 0.25))
               * (1.4 * std::sin(2.0 * 3.141592653589793 * (60.0 + 25.0 * c) * t) + 0.3 * noise);
    });
}

// Output and level history of one render, with the wide paths allowed or not.
template <typename Sample>
std::pair<Audio<Sample>, std::vector<AnalysisRecord>> render(const PathCase& pc, bool wide)
{
    // Set before the engine is prepared and put back to allowed before returning, so the flag
    // never leaks into the next render.
    korvale::allowWideVectors(wide);
    const auto p = settingFor(pc);
    auto engine = preparedEngine(48000.0, pc.channels, p);
    engine->analysisEnabled = true;
    auto audio = hits<Sample>(pc.channels);
    // No key and not host-bypassed; the same p is pushed before every block.
    run(*engine, p, audio, { 512, 77, 1 });
    std::vector<AnalysisRecord> records(CompressorEngine::historySize);
    records.resize(static_cast<size_t>(takeHistoryRecords(*engine, records.data(), CompressorEngine::historySize)));
    korvale::allowWideVectors(true);
    return { audio, records };
}

template <typename Sample>
void expectSamePaths(const PathCase& pc)
{
    const auto [plainAudio, plainRecords] = render<Sample>(pc, false);
    const auto [wideAudio, wideRecords] = render<Sample>(pc, true);
    // Audio keeps its own sample type, so bytes are compared at sizeof(Sample).
    for (size_t c = 0; c < plainAudio.size(); ++c)
        EXPECT_EQ(0, std::memcmp(plainAudio[c].data(), wideAudio[c].data(), plainAudio[c].size() * sizeof(Sample)))
            << pc.name << ", channel " << c;
    ASSERT_EQ(plainRecords.size(), wideRecords.size());
    ASSERT_FALSE(plainRecords.empty());
    for (size_t i = 0; i < plainRecords.size(); ++i)
    {
        // Only three record fields are compared, and with ==, so a -0 against a +0 would pass
        // here.
        EXPECT_EQ(plainRecords[i].cleanMin, wideRecords[i].cleanMin);
        EXPECT_EQ(plainRecords[i].colouredMax, wideRecords[i].colouredMax);
        EXPECT_EQ(plainRecords[i].differenceMeanSquare, wideRecords[i].differenceMeanSquare);
    }
}

class EngineWidePath : public testing::TestWithParam<PathCase>
{
};

// The AVX2 builds of the sample loop and the character stage give the plain builds' results
// bit for bit (on a machine without AVX2 both renders take the plain path).
TEST_P(EngineWidePath, GivesThePlainPathsResultsBitForBit)
{
    expectSamePaths<float>(GetParam());
    expectSamePaths<double>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, EngineWidePath,
                         testing::Values(PathCase { "stereo defaults", 2, false },
                                         PathCase { "mono defaults", 1, false },
                                         PathCase { "stereo everything on", 2, true },
                                         PathCase { "mono everything on", 1, true }));
} // namespace
