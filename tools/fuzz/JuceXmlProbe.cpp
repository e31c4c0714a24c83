// Hands its input to JUCE's own XmlDocument, the parser our readers keep away from outside
// documents because it reads past the end of some malformed ones. Not fuzzed: run on the kept
// over-reading preset (regressions/qn02-preset/heap-overread-quoted-value.bin), it must stop
// with AddressSanitizer's report from inside JUCE, which shows that the fuzz build instruments
// JUCE's library and not only our code (tools/run-fuzzers.sh checks that).

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same text a preset reader gets: the bytes as UTF-8, in a juce::String.
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    juce::XmlDocument::parse(text);
    return 0;
}
