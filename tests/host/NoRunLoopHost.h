#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <memory>

namespace korvale::test
{
// A bare VST3 host whose plug-in frame offers no IRunLoop, as a few Linux hosts have it: the
// module is left to run its messages on its own message thread while the host's thread calls
// into its view. Loads a built module with the VST3 interfaces alone (no JUCE on the host's
// side), makes its component and controller and connects them, and shows the editor view in
// an X window of its own (its own X connection), as such a host embeds it.
//
// One thread only (the host's): every call here comes from the thread that loaded the module.
class NoRunLoopHost
{
public:
    enum class HostWindow
    {
        // A plain X window on the host's own X connection, nothing more.
        plainX,
        // The same, destroyed by the host before it detaches the view, as some hosts close
        // it: the module's own requests on its vanished window then fail with X errors.
        plainXDestroyedFirst,
        // A JUCE window of the host with an XEmbed host window in it, as JUCE's own VST3
        // hosting embeds a view: the host's JUCE then talks to the module's window too.
        juceXEmbed
    };

    // Null with error set when the module cannot be loaded or made.
    static std::unique_ptr<NoRunLoopHost> load(const juce::File& bundle, HostWindow kind, juce::String& error);
    ~NoRunLoopHost();

    // Runs audio through the module from a thread of the host's, blocks of blockSize samples at
    // 48 kHz on stereo buses, paced as a sound card paces them (a 220 Hz sine at -12 dBFS into
    // every input), until the host is destroyed; false with error set when the module refuses.
    bool startAudio(juce::String& error, int blockSize = 512);

    enum class HostWindowMapping
    {
        // The view is attached once the host window is viewable, as most hosts do.
        awaited,
        // The view is attached as soon as the host window exists, right after the host asked
        // X to map it: the module makes its window while X may still be mapping the parent.
        notAwaited
    };

    // Makes the editor view, gives it the frame and attaches it to a new host window; false with
    // error set when the module refuses. The host window's top-left sits at position on the
    // screen. Nothing waits here for the editor to show.
    bool openEditor(juce::String& error, juce::Point<int> position = { 20, 20 },
                    HostWindowMapping mapping = HostWindowMapping::awaited);
    // Makes the editor view and gives it the frame, as a host does that asks a view its size
    // before it has a window for it (or never shows it); openEditor starts with this, and
    // closeEditor releases the view. False with error set when the module refuses.
    bool makeEditorView(juce::String& error);
    // Waits until the module's window sits viewable in the host window and has painted
    // something; false with error saying how far it got when that takes longer than timeoutMs.
    // The host's own messages (its JUCE's, with juceXEmbed) run while it waits.
    bool waitUntilEditorShows(int timeoutMs, juce::String& error);
    // Detaches the view (IPlugView::removed), releases it and destroys the host window.
    void closeEditor();
    // Stops the host's audio thread and deactivates the component (nothing when not running).
    void stopAudio();
    // Deletes the instance as a host removing the plug-in does: stops the audio, disconnects,
    // terminates and releases the component and the controller. The editor must be closed.
    void deleteInstance();
    // Unloads the module: the factory released, ModuleExit, the library closed. The instance
    // must be deleted. The destructor does all three steps in this order, those not done yet.
    void unloadModule();

    // How often the module asked the frame for an IRunLoop (and was refused).
    int runLoopRequests() const;
    // X errors any connection of the process met while a host was loaded (the host installs
    // an error handler that lets them pass, as a desktop toolkit does).
    static int xErrorsSeen();

private:
    enum class Showing
    {
        noHostWindow,
        hostWindowHidden,
        moduleWindowHidden,
        unpainted,
        shown
    };

    NoRunLoopHost();
    Showing showing() const;
    bool viewable(unsigned long window) const;

    struct State;
    static void destroyPlainWindow(State& s);
    std::unique_ptr<State> state;
};
} // namespace korvale::test
