#pragma once

#include "host/PluginHost.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_host
{
// The built module at bundlePath in the test host; null, with the benchmark skipped and the
// reason given, when it does not load.
inline std::unique_ptr<korvale::test::PluginHost> loadOrSkip(benchmark::State& state, const char* bundlePath)
{
    juce::String error;
    auto host = korvale::test::PluginHost::load(bundlePath, error);
    if (host == nullptr)
        state.SkipWithError(error.toRawUTF8());
    return host;
}
} // namespace bench_host
