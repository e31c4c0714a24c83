#include "KitTestSupport.h"

#include "ui/controls/InputTrimControl.h"
#include "ui/controls/RackSlider.h"
#include "ui/kit/RackLookAndFeel.h"

using kittest::dragWith;
using kittest::leftButton;
using kittest::rightButton;

namespace
{
// A knob bound to "ratio" the way the editors bind theirs.
struct BoundKnob
{
    BoundKnob()
    {
        knob.setLookAndFeel(&lookAndFeel);
        knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        knob.setSize(80, 80);
        attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(processor.state, "ratio", knob);
    }
    ~BoundKnob()
    {
        attachment.reset();
        knob.setLookAndFeel(nullptr);
    }

    kittest::ControlsProcessor processor;
    RackLookAndFeel lookAndFeel;
    qn01::RackSlider knob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};

// The trim bound to its dB parameter.
struct BoundTrim
{
    BoundTrim() { trim->setSize(28, 96); }
    kittest::ControlsProcessor processor;
    RackLookAndFeel lookAndFeel;
    std::unique_ptr<qn01::InputTrimControl> trim = std::make_unique<qn01::InputTrimControl>(
        processor.state, lookAndFeel.monoFont(10.0f), "inputTrim", "Input trim help");
};

// Up the knob or the trim's slot: both raise the value.
const juce::Point<float> dragFrom { 14.0f, 60.0f };
const juce::Point<float> dragTo { 14.0f, 30.0f };

template <typename Control>
void expectRightPressesBelongToTheHook(Control& control, kittest::ControlsProcessor& processor, const char* id)
{
    int hookCalls = 0;
    control.onRightClick = [&] { ++hookCalls; };

    // A left drag first: it leaves the slider's drag state armed, which a swallowed
    // right press must not reuse.
    dragWith(control, dragFrom, dragTo, leftButton);
    ASSERT_EQ(processor.gestureBegins, 1);
    ASSERT_EQ(processor.gestureEnds, 1);
    const float afterLeftDrag = processor.plainValue(id);

    dragWith(control, dragTo, dragFrom, rightButton);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(processor.plainValue(id), afterLeftDrag) << "the drag after a hooked right press moved the value";
    EXPECT_EQ(processor.gestureBegins, 1);
    EXPECT_EQ(processor.gestureEnds, 1);

    // A double-click that follows a hooked right press is the hook's too.
    control.mouseDown(kittest::mouseEvent(control, dragFrom, rightButton, dragFrom, 2));
    control.mouseDoubleClick(kittest::mouseEvent(control, dragFrom, rightButton, dragFrom, 2));
    control.mouseUp(kittest::mouseEvent(control, dragFrom, {}, dragFrom, 2));
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(processor.plainValue(id), afterLeftDrag);

    // The next left drag works as before.
    dragWith(control, dragTo, dragFrom, leftButton);
    EXPECT_EQ(processor.gestureBegins, 2);
    EXPECT_EQ(processor.gestureEnds, 2);
    EXPECT_LT(processor.plainValue(id), afterLeftDrag);
}
} // namespace

// A drag is one gesture, with the left button or with a right button no hook takes (then it
// is JUCE's ordinary press).
TEST(RackSlider, ADragIsOneGesture)
{
    for (auto button : { leftButton, rightButton })
    {
        SCOPED_TRACE(button.isRightButtonDown() ? "right button" : "left button");
        BoundKnob bound;
        const float before = bound.processor.plainValue("ratio");
        dragWith(bound.knob, dragFrom, dragTo, button);
        EXPECT_GT(bound.processor.plainValue("ratio"), before);
        EXPECT_EQ(bound.processor.gestureBegins, 1);
        EXPECT_EQ(bound.processor.gestureEnds, 1);
        EXPECT_GT(bound.processor.valueChanges, 0);
    }
}

TEST(RackSlider, RightPressWithAHookNeverDrags)
{
    BoundKnob bound;
    expectRightPressesBelongToTheHook(bound.knob, bound.processor, "ratio");
}

TEST(RackSlider, HoverHookFollowsTheMouse)
{
    qn01::RackSlider knob;
    std::vector<bool> seen;
    knob.mouseEnter(kittest::mouseEvent(knob, {}, {}, {}));
    knob.onHover = [&](bool inside) { seen.push_back(inside); };
    knob.mouseEnter(kittest::mouseEvent(knob, {}, {}, {}));
    knob.mouseExit(kittest::mouseEvent(knob, {}, {}, {}));
    EXPECT_EQ(seen, (std::vector<bool> { true, false }));
}

TEST(InputTrimControl, DragsAreGesturesAndRightPressesBelongToTheHook)
{
    BoundTrim bound;
    expectRightPressesBelongToTheHook(*bound.trim, bound.processor, "inputTrim");
}

TEST(InputTrimControl, DoubleClickAndAltClickReturnToZero)
{
    BoundTrim bound;
    auto& trim = *bound.trim;
    EXPECT_EQ(trim.getName(), "Input trim");
    EXPECT_EQ(trim.getTitle(), "Input trim");
    EXPECT_EQ(trim.getTooltip(), "Input trim help");

    trim.setValue(7.5);
    trim.mouseDoubleClick(kittest::mouseEvent(trim, dragFrom, leftButton, dragFrom, 2));
    EXPECT_DOUBLE_EQ(trim.getValue(), 0.0);

    trim.setValue(-9.0);
    const juce::ModifierKeys altLeft(juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    trim.mouseDown(kittest::mouseEvent(trim, dragFrom, altLeft, dragFrom));
    trim.mouseUp(kittest::mouseEvent(trim, dragFrom, juce::ModifierKeys::altModifier, dragFrom));
    EXPECT_DOUBLE_EQ(trim.getValue(), 0.0);
    EXPECT_FLOAT_EQ(bound.processor.plainValue("inputTrim"), 0.0f);
}

// Screen readers hear the parameter's own text, with its unit once (the accessibility value
// interface reads getTextFromValue; checked through a real window in the display suite).
TEST(InputTrimControl, AccessibleValueCarriesTheUnitOnce)
{
    BoundTrim bound;
    auto& trim = *bound.trim;
    trim.setValue(3.0);
    EXPECT_EQ(trim.getTextFromValue(3.0), "3.0 dB");

    // Typed text with or without the unit reads back.
    EXPECT_DOUBLE_EQ(trim.getValueFromText("-4.5 dB"), -4.5);
}

// The cap's white line marks the value on the slot: y = 63 - (v + 24) / 36 x 45 design
// units, drawn at scale 1.2.
TEST(InputTrimControl, IndicatorMarksTheValue)
{
    BoundTrim bound;
    auto& trim = *bound.trim;
    const juce::Colour indicator(0xffeef0ee);
    const struct
    {
        double dB;
        float designY;
    } cases[] = { { 0.0, 33.0f }, { -6.0, 40.5f }, { -24.0, 63.0f }, { 12.0, 18.0f }, { 6.0, 25.5f } };

    for (const auto& c : cases)
    {
        trim.setValue(c.dB);
        EXPECT_FLOAT_EQ(trim.valueToDesignY(c.dB), c.designY);
        for (float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE(testing::Message() << c.dB << " dB at scale " << scale);
            const auto image = kittest::snapshot(trim, scale);
            const float lineY = c.designY * 1.2f;
            // The line is 1.44 pixels high across the cap (x 6.5 .. 21.1 pixels):
            // its middle row is the indicator colour, and 3 pixels above and below are not.
            for (float x : { 8.0f, 13.8f, 20.0f })
            {
                EXPECT_TRUE(kittest::pixelNear(image, static_cast<int>(x * scale), static_cast<int>(lineY * scale),
                                               indicator, scale > 1.0f ? 8 : 60));
                EXPECT_GT(kittest::colourDistance(kittest::pixelAt(image, scale, { x, lineY - 3.0f }), indicator), 100);
                EXPECT_GT(kittest::colourDistance(kittest::pixelAt(image, scale, { x, lineY + 3.0f }), indicator), 100);
            }
        }
    }
}

TEST(InputTrimControl, SliderLayoutMatchesTheDrawnSlot)
{
    BoundTrim bound;
    qn01::InputTrimControl::Appearance appearance;
    const auto layout = appearance.getSliderLayout(*bound.trim);
    EXPECT_EQ(layout.sliderBounds, juce::Rectangle<int>(0, 22, 28, 54));
    EXPECT_TRUE(layout.textBoxBounds.isEmpty());
}

// The trim goes with its attachment first: a parameter change right after cannot reach it.
TEST(InputTrimControl, DeletedWhileItsParameterMoves)
{
    BoundTrim bound;
    bound.trim.reset();
    bound.processor.parameter("inputTrim").setValueNotifyingHost(0.9f);
    EXPECT_NEAR(bound.processor.plainValue("inputTrim"), 8.4f, 0.05f);
}
