#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class QN02Processor;
class QN02RackPanel;

// The QN-02 editor window: holds the rack panel that fills it and shows it at the user's
// window size times the host's scale.
class QN02Editor : public juce::AudioProcessorEditor
{
public:
    explicit QN02Editor(QN02Processor& processor);
    ~QN02Editor() override;

    void resized() override;
    void setScaleFactor(float scale) override;

    void applyScale();
    void showWindowSizeMenu();
    // The menu's answer: an item id 1..5, anything else (a dismissed menu) changes nothing.
    void applyWindowSize(int itemId);
    // Follows a scale a restored state put into the processor; called by the panel's timer.
    void syncScaleFromProcessor();

    QN02RackPanel& getPanel() noexcept { return *panel; }
    float getUserScale() const noexcept { return userScale; }
    float getHostScale() const noexcept { return hostScale; }

    QN02Processor& processor;

private:
    float hostScale = 1.0f;
    float userScale = 1.0f;
    std::unique_ptr<QN02RackPanel> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QN02Editor)
};
