// Pages and navigation of the QN-01 editor: clamping, arrows and icons, touched controls
// bringing their page unless the screen is locked, and which pages the processor keeps.
#include "QN01EditorTestSupport.h"

namespace qn01::test
{
// Steps run in order and each starts from the page the previous one left, so the table reads as
// one walk. The editor clamps pages to 0..6 and wraps the arrows between 0 and 3. The processor's
// stored page only follows main pages 0..3, so pages 4, 5 and 6 keep the last main page, 2 here.
TEST_F(OnDisplay, PagesChangeByMarksArrowsAndIcons)
{
    // page is the editor page expected after act, and stored is the processor's editorPage
    // expected at the same moment.
    struct Step
    {
        const char* what;
        std::function<void(OnDisplay&)> act;
        int page;
        int stored;
    };
    const auto click = [](const char* name) {
        return [name](OnDisplay& t) { t.child<juce::Button>(name).triggerClick(); };
    };
    const auto setPage = [](int p) { return [p](OnDisplay& t) { t.ed().setPage(p); }; };
    // Presets toggles: from main page 2 it opens 4, and pressed again it returns to the stored
    // page 2. From About (5) it opens 4, and the previous arrow from 4 goes back to 2.
    const Step steps[] = {
        { "below the first page", setPage(-3), 0, 0 },
        { "past the last page", setPage(9), 6, 0 },
        { "arrow from SAVE PRESET", click("Next page"), 0, 0 },
        { "mark CHARACTER", click("CHARACTER"), 3, 3 },
        { "next wraps to METER", click("Next page"), 0, 0 },
        { "previous wraps to CHARACTER", click("Previous page"), 3, 3 },
        { "previous", click("Previous page"), 2, 2 },
        { "Presets", click("Presets"), 4, 2 },
        { "Presets again: last main page", click("Presets"), 2, 2 },
        { "About", click("About"), 5, 2 },
        { "Presets from About", click("Presets"), 4, 2 },
        { "arrow from PRESETS", click("Previous page"), 2, 2 },
        { "mark DYNAMICS", click("DYNAMICS"), 1, 1 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act(*this);
        // The check waits for the expected page rather than reading it once, and prints the actual
        // page if it never arrives.
        EXPECT_TRUE(waitFor([&] { return ed().getPage() == step.page; })) << ed().getPage();
        EXPECT_EQ(processor->editorPage.load(), step.stored);
    }

    // What each page shows.
    const std::pair<const char*, int> shownOn[] = {
        { "Safety clip", 0 },     { "VU reference", 0 }, { "Dynamics curve", 1 },
        { "Stereo link", 2 },     { "Smooth peak", 2 },  { "Sidechain listen", 2 },
        { "SC HPF slope", 2 },    { "Colour view", 3 },  { "Drive comp", 3 },
        { "Previous preset", 4 }, { "Window size", 5 },  { "Manual", 5 },
        { "Preset name", 6 },     { "SAVE", 6 },         { "Preset folder", 6 },
    };
    // Every page from 0 to 6 is checked against every listed control, so each control must show on
    // its own page and stay hidden on the other six.
    for (int p = 0; p <= 6; ++p)
    {
        ed().setPage(p);
        for (const auto& [name, page] : shownOn)
            EXPECT_EQ(child(name).isVisible(), page == p) << name << " on page " << p;
        EXPECT_FALSE(child("New folder name").isVisible());
        EXPECT_TRUE(child("Screen lock").isVisible());
    }
}

// Touching a control brings its page; with the screen lock on the page stays, the readout
// still follows, and the icons still change pages.
TEST_F(OnDisplay, TouchedControlsBringTheirPageUnlessLocked)
{
    struct Case
    {
        const char* control;
        int page;
        const char* readoutStart;
    };
    const Case cases[] = {
        { "Threshold", 1, "THRESHOLD   " },
        { "Attack", 1, "ATTACK   " },
        { "Contour", 1, "CONTOUR   " },
        { "SC HPF", 2, "SC HPF   " },
        { "SC Gain", 2, "SC GAIN   " },
        { "Drive", 3, "DRIVE   " },
        { "Warmth", 3, "WARMTH   " },
        { "Output", 0, "OUTPUT   " },
        { "Mix", 0, "MIX   " },
        { "Input trim", 0, "INPUT TRIM   " },
        { "SidechainSource", 2, "SIDECHAIN   " },
        { "Adaptive recovery", 1, "ADAPTIVE RECOVERY   " },
    };
    // Sliders are dragged to a quarter of their range (0..100 gives 25), and other controls get a
    // space key press, so every kind of control counts as touched.
    const auto touch = [this](const char* name) {
        auto& control = child(name);
        if (auto* slider = dynamic_cast<juce::Slider*>(&control))
            dragKnob(*slider, slider->getMinimum() + 0.25 * (slider->getMaximum() - slider->getMinimum()));
        else
            control.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey));
    };

    // The unlocked pass runs before the locked one. The lock button is clicked only when its state
    // differs, then the test waits until the processor's flag agrees.
    for (const bool locked : { false, true })
    {
        if (child<juce::Button>("Screen lock").getToggleState() != locked)
            child<juce::Button>("Screen lock").triggerClick();
        ASSERT_TRUE(waitFor([&] { return processor->editorPageLocked.load() == locked; }));
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(c.control) + (locked ? " locked" : " unlocked"));
            // The starting page always differs from the control's page (2 for page-3 controls, 3
            // otherwise), so a jump is visible.
            const int before = c.page == 3 ? 2 : 3;
            ed().setPage(before);
            touch(c.control);
            EXPECT_EQ(ed().getPage(), locked ? before : c.page);
            EXPECT_TRUE(readoutText().startsWith(c.readoutStart)) << readoutText();
        }
        // This runs after the last case in each pass, so in the locked pass it shows that the
        // icons still change pages under the lock.
        child<juce::Button>("Presets").triggerClick();
        EXPECT_TRUE(waitFor([&] { return ed().getPage() == QN01Editor::presetsPage; })) << "icons ignore the lock";
    }
}
} // namespace qn01::test
