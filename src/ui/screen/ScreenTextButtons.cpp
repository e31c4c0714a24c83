/*
 * Paints three text buttons for the screen pages: a choice, a link and an on/off toggle. Each
 * paintButton sets the button's own font and measures the value text with it. That width places
 * the caption to the value's left and sets the length of the underline beneath it. The caption's
 * alpha comes from the hover and press state, and the dotted underline brightens only on hover.
 */
#include "ui/screen/ScreenTextButtons.h"

#include "ui/screen/ClippedText.h"

#include "ui/kit/RackPalette.h"

namespace qn01::screen
{
namespace
{
// The caption's box ends this far left of the value's measured start, so a long caption is cut
// before it reaches the value.
constexpr float valueGap = 8.0f; // between a caption and its value

// Pressing does not change the underline, only hovering does.
float dashAlpha(bool over)
{
    return over ? 0.6f : 0.3f;
}
} // namespace

ScreenChoice::ScreenChoice(const juce::String& name, const juce::String& captionText)
    : InkButton(name),
      caption(captionText)
{
    setWantsKeyboardFocus(true);
}

void ScreenChoice::paintButton(juce::Graphics& g, bool over, bool down)
{
    const auto b = getLocalBounds().toFloat();
    const auto a = inkAlphaFor(over, down);
    g.setFont(font);
    const auto tw = font.getStringWidthFloat(choiceText);

    // The value sits 2 px in from the left, with the arrow after its measured end. For x 0 and tw
    // 40, the text spans 2..42, the arrow's centre sits at 50, its triangle spans 47..53 and the
    // underline runs 2..54.
    if (dropDownStyle)
    {
        g.setColour(RackPalette::screenInk);
        drawTextInClip(g, choiceText,
                       juce::Rectangle<float>(b.getX() + 2.0f, b.getY(),
                                              std::max(b.getRight() - (b.getX() + 2.0f), 0.0f), b.getHeight()),
                       juce::Justification::centredLeft, true);
        const auto ax = b.getX() + tw + 10.0f;
        const auto my = b.getY() + b.getHeight() / 2.0f;
        juce::Path arrow;
        arrow.addTriangle(ax - 3.0f, my - 1.5f, ax + 3.0f, my - 1.5f, ax, my + 2.0f);
        g.setColour(ink(a));
        g.fillPath(arrow);
        g.setColour(ink(dashAlpha(over)));
        fillDottedUnderline(g, b, b.getX() + 2.0f, ax + 4.0f);
        return;
    }

    // For a 200-wide button and a 30-wide value, the caption box is 162 wide and right-aligned, so
    // it ends 8 px before the value. The max keeps the width at zero when the value is wider than
    // the button.
    g.setColour(ink(a));
    drawTextInClip(
        g, caption,
        juce::Rectangle<float>(b.getX(), b.getY(), std::max(b.getWidth() - (tw + valueGap), 0.0f), b.getHeight()),
        juce::Justification::centredRight, true);
    g.setColour(RackPalette::screenInk);
    // Right-aligned over the full bounds, the value fills the last tw px, which is the span the
    // underline below covers.
    drawTextInClip(g, choiceText, b, juce::Justification::centredRight, true);
    g.setColour(ink(dashAlpha(over)));
    fillDottedUnderline(g, b, b.getRight() - tw, b.getRight());
}

ScreenLink::ScreenLink(const juce::String& name, const juce::String& captionText, juce::URL address)
    : InkButton(name),
      caption(captionText),
      url(std::move(address))
{
    // The lambda reads url when clicked, so assigning a new url later changes where the click
    // goes.
    onClick = [this] { url.launchInDefaultBrowser(); };
}

void ScreenLink::paintButton(juce::Graphics& g, bool over, bool down)
{
    const auto b = getLocalBounds().toFloat();
    g.setFont(font);
    g.setColour(ink(inkAlphaFor(over, down)));
    drawTextInClip(g, caption, b, juce::Justification::centredLeft, true);
    g.setColour(ink(dashAlpha(over)));
    fillDottedUnderline(g, b, b.getX(), b.getX() + font.getStringWidthFloat(caption));
}

ScreenToggle::ScreenToggle(const juce::String& name, const juce::String& captionText)
    : InkButton(name),
      caption(captionText)
{
    // Each click flips the toggle state that paintButton reads to choose ON or OFF.
    setClickingTogglesState(true);
    setWantsKeyboardFocus(true);
}

void ScreenToggle::paintButton(juce::Graphics& g, bool over, bool down)
{
    const auto b = getLocalBounds().toFloat();
    const bool on = getToggleState();
    const juce::String state = on ? "ON" : "OFF";
    g.setFont(font);
    const auto tw = font.getStringWidthFloat(state);

    g.setColour(ink(inkAlphaFor(over, down)));
    drawTextInClip(
        g, caption,
        juce::Rectangle<float>(b.getX(), b.getY(), std::max(b.getWidth() - (tw + valueGap), 0.0f), b.getHeight()),
        juce::Justification::centredRight, true);
    // OFF is drawn in dimmed ink (0.5, or 0.75 on hover). ON uses full screen ink and gets a 1 px
    // bar, in that same colour, under the word.
    g.setColour(on ? RackPalette::screenInk : ink(over ? 0.75f : 0.5f));
    drawTextInClip(g, state, b, juce::Justification::centredRight, true);
    if (on)
        g.fillRect(juce::Rectangle<float>(b.getRight() - tw, b.getBottom() - 1.5f, tw, 1.0f));
}
} // namespace qn01::screen
