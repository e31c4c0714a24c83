// Feeds arbitrary bytes to the compressor's state restore, both as a raw host blob and inside
// the binary wrapper a project carries, then saves the state again.

#include "FuzzSupport.h"

#include "compressor/QN01Processor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureMessageThread();
    static auto& processor = *new QN01Processor(); // outlives exit(), like the initialiser

    processor.setStateInformation(data, static_cast<int>(size));

    juce::MemoryBlock wrapped;
    {
        juce::MemoryOutputStream out(wrapped, false);
        out.writeInt(0x21324356); // "VC2!", then the text's length
        out.writeInt(static_cast<int>(size));
        out.write(data, size);
        out.writeByte(0);
    }
    processor.setStateInformation(wrapped.getData(), static_cast<int>(wrapped.getSize()));

    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    return 0;
}
