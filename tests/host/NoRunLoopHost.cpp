/*
 * Loads a VST3 module bundle, makes and connects its component and edit controller, runs audio on
 * a thread of its own, and shows the editor in an X window through a frame that offers no
 * IRunLoop. NoRunLoopHost keeps everything in State, behind a pointer: the library, the module's
 * objects, the audio, the host window, the host's own X connection and a count of IRunLoop
 * queries. The expected order is load, then startAudio, then any number of openEditor,
 * waitUntilEditorShows and closeEditor rounds. Destruction undoes each of these steps in reverse,
 * and also cleans up after a partial load. While any host exists, a handler for the whole process
 * counts X errors instead of letting Xlib end the process.
 */
#include "host/NoRunLoopHost.h"

#include "host/ModuleFactory.h"
#include "support/MessagePump.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

// Xlib after JUCE: its macros (None, Bool...) would rename JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvale::test
{
namespace
{
using namespace Steinberg;

// The interface ids, spelled out so no SDK source must be linked.
const TUID unknownId = INLINE_UID(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
const TUID componentId = INLINE_UID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
const TUID editControllerId = INLINE_UID(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
const TUID connectionPointId = INLINE_UID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
const TUID hostApplicationId = INLINE_UID(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
const TUID plugFrameId = INLINE_UID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
// runLoopId is only compared against, never answered: the frame counts each query for it and then
// refuses it.
const TUID runLoopId = INLINE_UID(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
const TUID contentScaleId = INLINE_UID(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
const TUID audioProcessorId = INLINE_UID(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

// Matched with strcmp against each factory class's category; the first class that yields a
// component is used.
constexpr const char* audioModuleCategory = "Audio Module Class";
// Upper bound for the window system (and a window manager) to map the host window.
constexpr int hostWindowMapTimeoutMs = 10000;

// X errors seen by any connection of the process while a host is loaded. Like a desktop
// toolkit's host, it keeps Xlib's default handler (which ends the process) away.
std::atomic<int> xErrors { 0 };

// Returning 0 lets Xlib go on. The counter is atomic because the module's message thread can hit
// errors on its own connection while the host's thread runs.
int countXError(Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

// The handler is the process's, so it stays while any host is loaded (hosts are made and
// destroyed on one thread), and the one before it returns with the last.
int hostsLoaded = 0;
XErrorHandler handlerBeforeHosts = nullptr;

void countXErrorsWhileLoaded()
{
    // Post-increment, so only the first host installs the handler, and the handler saved is the
    // one in place before any host.
    if (hostsLoaded++ == 0)
        handlerBeforeHosts = XSetErrorHandler(countXError);
}

void restoreXErrorsWhenUnloaded()
{
    // Pre-decrement: the last host to go puts back the handler saved by the first. Load counts in
    // before anything can fail, and every failed load destroys its host, so the count stays
    // balanced.
    if (--hostsLoaded == 0)
        XSetErrorHandler(handlerBeforeHosts);
}

// Compares the raw 16 bytes of the two ids.
bool sameId(const TUID a, const TUID b)
{
    return std::memcmp(a, b, sizeof(TUID)) == 0;
}

// What the host tells the module about itself; it makes no objects for the module.
struct HostApplication final : Vst::IHostApplication
{
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        // Widens each ASCII byte to a TChar, at most 127 of them, so the terminator always fits in
        // the 128-slot String128.
        const char* text = "Korvale bare host";
        size_t i = 0;
        for (; text[i] != 0 && i < 127; ++i)
            name[i] = static_cast<Vst::TChar>(text[i]);
        name[i] = 0;
        return kResultOk;
    }

    // A module that asks the host to make objects for it gets a null object and kNotImplemented.
    tresult PLUGIN_API createInstance(TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kNotImplemented;
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
    {
        // Answers only IHostApplication and FUnknown, handing out this without counting a
        // reference.
        if (sameId(iid, hostApplicationId) || sameId(iid, unknownId))
        {
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }

    // Owned by the host, which outlives every object of the module.
    uint32 PLUGIN_API addRef() override { return 1; }
    // The counts are constant, so release never deletes: the object lives exactly as long as
    // State.
    uint32 PLUGIN_API release() override { return 1; }
};

// The host's JUCE window around an XEmbed host window, as JUCE's VST3 hosting shows a view.
struct EmbeddingWindow final : juce::Component
{
    // Sizes are clamped to at least 1 pixel. addToDesktop gives the component a native peer, which
    // the embedded component needs before it has a host window id to hand out.
    EmbeddingWindow(juce::Point<int> position, int width, int height)
    {
        setOpaque(true);
        addAndMakeVisible(embedded);
        setBounds(position.x, position.y, std::max(1, width), std::max(1, height));
        setVisible(true);
        addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        toFront(true);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    void resized() override { embedded.setBounds(getLocalBounds()); }

    juce::XEmbedComponent embedded { true, false };
};

// The host's audio: a sine through every input bus, stereo, in blocks paced like a sound card's.
struct PacedAudio
{
    // At 48 kHz, a 512-sample block lasts about 10.67 ms and a 256-sample block about 5.33 ms.
    static constexpr double sampleRate = 48000.0;

    // Order: get the processor, ask for stereo on every bus, set up processing, allocate buffers,
    // activate, start processing, and only then start the thread. Any refusal returns before
    // activation, so stop has nothing to undo.
    bool start(Vst::IComponent& component, int32 blockSizeIn, juce::String& error)
    {
        blockSize = blockSizeIn;
        // The reference gained here is released in stop.
        component.queryInterface(audioProcessorId, reinterpret_cast<void**>(&processor));
        if (processor == nullptr)
        {
            error = "the component has no audio processor";
            return false;
        }
        // Every audio bus in each direction is asked for a stereo arrangement.
        std::vector<Vst::SpeakerArrangement> inputArrangements(
            static_cast<size_t>(component.getBusCount(Vst::kAudio, Vst::kInput)), Vst::SpeakerArr::kStereo);
        std::vector<Vst::SpeakerArrangement> outputArrangements(
            static_cast<size_t>(component.getBusCount(Vst::kAudio, Vst::kOutput)), Vst::SpeakerArr::kStereo);
        if (processor->setBusArrangements(inputArrangements.data(), static_cast<int32>(inputArrangements.size()),
                                          outputArrangements.data(), static_cast<int32>(outputArrangements.size()))
            != kResultTrue)
        {
            error = "the module refused stereo buses";
            return false;
        }
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
        if (processor->setupProcessing(setup) != kResultOk)
        {
            error = "the module refused the processing set-up";
            return false;
        }
        for (auto direction : { Vst::kInput, Vst::kOutput })
        {
            auto& buses = direction == Vst::kInput ? inputs : outputs;
            for (int32 b = 0; b < component.getBusCount(Vst::kAudio, direction); ++b)
            {
                Vst::BusInfo info {};
                // Buffers are sized from the channel count the module reports for each bus, not
                // from the stereo that was asked for.
                component.getBusInfo(Vst::kAudio, direction, b, info);
                Bus bus;
                bus.samples.assign(static_cast<size_t>(info.channelCount),
                                   std::vector<float>(static_cast<size_t>(blockSize), 0.0f));
                // channels holds pointers into the per-channel vectors owned by samples, in the
                // form AudioBusBuffers wants.
                for (auto& channel : bus.samples)
                    bus.channels.push_back(channel.data());
                buses.push_back(std::move(bus));
            }
        }
        inputBuffers.resize(inputs.size());
        outputBuffers.resize(outputs.size());
        for (size_t b = 0; b < inputs.size(); ++b)
            inputBuffers[b].numChannels = static_cast<int32>(inputs[b].channels.size());
        for (size_t b = 0; b < outputs.size(); ++b)
            outputBuffers[b].numChannels = static_cast<int32>(outputs[b].channels.size());
        // The channel pointer arrays are taken only once every bus has been pushed.
        for (size_t b = 0; b < inputs.size(); ++b)
            inputBuffers[b].channelBuffers32 = inputs[b].channels.data();
        for (size_t b = 0; b < outputs.size(); ++b)
            outputBuffers[b].channelBuffers32 = outputs[b].channels.data();

        // Activation comes before setProcessing(true); stop undoes the two in reverse order.
        component.setActive(true);
        processor->setProcessing(true);
        active = &component;
        running = true;
        // The thread captures this; PacedAudio lives inside State, behind a unique_ptr, so it
        // never moves while the thread runs.
        thread = std::thread([this] { run(); });
        return true;
    }

    void stop()
    {
        // Does nothing when start never reached activation, and calling it again does nothing
        // more, since active is cleared.
        if (active == nullptr)
            return;
        // join waits for the block in flight, so no process call overlaps setProcessing(false) or
        // setActive(false).
        running = false;
        thread.join();
        processor->setProcessing(false);
        active->setActive(false);
        active = nullptr;
        processor->release();
        processor = nullptr;
    }

    void run()
    {
        // For example, 512 / 48000 s becomes a steady_clock duration of about 10.667 ms.
        const auto blockTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(blockSize / sampleRate));
        // next moves by a fixed step rather than from now, so time spent in process causes no
        // drift; after an overrun, sleep_until returns at once and the blocks catch up.
        auto next = std::chrono::steady_clock::now();
        double phase = 0.0;
        while (running)
        {
            for (int32 i = 0; i < blockSize; ++i)
            {
                const auto sample = static_cast<float>(0.25 * std::sin(phase));
                // The phase advances 2π·220/48000 ≈ 0.0288 rad per sample and wraps into [0, 2π).
                // The same sample goes to every channel of every input bus; outputs are never
                // read.
                phase = std::fmod(phase + 2.0 * juce::MathConstants<double>::pi * 220.0 / sampleRate,
                                  2.0 * juce::MathConstants<double>::pi);
                for (auto& bus : inputs)
                    for (auto& channel : bus.samples)
                        channel[static_cast<size_t>(i)] = sample;
            }
            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = static_cast<int32>(inputBuffers.size());
            data.numOutputs = static_cast<int32>(outputBuffers.size());
            data.inputs = inputBuffers.data();
            data.outputs = outputBuffers.data();
            processor->process(data);
            next += blockTime;
            std::this_thread::sleep_until(next);
        }
    }

    // samples owns the audio; channels is the float* array handed to AudioBusBuffers.
    struct Bus
    {
        std::vector<std::vector<float>> samples;
        std::vector<float*> channels;
    };

    int32 blockSize = 512;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IComponent* active = nullptr;
    std::vector<Bus> inputs, outputs;
    std::vector<Vst::AudioBusBuffers> inputBuffers, outputBuffers;
    std::atomic<bool> running { false };
    std::thread thread;
};
} // namespace

struct NoRunLoopHost::State
{
    // The frame the view gets: it resizes the host window, and offers no IRunLoop.
    struct Frame final : IPlugFrame
    {
        explicit Frame(State& hostIn) : host(hostIn) {}

        // Resizes the host window first, then tells the view its new size and returns the view's
        // result.
        tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
        {
            if (view == nullptr || newSize == nullptr)
                return kInvalidArgument;
            host.resizeWindow(newSize->getWidth(), newSize->getHeight());
            return view->onSize(newSize);
        }

        tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
        {
            // Counted before the refusal, and atomically, since the module may ask from its own
            // thread; the tests expect at least one request per attach.
            if (sameId(iid, runLoopId))
                ++host.runLoopRequests;
            if (sameId(iid, plugFrameId) || sameId(iid, unknownId))
            {
                *object = this;
                return kResultOk;
            }
            *object = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        State& host;
    };

    // Does nothing before a window exists, or for sizes that are zero or negative.
    void resizeWindow(int32 width, int32 height)
    {
        if (display == nullptr || window == 0 || width <= 0 || height <= 0)
            return;
        if (kind == HostWindow::juceXEmbed)
        {
            // The host's components belong to its message thread, whichever thread asks.
            juce::MessageManager::callAsync(
                [safe = juce::Component::SafePointer<EmbeddingWindow>(embedding.get()), width, height] {
                    // If closeEditor has reset the embedding window before this call runs, the
                    // resize is dropped.
                    if (safe != nullptr)
                        safe->setSize(width, height);
                });
            return;
        }
        // A plain window is resized directly on the host's connection; the flush sends the request
        // without waiting for another.
        XResizeWindow(display, window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        XFlush(display);
    }

    // Teardown does not rely on member order: the destructor unloads the library explicitly, after
    // the module's objects are released.
    std::unique_ptr<ModuleLibrary> library;
    HostApplication application;
    Frame frame { *this };
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    IPlugView* view = nullptr;
    // Set only when attached() returned kResultTrue; it decides whether closeEditor calls
    // removed().
    bool viewAttached = false;
    PacedAudio audio;
    HostWindow kind = HostWindow::plainX;
    std::unique_ptr<EmbeddingWindow> embedding;
    // The host's own X connection, apart from any connection the module or JUCE opens.
    Display* display = nullptr;
    // The X window the view is attached to.
    ::Window window = 0;
    std::atomic<int> runLoopRequests { 0 };
};

NoRunLoopHost::NoRunLoopHost() : state(std::make_unique<State>()) {}

std::unique_ptr<NoRunLoopHost> NoRunLoopHost::load(const juce::File& bundle, HostWindow kind, juce::String& error)
{
    // From here on, every early return destroys host, and its destructor undoes whatever steps
    // were done.
    std::unique_ptr<NoRunLoopHost> host(new NoRunLoopHost());
    auto& s = *host->state;
    s.kind = kind;
    // Counted before XOpenDisplay, so the destructor's restore balances even when no display
    // opens.
    countXErrorsWhileLoaded();
    s.display = XOpenDisplay(nullptr);
    if (s.display == nullptr)
    {
        error = "no X display";
        return nullptr;
    }
    s.library = ModuleLibrary::open(bundle, error);
    if (s.library == nullptr)
        return nullptr;

    auto& factory = s.library->factory();
    for (int32 i = 0; i < factory.countClasses() && s.component == nullptr; ++i)
    {
        PClassInfo info {};
        if (factory.getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, audioModuleCategory) == 0)
            factory.createInstance(info.cid, componentId, reinterpret_cast<void**>(&s.component));
    }
    // The component is initialized with the host application as its context; a class that yields
    // no component ends the load.
    if (s.component == nullptr || s.component->initialize(&s.application) != kResultOk)
    {
        error = "the module made no component";
        return nullptr;
    }

    TUID controllerClass {};
    // The controller class comes from the component; it is then created and initialized with the
    // same host context.
    if (s.component->getControllerClassId(controllerClass) != kResultOk
        || factory.createInstance(controllerClass, editControllerId, reinterpret_cast<void**>(&s.controller))
               != kResultOk
        || s.controller == nullptr || s.controller->initialize(&s.application) != kResultOk)
    {
        error = "the module made no edit controller";
        return nullptr;
    }

    // Both connection points are required. The references gained here are released in
    // deleteInstance.
    s.component->queryInterface(connectionPointId, reinterpret_cast<void**>(&s.componentPoint));
    s.controller->queryInterface(connectionPointId, reinterpret_cast<void**>(&s.controllerPoint));
    if (s.componentPoint == nullptr || s.controllerPoint == nullptr)
    {
        error = "the component and controller cannot be connected";
        return nullptr;
    }
    // Connected in both directions, so messages can flow either way between component and
    // controller.
    s.componentPoint->connect(s.controllerPoint);
    s.controllerPoint->connect(s.componentPoint);
    return host;
}

NoRunLoopHost::~NoRunLoopHost()
{
    // Teardown order: editor before instance, instance before library, and the display closed only
    // once its windows are destroyed. The error handler is restored last.
    closeEditor();
    deleteInstance();
    unloadModule();
    auto& s = *state;
    if (s.display != nullptr)
        XCloseDisplay(s.display);
    restoreXErrorsWhenUnloaded();
}

void NoRunLoopHost::stopAudio()
{
    state->audio.stop();
}

void NoRunLoopHost::deleteInstance()
{
    auto& s = *state;
    // Audio stops first, so no process call runs while the pair is disconnected or terminated.
    stopAudio();
    if (s.componentPoint != nullptr && s.controllerPoint != nullptr)
    {
        s.componentPoint->disconnect(s.controllerPoint);
        s.controllerPoint->disconnect(s.componentPoint);
    }
    // exchange clears each field before the release, so a second deleteInstance, as the destructor
    // makes, finds nothing to release.
    for (auto* point : { std::exchange(s.componentPoint, nullptr), std::exchange(s.controllerPoint, nullptr) })
        if (point != nullptr)
            point->release();
    // The controller is terminated and released before the component.
    if (auto* controller = std::exchange(s.controller, nullptr))
    {
        controller->terminate();
        controller->release();
    }
    if (auto* component = std::exchange(s.component, nullptr))
    {
        component->terminate();
        component->release();
    }
}

void NoRunLoopHost::unloadModule()
{
    // Runs only after deleteInstance in the destructor, so no object of the module outlives its
    // code.
    state->library.reset();
}

bool NoRunLoopHost::startAudio(juce::String& error, int blockSize)
{
    return state->audio.start(*state->component, static_cast<int32>(blockSize), error);
}

bool NoRunLoopHost::makeEditorView(juce::String& error)
{
    auto& s = *state;
    // Any previous view and window are let go before a new view is made.
    closeEditor();
    s.view = s.controller->createView(Vst::ViewType::kEditor);
    if (s.view == nullptr)
    {
        error = "the module made no editor view";
        return false;
    }
    // A view that rejects X11 window ids stays in s.view; the next closeEditor releases it.
    if (s.view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        error = "the view does not take an X window";
        return false;
    }
    // The frame is set before attached(), so resizeView calls made during attach already reach the
    // host.
    s.view->setFrame(&s.frame);
    // As JUCE's hosting does: the scale first, then the size it gives.
    IPlugViewContentScaleSupport* scaling = nullptr;
    s.view->queryInterface(contentScaleId, reinterpret_cast<void**>(&scaling));
    if (scaling != nullptr)
    {
        // The scale is fixed at 1.0, and the reference gained from queryInterface is released at
        // once.
        scaling->setContentScaleFactor(1.0f);
        scaling->release();
    }
    return true;
}

bool NoRunLoopHost::openEditor(juce::String& error, juce::Point<int> position, HostWindowMapping mapping)
{
    auto& s = *state;
    if (! makeEditorView(error))
        return false;

    // These values stay only when getSize does not fill the rectangle in.
    ViewRect size { 0, 0, 1160, 329 };
    s.view->getSize(&size);
    if (s.kind == HostWindow::juceXEmbed)
    {
        // With the XEmbed kind, the view's window is the host window id of JUCE's XEmbedComponent;
        // otherwise it is a plain child of the root window.
        s.embedding = std::make_unique<EmbeddingWindow>(position, size.getWidth(), size.getHeight());
        s.window = s.embedding->embedded.getHostWindowID();
    }
    else
    {
        // Zero border and a black background: showing() treats an all-black middle row as
        // unpainted.
        s.window = XCreateSimpleWindow(s.display, DefaultRootWindow(s.display), position.x, position.y,
                                       static_cast<unsigned int>(std::max(1, size.getWidth())),
                                       static_cast<unsigned int>(std::max(1, size.getHeight())), 0, 0,
                                       BlackPixel(s.display, DefaultScreen(s.display)));
        // The window exists before the module hears of it (a module's request naming a window
        // the server has not made yet fails); its mapping is asked for, and awaited only where
        // the host waits for its window to show.
        XSync(s.display, False);
        XMapWindow(s.display, s.window);
        XFlush(s.display);
    }
    // A host embeds the view in a window it shows (a window manager may take a moment).
    if (mapping == HostWindowMapping::awaited
        && ! pumpUntil([&] { return viewable(s.window); }, hostWindowMapTimeoutMs))
    {
        // The unmapped window stays in s.window, so the next closeEditor destroys it.
        error = "the host window was not mapped";
        return false;
    }

    // The X window id is passed as the view's parent, cast to a pointer as IPlugView expects.
    s.viewAttached = s.view->attached(reinterpret_cast<void*>(s.window), kPlatformTypeX11EmbedWindowID) == kResultTrue;
    if (! s.viewAttached)
    {
        error = "the view refused the host window";
        return false;
    }
    // The host confirms the size the view asked for, as hosts do after attaching.
    if (s.view->getSize(&size) == kResultOk)
        s.view->onSize(&size);
    return true;
}

bool NoRunLoopHost::waitUntilEditorShows(int timeoutMs, juce::String& error)
{
    // Polls showing() while pumping messages. On timeout, the error names the last stage reached.
    if (pumpUntil([this] { return showing() == Showing::shown; }, timeoutMs))
        return true;
    // Indexed by the Showing value, in the order showing() checks its stages. For example,
    // moduleWindowHidden gives "no module window is viewable in the host window"; shown gives "".
    static const char* const states[] = { "there is no host window", "the host window is not viewable",
                                          "no module window is viewable in the host window",
                                          "the module's window shows nothing", "" };
    error = juce::String("the editor did not show within ") + juce::String(timeoutMs)
            + " ms: " + states[static_cast<int>(showing())];
    return false;
}

bool NoRunLoopHost::viewable(::Window window) const
{
    XWindowAttributes attributes {};
    // IsViewable needs the window and every one of its ancestors mapped; a failed query counts as
    // not viewable.
    return XGetWindowAttributes(state->display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Checks in turn: the host window exists, it is viewable, some child of it is viewable, and its
// middle row holds a non-black pixel.
NoRunLoopHost::Showing NoRunLoopHost::showing() const
{
    auto& s = *state;
    if (s.window == 0)
        return Showing::noHostWindow;
    if (! viewable(s.window))
        return Showing::hostWindowHidden;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    bool mapped = false;
    // Any one viewable child is enough. The children array Xlib returns is freed with XFree.
    if (XQueryTree(s.display, s.window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && ! mapped; ++i)
            mapped = viewable(children[i]);
        if (children != nullptr)
            XFree(children);
    }
    if (! mapped)
        return Showing::moduleWindowHidden;

    // Painted: the middle row of the host window shows something other than its black.
    XWindowAttributes hostWindow {};
    // A window of zero width has no row to read.
    if (XGetWindowAttributes(s.display, s.window, &hostWindow) == 0 || hostWindow.width <= 0)
        return Showing::unpainted;
    // Reads one row, the middle one: for a window 329 pixels high, that is row 164.
    XImage* row = XGetImage(s.display, s.window, 0, hostWindow.height / 2, static_cast<unsigned int>(hostWindow.width),
                            1, AllPlanes, ZPixmap);
    if (row == nullptr)
        return Showing::unpainted;
    bool painted = false;
    for (int x = 0; x < hostWindow.width && ! painted; ++x)
        painted = (XGetPixel(row, x, 0) & 0xffffffu) != 0;
    XDestroyImage(row);
    return painted ? Showing::shown : Showing::unpainted;
}

void NoRunLoopHost::destroyPlainWindow(State& s)
{
    // XSync makes sure the server has destroyed the window before the caller goes on, for example
    // before removed() in the destroyed-first kind.
    XDestroyWindow(s.display, s.window);
    XSync(s.display, False);
    s.window = 0;
}

void NoRunLoopHost::closeEditor()
{
    auto& s = *state;
    // JUCE's hosting hands the module's window back to the root window before it detaches.
    if (s.embedding != nullptr)
        s.embedding->embedded.removeClient();
    // This kind destroys the plain window before the view hears removed(), unlike the others,
    // which detach first.
    if (s.kind == HostWindow::plainXDestroyedFirst && s.window != 0)
        destroyPlainWindow(s);
    if (s.view != nullptr)
    {
        // removed() is called only for a view that was attached, and the flag is cleared in the
        // same step.
        if (std::exchange(s.viewAttached, false))
            s.view->removed();
        s.view->setFrame(nullptr);
        s.view->release();
        s.view = nullptr;
    }
    // Resetting the embedding window destroys JUCE's window, with its host window, after the view
    // is released.
    if (s.embedding != nullptr)
        s.embedding.reset();
    else if (s.window != 0)
        destroyPlainWindow(s);
    // Cleared in every branch, so calling closeEditor again does nothing more.
    s.window = 0;
}

int NoRunLoopHost::xErrorsSeen()
{
    // One count for the whole process, shared by every host; callers compare readings taken before
    // and after a run.
    return xErrors.load();
}

int NoRunLoopHost::runLoopRequests() const
{
    // Counts every IRunLoop query the frame has received since this host was loaded.
    return state->runLoopRequests.load();
}
} // namespace korvale::test
