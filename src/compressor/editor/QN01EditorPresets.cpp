// The QN-01 editor's preset browser: the list, loading, stepping and the A/B copy menu.
#include "compressor/editor/QN01Editor.h"

#include "ui/editor/PresetRows.h"

namespace
{
const juce::String messageGap = "   ";

qn01::CurrentPreset currentPresetOf(const QN01Processor& p)
{
    return { p.getPresetName(), p.getPresetCategory(), p.isFactoryPreset(), p.getPresetFile() };
}
} // namespace

void QN01Editor::refreshPresetList()
{
    presets = processor.getPresetList();
    qn01::showPresetRows(presetList, presets, currentPresetOf(processor));
}

juce::String QN01Editor::getPresetDisplayName() const
{
    return qn01::presetDisplayName(processor.getPresetName(), processor.isPresetModified());
}

void QN01Editor::showPresetLoadedMessage(int limitedCount)
{
    refreshPresetList();
    showScreenMessage("PRESET" + messageGap + processor.getPresetName()
                      + (limitedCount > 0 ? messageGap + "(LIMITED)" : juce::String()));
}

void QN01Editor::onPresetChosen(int index, bool activated)
{
    if (index < 0)
    {
        launchPresetFileChooser(false);
        return;
    }
    if (index >= presets.size())
        return;

    const auto& entry = presets.getReference(index);
    if (activated && ! qn01::activationLoads(entry, currentPresetOf(processor), processor.isPresetModified()))
    {
        showDynamicsAfterLoad();
        return;
    }

    juce::String error;
    int limited = 0;
    if (! processor.loadPreset(entry, error, &limited))
    {
        showScreenMessage(error);
        return;
    }
    showPresetLoadedMessage(limited);
    if (activated)
        showDynamicsAfterLoad();
}

void QN01Editor::onPresetStep(int direction)
{
    juce::String error;
    if (processor.stepPreset(direction, error) < 0)
    {
        showScreenMessage(error);
        return;
    }
    refreshPresetList();
    showScreenMessage("PRESET" + messageGap + processor.getPresetName());
}

void QN01Editor::loadPresetFromFile(const juce::File& file)
{
    juce::String error;
    int limited = 0;
    if (! processor.loadPresetFile(file, error, &limited))
    {
        showScreenMessage(error);
        return;
    }
    showPresetLoadedMessage(limited);
    showDynamicsAfterLoad();
}

void QN01Editor::showDynamicsAfterLoad()
{
    // The shield takes the rest of the double-click that loaded the preset, so it cannot
    // land on the page that opens.
    clickShield.setVisible(true);
    clickShield.toFront(false);
    juce::Timer::callAfterDelay(juce::MouseEvent::getDoubleClickTimeout() + 100, clickShield.hideLater);
    setPage(dynamicsPage);
}

void QN01Editor::showABCopyMenu()
{
    const bool bLive = processor.getABSlot();
    const juce::String from = bLive ? "B" : "A";
    const juce::String to = bLive ? "A" : "B";

    juce::PopupMenu menu;
    menu.setLookAndFeel(&lookAndFeel);
    menu.addItem(1, "Copy " + from + " to " + to);
    menu.showMenuAsync(juce::PopupMenu::Options().withDeletionCheck(*this).withTargetComponent(&abButton),
                       [editor = juce::Component::SafePointer<QN01Editor>(this), from, to](int result) {
                           if (editor == nullptr || result != 1)
                               return;
                           editor->processor.copyAB();
                           editor->showScreenMessage("COPIED" + messageGap + from + " > " + to);
                       });
}
