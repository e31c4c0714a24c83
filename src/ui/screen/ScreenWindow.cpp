/*
 * Draws the LCD screen window at ScreenLayout::bezel: the dark frame and its shadow, the empty
 * screen, then glass effects in selectable layers. Each function reads the same bezelArea and
 * corner radii, so the frame, clip shape and rims stay aligned. Clipping to the rounded screen is
 * avoided when the current clip lies where the corners cannot reach it. This lets small partial
 * repaints skip the path clip and the rim layers.
 */
#include "ui/faceplate/PathShadow.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"

namespace qn01
{
namespace
{
const juce::Rectangle<float> bezelArea = ScreenLayout::bezel.toFloat();
constexpr float screenCorner = 4.0f;
// The frame sits 2.5 units outside the screen, so its corners are rounder than the screen's 4.
constexpr float frameCorner = 6.0f;

// The dark frame around the screen, 2.5 units outside it.
juce::Path framePath()
{
    const auto& b = bezelArea;
    juce::Path p;
    // For a bezel at (10, 20) sized 300 x 100, the frame is at (7.5, 17.5) and sized 305 x 105.
    p.addRoundedRectangle(b.getX() - 2.5f, b.getY() - 2.5f, std::max(b.getWidth() + 5.0f, 0.0f),
                          std::max(b.getHeight() + 5.0f, 0.0f), frameCorner);
    return p;
}

void fillGradient(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour c1, juce::Point<float> p1,
                  juce::Colour c2, juce::Point<float> p2)
{
    g.setGradientFill(juce::ColourGradient(c1, p1, c2, p2, false));
    g.fillRect(area);
}
} // namespace

juce::Path screenShape()
{
    juce::Path p;
    p.addRoundedRectangle(bezelArea, screenCorner);
    return p;
}

void clipToScreenShape(juce::Graphics& g)
{
    // A unit in from the straight edges (a whole pixel at any scale of 1 or more, and the clip
    // bounds are rounded outwards), the corner's radius more along them.
    const auto clip = g.getClipBounds().toFloat();
    const auto& b = bezelArea;
    // The two rectangles form a cross covering the bezel except its rounded corners. The first is
    // shrunk by 5 left and right and by 1 top and bottom, the second the other way round. If the
    // clip fits inside either one, the rounded shape would cut nothing, so the cheaper rectangular
    // clip is kept.
    if (b.reduced(screenCorner + 1.0f, 1.0f).contains(clip) || b.reduced(1.0f, screenCorner + 1.0f).contains(clip))
        return;
    g.reduceClipRegion(screenShape());
}

void drawScreenWindow(juce::Graphics& g, std::optional<juce::AffineTransform> toPixels)
{
    const auto& b = bezelArea;
    const auto bx = b.getX(), by = b.getY(), bw = b.getWidth(), bh = b.getHeight();
    const auto black = juce::Colours::black;
    const auto clear = juce::Colours::transparentBlack;

    const auto frame = framePath();
    // The outer rectangle reaches 8 beyond the frame and the inner one lies within the frame's
    // solid part. With even-odd winding, the inner rectangle becomes a hole, leaving a ring around
    // the frame's edge.
    if (toPixels.has_value())
    {
        // The opaque frame covers its shadow inside it (but for its anti-aliased rim): the
        // shadow only needs drawing around it.
        juce::Path around;
        around.addRectangle(frame.getBounds().expanded(8.0f));
        around.addRectangle(frame.getBounds().reduced(frameCorner + 1.0f));
        around.setUsingNonZeroWinding(false);
        drawPathShadow(g, { black.withAlpha(0.17f), 3, { 0, 1 } }, frame, around, *toPixels);
    }
    else
    {
        // Without a pixel transform, JUCE's DropShadow draws the same shadow (radius 3, offset 1
        // down) over the whole path.
        juce::DropShadow(black.withAlpha(0.17f), 3, { 0, 1 }).drawForPath(g, frame);
    }
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff171b1e), bx + bw / 2.0f, by, RackPalette::shade0A,
                                           bx + bw / 2.0f, by + bh, false));
    g.fillPath(frame);

    // The stroke is centred 2.8 outside the bezel and is 0.55 wide, so it lies just outside the
    // frame's edge at 2.5. Both ends have x 0, which makes the gradient vertical, from 0.2 at the
    // top to 0.4 at the bottom.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.2f), 0.0f, by,
                                           juce::Colours::white.withAlpha(0.4f), 0.0f, by + bh, false));
    g.drawRoundedRectangle(bx - 2.8f, by - 2.8f, std::max(bw + 5.6f, 0.0f), std::max(bh + 5.6f, 0.0f), frameCorner,
                           0.55f);

    // The frame and its highlight must be drawn before this clip, which would cut them away. The
    // saved state drops the clip again on return.
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(screenShape());

    // A radial gradient, lightest 10 units above the centre and reaching the shade colour at the
    // top-left corner's distance.
    g.setGradientFill(juce::ColourGradient(RackPalette::screenLight, bx + bw / 2.0f, by + bh / 2.0f - 10.0f,
                                           RackPalette::screenShade, bx, by, true));
    g.fillRect(b);

    // The LCD's pixel columns, barely visible.
    g.setColour(RackPalette::screenInk.withAlpha(0.025f));
    // 0.5-wide columns every 2 units from 1 in: a 300-wide bezel gets x = 1, 3, ..., 299, which is
    // 150 columns.
    for (auto x = bx + 1.0f; x < bx + bw; x += 2.0f)
        g.fillRect(juce::Rectangle<float>(x, by, 0.5f, bh));

    // Inner shadows fade inward from each edge: 12 deep at the top (0.32), 6 at the left, 5 at the
    // right and 4 at the bottom.
    fillGradient(g, { bx, by, bw, 12.0f }, black.withAlpha(0.32f), { 0.0f, by }, clear, { 0.0f, by + 12.0f });
    fillGradient(g, { bx, by, 6.0f, bh }, black.withAlpha(0.13f), { bx, 0.0f }, clear, { bx + 6.0f, 0.0f });
    fillGradient(g, { bx + bw - 5.0f, by, 5.0f, bh }, black.withAlpha(0.1f), { bx + bw, 0.0f }, clear,
                 { bx + bw - 5.0f, 0.0f });
    fillGradient(g, { bx, by + bh - 4.0f, bw, 4.0f }, black.withAlpha(0.08f), { 0.0f, by + bh }, clear,
                 { 0.0f, by + bh - 4.0f });
}

// Paints the layers from first up to but not including end, in numeric order. Each layer has its
// own saved state, so its transform and clip reductions do not carry into the next.
void drawScreenGlassLayers(juce::Graphics& g, ScreenGlassLayer first, ScreenGlassLayer end, bool clipToScreen)
{
    const auto& b = bezelArea;
    const auto bx = b.getX(), by = b.getY(), bw = b.getWidth(), bh = b.getHeight();
    const auto white = juce::Colours::white;
    const auto clearWhite = white.withAlpha(0.0f);
    const auto black = juce::Colours::black;

    // The rims lie along the screen's edge: a clip well inside it (a needle, a bar) skips them.
    const auto clip = g.getClipBounds().toFloat();
    // The clip lies 6 or more inside the bezel on every side, so it cannot touch the rims. The
    // loop then stops at the first layer numbered glassInnerEdge or higher, skipping it and every
    // layer after it.
    const auto clearOfRims = b.reduced(screenCorner + 2.0f).contains(clip);
    for (int layer = first; layer < end; ++layer)
    {
        if (clearOfRims && layer >= glassInnerEdge)
            break;
        juce::Graphics::ScopedSaveState state(g);
        // Only layers numbered below glassInnerEdge are clipped to the screen. The rim layers draw
        // on or outside the screen's outline, where that clip would cut them.
        if (clipToScreen && layer < glassInnerEdge)
            clipToScreenShape(g);
        switch (layer)
        {
            case glassSheen:
                fillGradient(g, { bx, by, bw, std::max(0.45f * bh, 0.0f) }, white.withAlpha(0.23f), { 0.0f, by },
                             clearWhite, { 0.0f, by + 0.45f * bh });
                break;

            case glassStreaks:
            {
                // Two reflection streaks in a frame slanted to the left.
                g.addTransform(juce::AffineTransform(1.0f, -0.12f, bx + 2.0f, 0.0f, 1.0f, by));
                juce::ColourGradient wide(clearWhite, 0.0f, 0.0f, clearWhite, 86.0f, 0.0f, false);
                wide.addColour(0.18, white.withAlpha(0.04f));
                wide.addColour(0.5, white.withAlpha(0.15f));
                wide.addColour(0.76, white.withAlpha(0.055f));
                g.setGradientFill(wide);
                g.fillRect(juce::Rectangle<float>(0.0f, 0.0f, 86.0f, bh));
                juce::ColourGradient narrow(clearWhite, 100.0f, 0.0f, clearWhite, 116.0f, 0.0f, false);
                narrow.addColour(0.5, white.withAlpha(0.08f));
                g.setGradientFill(narrow);
                g.fillRect(juce::Rectangle<float>(100.0f, 0.0f, 16.0f, bh));
                break;
            }

            case glassScanlines:
            {
                // Only the lines the clip reaches (a repaint is often a few small areas).
                const auto clip = g.getClipBounds().toFloat();
                g.setColour(RackPalette::screenInk.withAlpha(0.035f));
                // Lines fall every 3 units from 2 in, and only those meeting the clip grown by 1
                // are drawn. For by 0 and a clip spanning y 10..20, the lines drawn are y = 11,
                // 14, 17 and 20.
                for (auto y = by + 2.0f; y < by + bh; y += 3.0f)
                    if (y + 1.0f > clip.getY() - 1.0f && y < clip.getBottom() + 1.0f)
                        g.fillRect(juce::Rectangle<float>(bx, y, bw, 1.0f));
                break;
            }

            case glassVignette:
            {
                // Radial from the centre to the top-left corner: clear out to 55 %, 0.12 black at
                // 82 % and 0.34 at the corner.
                juce::ColourGradient vignette(juce::Colours::transparentBlack, bx + bw / 2.0f, by + bh / 2.0f,
                                              black.withAlpha(0.34f), bx, by, true);
                vignette.addColour(0.55, juce::Colours::transparentBlack);
                vignette.addColour(0.82, black.withAlpha(0.12f));
                g.setGradientFill(vignette);
                g.fillRect(b);
                break;
            }

            case glassInnerEdge:
                g.setColour(black.withAlpha(0.6f));
                g.drawRoundedRectangle(b, screenCorner, 0.8f);
                break;

            case glassTopHighlight:
                // Clipped to the bezel's top 3 rows, so only the upper arc of this inset rounded
                // outline shows.
                g.reduceClipRegion(juce::Rectangle<int>(ScreenLayout::bezel.getX(), ScreenLayout::bezel.getY(),
                                                        ScreenLayout::bezel.getWidth(), 3));
                g.setColour(white.withAlpha(0.3f));
                g.drawRoundedRectangle(bx + 0.9f, by + 0.9f, std::max(bw - 1.8f, 0.0f), std::max(bh - 1.8f, 0.0f), 3.5f,
                                       0.6f);
                break;

            case glassRimLight:
            {
                // The band covers the bezel's lower quarter grown by 4. For by 0 and bh 100, that
                // is rows 71 to 104, which includes the frame's bottom edge at 102.5. The stroke
                // follows the frame path and is brightest (0.34) at the middle.
                g.reduceClipRegion(
                    juce::Rectangle<int>(juce::roundToInt(bx - 4.0f), juce::roundToInt(by - 4.0f + 0.75f * bh),
                                         juce::roundToInt(bw + 8.0f), juce::roundToInt(0.25f * bh + 8.0f)));
                juce::ColourGradient rim(white.withAlpha(0.1f), bx, by + bh, white.withAlpha(0.2f), bx + bw, by + bh,
                                         false);
                rim.addColour(0.5, white.withAlpha(0.34f));
                g.setGradientFill(rim);
                g.strokePath(framePath(), juce::PathStrokeType(0.6f));
                break;
            }

            default:
                break;
        }
    }
}

void drawScreenGlass(juce::Graphics& g)
{
    // Every layer, each clipped to the screen when the clip test above calls for it.
    drawScreenGlassLayers(g, glassSheen, glassLayerCount, true);
}
} // namespace qn01
