#pragma once

#include <initializer_list>

namespace qn01::screen
{
class ScreenLink;
}

namespace qn01
{
// Places the ABOUT page's links (Manual, Notices, Support) left to right along the bottom of
// the screen content, 20 above its lower edge: each 18 high and as wide as its caption in its
// own font (rounded) plus 2, the next one starting 14 beyond that caption. Null entries are
// skipped.
void placeAboutLinks(std::initializer_list<screen::ScreenLink*> linksInOrder);
} // namespace qn01
