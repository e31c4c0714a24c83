#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace qn01
{
// A four-position selector knob: a slider over 0..3 in steps of 1 with a scale arc, four
// ticks, four engraved labels and a procedurally rendered knob. A position is chosen by
// dragging, by clicking its label, or by a plain click on the knob, which steps to the next
// position (3 wraps to 0). A double-click or Alt-click on the knob returns to 0. A mirrored
// selector sits on the right of its bounds and counts its positions anticlockwise, so two
// selectors can face each other.
class RotarySelector : public juce::Slider // a SettableTooltipClient through the slider
{
public:
    RotarySelector(const std::array<juce::String, 4>& labels, bool mirrored);
    ~RotarySelector() override;

    // Geometry in component coordinates for a size w x h and a knob radius.
    struct Geometry
    {
        float width, height, radius;
        bool mirrored;

        juce::Point<float> centre() const;
        // Clockwise angle from straight up, in degrees, of position 0..3.
        float positionDegrees(int position) const;
        juce::Point<float> labelAnchor(int position) const;
        juce::Rectangle<float> labelBox(int position) const;
        // The 48 x 14 area around a label anchor that a press selects the label in.
        bool labelHit(int position, juce::Point<float> p) const;
        // Whether a release at p counts as a click on the knob.
        bool knobHit(juce::Point<float> p) const;
        // Side of the square the knob image is drawn into.
        float knobSide() const { return radius * 68.0f / 32.0f; }
    };

    Geometry geometry() const;

    // Knob radius in component units; dropping the kept images, since they are sized for it.
    float getKnobRadius() const noexcept { return radius; }
    void setKnobRadius(float newRadius);

    // The image shown for the current value at the last paint (null before the first).
    const juce::Image& getKnobImage() const noexcept { return knobImage; }
    // Rendered knob images so far; a repaint at an unchanged value and scale renders none.
    int getKnobRenders() const noexcept { return knobRenders; }

    const std::array<juce::String, 4>& getLabels() const noexcept { return labels; }
    bool isMirrored() const noexcept { return mirrored; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    double proportionOfLengthToValue(double proportion) override;
    double valueToProportionOfLength(double value) override;

    // The procedural knob with its pointer at angleDegrees, pixelSize pixels square.
    static juce::Image renderKnobImage(int pixelSize, float angleDegrees);

private:
    void choose(double value);
    void drawScale(juce::Graphics& g, const Geometry& geo) const;
    void drawKnob(juce::Graphics& g, const Geometry& geo);

    std::array<juce::String, 4> labels;
    bool mirrored;
    // The current press chose a label (or was an Alt-click reset): it neither drags nor
    // steps, and its double-click keeps the value.
    bool labelClick = false;
    // A press on the knob that has not dragged yet: the slider sees it only when it drags.
    std::optional<juce::MouseEvent> pendingPress;
    float radius = 27.5f;
    // One image per position at knobImageSize pixels, so turning back costs nothing.
    std::array<juce::Image, 4> knobImages;
    int knobImageSize = 0;
    juce::Image knobImage;
    double knobImageValue = -1.0;
    int knobRenders = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RotarySelector)
};
} // namespace qn01
