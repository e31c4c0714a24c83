// Feeds arbitrary bytes to the transient shaper's state restore, both as a raw host blob and
// as a document inside the binary wrapper; then saves the state again
// and checks that "save over" never names a file outside the user preset folder.

#include "FuzzSupport.h"

#include "transient-shaper/QN02Processor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureMessageThread();
    static QN02Processor processor;

    processor.setStateInformation(data, static_cast<int>(size));

    // The same bytes as a document inside the binary wrapper, as a host hands a project over.
    juce::MemoryBlock blob;
    blob.append("VC2!", 4);
    const auto length = static_cast<juce::uint32>(size);
    blob.append(&length, 4);
    blob.append(data, size);
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));

    const auto folder = QN02Processor::getUserPresetFolder();
    const auto saveOver = processor.getPresetFile();
    const auto saveAs = processor.getSaveTargetFile(processor.getPresetCategory(), processor.getPresetName());
    if ((saveOver != juce::File() && ! saveOver.isAChildOf(folder))
        || (saveAs != juce::File() && ! saveAs.isAChildOf(folder)))
        std::abort();

    processor.isPresetModified();
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    return 0;
}
