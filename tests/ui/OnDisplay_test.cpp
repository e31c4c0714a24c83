// Behaviour that needs a real display: the pointer over a control (hover hooks, button
// clicks, the tooltip stepping aside) and accessibility handlers, which JUCE only gives to
// components in a window. DisplaySuite.UnderXvfb runs these tests again inside a private
// Xvfb server (support/PrivateDisplay.h); on their own they only run with KORVALE_ON_DISPLAY set.
#include "KitTestSupport.h"
#include "support/PrivateDisplay.h"

#include "ui/controls/InputTrimControl.h"
#include "ui/controls/RackSlider.h"
#include "ui/controls/ThumbSwitch.h"
#include "ui/editor/WindowSizeMenu.h"
#include "ui/kit/FrameCaret.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/screen/ScreenControls.h"
#include "ui/screen/ScreenTextButtons.h"

namespace
{
// Upper bound for the window system to deliver one pointer move or window mapping.
constexpr int windowSystemTimeoutMs = 5000;

// An editor-like host window: the look-and-feel installed, itself the tooltip host.
struct HostWindow : juce::Component
{
    HostWindow()
    {
        setLookAndFeel(&lookAndFeel);
        lookAndFeel.tooltipHost = this;
        setSize(600, 300);
        setOpaque(true);
    }

    ~HostWindow() override
    {
        removeFromDesktop();
        setLookAndFeel(nullptr);
    }

    void show()
    {
        setVisible(true);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setTopLeftPosition(40, 40);
        toFront(true);
        ASSERT_TRUE(kittest::pumpUntil([this] { return isShowing() && getPeer() != nullptr; }, windowSystemTimeoutMs));
    }

    // Feeds the window's peer a pointer event at a point of a child, as the window system
    // does for a real mouse (X may fold a pointer warp into no motion event at all).
    void pointerEvent(juce::Component& child, juce::Point<float> local, juce::ModifierKeys buttons)
    {
        auto* peer = getPeer();
        ASSERT_NE(peer, nullptr);
        const auto inPeer = getLocalPoint(&child, local);
        juce::Desktop::setMousePosition(localPointToGlobal(inPeer).roundToInt());
        juce::ModifierKeys::currentModifiers =
            juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags(buttons.getRawFlags());
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inPeer,
                               juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    // Moves the pointer over a point of a child; true when JUCE sees it there.
    bool pointAt(juce::Component& child, juce::Point<float> local)
    {
        pointerEvent(child, local, {});
        return kittest::pumpUntil([&] { return child.isMouseOver(); }, windowSystemTimeoutMs);
    }

    void clickAt(juce::Component& child, juce::Point<float> local)
    {
        pointerEvent(child, local, juce::ModifierKeys::leftButtonModifier);
        pointerEvent(child, local, {});
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::grey); }

    RackLookAndFeel lookAndFeel;
};

} // namespace

TEST(DisplaySuite, UnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.*");
}

TEST(OnDisplay, HoverHookFollowsThePointer)
{
    KORVALE_REQUIRE_DISPLAY();
    HostWindow host;
    qn01::RackSlider knob;
    knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    knob.setBounds(100, 100, 60, 60);
    host.addAndMakeVisible(knob);
    std::vector<bool> hovered;
    knob.onHover = [&](bool inside) { hovered.push_back(inside); };
    host.show();

    ASSERT_TRUE(host.pointAt(knob, { 30.0f, 30.0f }));
    ASSERT_TRUE(host.pointAt(host, { 400.0f, 250.0f }));
    EXPECT_EQ(hovered, (std::vector<bool> { true, false }));
}

// A field's caret blinks on its window's frames while the field has the keyboard focus; without
// the focus the field shows none, and nothing of it changes.
TEST(OnDisplay, FieldCaretBlinksOnlyWhileTheFieldHasTheFocus)
{
    KORVALE_REQUIRE_DISPLAY();
    HostWindow host;
    qn01::screen::ScreenTextField field("Preset name");
    field.setBounds(100, 100, 200, 16);
    field.setText("Kick", false);
    host.addAndMakeVisible(field);
    host.show();
    field.grabKeyboardFocus();
    ASSERT_TRUE(kittest::pumpUntil([&] { return field.hasKeyboardFocus(false); }, windowSystemTimeoutMs));

    const auto picture = [&] { return kittest::snapshot(field, 1.0f); };
    const auto lit = picture();
    const auto changedFrom = [&](const juce::Image& before) { return ! korvale::test::samePixels(picture(), before); };
    ASSERT_TRUE(kittest::pumpUntil([&] { return changedFrom(lit); }, windowSystemTimeoutMs)) << "no blink";
    EXPECT_TRUE(kittest::pumpUntil([&] { return ! changedFrom(lit); }, windowSystemTimeoutMs)) << "no blink back";

    field.giveAwayKeyboardFocus();
    ASSERT_TRUE(kittest::pumpUntil([&] { return ! field.hasKeyboardFocus(false); }, windowSystemTimeoutMs));
    const auto unfocused = picture();
    // A measuring stretch of three blinks, not a wait for an effect.
    kittest::pumpUntil([] { return false; }, 3 * 2 * static_cast<int>(qn01::FrameCaret::blinkMs));
    EXPECT_TRUE(korvale::test::samePixels(picture(), unfocused)) << "the field changed without the focus";
}

// The tooltip of a hovered knob keeps off the knob; a hovered component as wide as half
// the editor is not avoided.
TEST(OnDisplay, TooltipStepsAsideFromTheHoveredKnob)
{
    KORVALE_REQUIRE_DISPLAY();
    HostWindow host;
    qn01::RackSlider knob;
    knob.setBounds(100, 100, 60, 60);
    host.addAndMakeVisible(knob);
    juce::Component screen;
    screen.setBounds(20, 200, 320, 80);
    host.addAndMakeVisible(screen);
    host.show();

    const auto area = host.getLocalBounds();
    const juce::String tip = "Ratio";
    ASSERT_TRUE(host.pointAt(knob, { 10.0f, 10.0f }));
    const juce::Point<int> mouse(110, 110);
    const auto placed = host.lookAndFeel.getTooltipBounds(tip, mouse, area);
    EXPECT_FALSE(placed.intersects(knob.getBounds())) << placed.toString();
    EXPECT_EQ(placed, host.lookAndFeel.placeTooltip(tip, mouse, area, knob.getBounds()));
    EXPECT_NE(placed, host.lookAndFeel.placeTooltip(tip, mouse, area, {})) << "the default box would cover the knob";

    ASSERT_TRUE(host.pointAt(screen, { 10.0f, 10.0f }));
    const juce::Point<int> overScreen(30, 210);
    EXPECT_EQ(host.lookAndFeel.getTooltipBounds(tip, overScreen, area),
              host.lookAndFeel.placeTooltip(tip, overScreen, area, {}));

    // Without a tooltip host nothing is avoided.
    ASSERT_TRUE(host.pointAt(knob, { 10.0f, 10.0f }));
    host.lookAndFeel.tooltipHost = nullptr;
    EXPECT_EQ(host.lookAndFeel.getTooltipBounds(tip, mouse, area), host.lookAndFeel.placeTooltip(tip, mouse, area, {}));
}

// A click selects the half of the plate it lands on (the plate's middle is at y = 28.475);
// it never toggles, and only a change is an undoable gesture.
TEST(OnDisplay, ThumbSwitchClicksSelectTheHalfTheyLandOn)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        bool upIsOn;
        bool startsOn;
        float y;
        bool endsOn;
    } cases[] = {
        { true, true, 29.0f, false },  // lower half: down, which is off
        { true, false, 28.0f, true },  // upper half: up
        { true, false, 5.0f, true },   // the upper label counts as the upper half
        { true, false, 60.0f, false }, // already down: stays
        { false, false, 29.0f, true }, // up means off here: down turns it on
        { false, true, 10.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "upIsOn " << c.upIsOn << ", starts " << c.startsOn << ", y " << c.y);
        kittest::ControlsProcessor processor;
        HostWindow host;
        qn01::ThumbSwitch thumb("Adaptive recovery", "ON", "OFF", c.upIsOn);
        thumb.setBounds(100, 50, 60, 72);
        host.addAndMakeVisible(thumb);
        juce::ButtonParameterAttachment attachment(processor.parameter("adaptive"), thumb);
        int clicks = 0;
        processor.parameter("adaptive").setValueNotifyingHost(c.startsOn ? 1.0f : 0.0f);
        thumb.onClick = [&] { ++clicks; };
        host.show();

        const juce::Point<float> at(30.0f, c.y);
        ASSERT_TRUE(host.pointAt(thumb, at));
        const int gesturesBefore = processor.gestureBegins;
        host.clickAt(thumb, at);

        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(thumb.getToggleState(), c.endsOn);
        EXPECT_EQ(processor.plainValue("adaptive") > 0.5f, c.endsOn);
        EXPECT_EQ(processor.gestureBegins - gesturesBefore, c.startsOn != c.endsOn ? 1 : 0);
    }
}

TEST(OnDisplay, AccessibilityPressAndValues)
{
    KORVALE_REQUIRE_DISPLAY();
    kittest::ControlsProcessor processor;
    HostWindow host;
    qn01::ThumbSwitch thumb("Adaptive recovery", "ON", "OFF", true);
    thumb.setBounds(100, 50, 60, 72);
    host.addAndMakeVisible(thumb);
    juce::ButtonParameterAttachment attachment(processor.parameter("adaptive"), thumb);
    qn01::InputTrimControl trim(processor.state, host.lookAndFeel.monoFont(10.0f), "inputTrim", "Input trim help");
    trim.setBounds(300, 50, 28, 96);
    host.addAndMakeVisible(trim);
    host.show();

    auto* switchHandler = thumb.getAccessibilityHandler();
    ASSERT_NE(switchHandler, nullptr);
    EXPECT_EQ(switchHandler->getTitle(), "Adaptive recovery");
    ASSERT_TRUE(thumb.getToggleState());
    EXPECT_TRUE(switchHandler->getCurrentState().isChecked());

    // The press action toggles, as space and Return do.
    ASSERT_TRUE(switchHandler->getActions().invoke(juce::AccessibilityActionType::press));
    ASSERT_TRUE(kittest::pumpUntil([&] { return ! thumb.getToggleState(); }, windowSystemTimeoutMs));
    EXPECT_LT(processor.plainValue("adaptive"), 0.5f);
    ASSERT_TRUE(switchHandler->getActions().invoke(juce::AccessibilityActionType::press));
    ASSERT_TRUE(kittest::pumpUntil([&] { return thumb.getToggleState(); }, windowSystemTimeoutMs));
    EXPECT_GT(processor.plainValue("adaptive"), 0.5f);

    // The trim reads out its value with the unit once.
    trim.setValue(3.0);
    auto* trimHandler = trim.getAccessibilityHandler();
    ASSERT_NE(trimHandler, nullptr);
    ASSERT_NE(trimHandler->getValueInterface(), nullptr);
    EXPECT_EQ(trimHandler->getValueInterface()->getCurrentValueAsString(), "3.0 dB");
    EXPECT_EQ(trimHandler->getTitle(), "Input trim");
}

namespace
{
juce::Component* findOpenMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent(i); c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}
} // namespace

// The shared window-size menu opens under the size choice when that shows, else at the mouse;
// a choice reaches the editor, and a choice made after the editor closed reaches nothing.
TEST(OnDisplay, WindowSizeMenuAnswersOnlyAnOpenEditor)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const bool choiceShowing : { true, false })
    {
        SCOPED_TRACE(choiceShowing ? "under the choice, editor open" : "at the mouse, editor closed first");
        auto host = std::make_unique<HostWindow>();
        qn01::screen::ScreenChoice sizeChoice("Window size", "WINDOW");
        sizeChoice.setBounds(200, 120, 120, 14);
        host->addChildComponent(sizeChoice);
        sizeChoice.setVisible(choiceShowing);
        host->show();
        ASSERT_TRUE(host->pointAt(*host, { 60.0f, 60.0f }));

        std::vector<int> chosen;
        qn01::showWindowSizeMenu(*host, sizeChoice, 1.5f, host->lookAndFeel, [&](int item) { chosen.push_back(item); });
        ASSERT_TRUE(kittest::pumpUntil([] { return findOpenMenuWindow() != nullptr; }, windowSystemTimeoutMs));
        auto* menu = findOpenMenuWindow();
        const auto menuArea = menu->getScreenBounds();
        if (choiceShowing)
            EXPECT_LE(std::abs(menuArea.getY() - sizeChoice.getScreenBounds().getBottom()), 2) << menuArea.toString();
        else
            EXPECT_TRUE(menuArea.expanded(2).contains(host->localPointToGlobal(juce::Point<int>(60, 60))))
                << menuArea.toString();

        if (! choiceShowing)
            host.reset();
        // The first selectable row (below the header) is 75 %.
        menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
        menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(kittest::pumpUntil([] { return findOpenMenuWindow() == nullptr; }, windowSystemTimeoutMs));
        // Every pending reply delivered: the message queue runs empty.
        ASSERT_TRUE(korvale::test::pumpPendingMessages(windowSystemTimeoutMs));
        EXPECT_EQ(chosen, choiceShowing ? std::vector<int> { 1 } : std::vector<int> {});
        if (host != nullptr)
            host->removeChildComponent(&sizeChoice);
    }
}
