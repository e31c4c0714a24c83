#pragma once

// A freshly loaded QN-01 module for the display cases of the host suite: a HOME of its own,
// the knob caches shared by the test process.
#include "host/PluginHost.h"
#include "support/ProcessCacheFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvale::test
{
struct QN01LoadedModule
{
    QN01LoadedModule()
    {
        useProcessCacheFolder();
        juce::String error;
        host = PluginHost::load(QN01_VST3_BUNDLE, error);
        if (host == nullptr)
            ADD_FAILURE() << error;
    }

    bool isOn(const char* id) const { return host->parameter(id)->getValue() >= 0.5f; }
    juce::String text(const char* id) const
    {
        auto* parameter = host->parameter(id);
        return parameter->getText(parameter->getValue(), 64);
    }

    TemporaryHome home;
    std::unique_ptr<PluginHost> host;
};
} // namespace korvale::test
