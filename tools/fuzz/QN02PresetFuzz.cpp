// Feeds arbitrary text to the transient shaper's preset reader and applies what it accepts,
// then steps the A/B comparison and undoes, so stored sounds from odd presets are exercised too.

#include "FuzzSupport.h"

#include "transient-shaper/QN02Processor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureMessageThread();
    static QN02Processor processor;

    PresetEntry entry;
    entry.category = "Fuzz";
    entry.name = "Input";
    entry.isFactory = true;
    entry.factoryXml = juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));

    juce::String error;
    int limited = -1;
    const bool loaded = processor.loadPreset(entry, error, &limited);
    if (loaded == error.isNotEmpty() || (loaded && limited < 0))
        std::abort();

    if (loaded)
    {
        processor.isPresetModified();
        processor.switchAB();
        processor.copyAB();
        processor.undoManager.undo();
        processor.undoManager.undo();
    }
    return 0;
}
