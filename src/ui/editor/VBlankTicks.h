#pragma once

// An editor's 60 Hz tick, riding on its window's vertical-blank callbacks. JUCE's Linux window
// runs those callbacks on a clock of its own anyway (to flush repaints: at the display's rate;
// where the display reports none, 60 Hz in the copy the modules build, 100 Hz as JUCE ships),
// and every timer of a module costs wake-ups of its timer thread and of the message thread
// each time it fires. While the editor is in a
// window its own timer therefore stops and the window's callbacks run the tick (a check once a
// second hands it back when they stop coming); without a window (before it is shown, or
// painted into an image by tests and tools) the timer runs it.
// A window X does not show (a host hides a plug-in's window by unmapping its own and keeps the
// view attached) runs no callbacks: while the editor is still in a window whose callbacks
// stopped, nothing ticks at all and no timer of the editor's runs. The first callback after
// any stretch without them (hidden, however briefly, or a stalled loop) runs catchUp, which
// brings the editor's whole picture current before that frame paints.
// In the editor (its own timer started at 60 Hz, calling the tick):
//     qn01::VBlankTicks ticks { *this, *this, [this] { timerCallback(); } };   // the last member
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qn01
{
// Paces a 60 Hz tick on callbacks that come at another, uneven rate: due() tells whether the
// callback at nowMs should tick. Callbacks at least 60 a second give 60 ticks a second on
// average (100 Hz: two ticks in every three callbacks); slower ones tick every time; a stall
// is owed at most one more tick, not one per missed period.
struct TickPacer
{
    static constexpr double periodMs = 1000.0 / 60.0;
    // How early a callback may come and still tick: a display's 60 Hz callbacks, 16 ms apart,
    // tick every time instead of every second time.
    static constexpr double earlyMs = 4.0;

    bool due(double nowMs);

    double lastMs = -1.0; // the last callback's time; negative: none yet
    double owedMs = 0.0;  // time run since the last tick, minus what the ticks were early
};

class VBlankTicks : private juce::Timer, private juce::ComponentListener
{
public:
    // timer: the editor's own timer, running at 60 Hz and calling tick. catchUp: what the first
    // callback after a hidden stretch runs instead of tick (the tick when empty).
    VBlankTicks(juce::Component& editor, juce::Timer& timer, std::function<void()> tick,
                std::function<void()> catchUp = {});
    ~VBlankTicks() override;

    // True while the window's callbacks run the tick (the editor's timer is stopped).
    bool ridingVBlank() const noexcept { return riding; }
    // True while the editor's window sends no callbacks although the editor is in it: nothing
    // ticks until they come again.
    bool windowHidden() const noexcept { return hidden; }

    // Told true when the editor's window turns hidden (its callbacks stopped while the editor is
    // in it) and false when the window shows again (before the catch-up) or the editor leaves
    // it: what only a shown editor needs (an analysis the audio thread runs for it) stops here.
    std::function<void(bool hidden)> onHiddenChange;

private:
    void onVBlank();
    // Once a second while riding, or since the editor was put in a window: callbacks that
    // stopped (or never came) while the editor is in a window (the window is hidden) stop the
    // ticks; callbacks that stopped because the window went, or the editor left it, hand the
    // tick back to the editor's timer.
    void timerCallback() override;
    // The editor was put in a window (the check starts), or left it while hidden (its timer
    // takes the tick again).
    void componentParentHierarchyChanged(juce::Component&) override;
    void handBackToEditorTimer();

    juce::Component& editorComponent;
    juce::Timer& editorTimer;
    std::function<void()> tick, catchUp;
    TickPacer pacer;
    bool riding = false;
    bool hidden = false;
    double lastVBlankMs = 0.0;
    juce::VBlankAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE(VBlankTicks)
};
} // namespace qn01
