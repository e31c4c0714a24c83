/*
 * Sizes the editor window from two factors: the user's window-size choice, stored in the
 * processor, and the host's scale. The constructor wires the panel's callbacks to the window-size
 * menu and to the processor poll, then applies the stored scale. Every later change updates one of
 * the two factors and calls applyScale again.
 */
#include "transient-shaper/editor/QN02Editor.h"

#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02RackPanel.h"
#include "ui/editor/WindowSizeMenu.h"

namespace
{
// How long the readout shows the chosen window size.
constexpr int windowSizeMessageMs = 2000;
} // namespace

QN02Editor::QN02Editor(QN02Processor& p)
    : juce::AudioProcessorEditor(p),
      processor(p),
      panel(std::make_unique<QN02RackPanel>(p))
{
    addAndMakeVisible(*panel);
    setSize(QN02RackPanel::panelWidth, QN02RackPanel::panelHeight);
    panel->requestWindowSizeMenu = [this] { showWindowSizeMenu(); };
    panel->pollEditorScale = [this] { syncScaleFromProcessor(); };
    userScale = processor.getEditorScale();
    applyScale();
}

QN02Editor::~QN02Editor()
{
    panel.reset();
}

void QN02Editor::resized()
{
    // panel is null only after the destructor has reset it.
    if (panel != nullptr)
        panel->setBounds(getLocalBounds());
}

void QN02Editor::setScaleFactor(float scale)
{
    hostScale = qn01::usableHostScale(scale);
    applyScale();
}

void QN02Editor::applyScale()
{
    qn01::applyEditorScale(*this, panel->chrome.windowSizeChoice, userScale, hostScale);
}

void QN02Editor::showWindowSizeMenu()
{
    qn01::showWindowSizeMenu(*this, panel->chrome.windowSizeChoice, userScale, panel->lookAndFeel,
                             [this](int itemId) { applyWindowSize(itemId); });
}

void QN02Editor::applyWindowSize(int itemId)
{
    const float scale = qn01::windowScaleForItem(itemId);
    // An item with no scale, such as a dismissed menu, changes nothing.
    if (scale <= 0.0f)
        return;
    // The chosen scale is stored through the processor's setting writer and becomes the user
    // scale.
    userScale = qn01::chooseWindowSize(scale, processor.editorScale, &QN02Processor::writeWindowSizeSetting);
    applyScale();
    panel->showMessage(qn01::windowSizeMessage(userScale), windowSizeMessageMs);
}

void QN02Editor::syncScaleFromProcessor()
{
    // Reapplies only when the stored size differs and is adopted, so a timer polling with no
    // change costs nothing.
    if (qn01::adoptStoredWindowSize(userScale, processor.getEditorScale()))
        applyScale();
}
