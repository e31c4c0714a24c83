#include "compressor/editor/ColourView.h"

#include "compressor/WaveformCapture.h"
#include "compressor/editor/QN01Editor.h"

ColourView::ColourView(QN01Processor& owner) : processor(owner)
{
    setTitle("Colour view");
    setTooltip(findHelpText("Character page"));
    snapshot.clean.assign(WaveformCapture::captureSize, 0.0f);
    snapshot.coloured.assign(WaveformCapture::captureSize, 0.0f);

    // Take over the hand-over with the engine: stop both producers, drop what an earlier
    // view left unread, then switch them on for this view.
    auto& engine = processor.engine;
    engine.analysisEnabled.store(false, std::memory_order_release);
    engine.capture.captureEnabled.store(false, std::memory_order_release);
    while (engine.historyReadCount.load(std::memory_order_relaxed) != engine.historyWriteCount.load(std::memory_order_acquire))
        engine.historyReadCount.fetch_add(1, std::memory_order_release);
    fetchCharacterSnapshot(processor, snapshot);
    engine.analysisEnabled.store(true, std::memory_order_release);
    engine.capture.captureEnabled.store(true, std::memory_order_release);
}

ColourView::~ColourView()
{
    processor.engine.analysisEnabled.store(false, std::memory_order_release);
    processor.engine.capture.captureEnabled.store(false, std::memory_order_release);
}

void ColourView::setFont(const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void ColourView::tick(float)
{
}
