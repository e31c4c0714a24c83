// Restoring QN-01 states a project may carry, on the message thread as a host does: a real
// state, one of 200,000 "PARAM" elements (7 MB, refused), and one whose preset name is 1 MB of
// text (read, the name not kept). Counter saved_kB: the size of the state saved after it.
#include "compressor/QN01Processor.h"
#include "support/ProcessorTestSupport.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MemoryBlock stateOfKind(int kind)
{
    QN01Processor source;
    juce::MemoryBlock blob;
    source.getStateInformation(blob);
    if (kind == 0)
        return blob;

    auto document = juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
    if (kind == 2)
    {
        document->setAttribute("presetName", juce::String::repeatedString("x", 1 << 20));
        return korvale::test::stateBlob(*document);
    }

    // Written as text: adding 200,000 children to an XmlElement one by one walks its list each time.
    auto text = document->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto params = juce::String::repeatedString("<PARAM id=\"threshold\" value=\"-20\"/>", 200000);
    text = text.replace("</QN01State>", params + "</QN01State>");
    const auto utf8 = text.toUTF8();
    return korvale::test::wrappedText(utf8.getAddress(), utf8.sizeInBytes() - 1);
}

void QN01StateRestore(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto blob = stateOfKind(static_cast<int>(state.range(0)));
    QN01Processor processor;
    for (auto _ : state)
        processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));

    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    state.counters["state_kB"] = static_cast<double>(blob.getSize()) / 1024.0;
    state.counters["saved_kB"] = static_cast<double>(saved.getSize()) / 1024.0;
}
} // namespace

BENCHMARK(QN01StateRestore)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
