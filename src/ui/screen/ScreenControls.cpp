/*
 * Implements the screen's text controls and a few shared icon paths. TextAction is a rounded text
 * button that inverts while pressed, and ScreenSetting is a slider drawn as a right-aligned
 * caption with its percentage and a dotted underline. ScreenTextField is a single-line editor that
 * paints only an underline and passes typed or pasted text through FileNameFilter. ClickShield
 * takes clicks and can hide itself later through hideLater. The free functions build juce::Path
 * icons, drawn directly or parsed from SVG data.
 */
#include "ui/screen/ScreenControls.h"

#include "ui/kit/RackPalette.h"
#include "ui/screen/ClippedText.h"
#include "ui/screen/InkButton.h"
#include "ui/screen/WindowRefocus.h"

namespace qn01::screen
{
namespace
{
constexpr double dragPixelsForFullRange = 220.0;
constexpr float cornerSize = 3.0f;
} // namespace

TextAction::TextAction(const juce::String& name) : juce::TextButton(name)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void TextAction::paintButton(juce::Graphics& g, bool over, bool down)
{
    // Inset by half a pixel so the 0.9-wide outline stays inside the bounds; the size is clamped
    // for components under a pixel.
    auto r = getLocalBounds().toFloat().reduced(0.5f);
    r.setSize(std::max(r.getWidth(), 0.0f), std::max(r.getHeight(), 0.0f));
    float outlineAlpha = 1.0f;
    // Pressed fills with full ink and draws the text in the screen's light colour, inverting the
    // button; otherwise a faint fill, brighter under the pointer.
    if (down)
    {
        g.setColour(RackPalette::screenInk);
    }
    else
    {
        g.setColour(ink(over ? 0.12f : 0.05f));
        outlineAlpha = 0.75f;
    }
    g.fillRoundedRectangle(r, cornerSize);
    g.setColour(ink(outlineAlpha));
    g.drawRoundedRectangle(r, cornerSize, 0.9f);
    g.setFont(font);
    g.setColour(down ? RackPalette::screenLight : RackPalette::screenInk);
    drawTextInClip(g, getButtonText(), getLocalBounds().toFloat(), juce::Justification::centred, true);
}

ScreenSetting::ScreenSetting(const juce::String& name, const juce::String& captionText, double resetValue)
    : caption(captionText)
{
    setName(name);
    setTitle(name);
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    // Alt-double-click resets to resetValue, shift switches to velocity-mode dragging, and a
    // 220-pixel drag spans the full range.
    setDoubleClickReturnValue(true, resetValue, juce::ModifierKeys::altModifier);
    setVelocityModeParameters(0.15, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    setMouseDragSensitivity(static_cast<int>(dragPixelsForFullRange));
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
}

void ScreenSetting::paint(juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const bool active = isMouseOverOrDragging();
    // A value of 72.6 under caption "MIX" reads "MIX  73 %".
    const auto text = caption + "  " + juce::String(juce::roundToInt(getValue())) + " %";
    g.setFont(font);
    g.setColour(ink(active ? 1.0f : 0.75f));
    drawTextInClip(g, text, b, juce::Justification::centredRight, false);
    g.setColour(ink(active ? 0.6f : 0.3f));
    // The dotted underline runs under the text only, from its measured left end to the right edge.
    fillDottedUnderline(g, b, b.getRight() - font.getStringWidthFloat(text), b.getRight());
}

juce::String ScreenTextField::FileNameFilter::filterNewText(juce::TextEditor& editor, const juce::String& newInput)
{
    // The room left is maxLength minus the characters that stay: highlighted ones are replaced by
    // the input, so with 40 characters and 5 selected the input may add maxLength - 35.
    return filterText(newInput, maxLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength()));
}

juce::String ScreenTextField::FileNameFilter::filterText(const juce::String& input, int room)
{
    juce::String kept;
    for (auto c : input)
    {
        // Characters Windows forbids in file names are dropped and tabs and line breaks become
        // spaces; the result is cut to room, empty when room is zero or negative.
        if (juce::String("\\/:*?\"<>|").containsChar(c))
            continue;
        kept << (c == '\t' || c == '\r' || c == '\n' ? juce::juce_wchar(' ') : c);
    }
    return kept.substring(0, std::max(room, 0));
}

ScreenTextField::ScreenTextField(const juce::String& name) : juce::TextEditor(name, 0)
{
    setMultiLine(false, true);
    setReturnKeyStartsNewLine(false);
    setScrollbarsShown(false);
    setIndents(2, 1);
    setBorder(juce::BorderSize<int>(0));
    // Background and outlines are transparent, so paintOverChildren's underline is the only frame.
    setColour(backgroundColourId, juce::Colours::transparentBlack);
    setColour(outlineColourId, juce::Colours::transparentBlack);
    setColour(focusedOutlineColourId, juce::Colours::transparentBlack);
    setColour(textColourId, RackPalette::screenInk);
    setColour(highlightedTextColourId, RackPalette::screenInk);
    setColour(juce::CaretComponent::caretColourId, RackPalette::screenInk);
    setColour(highlightColourId, ink(0.2f));
    // The filter is a member, so it is passed as not owned.
    setInputFilter(&filter, false);
}

void ScreenTextField::paintOverChildren(juce::Graphics& g)
{
    // The underline brightens while the editor or a child has keyboard focus.
    g.setColour(ink(hasKeyboardFocus(true) ? 0.8f : 0.4f));
    g.fillRect(0, getHeight() - 1, getWidth(), 1);
}

void ScreenTextField::mouseDown(const juce::MouseEvent& e)
{
    juce::TextEditor::mouseDown(e);
    keepFocusThroughWindowRefocus(*this);
}

ClickShield::ClickShield()
{
    // It takes clicks on itself, while its children get none.
    setInterceptsMouseClicks(true, false);
    // The callback holds a SafePointer, so if the shield is deleted before it runs it does
    // nothing.
    hideLater = [shield = juce::Component::SafePointer<ClickShield>(this)] {
        if (shield != nullptr)
            shield->setVisible(false);
    };
}

} // namespace qn01::screen

namespace qn01
{
juce::Path makeInfoIcon()
{
    juce::Path p;
    // Even-odd filling: the inner circle cuts the outer into a ring 1.3 wide, and the dot and
    // stem, lying inside both circles, are filled again.
    p.setUsingNonZeroWinding(false);
    p.addEllipse(0.0f, 0.0f, 12.0f, 12.0f);
    p.addEllipse(1.3f, 1.3f, 9.4f, 9.4f);
    p.addEllipse(5.2f, 2.7f, 1.6f, 1.6f);
    p.addRoundedRectangle(5.25f, 5.2f, 1.5f, 4.3f, 0.6f);
    return p;
}

juce::Path makeListIcon()
{
    juce::Path p;
    for (int i = 0; i < 3; ++i)
    {
        // Three rows 4 units apart; each bar is offset 0.3 so its centre lines up with the 2.4
        // bullet's.
        const auto y = 4.0f * static_cast<float>(i);
        p.addRoundedRectangle(0.0f, y, 2.4f, 2.4f, 0.5f);
        p.addRoundedRectangle(4.0f, y + 0.3f, 10.0f, 1.8f, 0.9f);
    }
    return p;
}
juce::Path pathFromSvgData(const char* data, int size)
{
    // Null or empty data, unparsable XML or SVG that yields no drawable each give an empty path.
    if (data == nullptr || size <= 0)
        return {};
    auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(data, size));
    if (xml == nullptr)
        return {};
    auto drawable = juce::Drawable::createFromSVG(*xml);
    if (drawable == nullptr)
        return {};
    return drawable->getOutlineAsPath();
}
} // namespace qn01
