#pragma once

#include "compressor/CompressorEngine.h"
#include "compressor/editor/DynamicsGeometry.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QN01Processor;

// The DYNAMICS page: the gain computer's static curve (the engine's own law), the curve
// with makeup, the detector level as a dot, the attack/release envelope, and six handles
// that edit threshold, ratio, knee, makeup, attack and release by dragging. One drag is one
// parameter gesture, so it undoes as one step.
class DynamicsView : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit DynamicsView(QN01Processor& processor);
    ~DynamicsView() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    // Called with the parameter-table index of a handle when it is picked and after every
    // drag step.
    std::function<void(size_t)> onHandleSelected;
    // Texts use this font at their own heights; the editor sets its mono face.
    juce::Font font { 9.0f };
    void setFont(const juce::Font& newFont);

    CompressorEngine::Parameters readParameters() const;
    double curveOutput(double inputDb) const;
    double effectiveAttackMs() const;
    double effectiveReleaseMs() const;
    juce::Point<float> getHandlePosition(int handle) const;
    int hitTestHandle(juce::Point<float> p) const;
    double attackFromX(float x) const;
    double releaseFromX(float x) const;

    // What the view shows of the audio: the gain reduction as its text rounds it, and the
    // detector level the dot is drawn at. Equal readings draw an equal picture.
    struct Readings
    {
        double shownReductionDb = 0.0;
        std::optional<double> dotDb;

        bool operator==(const Readings& other) const
        {
            return shownReductionDb == other.shownReductionDb && dotDb == other.dotDb;
        }
        bool operator!=(const Readings& other) const { return ! (*this == other); }
    };
    // The processor's readings now; stale: no block arrived for a while.
    Readings readingsNow(bool stale) const;
    // Paints these until the next call, so a picture shows exactly what the caller compared
    // (the editor's timer); until the first call every paint reads the processor.
    void holdReadings(const Readings& readings);

    // "GR x.x dB", 0 while the audio is stale.
    juce::String gainReductionText() const;
    // The detector level the dot shows, or nothing while audio is stale, the level is below
    // -90 dB or the external key is chosen but not routed.
    std::optional<double> levelDotDb() const;

private:
    DynamicsGeometry geometry() const;
    void endOpenGesture();
    bool isAudioStaleNow() const;
    Readings shownReadings() const;

    void paintPlot(juce::Graphics& g, const DynamicsGeometry& geo) const;
    void paintAxes(juce::Graphics& g, const DynamicsGeometry& geo) const;
    void paintEnvelope(juce::Graphics& g, const DynamicsGeometry& geo) const;
    void paintHandles(juce::Graphics& g, const DynamicsGeometry& geo) const;

    QN01Processor& processor;
    std::array<juce::RangedAudioParameter*, DynamicsGeometry::handleCount> handleParameters {};
    std::array<std::unique_ptr<juce::ParameterAttachment>, DynamicsGeometry::handleCount> attachments;
    int dragHandle = -1;
    int hoverHandle = -1;
    std::optional<Readings> heldReadings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DynamicsView)
};
