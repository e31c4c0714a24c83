#pragma once

#include "host/EditorWindow.h"

namespace korvale::test
{
// True once the QN-01 editor's first complete paint is on screen: the screen's backlight
// shows where the editor's screen is. The module's own window inside a host's is mapped a
// little after the host's, and input sent before it shows lands on the host's window.
inline bool qn01EditorShows(EditorWindow& window)
{
    return window.waitUntil([&] {
        const auto screen = window.pixelAt({ 577.0f, 150.0f });
        return screen.getBlue() > 150 && screen.getBlue() > screen.getRed();
    });
}
} // namespace korvale::test
