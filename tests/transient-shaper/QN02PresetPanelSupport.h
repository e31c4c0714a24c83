#pragma once

// Helpers of the panel's preset cases: real preset files in the user preset folder of the
// fixture's HOME, written by a processor of their own, a readout clock the case moves, and
// the items of an open pop-up menu read and chosen as a screen reader would.
#include "QN02PanelTestSupport.h"
#include "QN02TestSupport.h"
#include "support/MessagePump.h"

namespace qn02::paneltest
{
struct PresetPanel : OpenPanel
{
    PresetPanel()
    {
        auto& panel = open();
        panel.clocks.milliseconds = [this] { return now; };
    }

    QN02RackPanel& panel() { return *OpenPanel::panel; }

    static juce::File presetFolder() { return QN02Processor::getUserPresetFolder(); }

    // A preset file with strike at strikeDb (every other value at its default); relative has
    // no extension. Written by another instance, so this one's preset identity stays as it is.
    static juce::File writePreset(const juce::String& relative, float strikeDb = 0.0f)
    {
        QN02Processor writer;
        korvale::test::setPlain(writer, "strike", strikeDb);
        const auto file = presetFolder().getChildFile(relative + ".qn02preset");
        juce::String error;
        EXPECT_TRUE(writer.savePreset(file, error)) << error;
        return file;
    }

    // The strike value a preset file holds, or NaN when it cannot be read.
    static double strikeIn(const juce::File& file)
    {
        const auto xml = juce::XmlDocument::parse(file);
        return xml != nullptr ? xml->getDoubleAttribute("strike", std::nan("")) : std::nan("");
    }

    // The index of a list entry, or -1.
    int presetIndex(const juce::String& name, bool factory)
    {
        for (int i = 0; i < panel().presetBrowser.presets.size(); ++i)
            if (panel().presetBrowser.presets[i].name == name && panel().presetBrowser.presets[i].isFactory == factory)
                return i;
        return -1;
    }

    // Every preset file under HOME, as paths relative to it.
    juce::StringArray presetFilesUnderHome() const
    {
        juce::StringArray paths;
        for (const auto& file : home.path().findChildFiles(juce::File::findFiles, true, "*.qn02preset"))
            paths.add(file.getRelativePathFrom(home.path()));
        paths.sort(false);
        return paths;
    }

    juce::uint32 now = 100000;
};

// The front pop-up menu's item texts, in order (separators left out).
inline juce::StringArray openMenuItems()
{
    juce::StringArray items;
    auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
    if (modal == nullptr)
        return items;
    std::function<void(juce::Component&)> collect = [&](juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                items.add(handler->getTitle());
            collect(*child);
        }
    };
    collect(*modal);
    return items;
}

// Chooses the front menu's item of that text as a screen reader would; false when it is not
// there. The answer arrives asynchronously.
inline bool chooseMenuItem(const juce::String& text)
{
    auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
    if (modal == nullptr)
        return false;
    bool chosen = false;
    std::function<void(juce::Component&)> find = [&](juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (chosen)
                return;
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem
                && handler->getTitle() == text)
            {
                chosen = handler->getActions().invoke(juce::AccessibilityActionType::press);
                return;
            }
            find(*child);
        }
    };
    find(*modal);
    return chosen;
}

inline bool waitForMenu()
{
    return korvale::test::pumpUntil([] { return ! openMenuItems().isEmpty(); }, 10000);
}
} // namespace qn02::paneltest
