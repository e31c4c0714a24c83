// Vectors of four lanes are only ever handled inside always-inlined functions, so none
// crosses a call and the ABI note on 32-byte arguments does not apply. The note is off for
// the whole file, headers included: templates are instantiated at its end.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "shared/OversampledSaturator.h"

#include "shared/MathConstants.h"
#include "shared/OversampledSaturatorLanes.h"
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

using korvale::saturator_lanes::Pair;
namespace lanes = korvale::saturator_lanes;

// A load that takes its data from more than one earlier store, or from part of one, cannot
// be served from the store buffer: it waits until those stores are written, and a store of
// the previous call may still be in flight. So the newest values of each filter window are
// read the way they were written (scalars as scalars, four-lane blocks as blocks) and put
// together in registers.

// Sum of taps[m] * values[m] over count values (a multiple of 8), the last eight values given
// as lastButOne and last, in eight independent lanes so the adds do not wait on each other.
// Lane m % 8 always sums the same products in the same order, so the result is the same
// whatever vector width the compiler uses.
template <typename Quad, int count>
KORVALE_ALWAYS_INLINE inline double dot(const double* taps, const double* values, Quad lastButOne, Quad last) noexcept
{
    static_assert(count % 8 == 0);
    Quad low = {}, high = {};
    for (int m = 0; m < count - 8; m += 8)
    {
        low += lanes::load<Quad>(taps + m) * lanes::load<Quad>(values + m);
        high += lanes::load<Quad>(taps + m + 4) * lanes::load<Quad>(values + m + 4);
    }
    low += lanes::load<Quad>(taps + count - 8) * lastButOne;
    high += lanes::load<Quad>(taps + count - 4) * last;
    return lanes::sumOfLanes(low, high);
}

// The four interpolation phases of one input sample at once: lane i of the result is phase
// i's sum of taps[i][m] * window[m]. Each phase sums its products in four partial sums, one
// per window position modulo 4, and adds them as (0 + 2) + (1 + 3); the window is loaded
// once for all four phases (its last four values given as last), and the partial sums are
// transposed so the four results come out side by side, ready for one four-lane tanh.
template <typename Quad, std::size_t count>
KORVALE_ALWAYS_INLINE inline Quad interpolate(const std::array<std::array<double, count>, 4>& taps,
                                              const double* window, Quad last) noexcept
{
    static_assert(count % 4 == 0);
    Quad p0 = {}, p1 = {}, p2 = {}, p3 = {};
    for (std::size_t m = 0; m < count; m += 4)
    {
        const Quad v = m + 4 < count ? lanes::load<Quad>(window + m) : last;
        p0 += lanes::load<Quad>(taps[0].data() + m) * v;
        p1 += lanes::load<Quad>(taps[1].data() + m) * v;
        p2 += lanes::load<Quad>(taps[2].data() + m) * v;
        p3 += lanes::load<Quad>(taps[3].data() + m) * v;
    }
    return lanes::laneSums(p0, p1, p2, p3);
}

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
// The stage itself, compiled once per instruction set below, with Quad the four-lane form
// that suits it.
template <bool withWarmth, typename Quad>
KORVALE_ALWAYS_INLINE inline double runStage(OversampledSaturator& s, double x, OversampledSaturator::Channel& state,
                                             double amount, double gain, double warmth) noexcept
{
    using S = OversampledSaturator;
    constexpr int phaseTaps = S::phaseTaps;
    constexpr int residueTaps = S::residueTaps;
    constexpr int oversampling = S::oversampling;
    constexpr int firLength = S::firLength;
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
        // The four fourfold-rate residues of this sample. They depend on each other only
        // through the DC tracker, so everything else runs four lanes wide.
        Quad y = {};

        if (amount > 0.0)
        {
            const double* window = state.input.data() + w + 1;
            const Quad newest =
                lanes::lanes<Quad>(window[phaseTaps - 4], window[phaseTaps - 3], window[phaseTaps - 2], x);
            const Quad u = interpolate(s.interpolationTaps, window, newest);
            const Quad t = lanes::tanh(gain * u);
            Quad r = t / gain - u;
            if constexpr (withWarmth)
            {
                // tanh(v + bias) by the addition formula from tanh(v): the biased curve
                // minus its value at zero, scaled to unit slope, is t / (g (1 + t tanh(bias))).
                const Quad q = t / (gain * (1.0 + t * tanhBias)) - u;
                const double c = s.dcCoefficient;
                const double dc0 = flushed(q[0] + (state.dc - q[0]) * c);
                const double dc1 = flushed(q[1] + (dc0 - q[1]) * c);
                const double dc2 = flushed(q[2] + (dc1 - q[2]) * c);
                const double dc3 = flushed(q[3] + (dc2 - q[3]) * c);
                state.dc = dc3;
                if (warmth != 0.0)
                    r = r + ((q - lanes::lanes<Quad>(dc0, dc1, dc2, dc3)) - r) * warmth;
            }
            y = r * amount;
        }
        else if (withWarmth)
        {
            for (int phase = 0; phase < oversampling; ++phase)
                state.dc = flushed(state.dc * s.dcCoefficient);
        }

        // The ring advances by four per sample, so the four residues always land side by
        // side, starting at a multiple of four. They are stored after the decimation has read
        // the ring. Its window starts just after phase 0's slot; the slots of phases 1 to 3,
        // which hold the oldest residues until then, meet only zero taps.
        static_assert(residueTaps % oversampling == 0 && residueTaps - firLength >= oversampling - 1);
        const int first = state.residueIndex;
        int zeroRun = y[0] == 0.0 ? std::min(state.zeroRun + 1, firLength) : 0;
        // Keeping phase 0 of every base sample is the decimation. Its window ends with the
        // blocks of the two calls before this one, then phase 0 of this one.
        if (zeroRun < firLength)
        {
            const double* ring = state.residue.data() + first;
            const Quad twoBefore = lanes::load<Quad>(ring + residueTaps - 8);
            const Quad oneBefore = lanes::load<Quad>(ring + residueTaps - 4);
            decimated = dot<Quad, residueTaps>(s.decimationTaps.data(), ring + 1,
                                               lanes::shiftedIn(twoBefore, oneBefore), lanes::shiftedIn(oneBefore, y));
        }
        for (int phase = 1; phase < oversampling; ++phase)
            zeroRun = y[phase] == 0.0 ? std::min(zeroRun + 1, firLength) : 0;
        lanes::store(state.residue.data() + first, y);
        lanes::store(state.residue.data() + first + residueTaps, y);
        state.residueIndex = first + oversampling == residueTaps ? 0 : first + oversampling;
        state.zeroRun = zeroRun;
    }

    const double clean = state.input[static_cast<size_t>(w + S::cleanOffset)];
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
    return runStage<withWarmth, korvale::fastmath::Double4>(s, x, state, amount, gain, warmth);
}
#endif

// The plain build, kept out of line so the choice between the two stays a bare jump.
template <bool withWarmth>
__attribute__((noinline)) double runPlain(OversampledSaturator& s, double x, OversampledSaturator::Channel& state,
                                          double amount, double gain, double warmth) noexcept
{
    return runStage<withWarmth, Pair>(s, x, state, amount, gain, warmth);
}
} // namespace

template <bool withWarmth>
double OversampledSaturator::run(double x, Channel& state, double amount, double gain, double warmth) noexcept
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (korvale::wideVectorsEnabled())
        return runWide<withWarmth>(*this, x, state, amount, gain, warmth);
#endif
    return runPlain<withWarmth>(*this, x, state, amount, gain, warmth);
}

template double OversampledSaturator::run<true>(double, Channel&, double, double, double) noexcept;
