/*
 * Lays out the ABOUT page's links in a single row on ScreenLayout::content, sizing each link from
 * its own font and caption.
 */
#include "ui/editor/AboutLinks.h"

#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenTextButtons.h"

namespace qn01
{
namespace
{
constexpr int linkHeight = 18;
constexpr int aboveContentBottom = 20;
constexpr int captionPadding = 2; // the link reaches a little past its caption
constexpr int gapAfterCaption = 14;
} // namespace

void placeAboutLinks(std::initializer_list<screen::ScreenLink*> linksInOrder)
{
    int x = ScreenLayout::content.getX();
    const int y = ScreenLayout::content.getBottom() - aboveContentBottom;
    for (auto* link : linksInOrder)
    {
        if (link == nullptr)
            continue;
        const int captionWidth = juce::roundToInt(link->font.getStringWidthFloat(link->caption));
        link->setBounds(x, y, captionWidth + captionPadding, linkHeight);
        // Steps by caption width, not link width: a 50-wide caption gives a 52-wide link and the
        // next starts at x + 64.
        x += captionWidth + gapAfterCaption;
    }
}
} // namespace qn01
