// Feeds arbitrary bytes to the compressor's state restore, both as a raw host blob and, when
// they parse as XML, as a document inside the binary wrapper, then saves the state again.

#include "FuzzSupport.h"

#include "compressor/QN01Processor.h"
#include "shared/XmlGuard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureMessageThread();
    static QN01Processor processor;

    processor.setStateInformation(data, static_cast<int>(size));

    const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (const auto xml = korvale::parseXmlSafely(text))
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary(*xml, blob);
        processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    }

    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    return 0;
}
