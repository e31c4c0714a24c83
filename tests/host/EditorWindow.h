#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace korvale::test
{
// A plug-in's editor as a host shows it: the editor from createEditorIfNeeded() in a real
// top-level window on the X display, driven by real X input (XTest) and read back from the
// screen (XGetImage). Works with any juce::AudioProcessor: an in-process one, or the hosted
// instance of a built module (its editor is then JUCE's VST3 view window around the module's
// own editor). Positions are the editor's design coordinates; they are scaled by what the
// window shows (its width over the design width), so host scale and window size both count.
//
// Message thread only, and only on a display (see support/PrivateDisplay.h). Nothing here
// waits a fixed time: after an input, wait for its effect with waitUntil.
class EditorWindow
{
public:
    // Opens the editor at the top-left of the screen (plus offset) and waits until the window
    // is mapped; designSize is the editor's size at scale 1 (1160 x 329 for both modules).
    explicit EditorWindow(juce::AudioProcessor& processor, juce::Point<int> designSize = { 1160, 329 },
                          juce::Point<int> offset = { 20, 20 });
    ~EditorWindow();

    // Why the window did not open (no display, no editor, the editor already open elsewhere);
    // empty when it is open.
    const juce::String& error() const { return failure; }
    bool isOpen() const;
    juce::AudioProcessorEditor* editor() const { return shownEditor.get(); }

    // Deletes the editor as a host closing its window does, then the window. Safe to repeat.
    void close();

    // Hides or shows the host's top-level window as a host closing and reopening its plug-in
    // window does when it keeps the view attached: unmapped, or mapped again. Returns once the
    // server has done it; the editor learns of it from the server.
    void setTopLevelMapped(bool mapped) const;
    // The same through the host's own toolkit, as a JUCE host hides its plug-in window
    // (setVisible on its top-level component): the host's components hear of it too.
    void setTopLevelVisible(bool visible) const;
    // The host's top-level X window (it holds the module's own window).
    unsigned long topLevelWindow() const;

    // The host's scale factor, as a host passes it to the editor.
    void setHostScale(float scale);
    // The scale the window shows now: its width on screen over the design width.
    float scale() const;
    // Where a design point of the editor is on the screen, in X pixels.
    juce::Point<int> screenPoint(juce::Point<float> design) const;

    // Real pointer input at design coordinates (button 1 left, 3 right).
    void moveTo(juce::Point<float> design) const;
    void press(juce::Point<float> design, int button = 1) const;
    void release(int button = 1) const;
    void click(juce::Point<float> design, int button = 1) const;
    void rightClick(juce::Point<float> design) const { click(design, 3); }
    void doubleClick(juce::Point<float> design) const;
    // Turns the mouse wheel at a design point by notches: towards the user (down, the list's
    // later rows) when positive, away (up) when negative; each notch its own X event.
    void turnWheel(juce::Point<float> design, int notches) const;

    // Real key input to the window under the pointer: printable ASCII text (Shift as needed),
    // or one key by its X keysym name ("Return", "Escape", "Tab", "BackSpace", "z").
    void typeText(const juce::String& text) const;
    void pressKey(const char* keysymName, bool withControl = false, bool withShift = false) const;

    // The window's pixels as the screen shows them (menus on top included), one image pixel
    // per X pixel; and one pixel at a design point.
    juce::Image capture() const;
    juce::Colour pixelAt(juce::Point<float> design) const;
    // Reads one whole row of the window's pixels at a design height off the screen, as a screen
    // recorder or a colour picker does from a connection of its own; false when it could not.
    bool readRow(float designY) const;
    // The capture as a PNG file, to look at a layout; false when nothing could be written.
    bool saveCapture(const juce::File& png) const;

    // Runs the message loop (the module's run loop with it) until done() or the timeout.
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

private:
    struct Connection;
    struct TopLevel;

    juce::Rectangle<int> screenArea() const;
    void sendKey(unsigned long keysym, bool withControl, bool withShift) const;

    juce::Point<int> designSize;
    std::unique_ptr<Connection> x;
    std::unique_ptr<TopLevel> window;
    std::unique_ptr<juce::AudioProcessorEditor> shownEditor;
    juce::String failure;
};
} // namespace korvale::test
