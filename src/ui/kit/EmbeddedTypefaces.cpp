/*
 * Turns font files embedded in the module into typefaces, and falls back to a system face when the
 * resource is missing or unreadable. The mono typeface and the medium font each build their
 * typeface once, in a function-local static, so every later call shares that one pointer.
 */
#include "ui/kit/EmbeddedTypefaces.h"

#include "shared/ModuleResources.h"

namespace qn01
{
namespace
{
// Extra spacing of the medium face, as a fraction of the font height.
constexpr float mediumKerning = 0.05f;

juce::Typeface::Ptr standInTypeface(const char* fileName)
{
    const bool mono = juce::String(fileName) == monoTypefaceFile;
    const juce::Font font(mono ? juce::Font::getDefaultMonospacedFontName() : juce::Font::getDefaultSansSerifFontName(),
                          12.0f, juce::Font::plain);
    return font.getTypefacePtr();
}
} // namespace

const char* const monoTypefaceFile = "GeistMono-Regular.ttf";
const char* const mediumTypefaceFile = "Geist-Medium.ttf";

juce::Typeface::Ptr makeEmbeddedTypeface(const char* fileName)
{
    const auto bytes = korvale::findModuleResource(fileName);
    if (bytes.data != nullptr && bytes.size > 0)
        if (auto typeface = juce::Typeface::createSystemTypefaceFor(bytes.data, static_cast<size_t>(bytes.size)))
            return typeface;
    return standInTypeface(fileName);
}

juce::Typeface::Ptr monoTypeface()
{
    static const juce::Typeface::Ptr mono = makeEmbeddedTypeface(monoTypefaceFile);
    return mono;
}

juce::Font mediumFont(float height)
{
    static const juce::Typeface::Ptr medium = makeEmbeddedTypeface(mediumTypefaceFile);
    // Each call builds a new Font around the shared typeface; only the typeface is kept.
    return juce::Font(medium).withHeight(height).withExtraKerningFactor(mediumKerning);
}
} // namespace qn01
