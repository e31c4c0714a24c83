// The QN-01 editor built in process: its children and their places, what a reopened editor
// restores, help texts and the painted regions' tooltips, and snapshots at two scales.
#include "QN01EditorTestSupport.h"

#include "compressor/editor/QN01EditorLayout.h"

namespace qn01::test
{
// QN-01's own help lookup, not the kit's qn01::findHelpText over a table.
using ::findHelpText;

// Having no fixture, this case needs no display of its own: runOnPrivateDisplay runs every case
// whose full name matches the "OnDisplay.*" filter there.
TEST(DisplaySuite, UnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.*");
}

// Every rectangle is in the editor's own coordinates at 100 % and is compared exactly, so moving
// any control on the faceplate means updating its row here.
TEST_F(OnDisplay, ChildrenSitWhereTheFaceplateHasThem)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };
    // The big knobs are 90 by 89 and the small ones 82 by 69. "Modifier value" and "Gain value
    // entry" share one rectangle, because the entry label sits over the readout while it is
    // edited.
    const Case cases[] = {
        { "Threshold", { 30, 71, 90, 89 } },
        { "Ratio", { 147, 71, 90, 89 } },
        { "Attack", { 27, 232, 82, 69 } },
        { "Release", { 115, 232, 82, 69 } },
        { "Knee", { 265, 71, 90, 89 } },
        { "Makeup", { 204, 232, 82, 69 } },
        { "SC HPF", { 922, 71, 90, 89 } },
        { "Drive", { 441, 212, 82, 69 } },
        { "Contour", { 347, 212, 82, 69 } },
        { "Air", { 630, 212, 82, 69 } },
        { "SC Gain", { 1040, 71, 90, 89 } },
        { "Warmth", { 536, 212, 82, 69 } },
        { "Output", { 1036, 234, 60, 60 } },
        { "Mix", { 725, 212, 82, 69 } },
        { "Input trim", { 952, 215, 30, 101 } },
        { "SidechainSource", { 811, 86, 58, 57 } },
        { "Adaptive recovery", { 875, 236, 58, 57 } },
        { "METER", { 541, 21, 18, 10 } },
        { "CHARACTER", { 595, 21, 18, 10 } },
        { "Previous page", { 401, 96, 16, 24 } },
        { "Next page", { 739, 96, 16, 24 } },
        { "Screen lock", { 717, 31, 16, 16 } },
        { "Modifier value", { 421, 171, 170, 20 } },
        { "Gain value entry", { 421, 171, 170, 20 } },
        { "About", { 713, 171, 20, 20 } },
        { "Undo", { 621, 171, 20, 20 } },
        { "A/B compare", { 592, 171, 26, 20 } },
        { "Safety clip", { 597, 33, 112, 14 } },
        { "VU reference", { 445, 108, 96, 13 } },
        { "Stereo link", { 619, 33, 90, 14 } },
        { "SC HPF slope", { 623, 63, 110, 12 } },
        { "Sidechain listen", { 643, 127, 90, 12 } },
        { "Preset name", { 485, 57, 248, 18 } },
        { "SAVE", { 661, 140, 72, 20 } },
    };
    // The size is checked before any child, so when it fails, the wrong child bounds that follow
    // trace back to the editor's size.
    EXPECT_EQ(ed().getWidth(), 1160);
    EXPECT_EQ(ed().getHeight(), 329);
    for (const auto& c : cases)
        EXPECT_EQ(child(c.name).getBounds(), c.bounds) << c.name;

    // The power button is drawn 1.2 times its size, its top two above the screen bezel.
    const auto power = child("On").getBoundsInParent();
    // getBoundsInParent, unlike getBounds, applies the component's transform, so these numbers are
    // the enlarged box the power button is drawn in, not its own size.
    EXPECT_EQ(power, juce::Rectangle<int>(1094, 17, 47, 33));

    // Links run left to right from the screen's left edge, each its caption wide plus 2.
    const auto& manual = child("Manual");
    const auto& notices = child("Notices");
    const auto& support = child("Support");
    EXPECT_EQ(manual.getPosition(), juce::Point<int>(421, 144));
    // The 2 taken back is the padding counted in each width, and the 14 is the gap between
    // captions. For example, Manual 40 wide at x 421 ends at 461, which puts Notices at 461 - 2 +
    // 14 = 473.
    EXPECT_EQ(notices.getX(), manual.getRight() - 2 + 14);
    EXPECT_EQ(support.getX(), notices.getRight() - 2 + 14);
    // The chained spacing checks would also hold for links of zero width, so this check makes
    // every caption take real space.
    for (auto* link : { &manual, &notices, &support })
        EXPECT_GT(link->getWidth(), 20) << link->getName();

    // The shared thumb-switch size is the same 58 by 57 given above to SidechainSource and
    // Adaptive recovery.
    EXPECT_EQ(getThumbSwitchSize(), juce::Point<int>(58, 57));
}

TEST_F(OnDisplay, KnobsCarryTheirLookAndReset)
{
    // The loop runs two indices past knobCount, so isPrimaryKnob must also answer false for
    // indices that name no knob.
    for (size_t i = 0; i < QN01Editor::knobCount + 2; ++i)
        EXPECT_EQ(isPrimaryKnob(i), i == 0 || i == 1 || i == 4 || i == 6 || i == 10) << i;

    for (size_t i = 0; i < QN01Editor::knobCount; ++i)
    {
        const auto& spec = QN01Processor::parameterSpecs[i];
        auto& slider = knob(spec.name);
        SCOPED_TRACE(spec.name);
        // qnPrimary is the property knobAreas in the meter driver uses to find the fluted knobs,
        // so this flag and the big-knob look must agree.
        EXPECT_EQ(static_cast<bool>(slider.getProperties()["qnPrimary"]), isPrimaryKnob(i));
        // Exactly one knob, the output knob, carries qnGainKnob.
        EXPECT_EQ(static_cast<bool>(slider.getProperties()["qnGainKnob"]), i == QN01Editor::outputKnob);
        EXPECT_EQ(slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ(slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_TRUE(slider.isDoubleClickReturnEnabled());
        // A double-click returns the knob to its spec's default value, in plain units.
        EXPECT_DOUBLE_EQ(slider.getDoubleClickReturnValue(), spec.defaultValue);
        EXPECT_EQ(slider.getTooltip(), findHelpText(spec.name));
        EXPECT_TRUE(slider.getTooltip().isNotEmpty());
        // The knob's own texts, not the attachment's.
        EXPECT_EQ(slider.getTextFromValue(spec.defaultValue),
                  QN01Processor::formatParameterValue(spec, spec.defaultValue));
        // Text that does not parse comes back as NaN, not as 0 or the current value, so a failed
        // entry can be told from a typed zero.
        EXPECT_TRUE(std::isnan(slider.getValueFromText("not a number")));
    }
}

// What a processor keeps for its editor comes back in the next one; listening ends with it.
TEST_F(OnDisplay, ReopenedEditorShowsWhatTheProcessorKeeps)
{
    // Page changes from a click arrive through the message loop, so each click below is followed
    // by a wait rather than checked at once.
    child<juce::Button>("SIDECHAIN").triggerClick();
    ASSERT_TRUE(waitFor([&] { return ed().getPage() == QN01Editor::sidechainPage; }));
    child<juce::Button>("Screen lock").triggerClick();
    ASSERT_TRUE(waitFor([&] { return processor->editorPageLocked.load(); }));
    // -14 is one of the menu's values, so it is kept as given. An odd value such as -12 would snap
    // to -18 instead.
    ed().setVuReference(-14.0f);
    auto& listen = child<juce::Button>("Sidechain listen");
    listen.triggerClick();
    ASSERT_TRUE(waitFor([&] { return processor->sidechainListen.load(); }));
    // The ratio is set on the parameter, not on the knob, so the reopened knob must get it from
    // the processor.
    korvale::test::setPlain(*processor, "ratio", 8.0f);
    // The PRESETS page is selected last, so closing from it shows whether it overwrites the stored
    // sidechain page.
    ed().setPage(QN01Editor::presetsPage);

    close();
    EXPECT_FALSE(processor->sidechainListen.load()) << "listening ends with the window";
    EXPECT_EQ(processor->editorPage.load(), QN01Editor::sidechainPage) << "the PRESETS page is never stored";
    // The new editor comes from the same processor, so everything it shows here comes from what
    // that processor kept.
    open();

    EXPECT_EQ(ed().getPage(), QN01Editor::sidechainPage);
    EXPECT_TRUE(child("Stereo link").isVisible());
    EXPECT_FALSE(child("Dynamics curve").isVisible());
    EXPECT_TRUE(child<juce::Button>("Screen lock").getToggleState());
    EXPECT_EQ(child<qn01::screen::ScreenChoice>("VU reference").choiceText, "0 VU = -14 dBFS");
    EXPECT_FALSE(child<juce::Button>("Sidechain listen").getToggleState());
    // The knob reads the parameter's plain value, so this is 8.0 and not a normalised position.
    EXPECT_DOUBLE_EQ(knob("Ratio").getValue(), 8.0);
    // No window size was chosen in this case, so the reopened editor shows 100 %.
    EXPECT_EQ(child<qn01::screen::ScreenChoice>("Window size").choiceText, "100 %");

    // A state restored while the editor shows a main page moves it within two ticks.
    processor->editorPage.store(QN01Editor::characterPage);
    // A single tick might not be the slow one, so two ticks make sure the page check has run.
    tickTwice();
    EXPECT_EQ(ed().getPage(), QN01Editor::characterPage);
    EXPECT_TRUE(child("Colour view").isVisible());
}

TEST_F(OnDisplay, EveryHelpKeyHasItsText)
{
    const char* const keys[] = { "Power",
                                 "Value readout",
                                 "Undo",
                                 "Redo",
                                 "Save",
                                 "Previous preset",
                                 "Next preset",
                                 "Preset name",
                                 "Preset folder",
                                 "New folder name",
                                 "Save confirmation",
                                 "Save cancellation",
                                 "About",
                                 "Screen lock",
                                 "Window size",
                                 "IN meter",
                                 "OUT meter",
                                 "Manual",
                                 "Notices",
                                 "Support",
                                 "Previous page",
                                 "Next page",
                                 "Threshold",
                                 "Ratio",
                                 "Knee",
                                 "Attack",
                                 "Release",
                                 "Makeup",
                                 "SC HPF",
                                 "SC Gain",
                                 "Contour",
                                 "Drive",
                                 "Warmth",
                                 "Air",
                                 "Mix",
                                 "Output",
                                 "Input trim",
                                 "SIDECHAIN switch",
                                 "ADAPTIVE switch",
                                 "Stereo link",
                                 "Safety clip",
                                 "Smooth peak",
                                 "Drive comp",
                                 "Sidechain listen",
                                 "SC HPF slope",
                                 "VU face",
                                 "VU reference",
                                 "Gain-reduction bar",
                                 "Dynamics page",
                                 "Sidechain page",
                                 "Character page",
                                 "Character AMOUNT readout",
                                 "A/B",
                                 "Presets" };
    for (const char* key : keys)
        EXPECT_TRUE(findHelpText(key).isNotEmpty()) << key;
    // Lookup compares keys exactly and is case-sensitive. "threshold" finds nothing, while
    // "Threshold" has a text.
    EXPECT_TRUE(findHelpText("threshold").isEmpty()) << "keys match exactly";
    // An empty key yields an empty text rather than some row's text.
    EXPECT_TRUE(findHelpText("").isEmpty());
    // These probes compare texts holding non-ASCII characters, written here as UTF-8 byte escapes.
    // They pass only if the help table and this file agree on the encoding.
    EXPECT_TRUE(findHelpText("ADAPTIVE switch").contains(juce::CharPointer_UTF8("3\xc3\x97")));
    EXPECT_TRUE(findHelpText("Safety clip")
                    .contains(juce::CharPointer_UTF8("\xe2\x88\x92"
                                                     "1 dBFS")));
    EXPECT_TRUE(findHelpText("SIDECHAIN switch").contains(juce::CharPointer_UTF8("QN-01\xe2\x80\x99s")));
    // Knob help texts end, after a blank line, with the two gestures checked on the knobs above:
    // double-click to reset and right-click to enter a value.
    EXPECT_TRUE(findHelpText("Threshold").contains("\n\nDouble-click to reset;\nright-click to enter a value."));

    // Controls carry their row's text; the arrows their own, which equals their rows.
    const std::pair<const char*, const char*> controls[] = {
        { "On", "Power" },
        { "SidechainSource", "SIDECHAIN switch" },
        { "Adaptive recovery", "ADAPTIVE switch" },
        { "Modifier value", "Value readout" },
        { "Screen lock", "Screen lock" },
        { "Previous page", "Previous page" },
        { "Next page", "Next page" },
        { "A/B compare", "A/B" },
        { "Manual", "Manual" },
        { "Input trim", "Input trim" },
    };
    for (const auto& [name, key] : controls)
    {
        // The cast yields null for a control that is not a TooltipClient, and the assertion stops
        // that row before getTooltip would be called through a null pointer.
        auto* client = dynamic_cast<juce::TooltipClient*>(&child(name));
        ASSERT_NE(client, nullptr) << name;
        EXPECT_EQ(client->getTooltip(), findHelpText(key)) << name;
    }
    // The page buttons carry a literal text that does not come from the help table.
    EXPECT_EQ(child<juce::Button>("METER").getTooltip(), "Show the meter page.");
}

// Painted regions have no child component of their own, so the editor answers getTooltipAt from
// the page and a point in its coordinates.
TEST_F(OnDisplay, PaintedRegionsAnswerTheirTooltips)
{
    struct Case
    {
        // Pages are given as plain numbers. The same point answers differently per page: (577, 80)
        // is the VU face on page 0, the sidechain page on page 2 and nothing on page 3, while
        // (990, 250) is the IN meter on both page 0 and page 5.
        int page;
        juce::Point<int> point;
        const char* key; // nullptr: no tooltip
    };
    const Case cases[] = {
        { 0, { 990, 250 }, "IN meter" },
        { 5, { 990, 250 }, "IN meter" },
        { 2, { 1100, 300 }, "OUT meter" },
        { 0, { 500, 130 }, "Gain-reduction bar" },
        { 0, { 660, 160 }, "Gain-reduction bar" },
        { 1, { 500, 130 }, nullptr },
        { 0, { 577, 80 }, "VU face" },
        { 0, { 437, 50 }, "VU face" },
        { 2, { 577, 80 }, "Sidechain page" },
        { 3, { 577, 80 }, nullptr },
        { 0, { 20, 20 }, nullptr },
        { 2, { 421, 33 }, "Sidechain page" },
        { 2, { 733, 100 }, nullptr },
    };
    for (const auto& c : cases)
    {
        ed().setPage(c.page);
        // A row with no key expects the empty string, so "no tooltip" means getTooltipAt returns
        // an empty text.
        const auto expected = c.key != nullptr ? findHelpText(c.key) : juce::String();
        EXPECT_EQ(ed().getTooltipAt(c.point), expected) << "page " << c.page << " at " << c.point.toString();
    }
}

// Snapshots of the whole editor at 100 % and 200 %: the faceplate and the screen window are
// there at both scales. KORVALE_SNAPSHOT_DIR keeps the images for a look.
TEST_F(OnDisplay, SnapshotsAtTwoScales)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE(scale);
        // The third argument renders at that scale, so at 2.0 the image is 2320 pixels wide while
        // the editor stays 1160.
        const auto image = ed().createComponentSnapshot(ed().getLocalBounds(), true, scale);
        ASSERT_EQ(image.getWidth(), juce::roundToInt(1160 * scale));
        // The helper maps faceplate coordinates to image pixels, so at 2.0 the point (577, 150)
        // reads pixel (1154, 300).
        const auto at = [&](int x, int y) {
            return image.getPixelAt(juce::roundToInt(x * scale), juce::roundToInt(y * scale));
        };
        // The screen's backlit fill, light blue, between the page widgets.
        const auto screen = at(577, 150);
        EXPECT_GT(screen.getBlue(), 150) << screen.toDisplayString(true);
        EXPECT_GT(screen.getBlue(), screen.getRed()) << screen.toDisplayString(true);
        // Brushed steel left of the screen: light grey, opaque.
        const auto steel = at(360, 20);
        EXPECT_EQ(steel.getAlpha(), 255);
        EXPECT_GT(steel.getBrightness(), 0.5f) << steel.toDisplayString(true);

        // Without the environment variable, nothing is written and the case only checks pixels.
        if (const char* folder = std::getenv("KORVALE_SNAPSHOT_DIR"))
        {
            // juce::String(scale, 0) prints no decimals, so the files are named qn01-editor-1x.png
            // and qn01-editor-2x.png.
            juce::File file(juce::File(folder).getChildFile("qn01-editor-" + juce::String(scale, 0) + "x.png"));
            juce::FileOutputStream out(file);
            // A JUCE FileOutputStream opens an existing file at its end. Rewinding and truncating
            // makes each run replace the image instead of appending to it.
            out.setPosition(0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream(image, out);
        }
    }
}
} // namespace qn01::test
