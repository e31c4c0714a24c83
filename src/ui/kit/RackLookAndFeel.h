#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qn01::knob
{
class BodyCache;
}

namespace ovrane::knob
{
struct FrameBank;
}

// The look-and-feel both editors draw with: the monospaced interface font, fonts of JUCE's
// buttons, alerts and menus, the plain button background, tooltips that step aside from the
// control under the mouse, and the rotary knobs (bodies from the shared body cache, the gain
// knob from the shared frame bank). Message thread only.
//
// The owner installs it on itself, sets tooltipHost to itself, and calls
// setLookAndFeel(nullptr) on itself and its children before destroying it.
class RackLookAndFeel : public juce::LookAndFeel_V4
{
public:
    RackLookAndFeel();
    ~RackLookAndFeel() override;

    // The component whose descendants a tooltip avoids covering; not owned, may be null.
    juce::Component* tooltipHost = nullptr;

    juce::Font monoFont(float height) const;

    // The knob kinds the editors mark with component properties: the output gain knob
    // ("qnGainKnob", drawn from the frame bank) and the large fluted knobs ("qnPrimary").
    static bool isGainKnob(const juce::Slider& slider);
    static bool isPrimaryKnob(const juce::Slider& slider);

    // Where a tooltip of this text goes for the mouse at mousePos inside area, keeping off
    // avoid when it can (all in the tooltip parent's coordinates).
    juce::Rectangle<int> placeTooltip(const juce::String& text, juce::Point<int> mousePos, juce::Rectangle<int> area,
                                      juce::Rectangle<int> avoid) const;
    juce::TextLayout layoutTooltipText(const juce::String& text, float maxWidth) const;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    juce::Font getPopupMenuFont() override;
    // The height of a menu row that shows the menu font whole: JUCE draws an item one pixel
    // inside its row and shrinks the font to 1/1.3 of that, so its own 16-pixel rows draw the
    // items smaller than their header. For PopupMenu::Options::withStandardItemHeight.
    int popupMenuRowForWholeFont();
    // A menu's section header in the items' font and size (the mono face has no bold, which
    // would fall back to another face drawn larger than the items), in the header colour.
    void drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                    const juce::String& sectionName) override;

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // A caret that blinks on its window's frames while its field has the focus (FrameCaret.h).
    juce::CaretComponent* createCaretComponent(juce::Component* keyFocusOwner) override;

    juce::Rectangle<int> getTooltipBounds(const juce::String& text, juce::Point<int> mousePos,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;

    // The knob resources this look-and-feel holds (shared with every other one of the module).
    qn01::knob::BodyCache& getBodyCache() const;
    const std::shared_ptr<ovrane::knob::FrameBank>& getFrameBank() const { return frameBank; }

    // The module's gain-knob frame bank, built on first use and kept until unload.
    static std::shared_ptr<ovrane::knob::FrameBank> sharedFrameBank();

private:
    std::shared_ptr<juce::SharedResourcePointer<qn01::knob::BodyCache>> bodyCache;
    std::shared_ptr<ovrane::knob::FrameBank> frameBank;
    juce::Typeface::Ptr monoTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RackLookAndFeel)
};
