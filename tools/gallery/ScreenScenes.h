#pragma once

#include "GalleryScenes.h"

namespace gallery
{
// The screen window with its page, widgets, fringe and glass; the preset list; LED meters
// at several levels; and each plug-in's faceplate artwork, at scales 1 and 2.
std::vector<Scene> makeScreenScenes(RackLookAndFeel& lookAndFeel);

// Faceplate artwork of both plug-ins (texture, header with wear, footer, collars, screen
// window, meters with the look-and-feel's mono font), read from the resource folder the
// modules embed.
std::vector<Scene> makeFaceplateScenes(const RackLookAndFeel& lookAndFeel);
} // namespace gallery
