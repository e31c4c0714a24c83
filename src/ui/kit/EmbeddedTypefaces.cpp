#include "ui/kit/EmbeddedTypefaces.h"

#include <atomic>

namespace qn01
{
namespace
{
std::atomic<ResourceLookup> registeredLookup { nullptr };

// Extra spacing of the medium face, as a fraction of the font height.
constexpr float mediumKerning = 0.05f;

juce::Typeface::Ptr standInTypeface(const char* resourceName)
{
    const bool mono = juce::String(resourceName) == monoTypefaceResource;
    const juce::Font font(mono ? juce::Font::getDefaultMonospacedFontName()
                               : juce::Font::getDefaultSansSerifFontName(),
                          12.0f, juce::Font::plain);
    return font.getTypefacePtr();
}
} // namespace

const char* const monoTypefaceResource = "GeistMonoRegular_ttf";
const char* const mediumTypefaceResource = "GeistMedium_ttf";

void setResourceLookup(ResourceLookup lookup)
{
    registeredLookup.store(lookup);
}

juce::Typeface::Ptr makeEmbeddedTypeface(const char* resourceName)
{
    if (auto lookup = registeredLookup.load())
    {
        int size = 0;
        if (const char* data = lookup(resourceName, size); data != nullptr && size > 0)
            if (auto typeface = juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size)))
                return typeface;
    }
    return standInTypeface(resourceName);
}

juce::Font mediumFont(float height)
{
    // Made once per module and kept until it is unloaded.
    static const juce::Typeface::Ptr medium = makeEmbeddedTypeface(mediumTypefaceResource);
    return juce::Font(medium).withHeight(height).withExtraKerningFactor(mediumKerning);
}
} // namespace qn01
