#include "KitTestSupport.h"

#include "shared/ParameterUndo.h"
#include "ui/controls/RotarySelector.h"
#include "ui/controls/SelectorKnobImage.h"

#include <cmath>
#include <vector>

using kittest::leftButton;
using kittest::mouseEvent;

namespace
{
const std::array<juce::String, 4> focusLabels { "FULL", "LOW", "MID", "HIGH" };

// A four-way choice parameter with parameter undo, bound to a selector the way the editor
// binds it (a slider attachment, no undo manager of its own).
class SelectorProcessor : public korvale::test::StubProcessor, private juce::AudioProcessorParameter::Listener
{
public:
    SelectorProcessor()
        : state(
            *this, nullptr, "SelectorTest",
            { std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { "focus", 1 }, "Focus",
                                                           juce::StringArray { "Full", "Low", "Mid", "High" }, 0) }),
          undo(*this, undoManager)
    {
        state.getParameter("focus")->addListener(this);
    }
    ~SelectorProcessor() override { state.getParameter("focus")->removeListener(this); }

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState state;
    korvale::dynamics::ParameterUndo undo;
    int gestures = 0;
    // What a host hears, in order: "(" a gesture begins, "v" a value, ")" the gesture ends.
    juce::String hostLog;

private:
    void parameterValueChanged(int, float) override { hostLog << "v"; }
    void parameterGestureChanged(int, bool starting) override
    {
        gestures += starting ? 1 : 0;
        hostLog << (starting ? "(" : ")");
    }
};

struct BoundSelector
{
    BoundSelector(bool mirrored, double start) : selector(focusLabels, mirrored)
    {
        selector.setSize(157, 106);
        attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(processor.state, "focus", selector);
        selector.setValue(start, juce::sendNotificationSync);
        processor.gestures = 0;
        processor.undoManager.clearUndoHistory();
        processor.undoManager.beginNewTransaction();
    }
    ~BoundSelector() { attachment.reset(); }

    float parameterValue() { return processor.state.getRawParameterValue("focus")->load(); }
    int undoSteps() { return processor.undoManager.getNumActionsInCurrentTransaction(); }

    SelectorProcessor processor;
    qn01::RotarySelector selector;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};

enum class Press
{
    label,            // a click on label `target`
    labelThenDrag,    // a press on label `target` dragged far across the knob
    labelDoubleClick, // a double-click on label `target`
    body,             // a click on the knob
    bodyDoubleClick,
    bodyAltClick,
    justOutside, // a click 4.5 units beyond the knob's radius
    bodyDrag     // a drag upwards from the knob
};

void click(juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = leftButton)
{
    c.mouseDown(mouseEvent(c, p, mods, p));
    c.mouseUp(mouseEvent(c, p, mods.withoutMouseButtons(), p));
}

void doubleClick(juce::Component& c, juce::Point<float> p)
{
    click(c, p);
    c.mouseDown(mouseEvent(c, p, leftButton, p, 2));
    c.mouseUp(mouseEvent(c, p, {}, p, 2));
    c.mouseDoubleClick(mouseEvent(c, p, {}, p, 2));
}

void perform(qn01::RotarySelector& s, Press press, int target)
{
    const auto geo = s.geometry();
    const auto label = geo.labelBox(target).getCentre();
    const auto centre = geo.centre();
    switch (press)
    {
        case Press::label:
            click(s, label);
            break;
        case Press::labelThenDrag:
            // Far towards the top end of the travel: up and right, or down and left when mirrored.
            kittest::dragWith(s, label, label + juce::Point<float>(200.0f, -200.0f) * (s.isMirrored() ? -1.0f : 1.0f),
                              leftButton);
            break;
        case Press::labelDoubleClick:
            doubleClick(s, label);
            break;
        case Press::body:
            click(s, centre + juce::Point<float>(3.0f, 5.0f));
            break;
        case Press::bodyDoubleClick:
            doubleClick(s, centre);
            break;
        case Press::bodyAltClick:
            click(s, centre,
                  juce::ModifierKeys(juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier));
            break;
        case Press::justOutside:
            click(s, centre + juce::Point<float>(0.0f, s.getKnobRadius() + 4.5f));
            break;
        case Press::bodyDrag:
            kittest::dragWith(s, centre, centre + juce::Point<float>(0.0f, -60.0f), leftButton);
            break;
    }
}
} // namespace

// Every way of pressing a selector, mirrored and not: the value it ends on, the gestures
// the parameter saw and the undo steps they left. Each case first drags the knob, so the
// slider holds the drag state of an earlier press the way it does in use.
TEST(RotarySelector, PressesChooseValuesInOneUndoStepEach)
{
    const struct
    {
        const char* what;
        double start;
        Press press;
        int target;
        double value;
        int undoSteps;
    } cases[] = {
        { "label FULL", 2, Press::label, 0, 0, 1 },
        { "label LOW", 0, Press::label, 1, 1, 1 },
        { "label MID", 0, Press::label, 2, 2, 1 },
        { "label HIGH", 1, Press::label, 3, 3, 1 },
        { "label of the shown value", 2, Press::label, 2, 2, 0 },
        { "label then drag", 0, Press::labelThenDrag, 2, 2, 1 },
        { "label double-click", 0, Press::labelDoubleClick, 3, 3, 1 },
        { "body click steps on", 1, Press::body, 0, 2, 1 },
        { "body click wraps 3 to 0", 3, Press::body, 0, 0, 1 },
        { "body double-click returns to 0", 1, Press::bodyDoubleClick, 0, 0, 2 },
        { "Alt-click returns to 0", 2, Press::bodyAltClick, 0, 0, 1 },
        { "just outside the knob", 1, Press::justOutside, 0, 1, 0 },
    };

    for (bool mirrored : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.what << (mirrored ? ", mirrored" : ""));
            BoundSelector bound(mirrored, 0.0);
            perform(bound.selector, Press::bodyDrag, 0);
            bound.selector.setValue(c.start, juce::sendNotificationSync);
            bound.processor.undoManager.beginNewTransaction();
            bound.processor.gestures = 0;

            perform(bound.selector, c.press, c.target);
            EXPECT_DOUBLE_EQ(bound.selector.getValue(), c.value);
            EXPECT_FLOAT_EQ(bound.parameterValue(), static_cast<float>(c.value));
            EXPECT_EQ(bound.undoSteps(), c.undoSteps);
            EXPECT_GE(bound.processor.gestures, c.undoSteps);
        }
}

// A host recording automation sees a click on a selector as exactly one gesture around its
// one value when the click changes the value, and nothing at all when it does not.
TEST(RotarySelector, ClickSendsTheHostOneGestureOnlyWhenItChangesTheValue)
{
    const struct
    {
        const char* what;
        double start;
        Press press;
        int target;
        const char* hostLog;
    } cases[] = {
        { "body click", 1, Press::body, 0, "(v)" },
        { "body click wrapping", 3, Press::body, 0, "(v)" },
        { "just outside the knob", 1, Press::justOutside, 0, "" },
        { "label of another value", 0, Press::label, 2, "(v)" },
        { "label of the shown value", 2, Press::label, 2, "" },
        { "Alt-click", 2, Press::bodyAltClick, 0, "(v)" },
        { "Alt-click at 0", 0, Press::bodyAltClick, 0, "" },
        { "double-click from 1: steps, then back to 0", 1, Press::bodyDoubleClick, 0, "(v)(v)" },
        { "double-click from 3: its step lands on 0", 3, Press::bodyDoubleClick, 0, "(v)" },
        { "drag", 1, Press::bodyDrag, 0, "(v)" },
    };
    for (bool mirrored : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.what << (mirrored ? ", mirrored" : ""));
            BoundSelector bound(mirrored, 0.0);
            perform(bound.selector, Press::bodyDrag, 0);
            bound.selector.setValue(c.start, juce::sendNotificationSync);
            bound.processor.hostLog.clear();

            perform(bound.selector, c.press, c.target);
            auto log = bound.processor.hostLog;
            if (c.press == Press::bodyDrag) // a drag's values depend on the travel: counted once
                while (log.contains("vv"))
                    log = log.replace("vv", "v");
            EXPECT_EQ(log, juce::String(c.hostLog));
        }
}

// A drag turns the selector: up raises the value of a plain one and lowers a mirrored one.
TEST(RotarySelector, DragTurnsMirroredSelectorsTheOtherWay)
{
    for (bool mirrored : { false, true })
    {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        BoundSelector bound(mirrored, 1.0);
        perform(bound.selector, Press::bodyDrag, 0);
        if (mirrored)
            EXPECT_LT(bound.selector.getValue(), 1.0);
        else
            EXPECT_GT(bound.selector.getValue(), 1.0);
        EXPECT_EQ(bound.processor.gestures, 1);
        EXPECT_EQ(bound.undoSteps(), 1);
    }
}

// The pointer's indicator line shows the value: bright along the value's angle (40 degrees
// a position, clockwise, anticlockwise when mirrored), dark along the other positions'.
TEST(RotarySelector, PointerShowsTheValue)
{
    for (bool mirrored : { false, true })
        for (float scale : { 1.0f, 2.0f })
            for (int value = 0; value < 4; ++value)
            {
                SCOPED_TRACE(testing::Message()
                             << "value " << value << (mirrored ? " mirrored" : "") << " at scale " << scale);
                qn01::RotarySelector selector(focusLabels, mirrored);
                selector.setSize(157, 106);
                selector.setValue(value);
                const auto image = kittest::snapshot(selector, scale);
                const auto geo = selector.geometry();
                // 22 design units out of 32 lie on the indicator line.
                const float distance = geo.radius * 22.0f / 32.0f;
                for (int position = 0; position < 4; ++position)
                {
                    const auto a = juce::degreesToRadians(geo.positionDegrees(position));
                    const auto probe = geo.centre() + juce::Point<float>(std::sin(a), -std::cos(a)) * distance;
                    const float b = kittest::brightness(kittest::pixelAt(image, scale, probe));
                    if (position == value)
                        EXPECT_GT(b, 0.55f) << "position " << position;
                    else
                        EXPECT_LT(b, 0.3f) << "position " << position;
                }
            }
}

// The knob image is kept while value and pixel size stay, one per position, and rendered
// again at a new display scale or radius.
TEST(RotarySelector, KnobImageIsKeptPerPositionAndScale)
{
    qn01::RotarySelector selector(focusLabels, false);
    selector.setSize(157, 106);
    selector.setValue(1.0);

    kittest::snapshot(selector, 1.0f);
    const auto first = selector.getKnobImage();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.getWidth(), 165); // six times the 27.5 radius
    EXPECT_EQ(selector.getKnobRenders(), 1);

    kittest::snapshot(selector, 1.0f);
    EXPECT_EQ(selector.getKnobRenders(), 1);
    EXPECT_TRUE(selector.getKnobImage() == first);

    selector.setValue(2.0);
    kittest::snapshot(selector, 1.0f);
    EXPECT_EQ(selector.getKnobRenders(), 2);
    selector.setValue(1.0);
    kittest::snapshot(selector, 1.0f);
    EXPECT_EQ(selector.getKnobRenders(), 2);
    EXPECT_TRUE(selector.getKnobImage() == first);

    kittest::snapshot(selector, 2.0f);
    EXPECT_EQ(selector.getKnobRenders(), 3);
    EXPECT_EQ(selector.getKnobImage().getWidth(), 330);

    selector.setKnobRadius(20.0f);
    kittest::snapshot(selector, 2.0f);
    EXPECT_EQ(selector.getKnobRenders(), 4);
    EXPECT_EQ(selector.getKnobImage().getWidth(), 240);
}

// The image itself: transparent outside the skirt, opaque inside, the same pixels for the
// same arguments, and the pointer turned by the angle.
TEST(SelectorKnobImage, IsAPureFunctionOfSizeAndAngle)
{
    const auto a = qn01::renderSelectorKnobImage(120, 40.0f);
    const auto b = qn01::renderSelectorKnobImage(120, 40.0f);
    ASSERT_EQ(a.getWidth(), 120);
    ASSERT_EQ(a.getFormat(), juce::Image::ARGB);
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 120; x += 7)
            ASSERT_EQ(a.getPixelAt(x, y).getARGB(), b.getPixelAt(x, y).getARGB()) << x << ", " << y;

    EXPECT_EQ(a.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(a.getPixelAt(119, 60).getAlpha(), 0);
    EXPECT_EQ(a.getPixelAt(60, 60).getAlpha(), 255);
    EXPECT_EQ(a.getPixelAt(60, 10).getAlpha(), 255);

    // A quarter turn moves the indicator from straight up to the right.
    const float unit = 120.0f / 68.0f;
    const auto up = qn01::renderSelectorKnobImage(120, 0.0f);
    const auto right = qn01::renderSelectorKnobImage(120, 90.0f);
    const int near = 60 - static_cast<int>(22.0f * unit), far = 60 + static_cast<int>(22.0f * unit);
    EXPECT_GT(kittest::brightness(up.getPixelAt(60, near)), 0.55f);
    EXPECT_LT(kittest::brightness(up.getPixelAt(far, 60)), 0.3f);
    EXPECT_GT(kittest::brightness(right.getPixelAt(far, 60)), 0.55f);
    EXPECT_LT(kittest::brightness(right.getPixelAt(60, near)), 0.3f);
}

// The value noise: a cell's corner is its hash, halfway the smooth blend is the mean.
TEST(SelectorKnobImage, NoiseBlendsHashedCorners)
{
    const auto hash = [](std::uint32_t k) {
        const std::uint32_t m = (k ^ (k >> 13)) * 1274126177u;
        return static_cast<float>((m ^ (m >> 16)) & 0xffffu) / 65535.0f;
    };
    EXPECT_FLOAT_EQ(qn01::selectorKnobNoise(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(qn01::selectorKnobNoise(1.0f, 0.0f), hash(374761393u));
    EXPECT_FLOAT_EQ(qn01::selectorKnobNoise(0.0f, 1.0f), hash(668265263u));
    EXPECT_FLOAT_EQ(qn01::selectorKnobNoise(0.5f, 0.0f), 0.5f * hash(374761393u));
    // Negative cells wrap in unsigned arithmetic.
    EXPECT_FLOAT_EQ(qn01::selectorKnobNoise(-1.0f, 0.0f), hash(0u - 374761393u));
    for (float x : { -3.5f, 0.25f, 17.9f })
        for (float y : { -1.2f, 5.3f })
        {
            const float v = qn01::selectorKnobNoise(x, y);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
}
