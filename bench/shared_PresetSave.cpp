// Writing one preset file of 1.3 kB (the size of a QN-01 preset) the way a save does: into a
// temporary beside it, then renamed over the old file. With the temporary flushed to the disk
// before the rename (what a save does, so a power cut cannot leave an empty preset), and
// without, to show what the flush costs. The folder is under the system's temporary folder:
// run it where that is a real disk, not a RAM disk, or the flush costs nothing.
#include "shared/TemporaryFileWrite.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

namespace
{
const std::string presetText(1300, 'x');

bool writeWithoutFlush(const juce::File& target)
{
    const auto temporary = korvale::temporarySiblingFor(target);
    {
        juce::FileOutputStream stream(temporary);
        if (! stream.openedOk() || ! stream.write(presetText.data(), presetText.size()))
            return false;
    } // the stream's buffer reaches the file as it closes, but not necessarily the disk
    return temporary.replaceFileIn(target);
}

void presetWrite(benchmark::State& state)
{
    const korvale::test::TemporaryFolder folder { "korvale-bench-save" };
    const auto target = folder.path().getChildFile("Kick.qn01preset");
    const bool flush = state.range(0) != 0;
    bool written = true;
    for (auto _ : state)
        written = written
                  && (flush ? korvale::writeViaTemporaryFile(target, presetText.data(), presetText.size())
                            : writeWithoutFlush(target));
    state.counters["written"] = written ? 1 : 0;
}
} // namespace

BENCHMARK(presetWrite)->ArgName("flush")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
