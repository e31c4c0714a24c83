#pragma once

// In-process QN-01 editor tests: a processor with the editor it creates, children found by
// name, and the message loop pumped until an effect shows. Every case that builds an editor
// runs on the private display (its tooltip window asks X for the pointer).
#include "QN01TestSupport.h"

#include "compressor/editor/QN01Editor.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessCacheFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace qn01::test
{
// Upper bound for an effect the message loop delivers (timers, delayed callbacks).
inline constexpr int effectTimeoutMs = 10000;

inline bool waitFor(const std::function<bool()>& done)
{
    return korvale::test::pumpUntil(done, effectTimeoutMs);
}

// The first child, depth first, with this component name or accessible title.
inline juce::Component* findChildNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name || child->getTitle() == name)
            return child;
        if (auto* found = findChildNamed(*child, name))
            return found;
    }
    return nullptr;
}

template <typename Type = juce::Component>
Type& child(juce::Component& parent, const juce::String& name)
{
    auto* found = dynamic_cast<Type*>(findChildNamed(parent, name));
    if (found == nullptr)
        throw std::runtime_error(("no child named " + name).toStdString());
    return *found;
}

// The front modal component: an open menu or alert, or a label being edited.
inline juce::Component* frontModal()
{
    return juce::ModalComponentManager::getInstance()->getModalComponent(0);
}

// The texts of an open menu's items (section headers included), a ticked one marked by a
// leading "*".
inline juce::StringArray menuItemTexts(juce::Component& menu)
{
    juce::StringArray texts;
    std::function<void(juce::Component&)> walk = [&](juce::Component& parent) {
        for (auto* c : parent.getChildren())
        {
            if (auto* h = c->getAccessibilityHandler();
                h != nullptr && h->getRole() == juce::AccessibilityRole::menuItem)
                texts.add((h->getCurrentState().isChecked() ? "*" : "") + h->getTitle());
            walk(*c);
        }
    };
    walk(menu);
    return texts;
}

// A processor in a fresh HOME with its editor open.
class EditorFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        KORVALE_REQUIRE_DISPLAY();
        korvale::test::useProcessCacheFolder();
        processor = std::make_unique<QN01Processor>();
        open();
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    void open()
    {
        editor.reset(dynamic_cast<QN01Editor*>(processor->createEditor()));
        ASSERT_NE(editor, nullptr);
    }

    void close() { editor.reset(); }

    QN01Editor& ed() { return *editor; }
    template <typename Type = juce::Component>
    Type& child(const juce::String& name)
    {
        return qn01::test::child<Type>(*editor, name);
    }
    juce::Slider& knob(const juce::String& name) { return child<juce::Slider>(name); }
    juce::String readoutText() { return child<juce::Label>("Modifier value").getText(); }
    float plain(const char* id) { return korvale::test::plain(*processor, id); }

    // Runs timer ticks until the editor's every-second-tick work has run at least once.
    void tickTwice()
    {
        ed().timerCallback();
        ed().timerCallback();
    }

    // Drags a knob to a value the way a mouse drag does: start, move, end.
    void dragKnob(juce::Slider& slider, double value)
    {
        const juce::Slider::ScopedDragNotification drag(slider);
        slider.setValue(value, juce::sendNotificationSync);
    }

    korvale::test::TemporaryHome home;
    std::unique_ptr<QN01Processor> processor;
    std::unique_ptr<QN01Editor> editor;
};
} // namespace qn01::test

namespace qn01::test
{
// Display cases of this suite are named OnDisplay.<case>: the private display run picks them.
using OnDisplay = EditorFixture;
} // namespace qn01::test
