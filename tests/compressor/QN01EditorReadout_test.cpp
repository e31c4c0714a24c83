// The readout line: knob texts, hover previews, typed values with their undo steps, invalid
// entries and the switch readouts.
#include "QN01EditorTestSupport.h"
#include "QN01MeterDriver.h"

#include "host/EditorWindow.h"

namespace qn01::test
{
TEST_F(OnDisplay, ReadoutShowsTheTouchedKnob)
{
    struct Case
    {
        const char* knob;
        float value;
        float contour;
        const char* text;
    };
    const Case cases[] = {
        { "Threshold", -20.0f, 0.0f, "THRESHOLD   -20.0 dB" },
        { "Ratio", 1.5f, 0.0f, "RATIO   1.50:1" },
        { "SC HPF", 0.0f, 0.0f, "SC HPF   Off" },
        { "SC HPF", 120.0f, 0.0f, "SC HPF   120 Hz" },
        { "Contour", 0.0f, 0.0f, "CONTOUR   Neutral" },
        { "Contour", -30.0f, 0.0f, "CONTOUR   Tight 30 %" },
        { "Contour", 45.0f, 0.0f, "CONTOUR   Smooth 45 %" },
        { "Attack", 10.0f, 0.0f, "ATTACK   10.0 ms" },
        { "Attack", 10.0f, 100.0f, "ATTACK   10.0 ms  >  20.0 ms" },
        { "Release", 100.0f, 100.0f, "RELEASE   100 ms  >  250 ms" },
        { "Release", 100.0f, -100.0f, "RELEASE   100 ms  >  40 ms" },
        { "Mix", 50.0f, 0.0f, "MIX   50.0 %" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        korvale::test::setPlain(*processor, "contour", c.contour);
        auto& slider = knob(c.knob);
        dragKnob(slider, c.value);
        EXPECT_EQ(readoutText(), c.text);
    }
}

TEST_F(OnDisplay, HoverPreviewGivesBackWhatItCovered)
{
    auto& ratio = dynamic_cast<qn01::RackSlider&>(knob("Ratio"));
    auto& knee = dynamic_cast<qn01::RackSlider&>(knob("Knee"));
    ed().showControlReadout(0);
    const auto threshold = readoutText();

    // Leaving restores text and source; so does a hover that moved over a second knob.
    ratio.onHover(true);
    EXPECT_TRUE(readoutText().startsWith("RATIO   "));
    ratio.onHover(false);
    EXPECT_EQ(readoutText(), threshold);
    EXPECT_EQ(ed().getReadoutSource(), 0u);
    ratio.onHover(true);
    knee.onHover(true);
    ratio.onHover(false);
    EXPECT_TRUE(readoutText().startsWith("KNEE   "));
    knee.onHover(false);
    EXPECT_EQ(readoutText(), threshold);

    // Something else shown while hovering stays: a message, or the hovered knob dragged.
    ratio.onHover(true);
    child<juce::Button>("A/B compare").triggerClick();
    ASSERT_TRUE(waitFor([&] { return readoutText() == "COMPARE   B"; }));
    ratio.onHover(false);
    EXPECT_EQ(readoutText(), "COMPARE   B");
    ratio.onHover(true);
    dragKnob(ratio, 6.0);
    ratio.onHover(false);
    EXPECT_EQ(readoutText(), "RATIO   6.0:1");
}

// A typed value is one undoable edit, clamped to the range; text that does not parse
// changes nothing and says so.
TEST_F(OnDisplay, TypedValuesAreOneUndoStepEach)
{
    struct Case
    {
        const char* control;
        const char* id;
        float before;
        const char* typed;
        float after; // equal to before: refused
        const char* readout;
    };
    const Case cases[] = {
        { "Threshold", "threshold", 0.0f, "-12", -12.0f, "THRESHOLD   -12.0 dB" },
        { "Threshold", "threshold", 0.0f, "-100 dB", -60.0f, "THRESHOLD   -60.0 dB" },
        { "Threshold", "threshold", -6.0f, "abc", -6.0f, "THRESHOLD   INVALID ENTRY" },
        { "Contour", "contour", 0.0f, "tight 20", -20.0f, "CONTOUR   Tight 20 %" },
        { "SC HPF", "sidechainHPF", 100.0f, "off", 0.0f, "SC HPF   Off" },
        { "Ratio", "ratio", 4.0f, "", 4.0f, "RATIO   INVALID ENTRY" },
        { "Input trim", "inputTrim", 0.0f, "3.5", 3.5f, "INPUT TRIM   3.5 dB" },
        { "Input trim", "inputTrim", 0.0f, "40", 12.0f, "INPUT TRIM   12.0 dB" },
        { "Input trim", "inputTrim", -2.0f, "x", -2.0f, "INPUT TRIM   INVALID ENTRY" },
    };
    auto& entry = child<juce::Label>("Gain value entry");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.control) + " <- \"" + c.typed + "\"");
        korvale::test::setPlain(*processor, c.id, c.before);
        processor->undoManager.clearUndoHistory();

        auto& target = dynamic_cast<qn01::RightClickSlider&>(child(c.control));
        target.onRightClick();
        ASSERT_TRUE(entry.isVisible());
        auto* editorField = entry.getCurrentTextEditor();
        ASSERT_NE(editorField, nullptr);
        EXPECT_EQ(editorField->getText(), juce::String(c.before, 2));
        editorField->setText(c.typed);
        editorField->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(waitFor([&] { return ! entry.isVisible(); })) << "Return commits and closes the entry";

        EXPECT_FLOAT_EQ(plain(c.id), c.after);
        EXPECT_EQ(readoutText(), c.readout);
        EXPECT_EQ(entry.getText(), juce::String(c.after, 2));
        const bool changed = c.after != c.before;
        EXPECT_EQ(processor->undoManager.getNumActionsInCurrentTransaction(), changed ? 1 : 0);
        EXPECT_EQ(processor->undoManager.canUndo(), changed);
        processor->undo();
        EXPECT_FLOAT_EQ(plain(c.id), c.before);
    }
}

// The control comes back 1.2 s after an invalid entry, by the editor's own clock, but never
// over a later message.
TEST_F(OnDisplay, InvalidEntryGivesWayOnlyToItsControl)
{
    MeterDriver timer(ed(), *processor);
    // Runs the timer over ms of its millisecond clock (17 a tick).
    const auto runFor = [&](int ms) {
        for (int passed = 0; passed < ms; passed += 17)
            timer.tick();
    };
    auto& entry = child<juce::Label>("Gain value entry");
    const auto typeInto = [&](const char* control, const char* text) {
        dynamic_cast<qn01::RightClickSlider&>(child(control)).onRightClick();
        entry.getCurrentTextEditor()->setText(text);
        entry.getCurrentTextEditor()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(waitFor([&] { return ! entry.isVisible(); }));
    };

    typeInto("Knee", "soft");
    EXPECT_EQ(readoutText(), "KNEE   INVALID ENTRY");
    runFor(1100);
    EXPECT_EQ(readoutText(), "KNEE   INVALID ENTRY");
    runFor(200);
    EXPECT_EQ(readoutText(), "KNEE   6.0 dB");

    typeInto("Input trim", "loud");
    EXPECT_EQ(readoutText(), "INPUT TRIM   INVALID ENTRY");
    runFor(1300);
    EXPECT_EQ(readoutText(), "INPUT TRIM   0.0 dB");

    typeInto("Knee", "soft");
    child<juce::Button>("A/B compare").triggerClick();
    ASSERT_TRUE(waitFor([&] { return readoutText() == "COMPARE   B"; }));
    runFor(1500);
    EXPECT_EQ(readoutText(), "COMPARE   B");
}

// Switch readouts, written at the click whatever the timer's phase, one undo step per click.
TEST_F(OnDisplay, SwitchesWriteTheirReadoutAtOnce)
{
    struct Case
    {
        const char* control;
        const char* id;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { "SidechainSource", "sidechainSource", 1.0f, "SIDECHAIN   EXT" },
        { "SidechainSource", "sidechainSource", 0.0f, "SIDECHAIN   INT" },
        { "SidechainSource", "sidechainSource", 1.0f, "SIDECHAIN   EXT" },
        { "Adaptive recovery", "adaptiveRecovery", 1.0f, "ADAPTIVE RECOVERY   ON" },
        { "Adaptive recovery", "adaptiveRecovery", 0.0f, "ADAPTIVE RECOVERY   OFF" },
        { "On", "bypass", 1.0f, "PROCESSING   BYPASSED" },
        { "On", "bypass", 0.0f, "PROCESSING   ON" },
    };
    processor->undoManager.clearUndoHistory();
    int steps = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        auto& control = child<juce::Button>(c.control);
        if (auto* lever = dynamic_cast<qn01::ThumbSwitch*>(&control))
            lever->keyPressed(juce::KeyPress(juce::KeyPress::spaceKey));
        else
            control.setToggleState(! control.getToggleState(), juce::sendNotificationSync);
        ++steps;
        EXPECT_EQ(readoutText(), c.text);
        EXPECT_FLOAT_EQ(plain(c.id), c.value);
        tickTwice();
        EXPECT_EQ(readoutText(), c.text);
    }
    for (int i = 0; i < steps; ++i)
        processor->undo();
    EXPECT_FALSE(processor->undoManager.canUndo());
    EXPECT_FLOAT_EQ(plain("sidechainSource"), 0.0f);
    EXPECT_FLOAT_EQ(plain("adaptiveRecovery"), 0.0f);
    EXPECT_FLOAT_EQ(plain("bypass"), 0.0f);
}
} // namespace qn01::test

namespace qn01::test
{
// Parameters changed from outside (automation, undo, a preset) move their controls without
// touching the readout: only a user's click shows a control's message.
TEST_F(OnDisplay, OutsideChangesLeaveTheReadoutAlone)
{
    struct Case
    {
        const char* id;
        const char* control;
    };
    const Case cases[] = {
        { "safetyClip", "Safety clip" },
        { "smoothPeak", "Smooth peak" },
        { "driveComp", "Drive comp" },
        { "sidechainSource", "SidechainSource" },
        { "adaptiveRecovery", "Adaptive recovery" },
        { "bypass", "On" },
    };
    ed().showControlReadout(0);
    const auto shown = readoutText();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        auto& button = child<juce::Button>(c.control);
        const bool wasOn = button.getToggleState();
        const float before = plain(c.id);
        korvale::test::setPlain(*processor, c.id, before >= 0.5f ? 0.0f : 1.0f);
        EXPECT_NE(button.getToggleState(), wasOn);
        EXPECT_EQ(readoutText(), shown);
    }
}
} // namespace qn01::test

namespace qn01::test
{
// With real pointer input: a double-click on the readout opens the entry of the knob or the
// input trim it shows, and does nothing while it shows a message or a switch.
TEST_F(OnDisplay, ReadoutDoubleClickOpensOnlyAControlsEntry)
{
    close();
    struct Case
    {
        const char* shows;
        std::function<void(QN01Editor&)> show;
        bool opens;
    };
    const Case cases[] = {
        { "a knob", [](QN01Editor& e) { e.showControlReadout(0); }, true },
        { "a message", [](QN01Editor& e) { e.showScreenMessage("COMPARE   B"); }, false },
        { "the input trim", [](QN01Editor& e) { e.showInputTrimReadout(); }, true },
        { "a switch",
          [](QN01Editor& e) {
              qn01::test::child(e, "SidechainSource").keyPressed(juce::KeyPress(juce::KeyPress::spaceKey));
          },
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shows);
        korvale::test::EditorWindow window(*processor);
        ASSERT_TRUE(window.isOpen()) << window.error();
        auto& editor = dynamic_cast<QN01Editor&>(*window.editor());
        auto& entry = qn01::test::child<juce::Label>(editor, "Gain value entry");
        auto& ratio = qn01::test::child<juce::Slider>(editor, "Ratio");
        c.show(editor);
        window.doubleClick({ 480.0f, 181.0f });
        // X delivers input in order: once the pointer is seen over a knob it moved to later,
        // the double-click has been handled.
        window.moveTo({ 192.0f, 115.0f });
        ASSERT_TRUE(window.waitUntil([&] { return ratio.isMouseOver(); }));
        EXPECT_EQ(entry.isVisible(), c.opens);
    }
}
} // namespace qn01::test
