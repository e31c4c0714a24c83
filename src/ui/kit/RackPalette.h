#pragma once

#include <juce_graphics/juce_graphics.h>

// The named colours of both faceplates and their screens (ARGB). Everything drawn on the
// screen uses screenInk and shows state by alpha alone.
namespace RackPalette
{
// Faceplate engraving and label text, knob ticks, thumb-switch labels.
const juce::Colour engraving { 0xff262b2e };
// Text of a toggled-on text button.
const juce::Colour accentCyan { 0xff71cee9 };
// Ink of everything on the screen, and its dimmed (0.58) and faint (0.16) forms.
const juce::Colour screenInk { 0xff0a1b29 };
const juce::Colour screenInkDim { 0x940a1b29 };
const juce::Colour screenInkFaint { 0x290a1b29 };
// Accent on the screen pages: curves, the internal-detector lamp, the transient pages.
const juce::Colour screenBlue { 0xff13598a };
// Screen background, and the darker blue at the edge of the screen fill.
const juce::Colour screenLight { 0xffc6e7f2 };
const juce::Colour screenShade { 0xff98cbde };
// Red accents: logo, external-sidechain lamp, the VU scale's red zone.
const juce::Colour alertRed { 0xffa62923 };
// The power symbol, lit and unlit.
const juce::Colour powerGreen { 0xff4cbb6c };
const juce::Colour shade2A { 0xff2a2d30 };
// Outer body of the power button and the screen bezel.
const juce::Colour shade0A { 0xff0a0b0c };
// Power-button body gradient: top, middle and bottom.
const juce::Colour shade20 { 0xff202225 };
const juce::Colour shade19 { 0xff191b1d };
const juce::Colour shade14 { 0xff141517 };
// Further greys and an amber kept with the set; nothing in the kit draws with them.
const juce::Colour shade10 { 0xff101112 };
const juce::Colour shade0C { 0xff0c0d0e };
const juce::Colour shade07 { 0xff070808 };
const juce::Colour shade1C { 0xff1c2022 };
const juce::Colour midGrey { 0xff979d9f };
const juce::Colour amber { 0xffe9a13b };
// The compressor editor's pale grey.
const juce::Colour paleGrey { 0xffd9e0df };
} // namespace RackPalette
