// qn01-shots OUTDIR: renders the QN-01 editor on each of its pages at scales 1 and 2 after a
// drum loop through the processor, as qn01-<page>-scale<N>.png. Needs an X display (the
// editor's tooltip window asks it for the pointer): run under xvfb-run without one.
#include "DrumLoop.h"
#include "SettledSnapshot.h"

#include "compressor/QN01Processor.h"
#include "compressor/editor/QN01Editor.h"

#include <iostream>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 800; // one 60 Hz tick of audio

const char* const pageNames[] = { "meter", "dynamics", "sidechain", "character", "presets", "about", "save" };

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: qn01-shots OUTDIR\n";
        return 2;
    }
    const juce::File outDir = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (! outDir.createDirectory())
    {
        std::cerr << "cannot create " << outDir.getFullPathName() << "\n";
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    QN01Processor processor;
    processor.prepareToPlay(sampleRate, blockSize);
    // A threshold the loop crosses, so the gain reduction shows.
    if (auto* threshold = processor.parameters.getParameter("threshold"))
        threshold->setValueNotifyingHost(threshold->convertTo0to1(-30.0f));
    std::unique_ptr<QN01Editor> editor(dynamic_cast<QN01Editor*>(processor.createEditor()));
    if (editor == nullptr)
        return 1;

    // The timer's intervals follow the audio, not the wall clock: one tick per block.
    double fakeNowMs = 1000.0;
    editor->clocks.hiResMilliseconds = [&fakeNowMs] { return fakeNowMs; };
    editor->stopTimer();

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    double time = 0.0;
    const auto play = [&](double seconds) {
        for (double end = time + seconds; time < end; time += blockSize / sampleRate)
        {
            shots::fillDrums(buffer, time, sampleRate);
            processor.processBlock(buffer, midi);
            fakeNowMs += 1000.0 * blockSize / sampleRate;
            editor->timerCallback();
        }
    };

    int failures = 0;
    for (int page = 0; page < 7; ++page)
    {
        editor->setPage(page);
        play(1.3); // past a snare hit, with the history filled
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto image = shots::settledSnapshot(*editor, scale);
            const auto file = outDir.getChildFile(juce::String("qn01-") + pageNames[page] + "-scale"
                                                  + juce::String(juce::roundToInt(scale)) + ".png");
            if (! writePng(image, file))
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                ++failures;
            }
        }
    }
    editor.reset();
    processor.releaseResources();
    std::cout << "wrote " << (14 - failures) << " pictures to " << outDir.getFullPathName() << "\n";
    return failures == 0 ? 0 : 1;
}
