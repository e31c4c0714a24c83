/*
 * Inline helpers for the editor's header: a redo icon made by mirroring the embedded undo arrow,
 * and the manual, notices and support web addresses.
 */
#pragma once

// Stand-ins for the shared editor pieces until they land in the kit.
#include "shared/ModuleResources.h"
#include "ui/screen/ScreenControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

inline juce::Path makeRedoIcon()
{
    const auto bytes = korvale::findModuleResource("undo_arrow.svg");
    auto path = qn01::pathFromSvgData(bytes.data, bytes.size);
    // Scaling x by −1 flips the arrow about the vertical line x = 0.
    path.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f));
    return path;
}

inline juce::URL makeManualUrl(const juce::String& productKey)
{
    return juce::URL("https://korvaleaudio.com/plugins/" + productKey + "/manual");
}

inline juce::URL makeNoticesUrl()
{
    return juce::URL("https://korvaleaudio.com/notices");
}

inline juce::URL makeSupportUrl()
{
    return juce::URL("https://korvaleaudio.com/support");
}
