/*
 * Builds the gallery's screen pictures as deferred scenes; each render lambda runs only when
 * called. For a screen scene, the lambda builds a fresh ScreenHost with a page painter and real
 * screen widgets, then snapshots the screen area. For an LED meter scene, it draws the two meters
 * straight into an image. makeScreenScenes registers nine scenes at scale 1 and again at scale 2,
 * then appends makeFaceplateScenes. Every host is created and destroyed inside one render call, so
 * the only state the scenes share is the look-and-feel they hold by reference, which must outlive
 * the returned vector.
 */
#include "ScreenScenes.h"

#include "ui/editor/EditorIcons.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/LedMeter.h"
#include "ui/screen/PresetList.h"
#include "ui/screen/ScreenButtons.h"
#include "ui/screen/ScreenControls.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenOverlay.h"
#include "ui/screen/ScreenTextButtons.h"

#include <memory>

namespace gallery
{
namespace
{
// Fills the background of both the host faceplate and the meter pictures, so all of them share one
// backdrop.
const juce::Colour steel { 0xffc3c8ca };
// The area around the screen shown in the screen pictures (faceplate units).
const juce::Rectangle<int> screenView { 389, 9, 377, 198 };

// A faceplate holding the screen: the window under the children, the overlay over them.
struct ScreenHost : juce::Component
{
    // The look-and-feel is set before any child is added, so every widget added later is drawn
    // through it.
    explicit ScreenHost(RackLookAndFeel& lf) : lookAndFeel(lf)
    {
        setLookAndFeel(&lookAndFeel);
        // Faceplate units; screenView lies inside this size (389 + 377 = 766 ≤ 1160, 9 + 198 = 207
        // ≤ 329), so the snapshot never reaches past the component.
        setSize(1160, 329);
    }
    // Detaches the owned widgets before the widgets vector destroys them, then drops the
    // look-and-feel pointer, which the host does not own.
    ~ScreenHost() override
    {
        removeAllChildren();
        setLookAndFeel(nullptr);
    }
    // The steel, the window and the page all paint beneath the children, so the widgets sit on top
    // of the page content.
    void paint(juce::Graphics& g) override
    {
        g.fillAll(steel);
        qn01::drawScreenWindow(g);
        if (page)
            page(g);
    }
    // The overlay is painted after the children and is given the page painter, which is empty when
    // the scene sets none.
    void paintOverChildren(juce::Graphics& g) override { qn01::drawScreenOverlay(g, *this, page); }

    // Takes ownership and returns a reference for further setup; the reference stays valid because
    // moving the unique_ptr does not move the widget.
    template <typename W>
    W& add(std::unique_ptr<W> widget, juce::Rectangle<int> bounds)
    {
        auto& w = *widget;
        w.setBounds(bounds);
        addAndMakeVisible(w);
        widgets.push_back(std::move(widget));
        return w;
    }

    RackLookAndFeel& lookAndFeel;
    std::function<void(juce::Graphics&)> page;
    std::vector<std::unique_ptr<juce::Component>> widgets;
};

// The footer row of both editors: readout at the left, icons right to left, A/B beside them.
void addFooterWidgets(ScreenHost& host)
{
    // Icons step 23 units leftward from right, 20 wide with a 3-unit gap: About at right - 10,
    // then Presets, Save, Undo, and Redo at right - 102.
    const auto f = ScreenLayout::footer;
    const auto iconY = f.getY();
    const auto right = f.getRight() - 20;
    host.add(std::make_unique<qn01::screen::IconButton>("About", qn01::makeInfoIcon(), true),
             { right - 10, iconY, 20, 20 });
    auto& presets = host.add(std::make_unique<qn01::screen::IconButton>("Presets", qn01::makeListIcon(), true),
                             { right - 33, iconY, 20, 20 });
    // Shows the lit state on Presets and the disabled state on Redo, so one footer carries several
    // button states.
    presets.lit = true;
    host.add(std::make_unique<qn01::screen::IconButton>("Save", qn01::makeSaveIcon(), true),
             { right - 56, iconY, 20, 20 });
    host.add(std::make_unique<qn01::screen::IconButton>("Undo", qn01::makeUndoIcon(), true),
             { right - 79, iconY, 20, 20 });
    host.add(std::make_unique<qn01::screen::IconButton>("Redo", qn01::makeRedoIcon(), true),
             { right - 102, iconY, 20, 20 })
        .setEnabled(false);
    // The A/B button spans right - 139 to right - 109, leaving a 7-unit gap before Redo at right -
    // 102.
    auto& ab = host.add(std::make_unique<qn01::screen::ABButton>(), { right - 102 - 29 - 8, iconY, 30, 20 });
    ab.shownSlot = 1;
    ab.font = host.lookAndFeel.monoFont(11.0f);
}

// currentPage indexes the four marks; any value outside 0 to 3 (presetScreen passes -1) lights
// none. The marks start at x 545, 561, 577 and 593.
void addNavigation(ScreenHost& host, int currentPage)
{
    const auto b = ScreenLayout::bezel;
    host.add(std::make_unique<qn01::screen::ArrowButton>("Previous page", false),
             { b.getX() + 3, b.getY() + 70, 14, 30 });
    host.add(std::make_unique<qn01::screen::ArrowButton>("Next page", true),
             { b.getRight() - 17, b.getY() + 70, 14, 30 });
    const char* names[] = { "METER", "DYNAMICS", "SIDECHAIN", "CHARACTER" };
    for (int i = 0; i < 4; ++i)
        host.add(std::make_unique<qn01::screen::NavMark>(names[i]), { 545 + 16 * i, 21, 16, 10 }).lit =
            i == currentPage;
    auto& lock = host.add(std::make_unique<qn01::screen::LockButton>(), { b.getRight() - 26, b.getY() + 2, 18, 16 });
    // Set without notification, so no listener runs while the picture is built.
    lock.setToggleState(true, juce::dontSendNotification);
}

juce::Image render(ScreenHost& host, float scale)
{
    // Only screenView is captured, so the image measures 377 × 198 times scale, for example 754 ×
    // 396 at scale 2.
    return host.createComponentSnapshot(screenView, true, scale);
}

// The SIDECHAIN-style page: a heading, settings, toggles and choices, and text actions.
juce::Image settingsScreen(RackLookAndFeel& lf, float scale)
{
    ScreenHost host(lf);
    const auto c = ScreenLayout::content;
    const auto mono = lf.monoFont(10.0f);
    // The painter captures the content rectangle and the font by value and draws a heading, a rule
    // at y 167 and the readout line.
    host.page = [c, mono](juce::Graphics& g) {
        g.setColour(RackPalette::screenInk);
        g.setFont(mono.withHeight(10.0f));
        g.drawText("SETTINGS", c.getX(), c.getY(), 200, 14, juce::Justification::centredLeft);
        g.setColour(RackPalette::screenInkFaint);
        g.fillRect(c.getX(), 167, c.getWidth(), 1);
        g.setColour(RackPalette::screenInkDim);
        g.setFont(mono.withHeight(9.5f));
        g.drawText("THRESHOLD   -18.0 dB", ScreenLayout::readout, juce::Justification::centredLeft);
    };
    // Page 2 lights the third mark, SIDECHAIN.
    addNavigation(host, 2);
    addFooterWidgets(host);
    // Right-column rows start at c.getY() + 22 and step 20 units down; the left column holds the
    // folder choice, the link, the text field and the actions.
    auto& choice = host.add(std::make_unique<qn01::screen::ScreenChoice>("Window size", "WINDOW SIZE"),
                            { c.getRight() - 150, c.getY() + 22, 150, 16 });
    choice.choiceText = "100 %";
    choice.font = mono.withHeight(9.5f);
    auto& folder = host.add(std::make_unique<qn01::screen::ScreenChoice>("Preset folder", "FOLDER"),
                            { c.getX(), c.getY() + 22, 130, 16 });
    folder.dropDownStyle = true;
    folder.choiceText = "Drums";
    folder.font = mono.withHeight(9.5f);
    auto& toggle = host.add(std::make_unique<qn01::screen::ScreenToggle>("Listen", "SC LISTEN"),
                            { c.getRight() - 150, c.getY() + 42, 150, 16 });
    toggle.font = mono.withHeight(9.5f);
    toggle.setToggleState(true, juce::dontSendNotification);
    // Left in its default state, so the picture shows the off toggle beside the on one above it.
    auto& off = host.add(std::make_unique<qn01::screen::ScreenToggle>("Clip", "SAFETY CLIP"),
                         { c.getRight() - 150, c.getY() + 62, 150, 16 });
    off.font = mono.withHeight(9.5f);
    auto& setting = host.add(std::make_unique<qn01::screen::ScreenSetting>("Meter speed", "METER SPEED", 50.0),
                             { c.getRight() - 150, c.getY() + 82, 150, 16 });
    setting.setRange(0.0, 100.0);
    setting.setValue(62.0, juce::dontSendNotification);
    setting.font = mono.withHeight(9.5f);
    auto& link = host.add(
        std::make_unique<qn01::screen::ScreenLink>("Manual", "USER MANUAL", juce::URL("https://korvale.audio")),
        { c.getX(), c.getY() + 42, 100, 16 });
    link.font = mono.withHeight(9.5f);
    auto& field =
        host.add(std::make_unique<qn01::screen::ScreenTextField>("Preset name"), { c.getX(), c.getY() + 66, 130, 16 });
    field.setFont(mono.withHeight(11.0f));
    field.setText("Vocal Lift 2");
    auto& save = host.add(std::make_unique<qn01::screen::TextAction>("SAVE"), { c.getX(), c.getY() + 92, 56, 18 });
    save.font = mono.withHeight(10.0f);
    auto& cancel =
        host.add(std::make_unique<qn01::screen::TextAction>("CANCEL"), { c.getX() + 64, c.getY() + 92, 56, 18 });
    cancel.font = mono.withHeight(10.0f);
    // Forces the pressed look so the picture shows a held action next to a plain one.
    cancel.setState(juce::Button::buttonDown);
    return render(host, scale);
}

// A METER-style page: large ink shapes show the fringe best.
juce::Image meterScreen(RackLookAndFeel& lf, float scale)
{
    ScreenHost host(lf);
    const auto c = ScreenLayout::content.toFloat();
    const auto mono = lf.monoFont(10.0f);
    host.page = [c, mono](juce::Graphics& g) {
        // The saved state limits the clip to this painter; the clip keeps the large arc, whose
        // pivot lies 60 units below the content, inside the content area.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(c.toNearestInt());
        g.setColour(RackPalette::screenInk);
        juce::Path arc;
        arc.addCentredArc(c.getCentreX(), c.getBottom() + 60.0f, 170.0f, 170.0f, 0.0f, -0.72f, 0.72f, true);
        g.strokePath(arc, juce::PathStrokeType(1.2f));
        for (int i = 0; i <= 10; ++i)
        {
            // The ticks spread 1.44 radians over 10 steps of 0.144; for example, i = 5 gives a =
            // 0, straight up from the pivot.
            const auto a = -0.72f + 1.44f * static_cast<float>(i) / 10.0f;
            const juce::Point<float> pivot(c.getCentreX(), c.getBottom() + 60.0f);
            const auto p1 = pivot.getPointOnCircumference(170.0f, a);
            // Ticks 0, 5 and 10 reach out to radius 180 and the rest to 176; ticks 8 to 10 are
            // drawn red.
            const auto p2 = pivot.getPointOnCircumference(i % 5 == 0 ? 180.0f : 176.0f, a);
            g.setColour(i >= 8 ? RackPalette::alertRed : RackPalette::screenInk);
            g.drawLine({ p1, p2 }, 1.4f);
        }
        g.setColour(RackPalette::screenInk);
        g.drawLine(c.getCentreX(), c.getBottom() + 60.0f, c.getCentreX() + 60.0f, c.getY() + 30.0f, 1.3f);
        g.setFont(mono.withHeight(22.0f));
        g.drawText("-4.5", juce::Rectangle<float>(c.getRight() - 70.0f, c.getBottom() - 30.0f, 66.0f, 26.0f),
                   juce::Justification::centredRight);
        g.setFont(mono.withHeight(9.0f));
        g.drawText("GR dB", juce::Rectangle<float>(c.getRight() - 70.0f, c.getBottom() - 40.0f, 66.0f, 10.0f),
                   juce::Justification::centredRight);
        g.setColour(RackPalette::screenBlue);
        g.fillRect(juce::Rectangle<float>(c.getX() + 28.0f, c.getBottom() - 20.0f, 120.0f, 7.0f));
    };
    addNavigation(host, 0);
    addFooterWidgets(host);
    return render(host, scale);
}

juce::Image presetScreen(RackLookAndFeel& lf, float scale, bool scrolled)
{
    ScreenHost host(lf);
    // No page mark is lit on the preset screen.
    addNavigation(host, -1);
    addFooterWidgets(host);
    const auto c = ScreenLayout::content;
    auto& list =
        host.add(std::make_unique<qn01::screen::PresetList>(), { c.getX(), c.getY() + 2, c.getWidth(), 17 * 7 });
    list.rowFont = lf.monoFont(11.5f);
    list.headerFont = lf.monoFont(9.5f);
    std::vector<qn01::screen::PresetList::Folder> folders;
    int index = 0;
    // Index is captured by reference, so entry numbers run on across folders: Bass 0–2, Drums
    // 3–12, Mix Bus 13–15, Vocals 16–19, Mine 20–21. The FACTORY and USER headers take no number.
    const auto folderOf = [&](const char* name, std::initializer_list<const char*> presets) {
        qn01::screen::PresetList::Folder f { name, false, {} };
        for (const auto* p : presets)
            f.entries.push_back({ p, index++ });
        folders.push_back(std::move(f));
    };
    folders.push_back({ "FACTORY", true, {} });
    folderOf("Bass", { "Bass Weight", "Even Bass", "Tight Pick" });
    folderOf("Drums",
             { "Kick Control", "Kick Duck Fast", "Kick Duck Smooth", "NY Drums", "Overheads Gentle", "Room Crush",
               "Snare Snap", "Tight Pop", "Dense Modern", "Air and Drive Showcase with a long name" });
    folderOf("Mix Bus", { "Bus Glue", "Gentle Glue", "Stereo Width-Safe" });
    folderOf("Vocals", { "Vocal Lift", "Lead Level", "Rap Upfront", "Smooth Ballad" });
    folders.push_back({ "USER", true, {} });
    folderOf("Mine", { "Live Room", "Podcast" });
    // The scrolled scene passes 11, which is Dense Modern under that numbering; the other scene
    // passes -1.
    list.setFolders(std::move(folders), scrolled ? 11 : -1);
    list.hoverRow = scrolled ? 7 : 2;
    list.hoverInFolders = ! scrolled;
    return render(host, scale);
}

juce::Image meterPicture(RackLookAndFeel& lf, float inDb, float outDb, float holdDb, bool clip, float scale)
{
    const juce::Rectangle<float> area(975.0f, 212.0f, 180.0f, 104.0f);
    // The picture covers only the meter area, so it is 180 × 104 at scale 1 and 360 × 208 at scale
    // 2.
    juce::Image image(juce::Image::ARGB, juce::roundToInt(area.getWidth() * scale),
                      juce::roundToInt(area.getHeight() * scale), true);
    juce::Graphics g(image);
    // The translation is applied before the scaling, so a faceplate point p lands at (p − area
    // origin) × scale.
    g.addTransform(juce::AffineTransform::translation(-area.getX(), -area.getY()).scaled(scale));
    g.fillAll(steel);
    // Converts decibels to linear amplitude: 0 dB gives 1, -12 dB about 0.251, and -120 dB gives
    // 1e-6.
    const auto gain = [](float db) { return std::pow(10.0f, db / 20.0f); };
    LedMeterChannel in[2], out[2];
    in[0].level = gain(inDb);
    // The second channel of each meter is set lower, by 3 dB for input and 1 dB for output, so the
    // two columns differ.
    in[1].level = gain(inDb - 3.0f);
    out[0].level = gain(outDb);
    out[1].level = gain(outDb - 1.0f);
    for (auto* m : { &in[0], &in[1], &out[0], &out[1] })
    {
        // Hold never sits below the level; in meter-minus12 the hold equals in[0]'s level.
        m->peakHold = std::max(m->level, gain(holdDb));
        m->clipSeconds = clip ? 1.0f : 0.0f;
    }
    const auto font = lf.monoFont(10.0f);
    // This applies before the area transform; the input meter's x of 37 becomes 37 × 1.2 + 943.24
    // = 987.64 on the faceplate, which is 12.64 into the picture at scale 1.
    g.addTransform(juce::AffineTransform::scale(1.2f).translated(943.24f, 228.6f));
    qn01::drawLedMeter(g, { 37.0f, 0.0f, 16.8f, 59.0f }, true, font, in, juce::Colour(0xff42b9ff));
    qn01::drawLedMeter(g, { 148.0f, 0.0f, 16.8f, 59.0f }, false, font, out, juce::Colour(0xff42b9ff));
    return image;
}

juce::String scaleSuffix(float scale)
{
    // Rounds the scale, so 1.0 yields "-scale1" and 2.0 yields "-scale2".
    return "-scale" + juce::String(juce::roundToInt(scale));
}
} // namespace

std::vector<Scene> makeScreenScenes(RackLookAndFeel& lf)
{
    std::vector<Scene> scenes;
    const auto add = [&](juce::String name, std::function<juce::Image()> render) {
        // Appends ".png" so every file name carries its extension.
        scenes.push_back({ name + ".png", std::move(render) });
    };
    // All nine scale 1 scenes come before the nine scale 2 scenes.
    for (float scale : { 1.0f, 2.0f })
    {
        const auto s = scaleSuffix(scale);
        // Scale is captured by value because the loop variable changes; lf is captured by
        // reference.
        add("screen-meter-page-overlay" + s, [&lf, scale] { return meterScreen(lf, scale); });
        add("screen-widgets-overlay" + s, [&lf, scale] { return settingsScreen(lf, scale); });
        add("presetlist-long-top" + s, [&lf, scale] { return presetScreen(lf, scale, false); });
        add("presetlist-long-scrolled-to-loaded" + s, [&lf, scale] { return presetScreen(lf, scale, true); });
        add("meter-silent" + s, [&lf, scale] { return meterPicture(lf, -120.0f, -120.0f, -120.0f, false, scale); });
        add("meter-minus30-hold-minus5" + s,
            [&lf, scale] { return meterPicture(lf, -30.0f, -36.0f, -5.5f, false, scale); });
        add("meter-minus12" + s, [&lf, scale] { return meterPicture(lf, -12.0f, -16.0f, -12.0f, false, scale); });
        add("meter-minus3" + s, [&lf, scale] { return meterPicture(lf, -3.5f, -5.0f, -2.5f, false, scale); });
        add("meter-full-clip" + s, [&lf, scale] { return meterPicture(lf, 0.0f, 0.0f, 0.0f, true, scale); });
    }
    // The faceplate scenes are appended once, outside the scale loop, and set their own scales.
    for (auto& scene : makeFaceplateScenes(lf))
        scenes.push_back(std::move(scene));
    return scenes;
}
} // namespace gallery
