#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace qn01::screen
{
// The two-column preset browser of the PRESETS page: folders (under dim group headers) on
// the left, the presets of the selected folder on the right. It only shows rows and reports
// choices; the editor owns presets and files.
class PresetList : public juce::Component
{
public:
    struct Entry
    {
        juce::String name;
        int presetIndex = -1; // index in the editor's preset array
    };

    struct Folder
    {
        juce::String name;
        bool isHeader = false; // "FACTORY", "USER": not selectable, no entries
        std::vector<Entry> entries;
    };

    static constexpr int rowHeight = 17;

    PresetList();
    ~PresetList() override = default;

    // (preset index, false) on a click, (preset index, true) on a double-click; (-1, false)
    // for the "Open file..." row.
    std::function<void(int presetIndex, bool activated)> onChoose;
    juce::Font rowFont { 11.5f };
    juce::Font headerFont { 9.5f };
    float wheelAccumulator = 0.0f;
    std::vector<Folder> folders;
    int currentPreset = -1;
    int selectedFolder = -1;
    int firstFolderRow = 0;
    int firstPresetRow = 0;
    int hoverRow = -1;
    bool hoverInFolders = true;

    // Replaces the rows, selects the loaded preset's folder (else the previous folder by
    // name, else the first one) and scrolls the loaded preset into view.
    void setFolders(std::vector<Folder>&& newFolders, int currentPresetIndex);

    // The row of a column under y, or -1.
    int rowAt(int y, bool inFolders) const;

    void drawScrollBar(juce::Graphics& g, juce::Rectangle<float> column, int first, int total);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

private:
    int visibleRows() const { return std::max(getHeight() / rowHeight, 1); }
    float folderColumnWidth() const { return 0.4f * static_cast<float>(getWidth()); }
    bool isInFolderColumn(float x) const { return x < folderColumnWidth() + 8.0f; }
    int presetCount() const;
    static int scrollTarget(int index, int total, int visible);

    // The preset under the press that began the current click sequence. A click's load
    // refreshes and scrolls the list, so the double-click acts on this entry, never on
    // whatever row has moved under the pointer since.
    int pressedPreset = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetList)
};
} // namespace qn01::screen
