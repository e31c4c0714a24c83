// The panel's controls and their parameters: bindings, switches, value entry, hover and
// tooltips. Display cases: QN02PanelDisplay.UnderXvfb runs them.
#include "QN02PanelTestSupport.h"

#include "ui/editor/HelpTable.h"

using qn02::paneltest::OpenPanel;

// The filter "OnDisplay.*" matches every other case in this file, since each one belongs to the
// OnDisplay suite and begins with KORVALE_REQUIRE_DISPLAY.
TEST(QN02PanelDisplay, UnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.*");
}

// Every knob drives its own parameter with its range, skew, default and texts.
TEST(OnDisplay, QN02PanelBindsEachKnobToItsParameter)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();

    // One row per knob index as passed to paneltest::knob, 0 through 10: the range bounds, the
    // value a double click returns to, and the text shown at that default on a freshly opened
    // panel.
    const struct
    {
        int knob;
        const char* id;
        double min, max, defaultValue;
        const char* text;
    } cases[] = {
        { 0, "strike", -12, 12, 0, "0.0 dB" },   { 1, "body", -24, 12, 0, "0.0 dB" },
        { 2, "tail", -24, 12, 0, "0.0 dB" },     { 3, "strikeTime", 5, 80, 20, "20.0 ms" },
        { 4, "bodyTime", 20, 250, 90, "90 ms" }, { 5, "tailTime", 50, 1200, 300, "300 ms" },
        { 6, "amount", 0, 100, 100, "100.0 %" }, { 7, "mix", 0, 100, 100, "100.0 %" },
        { 8, "contour", -100, 100, 0, "0.0 %" }, { 9, "drive", 0, 100, 0, "0.0 %" },
        { 10, "output", -24, 12, 0, "0.0 dB" },
    };
    for (const auto& c : cases)
    {
        // The trace adds the parameter id to any failure in this iteration, since all eleven rows
        // share one set of checks.
        SCOPED_TRACE(c.id);
        auto& knob = qn02::paneltest::knob(panel, static_cast<std::size_t>(c.knob));
        // The parameter is looked up by the row's id. A null result means the id is absent or not
        // a ranged parameter, and ASSERT_NE then ends the whole test before getNormalisableRange
        // would be called through null.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(fixture.processor->parameters.getParameter(c.id));
        ASSERT_NE(parameter, nullptr);
        EXPECT_DOUBLE_EQ(knob.getMinimum(), c.min);
        EXPECT_DOUBLE_EQ(knob.getMaximum(), c.max);
        // The expected skew comes from the parameter's own range rather than from the table, so
        // the knob must carry that skew to within 1e-9.
        EXPECT_NEAR(knob.getSkewFactor(), parameter->getNormalisableRange().skew, 1e-9);
        EXPECT_DOUBLE_EQ(knob.getDoubleClickReturnValue(), c.defaultValue);
        // The panel opens at defaults, so this reads the default's text: strikeTime shows "20.0
        // ms" with one decimal, while bodyTime shows "90 ms" with none.
        EXPECT_EQ(knob.getTextFromValue(knob.getValue()), c.text);
        // The tooltip is keyed by the knob's component name in the help table, and the next check
        // makes sure that a missing row, giving two equal empty strings, cannot pass.
        EXPECT_EQ(knob.getTooltip(), qn01::findHelpText(qn02::helpTable(), knob.getName()));
        EXPECT_TRUE(knob.getTooltip().isNotEmpty());

        // A drag moves the parameter (down from the top of the range, else up).
        const float before = fixture.plain(c.id);
        // Amount and mix default to their maximum of 100, so an upward drag could not change them;
        // they are dragged down by 40. Every other default lies below its maximum, for example
        // tailTime at 300 of 1200, and is dragged up.
        qn02::paneltest::dragUp(knob, c.defaultValue >= c.max ? -40.0f : 40.0f);
        EXPECT_NE(fixture.plain(c.id), before);
        // The synchronous notification writes the parameter before the next line reads it, and the
        // check confirms the knob and the parameter agree at the default.
        knob.setValue(c.defaultValue, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ(fixture.plain(c.id), static_cast<float>(c.defaultValue));
    }
    // The output knob (index 10) is flagged as a gain knob. Strike, body, tail, amount and mix (0,
    // 1, 2, 6, 7) are flagged primary.
    EXPECT_EQ(qn02::paneltest::knob(panel, 10).getProperties()["qnGainKnob"], juce::var(true));
    for (int primary : { 0, 1, 2, 6, 7 })
        EXPECT_EQ(qn02::paneltest::knob(panel, static_cast<std::size_t>(primary)).getProperties()["qnPrimary"],
                  juce::var(true));

    // The selectors and the screen setting follow their parameters too.
    fixture.setPlain("focus", 2.0f);
    fixture.setPlain("driveTarget", 3.0f);
    fixture.setPlain("sensitivity", 70.0f);
    // Values are written straight to the parameters, and the children found by name must show
    // them. The selectors hold the raw index, and getControlValueText turns focus 2 into "Mid" and
    // driveTarget 3 into "Tail".
    EXPECT_DOUBLE_EQ(qn02::paneltest::child<qn01::RotarySelector>(panel, "Focus").getValue(), 2.0);
    EXPECT_DOUBLE_EQ(qn02::paneltest::child<qn01::RotarySelector>(panel, "Drive Target").getValue(), 3.0);
    EXPECT_DOUBLE_EQ(qn02::paneltest::child<qn01::screen::ScreenSetting>(panel, "Sensitivity").getValue(), 70.0);
    EXPECT_EQ(panel.getControlValueText(QN02RackPanel::focusControlId), "Mid");
    EXPECT_EQ(panel.getControlValueText(QN02RackPanel::driveTargetControl), "Tail");
    EXPECT_FLOAT_EQ(qn02::paneltest::child<qn01::RotarySelector>(panel, "Focus").getKnobRadius(), 27.5f);
}

// A click on a switch, the power button or a screen toggle writes its parameter as one
// complete gesture, one undo step, and shows the control in the readout.
TEST(OnDisplay, QN02PanelSwitchClicksAreOneUndoStepEach)
{
    KORVALE_REQUIRE_DISPLAY();
    // Each row gives a parameter id, the plain value set before the click, the value expected
    // after it, and the readout text, or nullptr where the readout goes unchecked, as for the
    // power button.
    const struct
    {
        const char* id;
        float start;
        float after;
        const char* readout;
    } cases[] = {
        { "delta", 1.0f, 0.0f, "DELTA   OFF" },
        { "delta", 0.0f, 1.0f, "DELTA   ON" },
        { "externalTrigger", 0.0f, 1.0f, "TRIGGER   EXT" },
        { "bypass", 0.0f, 1.0f, nullptr },
        { "bypass", 1.0f, 0.0f, nullptr },
        { "safetyClip", 0.0f, 1.0f, "SAFETY CLIP   ON" },
        { "driveComp", 1.0f, 0.0f, "DRIVE COMP   OFF" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " from " << c.start);
        // Each row gets a fresh panel, so no earlier click leaves a value or an undo step behind.
        OpenPanel fixture;
        auto& panel = fixture.open();
        fixture.setPlain(c.id, c.start);
        // Clearing after setPlain keeps the setup write from counting, so the one step expected
        // below is the click alone.
        fixture.processor->undoManager.clearUndoHistory();

        // The control is chosen by id and found by component name. Any id not matched earlier
        // falls through to the Drive comp toggle, which only driveComp reaches in this table.
        juce::Button* button =
            juce::String(c.id) == "delta"
                ? static_cast<juce::Button*>(&qn02::paneltest::child<qn01::ThumbSwitch>(panel, "Delta"))
            : juce::String(c.id) == "externalTrigger"
                ? static_cast<juce::Button*>(&qn02::paneltest::child<qn01::ThumbSwitch>(panel, "External Trigger"))
            : juce::String(c.id) == "bypass"
                ? static_cast<juce::Button*>(&qn02::paneltest::child<pellic::bar::PowerButton>(panel, "On"))
            : juce::String(c.id) == "safetyClip"
                ? static_cast<juce::Button*>(&qn02::paneltest::child<qn01::screen::ScreenToggle>(panel, "Safety clip"))
                : static_cast<juce::Button*>(&qn02::paneltest::child<qn01::screen::ScreenToggle>(panel, "Drive comp"));
        // What a click does to the button: its state turns, then its hook runs.
        button->setToggleState(! button->getToggleState(), juce::dontSendNotification);
        // onClick is called directly, so each of these buttons must have a handler assigned, since
        // an empty std::function throws when called.
        button->onClick();

        EXPECT_FLOAT_EQ(fixture.plain(c.id), c.after);
        if (c.readout != nullptr)
        {
            EXPECT_EQ(panel.readoutText(), c.readout);
        }
        // Exactly one undo step, and undoing it restores the start value, so the click writes the
        // parameter as one transaction.
        EXPECT_EQ(fixture.undoSteps(), 1);
        fixture.processor->undoManager.undo();
        EXPECT_FLOAT_EQ(fixture.plain(c.id), c.start);
    }
}

// Typed values go through the parameter's own reading of text; anything else is refused.
TEST(OnDisplay, QN02PanelValueEntry)
{
    KORVALE_REQUIRE_DISPLAY();
    // A NaN in expected marks an entry that must be refused. It is tested with std::isnan below,
    // since NaN never compares equal.
    const struct
    {
        int control;
        const char* typed;
        const char* id;
        float expected; // NaN: unchanged, the readout reports the entry
        const char* message;
    } cases[] = {
        { 6, "12 ms", "strikeTime", 12.0f, nullptr },
        { 1, "-6db", "body", -6.0f, nullptr },
        { 1, "  4.5 ", "body", 4.5f, nullptr },
        { 0, "99", "strike", 12.0f, nullptr }, // clamped to the range
        { 9, "-3 dB", "input", -3.0f, nullptr },
        { 6, "twelve", "strikeTime", std::nanf(""), "STRIKE LENGTH   INVALID ENTRY" },
        { 11, "", "output", std::nanf(""), "OUTPUT   INVALID ENTRY" },
    };
    // The control numbers are focus positions, not knob indices: 6 reaches strikeTime while knob 6
    // is amount, and 9 reaches input. Strike's "99" lands on the range maximum of 12.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.control << " '" << c.typed << "'");
        OpenPanel fixture;
        auto& panel = fixture.open();
        const float before = fixture.plain(c.id);
        fixture.processor->undoManager.clearUndoHistory();

        // Focusing the control first tells beginValueEntry which parameter the typed text belongs
        // to.
        panel.focusControl(c.control, true);
        panel.beginValueEntry();
        ASSERT_TRUE(panel.chrome.valueEntry.isVisible());
        auto* editor = panel.chrome.valueEntry.getCurrentTextEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed, false);
        // Passing false to hideEditor keeps the typed text rather than discarding it, so the label
        // commits the entry.
        panel.chrome.valueEntry.hideEditor(false);

        EXPECT_FALSE(panel.chrome.valueEntry.isVisible());
        if (std::isnan(c.expected))
        {
            EXPECT_FLOAT_EQ(fixture.plain(c.id), before);
            EXPECT_EQ(panel.readoutText(), c.message);
            // A refused entry writes nothing, so no undo step is recorded, and the readout names
            // the control with INVALID ENTRY instead.
            EXPECT_EQ(fixture.undoSteps(), 0);
        }
        else
        {
            EXPECT_FLOAT_EQ(fixture.plain(c.id), c.expected);
            EXPECT_EQ(fixture.undoSteps(), 1);
        }
    }

    // The selectors and switches take no typed values.
    OpenPanel fixture;
    auto& panel = fixture.open();
    // Focus positions 12 to 15 are the selectors and switches. For them beginValueEntry must leave
    // the entry field hidden.
    for (int control : { 12, 13, 14, 15 })
    {
        panel.focusControl(control, true);
        panel.beginValueEntry();
        EXPECT_FALSE(panel.chrome.valueEntry.isVisible()) << control;
    }
}

// Hovering a knob previews it; leaving restores what the readout showed, unless the knob
// was dragged meanwhile.
TEST(OnDisplay, QN02PanelHoverPreviewAndRestore)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();
    // Starting on the detect page lets the test tell a hover, which keeps the page, apart from a
    // drag, which shows the knob's own page.
    panel.setPage(QN02RackPanel::detectPage);
    auto& tail = qn02::paneltest::knob(panel, 2);
    const auto before = panel.readoutText();
    // A fresh panel's readout shows strike at its default.
    ASSERT_EQ(before, "STRIKE   0.0 dB");

    tail.onHover(true);
    EXPECT_EQ(panel.readoutText(), "TAIL   0.0 dB");
    EXPECT_EQ(panel.getPage(), QN02RackPanel::detectPage) << "a hover switched the page";
    qn02::paneltest::knob(panel, 1).onHover(true); // moving straight onto the next knob keeps the first saved text
    tail.onHover(false);                           // a late leave of another knob changes nothing
    EXPECT_EQ(panel.readoutText(), "BODY   0.0 dB");
    qn02::paneltest::knob(panel, 1).onHover(false);
    // Leaving body restores the text saved before the first hover, not tail's preview, because the
    // saved text was kept across the switch between knobs.
    EXPECT_EQ(panel.readoutText(), before);

    tail.onHover(true);
    // Dragging while hovering changes tail's value, so on leaving, the readout keeps tail's new
    // text instead of restoring the saved one.
    qn02::paneltest::dragUp(tail, 30.0f);
    tail.onHover(false);
    EXPECT_TRUE(panel.readoutText().startsWith("TAIL   ")) << panel.readoutText();
    EXPECT_NE(panel.readoutText(), "TAIL   0.0 dB");
    // The drag counts as touching the control, which moves the panel to tail's page, the shape
    // page; the hover alone did not.
    EXPECT_EQ(panel.getPage(), QN02RackPanel::shapePage);
}

// The panel's own tooltips cover the meters and the page area; every child's help key
// finds its row, and the input trim has none.
TEST(OnDisplay, QN02PanelTooltips)
{
    KORVALE_REQUIRE_DISPLAY();
    OpenPanel fixture;
    auto& panel = fixture.open();
    const auto help = [](const char* key) { return qn01::findHelpText(qn02::helpTable(), key); };

    // Each point gives a page, a panel coordinate and the help key expected there. The meter pairs
    // pin the edges: x 1034 still lies in the IN meter while 1035 does not, and likewise 1142 and
    // 1143 for OUT.
    const struct
    {
        int page;
        juce::Point<int> at;
        const char* key; // nullptr: no tooltip
    } points[] = {
        { 0, { 986, 218 }, "IN meter" },       { 0, { 1034, 301 }, "IN meter" },  { 0, { 1035, 250 }, nullptr },
        { 0, { 1093, 218 }, "OUT meter" },     { 0, { 1142, 301 }, "OUT meter" }, { 0, { 1143, 250 }, nullptr },
        { 0, { 421, 33 }, "Transients page" }, { 1, { 732, 163 }, "Shape page" }, { 2, { 500, 100 }, "Detect page" },
        { 3, { 600, 60 }, "Colour page" },     { 3, { 733, 100 }, nullptr },      { 4, { 500, 100 }, nullptr },
        { 5, { 500, 100 }, nullptr },          { 0, { 10, 10 }, nullptr },
    };
    for (const auto& p : points)
    {
        // Setting the page first matters because the same coordinate answers differently per page:
        // (500, 100) gives the detect help on page 2 but nothing on pages 4 and 5.
        panel.setPage(p.page);
        EXPECT_EQ(panel.tooltipAt(p.at), p.key != nullptr ? help(p.key) : juce::String())
            << "page " << p.page << " at " << p.at.toString();
    }

    // Each child is paired with its help key. Its tooltip must equal that row and also be
    // non-empty, so that a key missing from the table fails.
    const std::pair<juce::SettableTooltipClient*, const char*> children[] = {
        { &qn02::paneltest::child<qn01::RotarySelector>(panel, "Focus"), "FOCUS selector" },
        { &qn02::paneltest::child<qn01::RotarySelector>(panel, "Drive Target"), "DRIVE TARGET selector" },
        { &qn02::paneltest::child<qn01::ThumbSwitch>(panel, "External Trigger"), "TRIGGER switch" },
        { &qn02::paneltest::child<qn01::ThumbSwitch>(panel, "Delta"), "DELTA switch" },
        { &qn02::paneltest::child<pellic::bar::PowerButton>(panel, "On"), "Power" },
        { &panel.chrome.readout, "Value readout" },
        { &panel.chrome.lockButton, "Screen lock" },
        { &panel.chrome.undoButton, "Undo" },
        { &panel.chrome.redoButton, "Redo" },
        { &panel.chrome.abButton, "A/B" },
        { &panel.chrome.windowSizeChoice, "Window size" },
        { &qn02::paneltest::child<qn01::screen::ScreenSetting>(panel, "Sensitivity"), "Sensitivity" },
        { &qn02::paneltest::child<qn01::screen::ScreenToggle>(panel, "Safety clip"), "Safety clip" },
        { &qn02::paneltest::child<qn01::screen::ScreenToggle>(panel, "Drive comp"), "Drive comp" },
        { &panel.chrome.manualLink, "Manual" },
        { &panel.chrome.supportLink, "Support" },
        { &panel.chrome.presetsButton, "Presets" },
        { &panel.presetBrowser.nextPresetButton, "Next preset" },
    };
    for (const auto& [child, key] : children)
    {
        EXPECT_EQ(child->getTooltip(), help(key)) << key;
        EXPECT_TRUE(child->getTooltip().isNotEmpty()) << key;
    }
    EXPECT_EQ(qn02::paneltest::child<qn01::InputTrimControl>(panel, "Input trim").getTooltip(), juce::String());
    // The nav mark and the previous-page button carry literal texts rather than help-table rows.
    EXPECT_EQ(panel.chrome.navMarks[2]->getTooltip(), "Show the detect page.");
    EXPECT_EQ(panel.chrome.previousPageButton.getTooltip(), "Previous.");
}
