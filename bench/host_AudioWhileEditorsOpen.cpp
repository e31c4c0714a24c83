// The host's audio thread while editors open, paint and close: every processBlock timed on a
// host-like audio thread (the drum loop in 512-sample blocks at 48 kHz, one block per block
// duration, transport playing), and the minor page faults that thread takes inside them.
//
// Rounds (BENCH_EDITOR_ROUNDS, default 3): an editor opens in a real window, paints, stays open
// BENCH_OPEN_SECONDS (default 4), closes, and the audio runs on a second without it. Counters:
// worst_block_ms and p999_block_ms (the 99.9th percentile) over every block of the rounds,
// median_block_us, blocks_over_3ms, worst_unpreempted_ms (the longest block the machine's other
// work did not preempt: what a quiet machine would show), and inside the blocks the audio
// thread's minor page faults (audio_faults), the blocks in which it slept, waiting for a lock,
// a page or I/O (audio_waits), and those in which it was preempted (audio_preemptions). The
// audio thread asks for the real-time FIFO policy as a host's does (audio_realtime: 1 when it
// got it; BENCH_AUDIO_REALTIME=0 keeps the normal policy).
// BENCH_HOST_MEGABYTES makes the process that much larger first, as a DAW is.
//
// Each case is the module's first editor in a process of its own, on the knob cache folder
// under $XDG_CACHE_HOME (which must be set: the cases never touch a real user's cache).
// cache:0 needs the folder empty: the knob bodies render while the rounds run; afterwards one
// more editor stays open, unmeasured, until the bodies it renders ahead are stored. cache:1
// needs the folder that run left: the bodies are read from it.
//
//   run() { HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 2560x1024x24 -noreset" build/bench/host_bench "$@"; }
//   for m in QN01 QN02; do
//       export XDG_CACHE_HOME=$(mktemp -d)
//       run --benchmark_filter="^${m}AudioWhileEditorsOpen/cache:0/"
//       run --benchmark_filter="^${m}AudioWhileEditorsOpen/cache:1/"
//   done
//
// BENCH_QN01_BUNDLE and BENCH_QN02_BUNDLE load another build's module instead of this tree's
// (earlier and later modules measured by one harness).
#include "BenchAudio.h"
#include "BenchHost.h"
#include "BenchPlayHead.h"
#include "HostEditors.h"
#include "ThreadTimes.h"

#include "host/BackgroundAudio.h"
#include "support/MessagePump.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
using bench_editor::Module;
using korvale::test::EditorWindow;
using Clock = std::chrono::steady_clock;

// Every block's processBlock time, and the audio thread's faults, sleeps and preemptions inside
// the blocks, from record() until stop(); room for every block is made before the audio starts.
class BlockRecord : public korvale::test::BackgroundAudio::BlockWatch
{
public:
    BlockRecord(size_t capacity, bool askForRealtime) : askedForRealtime(! askForRealtime) { records.resize(capacity); }

    void record() { recording.store(true); }
    void stop() { recording.store(false); }

    void beforeBlock() noexcept override
    {
        if (! askedForRealtime)
        {
            // A host's audio thread runs at a real-time policy: preemption by the machine's
            // other work then does not pass for a stall (needs the right to; reported).
            askedForRealtime = true;
            const sched_param priority { sched_get_priority_min(SCHED_FIFO) + 40 };
            realtime.store(pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0);
        }
        usageBefore = threadUsage();
        start = Clock::now();
    }

    void afterBlock() noexcept override
    {
        const auto end = Clock::now();
        const rusage usageAfter = threadUsage();
        if (! recording.load())
            return;
        const auto at = blocks.load();
        const bool preempted = usageAfter.ru_nivcsw != usageBefore.ru_nivcsw;
        if (at < records.size())
        {
            records[at] = { std::chrono::duration<double>(end - start).count(), preempted };
            blocks.store(at + 1);
        }
        faults.fetch_add(usageAfter.ru_minflt - usageBefore.ru_minflt);
        waits.fetch_add(usageAfter.ru_nvcsw != usageBefore.ru_nvcsw ? 1 : 0);
        preemptions.fetch_add(preempted ? 1 : 0);
    }

    // The recorded blocks' times, longest last: of every block, or only of those the machine's
    // other work did not preempt. Call after stop() and a block after it.
    std::vector<double> sortedSeconds(bool unpreemptedOnly) const
    {
        std::vector<double> sorted;
        for (size_t i = 0; i < blocks.load(); ++i)
            if (! unpreemptedOnly || ! records[i].preempted)
                sorted.push_back(records[i].seconds);
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    // Inside the recorded blocks: the audio thread's minor page faults, the blocks in which it
    // went to sleep (waited for a lock, a page or I/O) and those in which it was preempted.
    std::atomic<long> faults { 0 };
    std::atomic<long> waits { 0 };
    std::atomic<long> preemptions { 0 };
    std::atomic<bool> realtime { false };

private:
    bool askedForRealtime = false;
    struct Block
    {
        double seconds = 0.0;
        bool preempted = false;
    };

    static rusage threadUsage() noexcept
    {
        rusage usage {};
        getrusage(RUSAGE_THREAD, &usage);
        return usage;
    }

    std::vector<Block> records;
    std::atomic<size_t> blocks { 0 };
    std::atomic<bool> recording { false };
    rusage usageBefore {};
    Clock::time_point start;
};

double environmentNumber(const char* name, double fallback)
{
    const char* text = std::getenv(name);
    const double value = text != nullptr ? std::atof(text) : 0.0;
    return value > 0.0 ? value : fallback;
}

const char* bundleOf(const Module& module, const char* overrideVariable)
{
    const char* other = std::getenv(overrideVariable);
    return other != nullptr && *other != '\0' ? other : module.bundle;
}

// Runs the message loop for a while, as a host's GUI thread does.
void runMessages(double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    korvale::test::pumpUntil([&] { return Clock::now() >= end; }, static_cast<int>(seconds * 1000.0) + 1000);
}

// Opens one editor untimed and waits (at most three minutes) until the knob bodies it renders
// ahead are done and stored: the module's knob-body worker ("Korvale knobs") sleeps for three
// checks in a row, or, for a module whose worker has no name, a second's CPU of the process
// comes within a quarter of a core of the audio's alone.
bool fillKnobCache(const Module& module, korvale::test::PluginHost& host)
{
    double before = bench_threads::processCpuSeconds();
    runMessages(1.0);
    const double quietLimit = bench_threads::processCpuSeconds() - before + 0.25;
    EditorWindow window(host.instance());
    if (! window.isOpen() || ! module.shows(window))
        return false;
    int asleep = 0;
    for (int second = 0; second < 180 && asleep < 3; ++second)
    {
        before = bench_threads::processCpuSeconds();
        runMessages(1.0);
        const auto workers = bench_threads::statesOfThreadsNamed("Korvale knobs");
        if (workers.empty())
            asleep = bench_threads::processCpuSeconds() - before < quietLimit ? 3 : 0;
        else
            asleep =
                std::all_of(workers.begin(), workers.end(), [](char state) { return state != 'R'; }) ? asleep + 1 : 0;
    }
    window.close();
    runMessages(0.5);
    return true;
}

// Modules loaded by a case of this file so far: their knob caches live until the process ends.
std::set<std::string>& modulesLoadedByAudioCases()
{
    static std::set<std::string> modules;
    return modules;
}

void measureAudioWhileEditorsOpen(benchmark::State& state, const Module& module, const char* overrideVariable)
{
    using namespace bench_audio;
    if (! bench_editor::prepareDisplay(state))
        return;
    const bool emptyCache = state.range(0) == 0;
    const char* bundle = bundleOf(module, overrideVariable);
    if (! modulesLoadedByAudioCases().insert(bundle).second)
    {
        state.SkipWithError("the module was loaded before: run each case in a process of its own");
        return;
    }
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    if (cacheHome == nullptr || *cacheHome == '\0')
    {
        state.SkipWithError("set XDG_CACHE_HOME to a temporary folder");
        return;
    }
    const auto knobFiles = juce::File(cacheHome)
                               .getChildFile("Korvale Audio/Knob Cache")
                               .findChildFiles(juce::File::findFiles, true)
                               .size();
    if (emptyCache != (knobFiles == 0))
    {
        state.SkipWithError(emptyCache ? "cache:0 needs an empty knob cache folder"
                                       : "cache:1 needs the knob cache folder a cache:0 run filled");
        return;
    }

    // A DAW's own memory (sessions, samples, other plug-ins): BENCH_HOST_MEGABYTES written
    // before the module loads, since what a fork costs grows with what the process has mapped.
    std::vector<char> hostMemory(static_cast<size_t>(environmentNumber("BENCH_HOST_MEGABYTES", 0.0) * 1048576.0), 1);

    juce::ScopedJuceInitialiser_GUI juce;
    // The host's own desktop and displays first, as a running host has them before any
    // plug-in's editor opens.
    juce::ignoreUnused(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay());
    juce::String error;
    auto host = korvale::test::PluginHost::load(bundle, error);
    if (host == nullptr)
    {
        state.SkipWithError(error.toRawUTF8());
        return;
    }
    BlockPlayHead playHead(true);
    host->instance().setPlayHead(&playHead);
    host->prepare(sampleRate, blockSize, false);

    const int rounds = static_cast<int>(environmentNumber("BENCH_EDITOR_ROUNDS", 3.0));
    const double openSeconds = environmentNumber("BENCH_OPEN_SECONDS", 4.0);
    const double blockSeconds = blockSize / sampleRate;
    // Room for every block of the rounds, with a margin for slow openings.
    const char* realtimeText = std::getenv("BENCH_AUDIO_REALTIME");
    const bool askForRealtime = realtimeText == nullptr || std::atoi(realtimeText) != 0;
    BlockRecord record(static_cast<size_t>(4.0 * rounds * (openSeconds + 1.0) / blockSeconds) + 10000, askForRealtime);

    const auto loop = drumLoop();
    const auto loopLength = static_cast<long long>(loop[0].size());
    {
        korvale::test::BackgroundAudio audio(host->instance(), sampleRate, blockSize, [&](long long frame) {
            return loop[0][static_cast<size_t>(frame % loopLength)];
        });
        audio.watch(&record);
        if (! audio.waitForMoreBlocks(2))
        {
            state.SkipWithError("the audio did not run");
            return;
        }
        for (auto _ : state)
        {
            record.record();
            for (int round = 0; round < rounds; ++round)
            {
                EditorWindow window(host->instance());
                if (! window.isOpen() || ! module.shows(window))
                {
                    state.SkipWithError("the editor did not show");
                    break;
                }
                runMessages(openSeconds);
                window.close();
                runMessages(1.0);
            }
            record.stop();
            audio.waitForMoreBlocks(1);
            state.SetIterationTime(1.0);
        }
        audio.watch(nullptr);
        if (emptyCache && ! fillKnobCache(module, *host))
            state.SkipWithError("the editor that fills the knob cache did not show");
    }
    host->instance().setPlayHead(nullptr);

    const auto sorted = record.sortedSeconds(false);
    const auto unpreempted = record.sortedSeconds(true);
    if (sorted.empty())
        return;
    const auto percentile = [&](double p) {
        const auto at = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1;
        return sorted[std::min(at, sorted.size() - 1)];
    };
    state.counters["worst_block_ms"] = 1000.0 * sorted.back();
    state.counters["p999_block_ms"] = 1000.0 * percentile(0.999);
    state.counters["median_block_us"] = 1.0e6 * percentile(0.5);
    state.counters["blocks_over_3ms"] =
        static_cast<double>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), 0.003));
    state.counters["worst_unpreempted_ms"] = unpreempted.empty() ? 0.0 : 1000.0 * unpreempted.back();
    state.counters["audio_faults"] = static_cast<double>(record.faults.load());
    state.counters["audio_waits"] = static_cast<double>(record.waits.load());
    state.counters["audio_preemptions"] = static_cast<double>(record.preemptions.load());
    state.counters["blocks"] = static_cast<double>(sorted.size());
    state.counters["audio_realtime"] = record.realtime.load() ? 1.0 : 0.0;
}

void registerCases()
{
    struct Case
    {
        const char* name;
        const Module& module;
        const char* overrideVariable;
    };
    static const Case cases[] = {
        { "QN01AudioWhileEditorsOpen", bench_editor::qn01, "BENCH_QN01_BUNDLE" },
#ifdef QN02_VST3_BUNDLE
        { "QN02AudioWhileEditorsOpen", bench_editor::qn02, "BENCH_QN02_BUNDLE" },
#endif
    };
    for (const auto& c : cases)
        benchmark::RegisterBenchmark(
            c.name,
            [&c](benchmark::State& state) { measureAudioWhileEditorsOpen(state, c.module, c.overrideVariable); })
            ->ArgName("cache")
            ->Arg(0)
            ->Arg(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
}

const bool audioCasesRegistered = (registerCases(), true);
} // namespace
