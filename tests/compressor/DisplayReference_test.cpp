/*
 * Checks, for each signal case and with wide vectors first off and then on, that the engine's
 * published level history and waveform snapshots match a per-sample Model bit for bit. Blocks of
 * uneven size go through the engine in place. The Model is then fed each output frame: first
 * historySample, then captureSample on channel 0. After each block, any fetched snapshot is
 * compared with the Model's pending capture. At the end, every published record is compared with
 * the Model's records. Comparisons use memcmp and ==, so a -0 against a +0 in a minimum or maximum
 * counts as a mismatch.
 */
#include "EngineHarness.h"

#include "compressor/CharacterSnapshot.h"
#include "shared/WideVectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

using namespace engine_test;

// The level history and the waveform capture against a plain per-sample model of both, bit
// for bit, over signals with exact zeros of both signs. Without drive, air, blend or drive
// compensation the clean tap is the output sample itself and the difference tap is +0, so
// the model can be fed from the engine's own output.
namespace
{
// Two independent halves advanced once per frame. The history half closes one record every 480
// frames. The capture half keeps ring buffers and a rising-crossing trigger that freezes a span
// into the capture arrays.
struct Model
{
    // History.
    std::vector<AnalysisRecord> records;
    // The record being accumulated. samples counts frames and channelSamples counts single channel
    // values, so one stereo record averages its mean squares over 960 values.
    AnalysisRecord record {};
    int samples = 0;
    int channelSamples = 0;
    // Capture.
    std::vector<float> cleanRing = std::vector<float>(WaveformCapture::ringSize);
    std::vector<float> colouredRing = std::vector<float>(WaveformCapture::ringSize);
    std::vector<float> cleanCapture = std::vector<float>(WaveformCapture::captureSize);
    std::vector<float> colouredCapture = std::vector<float>(WaveformCapture::captureSize);
    // length, triggered, captureCount and ready mirror the snapshot's fields. ready stays true
    // until the test clears it after each block, and while it is true freeze copies nothing.
    int length = 0;
    bool triggered = false;
    int captureCount = 0;
    bool ready = false;
    // position is the total number of samples written. crossings holds the last three rising
    // crossings, each -1 until enough crossings have been seen.
    long position = 0;
    long crossings[3] = { -1, -1, -1 };
    int sinceCapture = 0;
    float envelope = 0.0f;
    bool armed = false;

    // A non-finite tap becomes 0 and a finite one is clamped, so a sample of 2.0e6 is recorded as
    // 1.0e6.
    static double tapForHistory(double v) { return std::isfinite(v) ? std::clamp(v, -1.0e6, 1.0e6) : 0.0; }

    void historySample(const double* clean, int channels)
    {
        for (int c = 0; c < channels; ++c)
        {
            const double cv = tapForHistory(clean[c]);
            const double dv = tapForHistory(0.0);
            const float cf = static_cast<float>(cv);
            // Adding the +0 difference tap turns a clean -0 into +0, so the coloured extremes can
            // differ from the clean ones in their sign bit alone.
            const float gf = static_cast<float>(cv + dv);
            // The record's first value seeds both extremes. After that, std::min and std::max keep
            // the earlier value on ties, so among equal zeros the sign seen first stays.
            if (channelSamples == 0)
            {
                record.cleanMin = record.cleanMax = cf;
                record.colouredMin = record.colouredMax = gf;
            }
            record.cleanMin = std::min(record.cleanMin, cf);
            record.cleanMax = std::max(record.cleanMax, cf);
            record.colouredMin = std::min(record.colouredMin, gf);
            record.colouredMax = std::max(record.colouredMax, gf);
            record.cleanMeanSquare += cv * cv;
            record.differenceMeanSquare += dv * dv;
            ++channelSamples;
        }
        record.allBypassed = false;
        // Frames left over after the last full 480 are never pushed, and the test expects the
        // engine to publish the same count.
        if (++samples == 480)
        {
            record.cleanMeanSquare /= channelSamples;
            record.differenceMeanSquare /= channelSamples;
            records.push_back(record);
            record = AnalysisRecord {};
            samples = channelSamples = 0;
        }
    }

    // sinceCapture restarts even while a capture is still pending. The ring is read modulo 8192,
    // so a span that starts near the end wraps to the front.
    void freeze(long start, int count, bool isTriggered)
    {
        sinceCapture = 0;
        if (ready)
            return;
        for (int i = 0; i < count; ++i)
        {
            cleanCapture[static_cast<size_t>(i)] = cleanRing[static_cast<size_t>((start + i) % 8192)];
            colouredCapture[static_cast<size_t>(i)] = colouredRing[static_cast<size_t>((start + i) % 8192)];
        }
        ++captureCount;
        length = count;
        triggered = isTriggered;
        ready = true;
    }

    void captureSample(double clean)
    {
        const float c = static_cast<float>(std::clamp(clean, -1.0e6, 1.0e6));
        cleanRing[static_cast<size_t>(position % 8192)] = c;
        // clean + 0.0 gives the coloured ring the same +0 treatment as the history's coloured tap.
        colouredRing[static_cast<size_t>(position % 8192)] = static_cast<float>(std::clamp(clean + 0.0, -1.0e6, 1.0e6));
        // p is this sample's index, taken before position advances.
        const long p = position++;
        ++sinceCapture;
        // A peak follower: it jumps to |c| and otherwise decays by exp(-1/9600) per sample, a 0.2
        // s time constant at 48 kHz.
        envelope = std::max(std::abs(c), envelope * static_cast<float>(std::exp(-1.0 / (0.2 * 48000.0))));
        // The floor of 0.0001 keeps zeros and near-silence from arming the trigger, since -0 <
        // -0.0001 is false.
        const float threshold = std::max(0.25f * envelope, 0.0001f);
        if (c < -threshold)
            armed = true;
        else if (armed && c >= 0.0f)
        {
            armed = false;
            crossings[0] = crossings[1];
            crossings[1] = crossings[2];
            crossings[2] = p;
            const long span = crossings[2] - crossings[0];
            // span covers two periods. For example, crossings at 1000, 1400 and 1800 give a span
            // of 800, which is within 24..2400. If at least 1600 samples have passed since the
            // last freeze, 800 samples are frozen from 1000.
            if (crossings[0] >= 0 && span >= 2 * 12 && span <= 2400 && sinceCapture >= 1600)
            {
                freeze(crossings[0], static_cast<int>(span), true);
                return;
            }
        }
        // The fallback fires after 4800 samples without a freeze, once 960 samples exist, and
        // freezes the latest 960 untriggered.
        if (sinceCapture >= 3 * 1600 && position >= 960)
            freeze(position - 960, 960, false);
    }
};

struct SignalCase
{
    const char* name;
    int channels;
    double inputTrim;
    double ratio;
    double (*signal)(int channel, int n);
};

double hits(int channel, int n)
{
    // Bursts restart every 0.25 s, decay as exp(-9 t) within each burst, peak at 0.8 and sit at 90
    // Hz on channel 0 and 120 Hz on channel 1.
    const double t = n / 48000.0;
    return std::exp(-9.0 * std::fmod(t, 0.25)) * 0.8 * std::sin(2.0 * pi * (90.0 + 30.0 * channel) * t);
}

// Stretches of +0, of -0, of -0 on one channel only, and of zeros of alternating sign.
double zeroStretches(int channel, int n)
{
    // The five 700-sample stretches repeat every 3500 samples.
    switch ((n / 700) % 5)
    {
        case 0:
            return 0.0;
        case 1:
            return -0.0;
        case 2:
            return channel == 0 ? -0.0 : hits(channel, n);
        case 3:
            // Every third sample is a zero whose sign alternates with n / 3. The other samples are
            // gated off every other 50 samples, and a gated-off negative value times 0 gives -0.
            return n % 3 != 0 ? hits(channel, n) * ((n / 50) % 2) : ((n / 3) % 2 == 0 ? -0.0 : 0.0);
        default:
            return hits(channel, n);
    }
}

// Channel 0 never below zero, channel 1 never above: their zeros decide the extremes.
double halfWaves(int channel, int n)
{
    const double v = zeroStretches(channel, n);
    // On ties, std::max and std::min return their first argument, so zeros from zeroStretches keep
    // their own sign.
    return channel == 0 ? std::max(v, 0.0) : std::min(v, -0.0);
}

double beyondTheLimit(int channel, int n)
{
    // The added zero changes only results that are themselves zero. With a 12 dB trim the peaks go
    // past the 1.0e6 tap limit.
    return 4.0e5 * hits(channel, n) + ((n / 900) % 2 == 0 ? -0.0 : 0.0);
}

class DisplayReference : public testing::TestWithParam<SignalCase>
{
};

TEST_P(DisplayReference, PublishesWhatAPerSampleModelGives)
{
    const auto sc = GetParam();
    // Runs the plain path and the wide-vector path with fresh engines and Models.
    for (const bool wide : { false, true })
    {
        korvale::allowWideVectors(wide);
        CompressorParameters p;
        p.threshold = -20.0;
        p.ratio = sc.ratio;
        p.inputTrim = sc.inputTrim;
        p.driveComp = false;
        auto engine = preparedEngine(48000.0, sc.channels, p);
        engine->analysisEnabled = true;
        engine->capture.captureEnabled = true;
        Model model;
        CharacterSnapshot snapshot;
        std::vector<AnalysisRecord> published;
        int captures = 0;
        // Sizes include 1, so records and captures straddle block edges. One cycle of six sizes
        // covers 3067 frames.
        const int sizes[] = { 512, 77, 1, 300, 2048, 129 };
        int start = 0;
        for (int block = 0; start < 30000; ++block)
        {
            const int count = sizes[block % 6];
            auto audio = makeAudio<double>(sc.channels, count, [&](int c, int n) { return sc.signal(c, start + n); });
            // For mono, audio.back() is audio[0], so both pointers name the one channel.
            double* channels[2] = { audio[0].data(), audio.back().data() };
            engine->updateParameters(p, false);
            engine->process(channels, sc.channels, count, nullptr, 0);
            for (int n = 0; n < count; ++n)
            {
                // The engine has processed audio in place, so these are output samples. For mono,
                // historySample reads only clean[0].
                const double clean[2] = { audio[0][static_cast<size_t>(n)], audio.back()[static_cast<size_t>(n)] };
                model.historySample(clean, sc.channels);
                model.captureSample(clean[0]);
            }
            std::vector<AnalysisRecord> taken(CompressorEngine::historySize);
            // takeHistoryRecords returns how many records it wrote, and the resize trims the
            // unused tail.
            taken.resize(static_cast<size_t>(takeHistoryRecords(*engine, taken.data(), CompressorEngine::historySize)));
            published.insert(published.end(), taken.begin(), taken.end());
            if (fetchCharacterSnapshot(engine->capture, snapshot))
            {
                ++captures;
                ASSERT_TRUE(model.ready) << sc.name << ": capture " << captures;
                EXPECT_EQ(snapshot.length, model.length) << sc.name << ": capture " << captures;
                EXPECT_EQ(snapshot.triggered, model.triggered) << sc.name << ": capture " << captures;
                EXPECT_EQ(snapshot.captureCount, model.captureCount) << sc.name << ": capture " << captures;
                // Compares all 4096 floats of each capture, not only the first length of them.
                EXPECT_EQ(0, std::memcmp(snapshot.clean.data(), model.cleanCapture.data(), 4 * 4096))
                    << sc.name << ": capture " << captures;
                EXPECT_EQ(0, std::memcmp(snapshot.coloured.data(), model.colouredCapture.data(), 4 * 4096))
                    << sc.name << ": capture " << captures;
            }
            else
                EXPECT_FALSE(model.ready) << sc.name << ", block " << block;
            // Clears ready as fetching would, so the Model's next freeze can go ahead. If this
            // stayed set, later captures in the Model would be skipped.
            model.ready = false;
            start += count;
        }
        EXPECT_GT(captures, 5) << sc.name;
        ASSERT_EQ(published.size(), model.records.size()) << sc.name;
        for (size_t i = 0; i < published.size(); ++i)
        {
            const auto& a = published[i];
            const auto& b = model.records[i];
            const float af[] = { a.cleanMin, a.cleanMax, a.colouredMin, a.colouredMax };
            const float bf[] = { b.cleanMin, b.cleanMax, b.colouredMin, b.colouredMax };
            // Each record needs recordIndex to count from 1 in publication order and allBypassed
            // to be false.
            EXPECT_TRUE(std::memcmp(af, bf, sizeof(af)) == 0 && a.cleanMeanSquare == b.cleanMeanSquare
                        && a.differenceMeanSquare == b.differenceMeanSquare && ! a.allBypassed
                        && a.recordIndex == static_cast<int>(i) + 1)
                << sc.name << (wide ? ", AVX2" : ", plain") << ": record " << i << ", clean " << a.cleanMin << " "
                << b.cleanMin << " " << a.cleanMax << " " << b.cleanMax << ", coloured " << a.colouredMin << " "
                << b.colouredMin << " " << a.colouredMax << " " << b.colouredMax;
        }
    }
    // Leaves wide vectors allowed for the tests that follow.
    korvale::allowWideVectors(true);
}

// The last case adds a 12 dB trim with ratio 1, so its samples reach the clamp while no
// compression applies.
INSTANTIATE_TEST_SUITE_P(Table, DisplayReference,
                         testing::Values(SignalCase { "stereo hits with zero stretches", 2, 0.0, 4.0, zeroStretches },
                                         SignalCase { "mono hits with zero stretches", 1, 0.0, 4.0, zeroStretches },
                                         SignalCase { "half waves", 2, 0.0, 4.0, halfWaves },
                                         SignalCase { "beyond the tap limit", 2, 12.0, 1.0, beyondTheLimit }));
} // namespace
