#pragma once

// Helpers of the QN-02 panel and editor cases: a processor with an open panel in a fresh
// HOME, the knob cache in one folder per test process and synthetic mouse events (the kit's). The cases run under Xvfb (QN02PanelDisplay.UnderXvfb).
#include "support/PrivateDisplay.h"
#include "support/TemporaryFolder.h"
#include "support/TemporaryHome.h"
#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02Editor.h"
#include "transient-shaper/editor/QN02RackPanel.h"
#include "ui/KitTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

namespace qn02::paneltest
{
// The knob cache of this test process: one folder, made on first use, removed at exit.
inline void useProcessKnobCache()
{
    static const korvale::test::TemporaryFolder cache { "qn02-knob-cache" };
    ::setenv("XDG_CACHE_HOME", cache.path().getFullPathName().toRawUTF8(), 1);
}

struct OpenPanel
{
    OpenPanel()
    {
        useProcessKnobCache();
        processor = std::make_unique<QN02Processor>();
    }

    QN02RackPanel& open()
    {
        panel = std::make_unique<QN02RackPanel>(*processor);
        return *panel;
    }

    float plain(const char* id) const { return processor->parameters.getRawParameterValue(id)->load(); }
    void setPlain(const char* id, float value)
    {
        auto* p = processor->parameters.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(value));
    }
    // Undo steps recorded since the history was last cleared.
    int undoSteps()
    {
        int steps = 0;
        auto& undo = processor->undoManager;
        while (undo.canUndo() && steps < 100)
        {
            undo.undo();
            ++steps;
        }
        for (int i = 0; i < steps; ++i)
            undo.redo();
        return steps;
    }

    korvale::test::TemporaryHome home;
    std::unique_ptr<QN02Processor> processor;
    std::unique_ptr<QN02RackPanel> panel;
};

using kittest::mouseEvent;

// The panel's child with this component name or title, depth first: the panel's widgets are
// found as a user or a screen reader finds them, by what they are called.
template <typename Type = juce::Component>
Type& child(juce::Component& parent, const juce::String& name)
{
    std::function<juce::Component*(juce::Component&)> find = [&](juce::Component& c) -> juce::Component* {
        for (auto* each : c.getChildren())
        {
            if (each->getName() == name || each->getTitle() == name)
                return each;
            if (auto* found = find(*each))
                return found;
        }
        return nullptr;
    };
    auto* found = dynamic_cast<Type*>(find(parent));
    if (found == nullptr)
        throw std::runtime_error(("no child named " + name).toStdString());
    return *found;
}

// Knob index of the panel's knob table (construction order), by its name.
inline qn01::RackSlider& knob(QN02RackPanel& panel, std::size_t index)
{
    return child<qn01::RackSlider>(panel, QN02RackPanel::knobTable[index].name);
}

// A press, a drag upwards by pixels (downwards when negative) and the release.
inline void dragUp(juce::Component& target, float pixels)
{
    const juce::Point<float> from { 30.0f, 40.0f };
    kittest::dragWith(target, from, from - juce::Point<float>(0.0f, pixels), kittest::leftButton);
}
} // namespace qn02::paneltest
