#pragma once

#include "ui/screen/InkButton.h"

#include <functional>

namespace qn01::screen
{
// The A/B button: both slot letters, the shown one in full ink and underlined. A right
// press goes to onRightClick when it is set (the editors open their copy action there) and
// never clicks the button.
class ABButton : public InkButton
{
public:
    ABButton();
    ~ABButton() override = default;

    juce::Font font { 11.0f };
    int shownSlot = 0;                  // 0 = A, 1 = B
    std::function<void()> onRightClick; // a right press; it never clicks the button

    void paintButton(juce::Graphics& g, bool over, bool down) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    bool pressedWithRightButton = false; // the press under way, until its release
};

// A page arrow: a tall narrow triangle.
class ArrowButton : public InkButton
{
public:
    ArrowButton(const juce::String& name, bool pointsRight);
    ~ArrowButton() override = default;

    bool pointsRight;

    void paintButton(juce::Graphics& g, bool over, bool down) override;
};

// A small step arrow beside the preset name.
class StepButton : public InkButton
{
public:
    StepButton(const juce::String& name, bool pointsRight);
    ~StepButton() override = default;

    bool pointsRight;

    void paintButton(juce::Graphics& g, bool over, bool down) override;
};

// An icon fitted into 14 x 11 around the centre, filled or outlined; a short bar under it
// when lit.
class IconButton : public InkButton
{
public:
    IconButton(const juce::String& name, juce::Path icon, bool filled);
    ~IconButton() override = default;

    juce::Path icon;
    bool filled;

    void paintButton(juce::Graphics& g, bool over, bool down) override;
};

// The screen lock: a padlock, closed while toggled on.
class LockButton : public InkButton
{
public:
    LockButton();
    ~LockButton() override = default;

    void paintButton(juce::Graphics& g, bool over, bool down) override;
};

// A page mark: a dot, or a short bar for the current page.
class NavMark : public InkButton
{
public:
    explicit NavMark(const juce::String& name);
    ~NavMark() override = default;

    void paintButton(juce::Graphics& g, bool over, bool down) override;
};
} // namespace qn01::screen
