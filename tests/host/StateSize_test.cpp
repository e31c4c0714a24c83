#include "host/PluginHost.h"
#include "host/StateRecord.h"
#include "host/StateStream.h"
#include "shared/DocumentBytes.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
using korvale::test::PluginHost;

constexpr juce::uint64 largest = korvale::largestDocumentBytes;

struct SizeCase
{
    const char* what;
    juce::uint64 bytes;
    bool tellsSize;
    bool taken;
    juce::uint64 largestPiece = 0; // the most one read of the stream hands over; 0: all asked
};

// States of each size in a stream that tells it and in one that does not: up to the largest
// document the modules read they are taken, anything larger is refused before it is read whole,
// and the host is told so.
const SizeCase sizeCases[] = {
    { "the largest, sized stream", largest, true, true },
    { "the largest, unsized stream", largest, false, true },
    { "one byte more, sized stream", largest + 1, true, false },
    { "one byte more, unsized stream", largest + 1, false, false },
    { "64 MiB, sized stream", juce::uint64 { 64 } << 20, true, false },
    { "64 MiB, unsized stream", juce::uint64 { 64 } << 20, false, false },
    // A sized stream handing its bytes over in pieces: each piece kept after the one before.
    { "64 kB, sized stream in 1000-byte pieces", juce::uint64 { 64 } << 10, true, true, 1000 },
    { "the largest, sized stream in 4093-byte pieces", largest, true, true, 4093 },
};

struct Probe
{
    const char* bundle;
    const char* id; // a parameter the padded state sets
    double value;   // to this plain value, which a fresh module does not have
};

// The "value" the document's "PARAM" of id holds.
double paramValue(const juce::XmlElement& document, const char* id)
{
    for (const auto* param : document.getChildWithTagNameIterator("PARAM"))
        if (param->getStringAttribute("id") == id)
            return param->getDoubleAttribute("value");
    ADD_FAILURE() << "no PARAM " << id;
    return 0.0;
}

void expectOversizedStatesRefused(const Probe& probe)
{
    const korvale::test::TemporaryHome home;
    for (const auto& c : sizeCases)
    {
        juce::String error;
        const auto host = PluginHost::load(probe.bundle, error);
        ASSERT_NE(host, nullptr) << error;
        const auto before = korvale::test::pluginDocument(host->saveState());
        ASSERT_NE(before, nullptr);
        ASSERT_NE(paramValue(*before, probe.id), probe.value);

        // The module's own state with the probe changed, padded to the case's size.
        juce::XmlElement document(*before);
        for (auto* param : document.getChildWithTagNameIterator("PARAM"))
            if (param->getStringAttribute("id") == probe.id)
                param->setAttribute("value", probe.value);
        auto stream = korvale::test::paddedState(document, c.bytes, c.tellsSize);
        stream.largestPiece = c.largestPiece;
        ASSERT_EQ(stream.size(), c.bytes) << c.what;

        EXPECT_EQ(korvale::test::setComponentState(host->instance(), stream), c.taken) << c.what;
        const auto after = korvale::test::pluginDocument(host->saveState());
        ASSERT_NE(after, nullptr) << c.what;
        if (c.taken)
        {
            EXPECT_EQ(paramValue(*after, probe.id), probe.value) << c.what;
        }
        else
        {
            EXPECT_TRUE(after->isEquivalentTo(before.get(), false)) << c.what << ": " << after->toString();
        }
    }
}

TEST(StateSize, QN01TakesStatesUpToTheLargestAndRefusesLargerOnesBeforeReadingThem)
{
    expectOversizedStatesRefused({ QN01_VST3_BUNDLE, "threshold", -10.0 });
}

#ifdef QN02_VST3_BUNDLE
TEST(StateSize, QN02TakesStatesUpToTheLargestAndRefusesLargerOnesBeforeReadingThem)
{
    expectOversizedStatesRefused({ QN02_VST3_BUNDLE, "strike", 6.0 });
}
#endif
} // namespace
