#include "host/EditorWindow.h"

#include "support/MessagePump.h"

#include <cmath>
#include <cstdlib>

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace korvale::test
{
namespace
{
// Upper bound for the window system to map the window.
constexpr int mapTimeoutMs = 10000;
// Upper bound for a window manager to let a click's pointer events through.
constexpr juce::uint32 pointerTimeoutMs = 2000;

unsigned int buttonMask(int button)
{
    return button >= 1 && button <= 5 ? static_cast<unsigned int>(Button1Mask) << (button - 1) : 0u;
}

// One channel of a true-colour pixel, by its mask, scaled to 0..255.
juce::uint8 channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const auto bits = mask >> shift;
    return static_cast<juce::uint8>(((pixel >> shift) & bits) * 255u / bits);
}

juce::Colour colourAt(XImage& shot, int px, int py)
{
    const auto pixel = XGetPixel(&shot, px, py);
    return { channel(pixel, shot.red_mask), channel(pixel, shot.green_mask), channel(pixel, shot.blue_mask) };
}
} // namespace

// The harness's own X connection: the input it sends comes from "the user", not from JUCE.
struct EditorWindow::Connection
{
    Display* display = XOpenDisplay(nullptr);

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    void flush() const { XSync(display, False); }

    // The pointer buttons this harness holds down, as X's state mask.
    unsigned int buttonsDown = 0;

    // A window manager may hold a press back for a moment (its own grab on a click) while the
    // events after it queue up, and key events pass: keys sent right after a click would reach
    // the window before it. So each button event waits until the server has taken it, as a
    // hand's slower clicks do.
    void waitForPointerEvents() const
    {
        constexpr unsigned int allButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
        const auto deadline = juce::Time::getMillisecondCounter() + pointerTimeoutMs;
        for (;;)
        {
            ::Window root = 0, child = 0;
            int rootX = 0, rootY = 0, x = 0, y = 0;
            unsigned int mask = 0;
            if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask)
                    == False
                || (mask & allButtons) == buttonsDown || juce::Time::getMillisecondCounter() > deadline)
                return;
            juce::Thread::sleep(1);
        }
    }
};

// The host's top-level window: it holds the editor at its origin and follows its size,
// transform included, as a host's plug-in window does.
struct EditorWindow::TopLevel : juce::Component
{
    TopLevel() { setOpaque(true); }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    void childBoundsChanged(juce::Component* child) override
    {
        if (child != nullptr)
            setSize(std::max(1, child->getBoundsInParent().getRight()),
                    std::max(1, child->getBoundsInParent().getBottom()));
    }
};

EditorWindow::EditorWindow(juce::AudioProcessor& processor, juce::Point<int> design, juce::Point<int> offset)
    : designSize(design),
      x(std::make_unique<Connection>())
{
    if (x->display == nullptr)
    {
        failure = "no X display";
        return;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (XTestQueryExtension(x->display, &eventBase, &errorBase, &major, &minor) == False)
    {
        failure = "the X server has no XTest extension";
        return;
    }

    // A host shows one editor per instance; a second window would own the first one's editor.
    if (processor.getActiveEditor() != nullptr)
    {
        failure = "the processor's editor is already open";
        return;
    }
    shownEditor.reset(processor.createEditorIfNeeded());
    if (shownEditor == nullptr)
    {
        failure = "the processor gives no editor";
        return;
    }

    window = std::make_unique<TopLevel>();
    window->addAndMakeVisible(*shownEditor);
    shownEditor->setTopLeftPosition(0, 0);
    window->childBoundsChanged(shownEditor.get());
    window->setTopLeftPosition(offset.x, offset.y);
    window->setVisible(true);
    window->addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    window->toFront(true);

    const bool mapped = waitUntil(
        [this] {
            auto* peer = window->getPeer();
            if (peer == nullptr || ! window->isShowing())
                return false;
            XWindowAttributes attributes {};
            const auto handle = reinterpret_cast<::Window>(peer->getNativeHandle());
            return XGetWindowAttributes(x->display, handle, &attributes) != 0 && attributes.map_state == IsViewable;
        },
        mapTimeoutMs);
    if (! mapped)
        failure = "the window was not mapped";
}

EditorWindow::~EditorWindow()
{
    close();
}

bool EditorWindow::isOpen() const
{
    return failure.isEmpty() && shownEditor != nullptr && window != nullptr && window->isShowing();
}

void EditorWindow::close()
{
    if (window != nullptr && shownEditor != nullptr)
        window->removeChildComponent(shownEditor.get());
    // The editor's destructor tells its processor (editorBeingDeleted), as a host's close does.
    shownEditor.reset();
    window.reset();
}

unsigned long EditorWindow::topLevelWindow() const
{
    if (window == nullptr || window->getPeer() == nullptr)
        return 0;
    return reinterpret_cast<::Window>(window->getPeer()->getNativeHandle());
}

void EditorWindow::setTopLevelMapped(bool mapped) const
{
    const auto handle = topLevelWindow();
    if (handle == 0)
        return;
    if (mapped)
        XMapWindow(x->display, handle);
    else
        XUnmapWindow(x->display, handle);
    x->flush();
}

void EditorWindow::setTopLevelVisible(bool visible) const
{
    if (window == nullptr)
        return;
    // JUCE hides or shows the window, telling the host's components (JUCE's view window around
    // the module's among them, which asks the module for its size), and leaves its requests
    // queued on the host's connection until that next waits for a reply. One that does (the
    // window's state) sends them now, in their order: the server has done them on return.
    window->setVisible(visible);
    if (auto* peer = window->getPeer())
        peer->isMinimised();
}

void EditorWindow::setHostScale(float scale)
{
    if (shownEditor != nullptr)
        shownEditor->setScaleFactor(scale);
}

juce::Rectangle<int> EditorWindow::screenArea() const
{
    if (window == nullptr || window->getPeer() == nullptr)
        return {};
    const auto handle = reinterpret_cast<::Window>(window->getPeer()->getNativeHandle());
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(x->display, handle, &attributes) == 0)
        return {};
    int rootX = 0;
    int rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates(x->display, handle, DefaultRootWindow(x->display), 0, 0, &rootX, &rootY, &child);
    return { rootX, rootY, attributes.width, attributes.height };
}

float EditorWindow::scale() const
{
    return static_cast<float>(screenArea().getWidth()) / static_cast<float>(designSize.x);
}

juce::Point<int> EditorWindow::screenPoint(juce::Point<float> design) const
{
    const auto area = screenArea();
    const float s = scale();
    return { area.getX() + juce::roundToInt(std::floor(design.x * s)),
             area.getY() + juce::roundToInt(std::floor(design.y * s)) };
}

void EditorWindow::moveTo(juce::Point<float> design) const
{
    const auto p = screenPoint(design);
    XTestFakeMotionEvent(x->display, -1, p.x, p.y, CurrentTime);
    x->flush();
}

void EditorWindow::press(juce::Point<float> design, int button) const
{
    moveTo(design);
    XTestFakeButtonEvent(x->display, static_cast<unsigned>(button), True, CurrentTime);
    x->buttonsDown |= buttonMask(button);
    x->flush();
    x->waitForPointerEvents();
}

void EditorWindow::release(int button) const
{
    XTestFakeButtonEvent(x->display, static_cast<unsigned>(button), False, CurrentTime);
    x->buttonsDown &= ~buttonMask(button);
    x->flush();
    x->waitForPointerEvents();
}

void EditorWindow::click(juce::Point<float> design, int button) const
{
    press(design, button);
    release(button);
}

void EditorWindow::doubleClick(juce::Point<float> design) const
{
    click(design);
    click(design);
}

void EditorWindow::turnWheel(juce::Point<float> design, int notches) const
{
    // X reports the wheel as buttons 4 (up) and 5 (down), one press and release a notch.
    const int button = notches < 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i)
        click(design, button);
}

void EditorWindow::sendKey(unsigned long keysym, bool withControl, bool withShift) const
{
    const auto code = XKeysymToKeycode(x->display, keysym);
    if (code == 0)
        return;
    // The keysym on the key's second level needs Shift.
    const bool shifted = withShift
                         || (XkbKeycodeToKeysym(x->display, code, 0, 0) != keysym
                             && XkbKeycodeToKeysym(x->display, code, 0, 1) == keysym);
    const auto shift = XKeysymToKeycode(x->display, XK_Shift_L);
    const auto control = XKeysymToKeycode(x->display, XK_Control_L);
    if (withControl)
        XTestFakeKeyEvent(x->display, control, True, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(x->display, shift, True, CurrentTime);
    XTestFakeKeyEvent(x->display, code, True, CurrentTime);
    XTestFakeKeyEvent(x->display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(x->display, shift, False, CurrentTime);
    if (withControl)
        XTestFakeKeyEvent(x->display, control, False, CurrentTime);
    x->flush();
}

void EditorWindow::typeText(const juce::String& text) const
{
    // Printable ASCII keysyms equal their character codes.
    for (const auto c : text)
        if (c >= 0x20 && c < 0x7f)
            sendKey(static_cast<unsigned long>(c), false, false);
}

void EditorWindow::pressKey(const char* keysymName, bool withControl, bool withShift) const
{
    const auto keysym = XStringToKeysym(keysymName);
    if (keysym != NoSymbol)
        sendKey(keysym, withControl, withShift);
}

juce::Image EditorWindow::capture() const
{
    const auto area = screenArea();
    if (area.isEmpty())
        return {};
    XImage* shot =
        XGetImage(x->display, DefaultRootWindow(x->display), area.getX(), area.getY(),
                  static_cast<unsigned>(area.getWidth()), static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};

    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    for (int py = 0; py < area.getHeight(); ++py)
        for (int px = 0; px < area.getWidth(); ++px)
            image.setPixelAt(px, py, colourAt(*shot, px, py));
    XDestroyImage(shot);
    return image;
}

juce::Colour EditorWindow::pixelAt(juce::Point<float> design) const
{
    const auto area = screenArea();
    const auto p = screenPoint(design) - area.getPosition();
    if (! area.withZeroOrigin().contains(p))
        return {};
    XImage* shot = XGetImage(x->display, DefaultRootWindow(x->display), area.getX() + p.x, area.getY() + p.y, 1, 1,
                             AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};
    const auto colour = colourAt(*shot, 0, 0);
    XDestroyImage(shot);
    return colour;
}

bool EditorWindow::readRow(float designY) const
{
    const auto area = screenArea();
    const auto p = screenPoint({ 0.0f, designY }) - area.getPosition();
    if (area.isEmpty() || ! area.withZeroOrigin().contains(p))
        return false;
    XImage* shot = XGetImage(x->display, DefaultRootWindow(x->display), area.getX(), area.getY() + p.y,
                             static_cast<unsigned>(area.getWidth()), 1, AllPlanes, ZPixmap);
    if (shot == nullptr)
        return false;
    XDestroyImage(shot);
    return true;
}

bool EditorWindow::saveCapture(const juce::File& png) const
{
    const auto image = capture();
    if (! image.isValid())
        return false;
    png.deleteFile();
    juce::FileOutputStream out(png);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

bool EditorWindow::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    return pumpUntil(done, timeoutMs);
}
} // namespace korvale::test
