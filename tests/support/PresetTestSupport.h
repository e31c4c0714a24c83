#pragma once

#include "support/TemporaryHome.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace korvale::test
{
using IdTexts = std::vector<std::pair<const char*, const char*>>;

// A preset or state document: every id of defaults with its text, but for overrides and the
// ids left out, as PARAM children ("id", "value") or as root attributes; version nullptr
// writes no schemaVersion.
inline juce::String parameterDocument(const char* root, const char* version, const IdTexts& defaults,
                                      const IdTexts& overrides, const std::vector<const char*>& without,
                                      bool asAttributes)
{
    juce::XmlElement xml(root);
    if (version != nullptr)
        xml.setAttribute("schemaVersion", version);

    for (const auto& [id, defaultValue] : defaults)
    {
        if (std::find_if(without.begin(), without.end(), [id = id](const char* w) { return std::strcmp(id, w) == 0; })
            != without.end())
            continue;
        juce::String value(defaultValue);
        for (const auto& [overrideId, overrideValue] : overrides)
            if (std::strcmp(id, overrideId) == 0)
                value = overrideValue;

        if (asAttributes)
        {
            xml.setAttribute(id, value);
        }
        else
        {
            auto* param = xml.createNewChildElement("PARAM");
            param->setAttribute("id", id);
            param->setAttribute("value", value);
        }
    }
    return xml.toString();
}

// A processor with HOME in a folder of its own, and files written into its user preset folder.
template <typename Processor>
class PresetFolderTest : public testing::Test
{
protected:
    juce::File presetFolder() const { return Processor::getUserPresetFolder(); }

    juce::File writeUser(const juce::String& relativePath, const juce::String& text)
    {
        const auto file = presetFolder().getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
        return file;
    }

    TemporaryHome home;
    Processor processor;
    juce::String error;
};
} // namespace korvale::test
