#pragma once

#include "host/PluginHost.h"
#include "host/StateRecord.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace korvale::test
{
// A test around one freshly loaded module, with HOME in a folder of its own (set before the
// module loads, kept until it is gone), so settings and presets never leak between tests.
class ModuleTest : public testing::Test
{
protected:
    explicit ModuleTest(const char* bundlePath) : bundle(bundlePath) {}

    void SetUp() override
    {
        juce::String error;
        host = PluginHost::load(bundle, error);
        ASSERT_NE(host, nullptr) << error;
    }

    // The text the module shows for a parameter's current value.
    juce::String text(const char* id) const
    {
        auto* parameter = host->parameter(id);
        return parameter->getText(parameter->getValue(), 64);
    }

    // Another instance of the same module with state restored into it, as a project reopened
    // elsewhere would have it; null, with the test failed, when the module does not load.
    std::unique_ptr<PluginHost> loadAnotherWith(const juce::MemoryBlock& state) const
    {
        juce::String error;
        auto other = PluginHost::load(bundle, error);
        if (other == nullptr)
        {
            ADD_FAILURE() << error;
            return nullptr;
        }
        other->restoreState(state);
        return other;
    }

    const char* const bundle;
    TemporaryHome home;
    std::unique_ptr<PluginHost> host;
};

// Every parameter of other holds the value it holds in host, in host order.
inline void expectSameParameterValues(PluginHost& host, PluginHost& other)
{
    const auto& mine = host.instance().getParameters();
    const auto& theirs = other.instance().getParameters();
    ASSERT_EQ(mine.size(), theirs.size());
    for (int i = 0; i < mine.size(); ++i)
        EXPECT_EQ(theirs[i]->getValue(), mine[i]->getValue()) << mine[i]->getName(64);
}
} // namespace korvale::test
