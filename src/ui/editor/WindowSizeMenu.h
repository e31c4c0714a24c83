#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

class RackLookAndFeel;

namespace qn01::screen
{
class ScreenChoice;
}

// The window-size choice both editors offer: the fixed faceplate shown at a user scale
// (75 % to 200 %) times the scale the host asks for. An editor keeps userScale and hostScale
// and wires these together:
//
//     setScaleFactor(s):    hostScale = usableHostScale(s); applyScale();
//     applyScale():         applyEditorScale(*this, sizeChoice, userScale, hostScale);
//     showWindowSizeMenu(): showWindowSizeMenu(*this, sizeChoice, userScale, lookAndFeel,
//                                              [this](int item) { applyWindowSize(item); });
//     applyWindowSize:      userScale = chooseWindowSize(windowScaleForItem(item) (or a scale),
//                                                        processor.editorScale, &Processor::writeWindowSizeSetting);
//                           applyScale(); show windowSizeMessage(userScale) on the readout.
//     timer:                if (adoptStoredWindowSize(userScale, processor.getEditorScale())) applyScale();
namespace qn01
{
// Menu item ids 1..5 stand for the five scales, smallest first.
inline constexpr int windowSizeItemCount = 5;

// The scale of a menu item, or 0 for any other id (0 is a dismissed menu).
float windowScaleForItem(int itemId);
// The item whose scale lies within the snapping tolerance of scale, or 0 when none does.
int windowSizeItemFor(float scale);

// "150 %": the scale as the nearest whole percentage.
juce::String windowSizeText(float scale);
// The readout message after a choice: "WINDOW SIZE   150 %".
juce::String windowSizeMessage(float scale);

// The "Window size" menu: a section header, then one item per scale, the current one ticked;
// drawn with the editor's look-and-feel.
juce::PopupMenu makeWindowSizeMenu(float userScale, RackLookAndFeel& lookAndFeel);

// Shows that menu asynchronously, under sizeChoice when it is showing, else at the mouse; in
// both places at the editor's scale.
// onChosen gets the chosen item id (1..5) only while editor still exists; a dismissed menu,
// or one closed with its editor, calls nothing.
void showWindowSizeMenu(juce::Component& editor, juce::Component& sizeChoice, float userScale,
                        RackLookAndFeel& lookAndFeel, std::function<void(int itemId)> onChosen);

// A user's choice of window size: snapped to an allowed scale, kept in the processor's
// editor scale (saved with the project) and written to the per-user settings through
// writeSetting (new editors of any instance start at it). Returns the snapped scale, the
// editor's new user scale; the editor then applies it and shows windowSizeMessage.
float chooseWindowSize(float scale, std::atomic<float>& processorScale, void (*writeSetting)(float));

// Follows a window size stored in the processor (a restored project, another editor of the
// instance): when stored differs from userScale by more than the snapping tolerance,
// userScale takes it and the result is true (the editor then applies its scale).
bool adoptStoredWindowSize(float& userScale, float stored);

// The host's scale factor as the editor keeps it: anything not above 0 (or not finite) counts as 1.
float usableHostScale(float requested);

// Shows userScale in sizeChoice and hands userScale x hostScale to the framework's own
// AudioProcessorEditor::setScaleFactor (never an editor's override, which calls this).
void applyEditorScale(juce::AudioProcessorEditor& editor, qn01::screen::ScreenChoice& sizeChoice, float userScale,
                      float hostScale);
} // namespace qn01
