/*
 * Builds the factory preset list from a module's embedded resources. It parses each matching file
 * with the guarded XML reader and keeps the file's full text for loading later.
 */
#include "shared/FactoryPresetList.h"

#include "shared/PresetSort.h"
#include "shared/XmlGuard.h"

namespace korvale
{
namespace
{
// Where a preset text names no category.
const char* const fallbackCategory = "Utility";
} // namespace

PresetArray factoryPresetsFrom(const ResourceTable& resources, const juce::String& extension,
                               const juce::StringArray& categoryOrder)
{
    PresetArray presets;

    for (int i = 0; i < resources.count; ++i)
    {
        const juce::String fileName(resources.fileNames[i]);
        if (! fileName.endsWithIgnoreCase(extension))
            continue;

        const auto bytes = findResource(resources, resources.identifiers[i]);
        const auto text = juce::String::fromUTF8(bytes.data, bytes.size);
        const auto xml = parseXmlSafely(text);
        // A resource that fails to parse is skipped without notice.
        if (xml == nullptr)
            continue;

        PresetEntry entry;
        entry.category = xml->getStringAttribute("category", fallbackCategory);
        entry.name = xml->hasAttribute("name") ? xml->getStringAttribute("name")
                                               : fileName.upToFirstOccurrenceOf(".", false, false);
        entry.isFactory = true;
        // The raw text is kept, not the parsed tree.
        entry.factoryXml = text;
        presets.add(entry);
    }

    sortFactoryPresets(presets, categoryOrder);
    return presets;
}
} // namespace korvale
