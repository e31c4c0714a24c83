// Feeds arbitrary text to the compressor's preset reader and applies what it accepts, then
// steps the A/B comparison and undoes, so stored sounds from odd presets are exercised too.

#include "FuzzSupport.h"

#include "compressor/QN01Processor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureMessageThread();
    static auto& processor = *new QN01Processor(); // outlives exit(), like the initialiser

    PresetEntry entry;
    entry.category = "Fuzz";
    entry.name = "Input";
    entry.isFactory = true;
    entry.factoryXml = juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));

    juce::String error;
    int limited = 0;
    if (processor.loadPreset(entry, error, &limited))
    {
        processor.isPresetModified();
        processor.switchAB();
        processor.undo();
        processor.undo();
    }
    return 0;
}
