#include "ui/editor/WindowSizeMenu.h"

#include "shared/SettingsFile.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/screen/ScreenTextButtons.h"

#include <cmath>
#include <iterator>

namespace qn01
{
static_assert(std::size(korvale::windowScales) == static_cast<std::size_t>(windowSizeItemCount));

float windowScaleForItem(int itemId)
{
    if (itemId < 1 || itemId > windowSizeItemCount)
        return 0.0f;
    return korvale::windowScales[itemId - 1];
}

int windowSizeItemFor(float scale)
{
    for (int item = 1; item <= windowSizeItemCount; ++item)
        if (std::abs(static_cast<double>(scale) - static_cast<double>(windowScaleForItem(item)))
            < korvale::windowScaleTolerance)
            return item;
    return 0;
}

juce::String windowSizeText(float scale)
{
    return juce::String(juce::roundToInt(scale * 100.0f)) + " %";
}

juce::String windowSizeMessage(float scale)
{
    return "WINDOW SIZE   " + windowSizeText(scale);
}

juce::PopupMenu makeWindowSizeMenu(float userScale, RackLookAndFeel& lookAndFeel)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&lookAndFeel);
    menu.addSectionHeader("Window size");
    const int ticked = windowSizeItemFor(userScale);
    for (int item = 1; item <= windowSizeItemCount; ++item)
        menu.addItem(item, windowSizeText(windowScaleForItem(item)), true, item == ticked);
    return menu;
}

void showWindowSizeMenu(juce::Component& editor, juce::Component& sizeChoice, float userScale,
                        RackLookAndFeel& lookAndFeel, std::function<void(int itemId)> onChosen)
{
    // Watching the editor closes the menu with it (a choice made after that returns 0). Opened
    // from the faceplate the menu stands at the pointer, but takes the editor as its target
    // all the same: JUCE sizes a menu by its target's scale, so both ways show it as large as
    // the window shows the editor. Its rows show the sizes in the header's font size.
    auto options = juce::PopupMenu::Options().withDeletionCheck(editor).withStandardItemHeight(
        lookAndFeel.popupMenuRowForWholeFont());
    if (sizeChoice.isShowing())
        options = options.withTargetComponent(&sizeChoice);
    else
        options = options.withTargetComponent(&editor).withMousePosition();

    makeWindowSizeMenu(userScale, lookAndFeel)
        .showMenuAsync(options, [alive = juce::Component::SafePointer<juce::Component>(&editor),
                                 chosen = std::move(onChosen)](int itemId) {
            if (alive == nullptr || windowScaleForItem(itemId) <= 0.0f || ! chosen)
                return;
            chosen(itemId);
        });
}

float chooseWindowSize(float scale, std::atomic<float>& processorScale, void (*writeSetting)(float))
{
    const float snapped = korvale::snapWindowScale(scale);
    processorScale.exchange(snapped);
    if (writeSetting != nullptr)
        writeSetting(snapped);
    return snapped;
}

bool adoptStoredWindowSize(float& userScale, float stored)
{
    if (! (std::abs(static_cast<double>(stored) - static_cast<double>(userScale)) > korvale::windowScaleTolerance))
        return false;
    userScale = stored;
    return true;
}

float usableHostScale(float requested)
{
    return std::isfinite(requested) && requested > 0.0f ? requested : 1.0f;
}

void applyEditorScale(juce::AudioProcessorEditor& editor, qn01::screen::ScreenChoice& sizeChoice, float userScale,
                      float hostScale)
{
    sizeChoice.choiceText = windowSizeText(userScale);
    sizeChoice.repaint();
    editor.juce::AudioProcessorEditor::setScaleFactor(userScale * hostScale);
}
} // namespace qn01
