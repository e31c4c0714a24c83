// qn02-shots OUTDIR: the QN-02 editor panel on every screen page at scales 1 and 2, after a
// drum loop went through the processor.
#include "SettledSnapshot.h"

#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02RackPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdio>

namespace
{
// At 48000 Hz, 512-sample blocks are about 10.7 ms each.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double tempo = 120.0;

// A host transport playing at 120 BPM in 4/4 from the start.
struct LoopPlayHead : juce::AudioPlayHead
{
    // Transport position in samples: playLoop advances it by one block after each processBlock, so
    // during a block the processor sees the position of that block's first sample.
    juce::int64 samples = 0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(true);
        info.setBpm(tempo);
        info.setTimeSignature(TimeSignature { 4, 4 });
        info.setTimeInSamples(samples);
        // Samples to beats, e.g. 24000 samples = 0.5 s = 1 beat at 120 BPM.
        info.setPpqPosition(static_cast<double>(samples) / sampleRate * tempo / 60.0);
        // Whole 4/4 bars so far, times four beats, e.g. 110400 samples = 2.3 s = 1.15 bars, giving
        // a bar start at beat 4.
        info.setPpqPositionOfLastBarStart(std::floor(static_cast<double>(samples) / sampleRate * tempo / 240.0) * 4.0);
        return info;
    }
};

// Kick on every beat, snare on the off-beats, quiet hats: one sample of the loop.
float drumSample(juce::int64 n, unsigned& noise)
{
    constexpr double pi = 3.14159265358979323846;
    const double t = static_cast<double>(n) / sampleRate;
    const double beat = std::fmod(t, 0.5);
    // Time since the last off-beat: shifting by a quarter second puts the snare halfway between
    // kicks.
    const double off = std::fmod(t + 0.25, 0.5);
    noise = noise * 1664525u + 1013904223u;
    // The top 24 bits of the generator, divided by 2^23 and shifted down by one, give white noise
    // in [-1, 1).
    const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    const double kick = std::exp(-18.0 * beat) * std::sin(2 * pi * (50.0 + 80.0 * std::exp(-40.0 * beat)) * beat);
    const double snare = std::exp(-25.0 * off) * (0.5 * std::sin(2 * pi * 190 * off) + 0.5 * white);
    // Hats restart every eighth of a second, twice per beat.
    const double hats = 0.15 * std::exp(-90.0 * std::fmod(t, 0.125)) * white;
    return static_cast<float>(0.8 * kick + 0.5 * snare + hats);
}

void playLoop(QN02Processor& processor, LoopPlayHead& playHead, double seconds)
{
    // Only the first two channels get the loop; any further input channels stay silent from the
    // clear below.
    juce::AudioBuffer<float> buffer(processor.getTotalNumInputChannels(), blockSize);
    juce::MidiBuffer midi;
    // The generator is reseeded on each call, so every pass starts with the same noise.
    unsigned noise = 12345u;
    // Whole blocks only, e.g. 4.6 s gives 431 blocks (431.25 truncated), slightly under the asked
    // length.
    const auto blocks = static_cast<int>(seconds * sampleRate / blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        for (int i = 0; i < blockSize; ++i)
        {
            // The sample index continues from the transport, so the loop runs on without a seam
            // across blocks.
            const float s = drumSample(playHead.samples + i, noise);
            for (int c = 0; c < std::min(2, buffer.getNumChannels()); ++c)
                buffer.setSample(c, i, s);
        }
        processor.processBlock(buffer, midi);
        playHead.samples += blockSize;
    }
}

const char* const pageNames[] = { "transients", "shape", "detect", "colour", "presets", "about", "save-preset" };
} // namespace

int main(int argc, char** argv)
{
    // Arguments after the folder are ignored.
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: qn02-shots OUTDIR\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    folder.createDirectory();

    QN02Processor processor;
    LoopPlayHead playHead;
    // The play head is attached before prepareToPlay so the processor has a transport from the
    // first block.
    processor.setPlayHead(&playHead);
    processor.prepareToPlay(sampleRate, blockSize);
    QN02RackPanel panel(processor);
    panel.tick();
    // Two bars and a little: the bar shows this pass up to the play line and the last one after it.
    playLoop(processor, playHead, 4.6);

    int failures = 0;
    for (int page = 0; page < QN02RackPanel::numPages; ++page)
    {
        panel.setPage(page);
        // One tick after switching page, before any picture of it is taken.
        panel.tick();
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = shots::settledSnapshot(panel, scale);
            const auto file = folder.getChildFile(juce::String("qn02-") + pageNames[page] + "-scale"
                                                  + juce::String(juce::roundToInt(scale)) + ".png");
            // FileOutputStream appends to an existing file, so an old picture is removed first.
            file.deleteFile();
            juce::FileOutputStream out(file);
            juce::PNGImageFormat png;
            if (! out.openedOk() || ! png.writeImageToStream(image, out))
            {
                std::fprintf(stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
                ++failures;
            }
        }
    }
    processor.releaseResources();
    // The play head is a local object, so it is detached before it goes out of scope.
    processor.setPlayHead(nullptr);
    return failures == 0 ? 0 : 1;
}
