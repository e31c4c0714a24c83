// Reading hostile documents of plain size: a state of 200,000 "PARAM" elements (7 MB), and
// states of 64 and 1,000 elements that carry the most attributes each that the reader allows
// (1,024, each name new), beside a real state of a few dozen elements. The large ones are
// refused; these show how soon.
#include "shared/XmlGuard.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
std::string stateWithParams(int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QN01State schemaVersion=\"10\">";
    for (int i = 0; i < count; ++i)
        text += "<PARAM id=\"threshold\" value=\"-20\"/>";
    return text + "</QN01State>";
}

std::string stateWithAttributes(int elements, int attributesEach)
{
    std::string text = "<QN01State>";
    for (int e = 0; e < elements; ++e)
    {
        text += "<PARAM";
        for (int a = 0; a < attributesEach; ++a)
            text += " a" + std::to_string(e) + "x" + std::to_string(a) + "=\"1\"";
        text += "/>";
    }
    return text + "</QN01State>";
}

void readDocument(benchmark::State& state, const std::string& text)
{
    bool read = false;
    for (auto _ : state)
        read = korvale::parseXmlSafely(text.data(), text.size()) != nullptr;
    state.counters["read"] = read ? 1 : 0;
    state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
}

void realState(benchmark::State& state)
{
    readDocument(state, stateWithParams(23));
}

void manyElements(benchmark::State& state)
{
    readDocument(state, stateWithParams(static_cast<int>(state.range(0))));
}

void manyAttributes(benchmark::State& state)
{
    readDocument(state, stateWithAttributes(static_cast<int>(state.range(0)), korvale::mostXmlAttributes));
}
} // namespace

BENCHMARK(realState)->Unit(benchmark::kMicrosecond);
BENCHMARK(manyElements)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(manyAttributes)->Arg(64)->Arg(1000)->Unit(benchmark::kMillisecond);
