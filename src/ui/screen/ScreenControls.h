#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qn01::screen
{
// A framed text command on the screen ("LOAD", "SAVE"); inverted while pressed.
class TextAction : public juce::TextButton
{
public:
    explicit TextAction(const juce::String& name);
    ~TextAction() override = default;

    juce::Font font { 10.0f };

    void paintButton(juce::Graphics& g, bool over, bool down) override;
};

// A percentage set by dragging up and down: "caption  NN %" with a dotted underline.
class ScreenSetting : public juce::Slider
{
public:
    ScreenSetting(const juce::String& name, const juce::String& caption, double resetValue);
    ~ScreenSetting() override = default;

    juce::Font font { 9.5f };
    juce::String caption;

    void paint(juce::Graphics& g) override;
};

// The one-line name field of the save screens: screen ink on the screen, an underline that
// darkens with focus, and a filter that keeps every insertion usable as a file name.
class ScreenTextField : public juce::TextEditor
{
public:
    // Drops path separators and characters Windows refuses in file names, turns tabs and
    // line breaks into spaces and keeps the whole text within maxLength characters. It
    // works per insertion, so it cannot judge a whole name ("." or ".."): the save flows
    // check the finished name where they build the file path.
    class FileNameFilter : public juce::TextEditor::InputFilter
    {
    public:
        static constexpr int maxLength = 60;
        juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override;

        // The rules applied to one piece of text: what of input may go in where room
        // characters are left.
        static juce::String filterText(const juce::String& input, int room);
    };

    explicit ScreenTextField(const juce::String& name);
    ~ScreenTextField() override = default;

    FileNameFilter filter;

    void paintOverChildren(juce::Graphics& g) override;
    // A click that focuses the field keeps the focus there when the window's focus notices
    // come in late (see WindowRefocus.h).
    void mouseDown(const juce::MouseEvent& e) override;
};

// Swallows every click in its bounds while shown; the editors show it over the screen right
// after a double-click load so the second click cannot land on the page that opens.
class ClickShield : public juce::Component
{
public:
    ClickShield();
    ~ClickShield() override = default;

    // Hides the shield if it still exists; safe to call after it was destroyed.
    std::function<void()> hideLater;
};
} // namespace qn01::screen

namespace qn01
{
// Icons of the screen buttons, in their own units (the buttons fit them).
juce::Path makeInfoIcon();
juce::Path makeListIcon();

// The outline of an SVG document, or an empty path when the bytes are no usable SVG.
juce::Path pathFromSvgData(const char* data, int size);
} // namespace qn01
