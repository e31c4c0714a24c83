#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class RackLookAndFeel;
class QN01Processor;

namespace gallery
{
// One picture: its file name and how to make it.
struct Scene
{
    juce::String fileName;
    std::function<juce::Image()> render;
};

// Every kit piece in its states, in drawing order. The primary and plain knobs are drawn
// last at scale 2, so that is the size the body cache prefetches at the end.
std::vector<Scene> makeScenes(RackLookAndFeel& lookAndFeel, QN01Processor& processor);
} // namespace gallery
