#pragma once

#include "shared/OversampledSaturator.h"
#include "shared/StereoLanes.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A drive stage without drive whose residue has died away is a plain delay of
// latencySamples, and stays one for as long as the drive stays off. Over such a stretch the
// caller takes the stage's input history into this stereo line once, delays both channels
// with one store and one load per sample, and hands the history back when the stage must run
// itself again: the stage is then left exactly as its own calls would have left it, bit for
// bit. The line stays open across runs and blocks for as long as the stage stays idle, so a
// host's small blocks do not pay for the hand-over each time.
struct SaturatorIdleRun
{
    using S = OversampledSaturator;
    static constexpr int length = 64; // a power of two, so age latencySamples is slot ^ 32
    static_assert(length == 2 * S::latencySamples && length >= S::phaseTaps);

    // Whether a stretch with this drive amount leaves every channel of the stage idle.
    static bool holds(const S& stage, int numChannels, double amount) noexcept
    {
        if (! (amount <= 0.0))
            return false;
        for (int ch = 0; ch < numChannels; ++ch)
            if (! stage.isIdle(ch))
                return false;
        return true;
    }

    // Makes the line the stage's delay for numChannels channels: takes the stage's history,
    // unless the line holds it for that many channels already (a line open for another count
    // hands its history back first).
    void open(S& stage, int numChannels) noexcept
    {
        if (openChannels == numChannels)
            return;
        close(stage);
        begin(stage, numChannels);
        openChannels = numChannels;
    }

    // Hands the history back to the stage, when the line holds it: before the stage runs
    // itself again.
    void close(S& stage) noexcept
    {
        if (openChannels == 0)
            return;
        end(stage, openChannels);
        openChannels = 0;
    }

    // Lets go of the history without handing it back, for a stage that was just reset.
    void discard() noexcept { openChannels = 0; }

    bool isOpen() const noexcept { return openChannels != 0; }

    void begin(const S& stage, int numChannels) noexcept
    {
        count = 0;
        for (int age = 0; age < S::phaseTaps; ++age)
        {
            const auto slot = static_cast<std::size_t>(length - 1 - age);
            pairs[slot] = korvale::StereoLanes {
                stage.channels[0]
                    .input[static_cast<std::size_t>(stage.channels[0].inputIndex + S::phaseTaps - 1 - age)],
                numChannels == 2
                    ? stage.channels[1]
                          .input[static_cast<std::size_t>(stage.channels[1].inputIndex + S::phaseTaps - 1 - age)]
                    : 0.0
            };
        }
    }

    // One sample of both channels in, the pair of latencySamples calls earlier out.
    korvale::StereoLanes delay(korvale::StereoLanes x) noexcept
    {
        const auto slot = static_cast<unsigned>(count & (length - 1));
        const korvale::StereoLanes out = pairs[slot ^ S::latencySamples];
        pairs[slot] = x;
        ++count;
        return out;
    }

    // Writes the stretch back into the stage: its input ring, its index and last outputs.
    void end(S& stage, int numChannels) const noexcept
    {
        if (count == 0)
            return;
        const auto ofAge = [this](int age, int ch) {
            return pairs[(count - 1 - static_cast<std::uint64_t>(age)) & (length - 1)][ch];
        };
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& state = stage.channels[static_cast<std::size_t>(ch)];
            const int w = static_cast<int>((static_cast<std::uint64_t>(state.inputIndex) + count) % S::phaseTaps);
            // The ring read from w runs oldest first through the last phaseTaps inputs.
            for (int k = 0; k < S::phaseTaps; ++k)
            {
                const int j = w + k < S::phaseTaps ? w + k : w + k - S::phaseTaps;
                const double value = ofAge(S::phaseTaps - 1 - k, ch);
                state.input[static_cast<std::size_t>(j)] = value;
                state.input[static_cast<std::size_t>(j + S::phaseTaps)] = value;
            }
            state.inputIndex = w;
            state.lastClean = ofAge(S::latencySamples, ch);
            state.lastResidue = 0.0;
        }
    }

    std::array<korvale::StereoLanes, length> pairs; // filled by begin() where it is read
    // Samples through the line since begin(): 64 bits, so an idle stretch of any length
    // hands back the ring position the stage's own calls would have reached.
    std::uint64_t count = 0;
    int openChannels = 0; // the channels the line holds the history of; 0 when closed
};
