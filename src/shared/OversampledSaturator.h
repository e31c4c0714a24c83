#pragma once

#include <array>
#include <cstddef>

// The drive stage both engines share: a tanh curve run at four times the sample rate. It
// returns the clean input delayed by exactly 32 samples plus the band-limited distortion
// residue (driven minus clean), so its output lines up with 32-sample dry delays elsewhere
// and the linear part of the signal passes unchanged at every drive setting.
//
// Plain object, no allocation: prepare() and reset() while no block runs, then
// processSample() once per sample for channel 0 and, in stereo, channel 1.
struct OversampledSaturator
{
    static constexpr int latencySamples = 32;
    static constexpr int oversampling = 4;
    static constexpr int firLength = 129;     // low-pass taps at the fourfold rate
    static constexpr int loudnessSteps = 100; // loudness table entries per unit drive
    static constexpr int phaseTaps = 36;      // 33 taps of the longest phase, padded to 4s
    static constexpr int residueTaps = 136;   // firLength padded to a multiple of 8
    // Where the input ring holds the input of latencySamples calls before the one written at
    // index w: the ring's window after that write runs oldest first from w + 1.
    static constexpr int cleanOffset = phaseTaps - latencySamples;
    static_assert(cleanOffset > 0, "the input ring must outlast the clean delay");

    // Drive gain for amount 0..1: 0 dB without drive, +12 dB at full drive.
    static double driveGain(double amount) noexcept;

    void prepare(double sampleRate) noexcept;
    void reset() noexcept;

    // One sample in, one out. amount 0..1 scales the residue, gain is driveGain(amount),
    // warmth 0..1 blends toward a biased (even-harmonic) curve whose own DC is removed.
    double processSample(double x, int channel, double amount, double gain, double warmth) noexcept
    {
        auto& state = channels[static_cast<std::size_t>(channel)];
        if (amount <= 0.0 && isIdle(channel))
            return passIdle(x, state);
        return run<true>(x, state, amount, gain, warmth);
    }

    // Nothing left of earlier residue and no DC to decay: without drive, the channel is a
    // plain delay.
    bool isIdle(int channel) const noexcept
    {
        const auto& state = channels[static_cast<std::size_t>(channel)];
        return state.zeroRun >= firLength && state.dc == 0.0;
    }

    // The same stage with the symmetric curve only (as with warmth 0) and without the DC
    // tracking the biased curve needs: for a caller that never uses warmth.
    double processSampleSymmetric(double x, int channel, double amount, double gain) noexcept;

    // Linear gain that keeps a -9 dBFS sine at the same level for drive amount 0..1.
    double loudnessCompensation(double drive) const noexcept;

    struct Channel
    {
        // Every ring keeps each value twice, one ring length apart, so the latest values
        // always form one contiguous run, oldest first, for the filter sums. The input ring
        // is long enough to be the clean delay as well.
        alignas(32) std::array<double, 2 * phaseTaps> input {};
        alignas(32) std::array<double, 2 * residueTaps> residue {};
        int inputIndex = 0;
        int residueIndex = 0;
        int zeroRun = 0; // consecutive exact-zero residues, up to firLength
        double dc = 0.0; // 5 Hz low-pass of the biased residue
        double lastClean = 0.0;
        double lastResidue = 0.0;
    };

    std::array<double, firLength> fir {};
    std::array<double, loudnessSteps + 1> loudness {};
    std::array<Channel, 2> channels {};
    double dcCoefficient = 0.0;

    // Interpolation taps per phase, oldest input first, with the zero-stuffing gain of 4
    // folded in; decimation taps in the same order. Zero where padded.
    alignas(32) std::array<std::array<double, phaseTaps>, oversampling> interpolationTaps {};
    alignas(32) std::array<double, residueTaps> decimationTaps {};

private:
    template <bool withWarmth>
    double run(double x, Channel& state, double amount, double gain, double warmth) noexcept;

    // No drive and nothing left of earlier residue: only the delay moves.
    static double passIdle(double x, Channel& state) noexcept
    {
        const int w = state.inputIndex;
        const double clean = state.input[static_cast<std::size_t>(w + cleanOffset)];
        state.input[static_cast<std::size_t>(w)] = x;
        state.input[static_cast<std::size_t>(w + phaseTaps)] = x;
        state.inputIndex = w + 1 == phaseTaps ? 0 : w + 1;
        state.lastClean = clean;
        state.lastResidue = 0.0;
        return clean;
    }
};
