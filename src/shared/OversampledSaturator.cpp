#include "shared/OversampledSaturator.h"

#include "shared/FastTanh.h"
#include "shared/MathConstants.h"
#include "shared/WideVectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__GNUC__)
#define KORVALE_ALWAYS_INLINE __attribute__((always_inline))
#else
#define KORVALE_ALWAYS_INLINE
#endif

namespace
{
using korvale::pi;
// Low-pass cut-off in radians per fourfold sample: 0.45 of the base sample rate.
constexpr double cutoff = 0.7068583470577035;
constexpr int firCentre = 64;
// Corner of the one-pole that tracks the biased curve's DC, as 1 / (2 pi 5 Hz) seconds.
constexpr double dcTimeConstant = 0.03183098861837907;
// tanh(0.3): the biased curve is tanh(v + 0.3), shifted back to pass through zero.
constexpr double tanhBias = 0.2913126124515909;
// A -9 dBFS sine: the level the loudness table keeps constant.
constexpr double loudnessTestPeak = 0.35481338923357547;
constexpr int loudnessTestLength = 256;
// States that decay below this are flushed so silence leaves no denormals behind.
constexpr double flushLevel = 1e-30;

#if defined(__GNUC__)
using korvale::fastmath::Double2;

// Always inlined, so no 32-byte vector ever crosses a call (the ABI note is moot here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Double4 __attribute__((vector_size(32)));

KORVALE_ALWAYS_INLINE inline Double4 load4(const double* p) noexcept
{
    Double4 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// Sum of taps[m] * values[m] over count values (a multiple of 4), in independent lanes so
// the adds do not wait on each other. Lane m % 8 (or m % 4) always sums the same products
// in the same order, so the result is the same whatever vector width the compiler uses.
template <int count>
KORVALE_ALWAYS_INLINE inline double dot(const double* taps, const double* values) noexcept
{
    if constexpr (count % 8 == 0)
    {
        Double4 low = {}, high = {};
        for (int m = 0; m < count; m += 8)
        {
            low += load4(taps + m) * load4(values + m);
            high += load4(taps + m + 4) * load4(values + m + 4);
        }
        const Double2 s = (Double2 { low[0], low[1] } + Double2 { low[2], low[3] })
                          + (Double2 { high[0], high[1] } + Double2 { high[2], high[3] });
        return s[0] + s[1];
    }
    else
    {
        Double4 sum = {};
        for (int m = 0; m < count; m += 4)
            sum += load4(taps + m) * load4(values + m);
        const Double2 s = Double2 { sum[0], sum[1] } + Double2 { sum[2], sum[3] };
        return s[0] + s[1];
    }
}
#pragma GCC diagnostic pop
#else
template <int count>
KORVALE_ALWAYS_INLINE inline double dot(const double* taps, const double* values) noexcept
{
    double lanes[4] = {};
    for (int m = 0; m < count; m += 4)
        for (int l = 0; l < 4; ++l)
            lanes[l] += taps[m + l] * values[m + l];
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}
#endif

inline double flushed(double value) noexcept
{
    return std::abs(value) < flushLevel ? 0.0 : value;
}
} // namespace

double OversampledSaturator::driveGain(double amount) noexcept
{
    // +12 dB at full drive, rising as amount^1.5.
    return std::pow(10.0, 12.0 * amount * std::sqrt(amount) / 20.0);
}

void OversampledSaturator::prepare(double sampleRate) noexcept
{
    double sum = 0.0;
    for (int i = 0; i < firLength; ++i)
    {
        const int m = i - firCentre;
        const double ideal = m == 0 ? cutoff / pi : std::sin(cutoff * m) / (pi * m);
        const double window = 0.42 - 0.5 * std::cos(2.0 * pi * i / 128.0) + 0.08 * std::cos(4.0 * pi * i / 128.0);
        fir[static_cast<size_t>(i)] = ideal * window;
        sum += fir[static_cast<size_t>(i)];
    }
    for (auto& tap : fir)
        tap /= sum;

    // Phase i uses taps i, i+4, ... against inputs of age 0, 1, ...; the window runs oldest
    // first, so window position m holds the input of age phaseTaps - 1 - m.
    for (int phase = 0; phase < oversampling; ++phase)
    {
        auto& taps = interpolationTaps[static_cast<size_t>(phase)];
        for (int m = 0; m < phaseTaps; ++m)
        {
            const int j = phase + oversampling * (phaseTaps - 1 - m);
            taps[static_cast<size_t>(m)] = j < firLength ? oversampling * fir[static_cast<size_t>(j)] : 0.0;
        }
    }
    for (int m = 0; m < residueTaps; ++m)
    {
        const int j = residueTaps - 1 - m;
        decimationTaps[static_cast<size_t>(m)] = j < firLength ? fir[static_cast<size_t>(j)] : 0.0;
    }

    dcCoefficient = std::exp(-1.0 / (oversampling * sampleRate * dcTimeConstant));

    loudness[0] = 1.0;
    for (int j = 1; j <= loudnessSteps; ++j)
    {
        const double a = static_cast<double>(j) / loudnessSteps;
        const double g = driveGain(a);
        double clean = 0.0;
        double driven = 0.0;
        for (int k = 0; k < loudnessTestLength; ++k)
        {
            const double e = loudnessTestPeak * std::sin(2.0 * pi * (k + 0.5) / loudnessTestLength);
            const double f = e + a * (std::tanh(g * e) / g - e);
            clean += e * e;
            driven += f * f;
        }
        loudness[static_cast<size_t>(j)] = std::sqrt(clean / driven);
    }

    reset();
}

void OversampledSaturator::reset() noexcept
{
    for (auto& state : channels)
        state = Channel {};
}

double OversampledSaturator::loudnessCompensation(double drive) const noexcept
{
    const double t = std::clamp(drive, 0.0, 1.0) * loudnessSteps;
    const int i = static_cast<int>(t);
    if (i + 1 > loudnessSteps)
        return loudness[loudnessSteps];
    const double low = loudness[static_cast<size_t>(i)];
    return low + (loudness[static_cast<size_t>(i) + 1] - low) * (t - i);
}

double OversampledSaturator::processSampleSymmetric(double x, int channel, double amount, double gain) noexcept
{
    auto& state = channels[static_cast<size_t>(channel)];
    if (amount <= 0.0 && state.zeroRun >= firLength)
        return passIdle(x, state);
    return run<false>(x, state, amount, gain, 0.0);
}

namespace
{
// The stage itself, compiled once per instruction set below.
template <bool withWarmth>
KORVALE_ALWAYS_INLINE inline double runStage(OversampledSaturator& s, double x, OversampledSaturator::Channel& state,
                                             double amount, double gain, double warmth) noexcept
{
    using S = OversampledSaturator;
    constexpr int phaseTaps = S::phaseTaps;
    constexpr int residueTaps = S::residueTaps;
    constexpr int oversampling = S::oversampling;
    constexpr int firLength = S::firLength;
    constexpr int latencySamples = S::latencySamples;
    const int w = state.inputIndex;
    state.input[static_cast<size_t>(w)] = x;
    state.input[static_cast<size_t>(w + phaseTaps)] = x;
    state.inputIndex = w + 1 == phaseTaps ? 0 : w + 1;

    double decimated = 0.0;
    const bool silent = amount <= 0.0 && state.zeroRun >= firLength;

    if (silent)
    {
        // The residue ring holds only zeros, so the filter sum is skipped and the ring may
        // stand still; only the DC tracker keeps decaying.
        if (withWarmth && state.dc != 0.0)
        {
            for (int phase = 0; phase < oversampling; ++phase)
                state.dc = flushed(state.dc * s.dcCoefficient);
        }
    }
    else
    {
        double y[oversampling] = {};

        if (amount > 0.0)
        {
            const double* window = state.input.data() + w + 1;
            double u[oversampling];
            double t[oversampling];
            for (int phase = 0; phase < oversampling; ++phase)
            {
                u[phase] = dot<phaseTaps>(s.interpolationTaps[static_cast<size_t>(phase)].data(), window);
                t[phase] = gain * u[phase];
            }
#if defined(__GNUC__)
            const korvale::fastmath::Double2 t01 = korvale::fastmath::tanh2(korvale::fastmath::Double2 { t[0], t[1] });
            const korvale::fastmath::Double2 t23 = korvale::fastmath::tanh2(korvale::fastmath::Double2 { t[2], t[3] });
            t[0] = t01[0];
            t[1] = t01[1];
            t[2] = t23[0];
            t[3] = t23[1];
#else
            korvale::fastmath::tanh4(t);
#endif

            for (int phase = 0; phase < oversampling; ++phase)
            {
                double r = t[phase] / gain - u[phase];
                if constexpr (withWarmth)
                {
                    // tanh(v + bias) by the addition formula from tanh(v): the biased curve
                    // minus its value at zero, scaled to unit slope, is t / (g (1 + t tanh(bias))).
                    const double q = t[phase] / (gain * (1.0 + t[phase] * tanhBias)) - u[phase];
                    state.dc = flushed(q + (state.dc - q) * s.dcCoefficient);
                    if (warmth != 0.0)
                        r = r + ((q - state.dc) - r) * warmth;
                }
                y[phase] = r * amount;
            }
        }
        else if (withWarmth)
        {
            for (int phase = 0; phase < oversampling; ++phase)
                state.dc = flushed(state.dc * s.dcCoefficient);
        }

        for (int phase = 0; phase < oversampling; ++phase)
        {
            const int r = state.residueIndex;
            state.residue[static_cast<size_t>(r)] = y[phase];
            state.residue[static_cast<size_t>(r + residueTaps)] = y[phase];
            state.zeroRun = y[phase] == 0.0 ? std::min(state.zeroRun + 1, firLength) : 0;

            // Keeping phase 0 of every base sample is the decimation.
            if (phase == 0 && state.zeroRun < firLength)
                decimated = dot<residueTaps>(s.decimationTaps.data(), state.residue.data() + r + 1);

            state.residueIndex = r + 1 == residueTaps ? 0 : r + 1;
        }
    }

    const double clean = state.clean[static_cast<size_t>(state.cleanIndex)];
    state.clean[static_cast<size_t>(state.cleanIndex)] = x;
    state.cleanIndex = state.cleanIndex + 1 == latencySamples ? 0 : state.cleanIndex + 1;

    state.lastClean = clean;
    state.lastResidue = decimated;
    // An exact zero residue leaves the clean sample untouched, sign of zero included.
    return decimated == 0.0 ? clean : clean + decimated;
}

#if defined(__GNUC__) && defined(__x86_64__)
// Wider vectors where the processor has them: every sum keeps its lane order, so the
// results are the same bit for bit on either path.
template <bool withWarmth>
__attribute__((target("avx2"))) double runWide(OversampledSaturator& s, double x, OversampledSaturator::Channel& state,
                                               double amount, double gain, double warmth) noexcept
{
    return runStage<withWarmth>(s, x, state, amount, gain, warmth);
}
#endif
} // namespace

template <bool withWarmth>
double OversampledSaturator::run(double x, Channel& state, double amount, double gain, double warmth) noexcept
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (korvale::wideVectorsEnabled())
        return runWide<withWarmth>(*this, x, state, amount, gain, warmth);
#endif
    return runStage<withWarmth>(*this, x, state, amount, gain, warmth);
}

template double OversampledSaturator::run<true>(double, Channel&, double, double, double) noexcept;
