/*
 * Sets up the rack look: engraved text colours, dark gradient buttons, and the mono typeface for
 * button, alert and popup-menu text. The constructor takes a body cache of its own, the frame bank
 * shared by the module, and the mono typeface, all before any drawing runs. Every font goes
 * through monoFont, so each size is cut from that one typeface.
 */
#include "ui/kit/RackLookAndFeel.h"

#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/kit/FrameCaret.h"
#include "ui/kit/RackPalette.h"
#include "ui/knobs/BodyCache.h"
#include "ui/knobs/FrameBank.h"

#include <algorithm>
#include <cmath>

namespace
{
// Text buttons taller than this get the larger font.
constexpr int largeButtonHeight = 21;
constexpr float buttonCorner = 3.0f;

const juce::Colour buttonTopDown { 0xff161c1f };
const juce::Colour buttonTopHighlighted { 0xff3b4348 };
const juce::Colour buttonTopNormal { 0xff30373b };
const juce::Colour buttonBottom { 0xff171b1e };
const juce::Colour buttonOutline { 0xff101416 };
} // namespace

RackLookAndFeel::RackLookAndFeel()
    : bodyCache(qn01::knob::makeBodyCachePointer()),
      frameBank(sharedFrameBank()),
      monoTypeface(qn01::monoTypeface())
{
    setColour(juce::Slider::textBoxTextColourId, RackPalette::engraving);
    setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour(juce::Label::textColourId, RackPalette::engraving);
    setColour(juce::ToggleButton::textColourId, RackPalette::engraving);
    setColour(juce::TextButton::textColourOffId, juce::Colour(0xffdbe1e4));
    setColour(juce::TextButton::textColourOnId, RackPalette::accentCyan);
    setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xff24292b));
    setColour(juce::ComboBox::textColourId, juce::Colour(0xffe2e5e7));
    setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff111517));
}

RackLookAndFeel::~RackLookAndFeel() = default;

qn01::knob::BodyCache& RackLookAndFeel::getBodyCache() const
{
    return bodyCache->get();
}

juce::CaretComponent* RackLookAndFeel::createCaretComponent(juce::Component* keyFocusOwner)
{
    // Each text field gets a caret that blinks on its window's frames rather than on a timer.
    return new qn01::FrameCaret(keyFocusOwner);
}

juce::Font RackLookAndFeel::monoFont(float height) const
{
    return juce::Font(monoTypeface).withHeight(height);
}

void RackLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool isHighlighted, bool isDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // The half-pixel inset puts the 1-pixel outline on whole pixels. For a 40 x 20 button, r is
    // (0.5, 0.5, 39, 19). The max with 0 keeps a button narrower than a pixel from getting a
    // negative size.
    const juce::Rectangle<float> r(bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max(bounds.getWidth() - 1.0f, 0.0f),
                                   std::max(bounds.getHeight() - 1.0f, 0.0f));

    // Pressed wins over highlighted, so a button held under the mouse shows the darkest top.
    const auto top = isDown ? buttonTopDown : isHighlighted ? buttonTopHighlighted : buttonTopNormal;
    // The gradient runs straight down, from the top colour at y 0 to buttonBottom at the
    // rectangle's bottom edge.
    g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, buttonBottom, 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle(r, buttonCorner);
    g.setColour(buttonOutline);
    g.drawRoundedRectangle(r, buttonCorner, 1.0f);
}

juce::Font RackLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    // A 22-pixel button gets 12, and a 21-pixel one gets 9.5.
    return monoFont(buttonHeight > largeButtonHeight ? 12.0f : 9.5f);
}

juce::Font RackLookAndFeel::getAlertWindowTitleFont()
{
    return monoFont(14.0f);
}

juce::Font RackLookAndFeel::getAlertWindowMessageFont()
{
    return monoFont(12.0f);
}

juce::Font RackLookAndFeel::getAlertWindowFont()
{
    return monoFont(11.0f);
}

juce::Font RackLookAndFeel::getPopupMenuFont()
{
    return monoFont(12.0f);
}

int RackLookAndFeel::popupMenuRowForWholeFont()
{
    // With the 12-unit popup font, this gives ceil(15.6) + 2 = 18 pixels per row.
    return static_cast<int>(std::ceil(getPopupMenuFont().getHeight() * 1.3f)) + 2;
}

void RackLookAndFeel::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 const juce::String& sectionName)
{
    // Placed as JUCE places its own header: above the middle of its taller row, indented.
    g.setFont(getPopupMenuFont());
    g.setColour(findColour(juce::PopupMenu::headerTextColourId));
    // Text fits into the top 80 % of the row, indented 12 with 4 to spare on the right, on one
    // line. For a 20-pixel row, the box is 16 tall.
    g.drawFittedText(sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16,
                     static_cast<int>(static_cast<float>(area.getHeight()) * 0.8f), juce::Justification::bottomLeft, 1);
}
