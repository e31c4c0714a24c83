/*
 * Builds the control gallery: each scene renders one control alone on a faceplate-grey patch at a
 * given scale and returns the picture. Every picture helper creates a fresh control and places it
 * at margin. It then hands the control to snapshot, which sizes a Plate to the control's bounds
 * plus margin and captures it through the shared look-and-feel. makeScenes registers lambdas that
 * capture the look-and-feel and processor by reference, so both must outlive the list. Running a
 * trim scene leaves the processor's inputTrim parameter at the last value drawn.
 */
#include "GalleryScenes.h"

#include "compressor/QN01Processor.h"
#include "ui/controls/InputTrimControl.h"
#include "ui/controls/PowerButton.h"
#include "ui/controls/RackSlider.h"
#include "ui/controls/RotarySelector.h"
#include "ui/controls/ThumbSwitch.h"
#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/knobs/RotaryKnobDrawing.h"

namespace gallery
{
namespace
{
// A brushed-steel grey like the faceplate's, so engravings and shadows read as they will.
const juce::Colour faceplate { 0xffc3c8ca };
constexpr float pi = juce::MathConstants<float>::pi;
// Knob travel of the editors: from seven to five o'clock.
constexpr float travelStart = -0.75f * pi;
constexpr float travelEnd = 0.75f * pi;
// The gap in pixels around each piece: the piece sits at margin, margin, and the plate extends
// margin past its right and bottom edges.
constexpr int margin = 12;

// A faceplate patch holding one piece, painted through the look-and-feel.
struct Plate : juce::Component
{
    // Children without a look-and-feel of their own, the piece included, paint with this one.
    explicit Plate(RackLookAndFeel& lookAndFeel) { setLookAndFeel(&lookAndFeel); }
    // The piece belongs to the caller, so it is detached before the plate dies, and the
    // look-and-feel pointer is cleared before destruction.
    ~Plate() override
    {
        removeAllChildren();
        setLookAndFeel(nullptr);
    }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(faceplate);
        // Optional hook painted over the grey but beneath the children; knob shadows use it.
        if (paintUnder)
            paintUnder(g);
    }
    std::function<void(juce::Graphics&)> paintUnder;
};

// The plate size follows the piece's bounds: a 76 x 76 knob at 12,12 gives a 100 x 100 plate,
// which becomes 200 x 200 pixels at scale 2. The piece is removed before the plate goes out of
// scope, because the piece is the caller's local and outlives it.
juce::Image snapshot(juce::Component& piece, RackLookAndFeel& lookAndFeel, float scale,
                     std::function<void(juce::Graphics&)> under = {})
{
    Plate plate(lookAndFeel);
    plate.paintUnder = std::move(under);
    plate.setSize(piece.getRight() + margin, piece.getBottom() + margin);
    plate.addAndMakeVisible(piece);
    auto image = plate.createComponentSnapshot(plate.getLocalBounds(), true, scale);
    plate.removeChildComponent(&piece);
    return image;
}

// Chooses the size, the shadow style and the slider property that knobPicture sets.
enum class KnobKind
{
    plain,
    primary,
    gain
};

// value is the slider's 0..1 position across the seven-to-five o'clock travel set below.
juce::Image knobPicture(RackLookAndFeel& lookAndFeel, KnobKind kind, double value, float scale, bool withShadow)
{
    qn01::RackSlider knob;
    knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    knob.setRotaryParameters(travelStart, travelEnd, true);
    knob.setRange(0.0, 1.0);
    knob.setValue(value, juce::dontSendNotification);
    // Plain knob defaults; primary and gain replace the size and shadow and mark the slider with a
    // property.
    int size = 76;
    int shadowKind = qn01::knob::plainKnobShadow;
    if (kind == KnobKind::primary)
    {
        knob.getProperties().set("qnPrimary", true);
        size = 110;
        shadowKind = qn01::knob::flutedKnobShadow;
    }
    if (kind == KnobKind::gain)
    {
        knob.getProperties().set("qnGainKnob", true);
        size = 60;
        shadowKind = qn01::knob::gainKnobShadow;
    }
    knob.setBounds(margin, margin, size, size);

    std::function<void(juce::Graphics&)> under;
    // Static, so a single shadow cache is shared by every knob picture across calls; the lambda
    // can use it without capturing it.
    static qn01::knob::ShadowCache shadows;
    if (withShadow)
    {
        // As a faceplate painter draws it: centred on the body, before the knob.
        const bool gain = kind == KnobKind::gain;
        // The gain shadow is placed from fixed numbers instead of the slider bounds: 43 * 1.38 / 2
        // = 29.67 from the margin in each direction, with radius 17.7 * 1.38 = 24.426.
        const float gainHalf = 43.0f * 1.38f / 2.0f;
        const juce::Point<float> centre =
            gain ? juce::Point<float>(margin + gainHalf, margin + gainHalf) : knob.getBounds().toFloat().getCentre();
        // For the other knobs the radius is half the size less 7: 31 for a plain knob and 48 for a
        // primary one.
        const float radius = gain ? 17.7f * 1.38f : size * 0.5f - 7.0f;
        under = [centre, radius, shadowKind](juce::Graphics& g) {
            qn01::knob::drawKnobShadow(shadows, g, centre, radius, shadowKind);
        };
    }
    return snapshot(knob, lookAndFeel, scale, under);
}

juce::Image thumbPicture(RackLookAndFeel& lookAndFeel, bool down, bool darkDownLamp, float scale)
{
    qn01::ThumbSwitch thumb("Adaptive recovery", "ON", "OFF", true);
    thumb.setThumbSwitchFont(qn01::mediumFont(11.0f));
    if (darkDownLamp)
        thumb.style.downLampColour = juce::Colours::transparentBlack;
    // Toggled on means up, so down is passed inverted.
    thumb.setToggleState(! down, juce::dontSendNotification);
    thumb.setBounds(margin, margin, 58, 72);
    return snapshot(thumb, lookAndFeel, scale);
}

juce::Image powerPicture(RackLookAndFeel& lookAndFeel, bool on, bool roundLeft, float scale)
{
    pellic::bar::PowerButton power("On");
    power.roundLeft = roundLeft;
    power.setToggleState(on, juce::dontSendNotification);
    power.setBounds(margin, margin, 44, 28);
    return snapshot(power, lookAndFeel, scale);
}

juce::Image trimPicture(RackLookAndFeel& lookAndFeel, QN01Processor& processor, float dB, float scale)
{
    // The parameter is dereferenced without a check, so "inputTrim" must exist. Setting it through
    // its 0..1 conversion notifies the host, and the control is only built once the new value is
    // in place.
    auto& parameter = *processor.parameters.getParameter("inputTrim");
    parameter.setValueNotifyingHost(parameter.convertTo0to1(dB));
    qn01::InputTrimControl trim(processor.parameters, lookAndFeel.monoFont(10.0f), "inputTrim", "Input trim");
    trim.setBounds(margin, margin, 28, 96);
    return snapshot(trim, lookAndFeel, scale);
}

// The two selectors of the transient shaper as its faceplate places them: FOCUS mirrored,
// facing DRIVE TARGET.
struct SelectorKind
{
    const char* name;
    std::array<juce::String, 4> labels;
    bool mirrored;
};

const SelectorKind selectorKinds[] = { { "focus", { "FULL", "LOW", "MID", "HIGH" }, true },
                                       { "drive-target", { "ALL", "STRIKE", "BODY", "TAIL" }, false } };

// value indexes kind.labels, so 0 to 3 are the meaningful positions.
juce::Image selectorPicture(RackLookAndFeel& lookAndFeel, const SelectorKind& kind, int value, float scale)
{
    qn01::RotarySelector selector(kind.labels, kind.mirrored);
    selector.setValue(value, juce::dontSendNotification);
    selector.setBounds(margin, margin, 157, 106);
    return snapshot(selector, lookAndFeel, scale);
}

juce::Image buttonPicture(RackLookAndFeel& lookAndFeel, juce::Button::ButtonState state, float scale)
{
    juce::TextButton button("SAVE");
    button.setState(state);
    button.setBounds(margin, margin, 70, 24);
    return snapshot(button, lookAndFeel, scale);
}

juce::Image tooltipPicture(RackLookAndFeel& lookAndFeel, float scale)
{
    const juce::String text = "Threshold: the level above which the compressor starts to reduce gain.";
    // The box comes from the look-and-feel's own tooltip placement for this text at 0,0 inside the
    // 1160 x 329 area. The image matches the box times scale, and is ARGB and cleared, so anything
    // the tooltip does not paint stays transparent.
    const auto box = lookAndFeel.placeTooltip(text, { 0, 0 }, { 0, 0, 1160, 329 }, {});
    juce::Image image(juce::Image::ARGB, juce::roundToInt(box.getWidth() * scale),
                      juce::roundToInt(box.getHeight() * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    lookAndFeel.drawTooltip(g, text, box.getWidth(), box.getHeight());
    return image;
}

// -6 gives "minus6db", 12 gives "plus12db" and 0 gives "0db", matching the trim scene names.
juce::String dBName(float dB)
{
    const auto magnitude = juce::String(std::abs(dB), 0);
    return dB < 0.0f ? "minus" + magnitude + "db" : dB > 0.0f ? "plus" + magnitude + "db" : "0db";
}

// 1 gives "scale1" and 2 gives "scale2".
juce::String scaleName(float scale)
{
    return "scale" + juce::String(juce::roundToInt(scale));
}
} // namespace

// Every name gets ".png" appended, and the scenes keep the order in which they are added.
std::vector<Scene> makeScenes(RackLookAndFeel& lf, QN01Processor& processor)
{
    std::vector<Scene> scenes;
    const auto add = [&](juce::String name, std::function<juce::Image()> render) {
        scenes.push_back({ name + ".png", std::move(render) });
    };

    // Five gain positions at scale 2, named by percent: 0.25 gives "knob-gain-25pct-scale2".
    for (float value : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        add("knob-gain-" + juce::String(juce::roundToInt(value * 100)) + "pct-scale2",
            [&, value] { return knobPicture(lf, KnobKind::gain, value, 2.0f, false); });
    add("knob-gain-scale1", [&] { return knobPicture(lf, KnobKind::gain, 0.35, 1.0f, false); });
    add("knob-gain-shadow-scale2", [&] { return knobPicture(lf, KnobKind::gain, 0.35, 2.0f, true); });

    // kind = kind copies the structured binding into each lambda, since C++17 lambdas cannot
    // capture a structured binding directly.
    for (auto [kind, name] : { std::pair { KnobKind::plain, "plain" }, std::pair { KnobKind::primary, "primary" } })
    {
        add(juce::String("knob-") + name + "-min-scale2",
            [&, kind = kind] { return knobPicture(lf, kind, 0.0, 2.0f, false); });
        add(juce::String("knob-") + name + "-max-scale2",
            [&, kind = kind] { return knobPicture(lf, kind, 1.0, 2.0f, false); });
        add(juce::String("knob-") + name + "-shadow-scale2",
            [&, kind = kind] { return knobPicture(lf, kind, 0.35, 2.0f, true); });
        add(juce::String("knob-") + name + "-scale1",
            [&, kind = kind] { return knobPicture(lf, kind, 0.35, 1.0f, false); });
        add(juce::String("knob-") + name + "-scale2",
            [&, kind = kind] { return knobPicture(lf, kind, 0.35, 2.0f, false); });
    }

    for (float scale : { 1.0f, 2.0f })
    {
        // Scale 1 names carry no suffix, and scale 2 names end in "-scale2".
        const auto suffix = scale > 1.0f ? "-" + scaleName(scale) : juce::String();
        add("thumbswitch-up" + suffix, [&, scale] { return thumbPicture(lf, false, false, scale); });
        add("thumbswitch-down" + suffix, [&, scale] { return thumbPicture(lf, true, false, scale); });
        add("power-on" + suffix, [&, scale] { return powerPicture(lf, true, true, scale); });
        add("power-off" + suffix, [&, scale] { return powerPicture(lf, false, true, scale); });
    }
    add("thumbswitch-down-dark-lamp-scale2", [&] { return thumbPicture(lf, true, true, 2.0f); });
    add("power-on-square-left-scale2", [&] { return powerPicture(lf, true, false, 2.0f); });

    // Named "trim-0db", "trim-minus6db", "trim-minus24db" and "trim-plus12db", all at scale 2.
    for (float dB : { 0.0f, -6.0f, -24.0f, 12.0f })
        add("trim-" + dBName(dB), [&, dB] { return trimPicture(lf, processor, dB, 2.0f); });
    add("trim-0db-scale1", [&] { return trimPicture(lf, processor, 0.0f, 1.0f); });

    // Two kinds times four values times two scales gives sixteen scenes, such as
    // "selector-focus-mid-scale2". kind is captured by reference to its entry in the
    // namespace-level selectorKinds array.
    for (const auto& kind : selectorKinds)
        for (int value = 0; value < 4; ++value)
            for (float scale : { 1.0f, 2.0f })
                add(juce::String("selector-") + kind.name + "-"
                        + kind.labels[static_cast<std::size_t>(value)].toLowerCase() + "-" + scaleName(scale),
                    [&, value, scale] { return selectorPicture(lf, kind, value, scale); });

    // Each button state is drawn at scale 2 only.
    add("button-normal", [&] { return buttonPicture(lf, juce::Button::buttonNormal, 2.0f); });
    add("button-over", [&] { return buttonPicture(lf, juce::Button::buttonOver, 2.0f); });
    add("button-down", [&] { return buttonPicture(lf, juce::Button::buttonDown, 2.0f); });
    add("tooltip", [&] { return tooltipPicture(lf, 2.0f); });

    // Drawn last: the sizes whose prefetch the gallery waits for.
    add("knob-plain-scale2", [&] { return knobPicture(lf, KnobKind::plain, 0.35, 2.0f, false); });
    add("knob-primary-scale2", [&] { return knobPicture(lf, KnobKind::primary, 0.35, 2.0f, false); });
    return scenes;
}
} // namespace gallery
