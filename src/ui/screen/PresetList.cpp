/*
 * Draws the two-column preset browser and turns mouse input into choices reported through
 * onChoose. setFolders replaces the rows, always appending the "Open file..." row last, and picks
 * the selected folder and both scroll offsets. paint, rowAt and the mouse handlers then read the
 * same state: folders, selectedFolder, firstFolderRow, firstPresetRow and the hover row. Clicks on
 * presets and on the last row go out through onChoose, while clicks on folders only change the
 * selection here. Double-clicks act on the preset recorded by the first press in mouseDown, and
 * the wheel moves whichever column is under the pointer by whole rows.
 */
#include "ui/screen/PresetList.h"

#include "ui/kit/RackPalette.h"
#include "ui/screen/InkButton.h"

namespace qn01::screen
{
namespace
{
constexpr float wheelStep = 0.3f; // wheel movement that scrolls one row
// The row setFolders appends after the caller's folders; paint and mouseUp recognise it by being
// the last row, not by this text.
const juce::String openFileRow { "Open file..." };
} // namespace

PresetList::PresetList() = default;

int PresetList::presetCount() const
{
    // Zero when no folder is selected, so rowAt returns -1 for every row of the preset column and
    // nothing indexes a missing folder.
    if (selectedFolder < 0 || selectedFolder >= static_cast<int>(folders.size()))
        return 0;
    return static_cast<int>(folders[static_cast<size_t>(selectedFolder)].entries.size());
}

// The first visible row that shows index one row below the top.
int PresetList::scrollTarget(int index, int total, int visible)
{
    // Clamped so the list never scrolls past its end: with 20 entries and 6 visible rows, index 10
    // gives 9 (row 10 second from the top), index 18 gives min(17, 14) = 14, showing rows 14 to
    // 19, and index 0 gives 0.
    return index - 1 < 0 ? 0 : std::min(index - 1, std::max(total - visible, 0));
}

void PresetList::setFolders(std::vector<Folder>&& newFolders, int current)
{
    // Taken before folders is replaced, so the old selection can still be matched by name against
    // the new rows.
    juce::String previousName;
    if (selectedFolder >= 0 && selectedFolder < static_cast<int>(folders.size()))
        previousName = folders[static_cast<size_t>(selectedFolder)].name;

    folders = std::move(newFolders);
    // Always the last row: isRealFolder, paint's dim ink and mouseUp's (-1, false) report all rely
    // on this position.
    folders.push_back({ openFileRow, false, {} });
    currentPreset = current;
    selectedFolder = -1;

    const auto rows = static_cast<int>(folders.size());
    const auto isRealFolder = [&](int i) { return ! folders[static_cast<size_t>(i)].isHeader && i != rows - 1; };

    // First choice is the folder holding the loaded preset; the loop does not stop, so if several
    // folders hold that index the last one wins.
    if (current >= 0)
        for (int i = 0; i < rows; ++i)
            for (const auto& entry : folders[static_cast<size_t>(i)].entries)
                if (entry.presetIndex == current)
                    selectedFolder = i;

    // Second choice is the first real folder whose name matches the previous one; headers and the
    // "Open file..." row are never selected.
    if (selectedFolder < 0)
        for (int i = 0; i < rows && selectedFolder < 0; ++i)
            if (isRealFolder(i) && folders[static_cast<size_t>(i)].name == previousName)
                selectedFolder = i;

    // Last choice is the first real folder. If there is none, selectedFolder stays -1 and paint
    // draws no preset column.
    if (selectedFolder < 0)
        for (int i = 0; i < rows && selectedFolder < 0; ++i)
            if (isRealFolder(i))
                selectedFolder = i;

    const auto visible = visibleRows();
    // The preset column always starts at the top and scrolls only if the loaded preset lies beyond
    // the visible rows, then showing it one row below the top.
    firstPresetRow = 0;
    if (selectedFolder >= 0)
    {
        const auto& entries = folders[static_cast<size_t>(selectedFolder)].entries;
        const auto count = static_cast<int>(entries.size());
        for (int index = 0; index < count; ++index)
            if (entries[static_cast<size_t>(index)].presetIndex == currentPreset
                && (index < firstPresetRow || index >= firstPresetRow + visible))
                firstPresetRow = scrollTarget(index, count, visible);

        // The folder column keeps its old offset while the selected folder is still in view, else
        // scrolls by the same rule; the clamp after it covers a list that shrank.
        if (selectedFolder < firstFolderRow || selectedFolder >= firstFolderRow + visible)
            firstFolderRow = scrollTarget(selectedFolder, rows, visible);
    }
    firstFolderRow = juce::jlimit(0, std::max(rows - visible, 0), firstFolderRow);
    repaint();
}

int PresetList::rowAt(int y, bool inFolders) const
{
    // Integer division by the 17-pixel row height: y = 40 is the third visible row, offset by the
    // column's scroll position.
    const auto row = (inFolders ? firstFolderRow : firstPresetRow) + y / rowHeight;
    const auto count = inFolders ? static_cast<int>(folders.size()) : presetCount();
    // -1 past the last row, so callers treat it as no row.
    return row < 0 || row >= count ? -1 : row;
}

void PresetList::drawScrollBar(juce::Graphics& g, juce::Rectangle<float> column, int first, int total)
{
    const auto visible = visibleRows();
    // No bar when every row fits.
    if (total <= visible)
        return;
    // The thumb's height is the visible share of the column and its top moves through the rest in
    // proportion to the offset: with 6 of 18 rows in a 102-pixel column the thumb is 34 high and
    // at the last offset, 12, its top is at 68, touching the bottom. The max(..., 1) only guards
    // the division.
    const auto thumb = static_cast<float>(visible) * column.getHeight() / static_cast<float>(total);
    const auto y =
        (column.getHeight() - thumb) * static_cast<float>(first) / static_cast<float>(std::max(total - visible, 1));
    g.setColour(ink(0.35f));
    // Drawn just outside the column's right edge, 2 pixels wide.
    g.fillRoundedRectangle(column.getRight() + 1.0f, y, 2.0f, thumb, 1.0f);
}

void PresetList::paint(juce::Graphics& g)
{
    const auto L = folderColumnWidth();
    const auto height = static_cast<float>(getHeight());
    const auto visible = visibleRows();
    const auto rows = static_cast<int>(folders.size());
    const auto rh = static_cast<float>(rowHeight);

    g.setColour(RackPalette::screenInkFaint);
    // A 1-pixel divider 3 pixels right of the folder column, which takes 40 % of the width.
    g.fillRect(juce::Rectangle<float>(L + 3.0f, 0.0f, 1.0f, height));

    for (int i = 0; i < visible && firstFolderRow + i < rows; ++i)
    {
        const auto index = firstFolderRow + i;
        const auto& folder = folders[static_cast<size_t>(index)];
        const auto y = rh * static_cast<float>(i);
        // Group headers use the small font, sit at the bottom of a 16-pixel box and get a faint
        // rule along the row's bottom edge, with no selection or hover shade.
        if (folder.isHeader)
        {
            g.setFont(headerFont);
            g.setColour(RackPalette::screenInkDim);
            g.drawText(folder.name, juce::Rectangle<float>(2.0f, y, std::max(L - 2.0f, 0.0f), 16.0f),
                       juce::Justification::bottomLeft, true);
            g.setColour(RackPalette::screenInkFaint);
            g.drawHorizontalLine(static_cast<int>(y + rh) - 1, 0.0f, L);
            continue;
        }
        // The selection shade wins over the hover shade, and hover shades a folder only while the
        // pointer is over the folder column.
        if (index == selectedFolder)
        {
            g.setColour(ink(0.13f));
            g.fillRect(juce::Rectangle<float>(0.0f, y, L, rh));
        }
        else if (index == hoverRow && hoverInFolders)
        {
            g.setColour(ink(0.07f));
            g.fillRect(juce::Rectangle<float>(0.0f, y, L, rh));
        }
        g.setFont(rowFont);
        // The last row, "Open file...", is drawn dimmer than the folders.
        g.setColour(index == rows - 1 ? RackPalette::screenInkDim : RackPalette::screenInk);
        g.drawText(folder.name, juce::Rectangle<float>(8.0f, y, std::max(L - 8.0f, 0.0f), rh),
                   juce::Justification::centredLeft, true);
        if (index == selectedFolder)
        {
            juce::Path arrow;
            // A small right-pointing triangle at the column's right edge marks the selected
            // folder.
            arrow.addTriangle(L - 8.0f, y + 5.5f, L - 3.0f, y + 8.5f, L - 8.0f, y + 11.5f);
            g.setColour(RackPalette::screenInk);
            g.fillPath(arrow);
        }
    }
    drawScrollBar(g, { 0.0f, 0.0f, L, height }, firstFolderRow, rows);

    // Without a selected folder only the folder column is drawn.
    if (selectedFolder < 0 || selectedFolder >= rows)
        return;
    const auto& entries = folders[static_cast<size_t>(selectedFolder)].entries;
    const auto count = static_cast<int>(entries.size());
    const auto x0 = L + 8.0f;
    // The preset column starts 8 pixels past the folder column and leaves 4 pixels at the right
    // for its scroll bar.
    const auto W = static_cast<float>(getWidth()) - x0 - 4.0f;
    for (int j = 0; j < visible && firstPresetRow + j < count; ++j)
    {
        const auto index = firstPresetRow + j;
        const auto& entry = entries[static_cast<size_t>(index)];
        const auto y = rh * static_cast<float>(j);
        if (index == hoverRow && ! hoverInFolders)
        {
            g.setColour(ink(0.07f));
            g.fillRect(juce::Rectangle<float>(x0, y, W, rh));
        }
        g.setFont(rowFont);
        g.setColour(RackPalette::screenInk);
        // The loaded preset gets a 2 x 7 bar before its name.
        if (entry.presetIndex == currentPreset)
            g.fillRect(juce::Rectangle<float>(x0 + 3.0f, y + 5.0f, 2.0f, 7.0f));
        g.drawText(entry.name, juce::Rectangle<float>(x0 + 11.0f, y, std::max(W - 11.0f, 0.0f), rh),
                   juce::Justification::centredLeft, true);
    }
    drawScrollBar(g, { x0, 0.0f, W, height }, firstPresetRow, count);
}

void PresetList::mouseMove(const juce::MouseEvent& e)
{
    // Hover is tracked per column, so moving across at the same height still repaints.
    const bool inFolders = isInFolderColumn(static_cast<float>(e.x));
    const auto row = rowAt(e.y, inFolders);
    if (row != hoverRow || inFolders != hoverInFolders)
    {
        hoverRow = row;
        hoverInFolders = inFolders;
        repaint();
    }
}

void PresetList::mouseExit(const juce::MouseEvent&)
{
    hoverRow = -1;
    repaint();
}

void PresetList::mouseDown(const juce::MouseEvent& e)
{
    // The second press of a double-click leaves pressedPreset as the first press set it, so
    // mouseDoubleClick acts on that entry.
    if (e.getNumberOfClicks() > 1)
        return;
    // Cleared on each new press, so a press in the folder column or below the last preset leaves
    // nothing for a double-click to choose.
    pressedPreset = -1;
    if (isInFolderColumn(static_cast<float>(e.x)))
        return;
    const auto row = rowAt(e.y, false);
    if (row >= 0)
        pressedPreset = folders[static_cast<size_t>(selectedFolder)].entries[static_cast<size_t>(row)].presetIndex;
}

void PresetList::mouseUp(const juce::MouseEvent& e)
{
    // A mouse-up carries the buttons as they were before the release.
    const bool leftAlone = e.mods.isLeftButtonDown() && ! e.mods.isRightButtonDown() && ! e.mods.isMiddleButtonDown();
    // Only a plain left click counts: not a drag, not another button, and not the second click of
    // a double-click, which mouseDoubleClick handles.
    if (! leftAlone || ! e.mouseWasClicked() || e.getNumberOfClicks() >= 2)
        return;
    const bool inFolders = isInFolderColumn(static_cast<float>(e.x));
    const auto row = rowAt(e.y, inFolders);
    // The release must land on the row that was pressed, so dragging off a row cancels it.
    if (row < 0 || row != rowAt(e.getMouseDownY(), inFolders))
        return;

    if (! inFolders)
    {
        if (selectedFolder >= 0 && onChoose)
            onChoose(folders[static_cast<size_t>(selectedFolder)].entries[static_cast<size_t>(row)].presetIndex, false);
        return;
    }
    const auto& folder = folders[static_cast<size_t>(row)];
    if (folder.isHeader)
        return;
    // The last row is "Open file...": it reports -1 and selects nothing.
    if (row == static_cast<int>(folders.size()) - 1)
    {
        if (onChoose)
            onChoose(-1, false);
        return;
    }
    // A folder click only changes which presets are listed, from the top; nothing is reported.
    selectedFolder = row;
    firstPresetRow = 0;
    repaint();
}

void PresetList::mouseDoubleClick(const juce::MouseEvent& e)
{
    // Double-clicks in the folder column do nothing beyond the selection the first click's mouseUp
    // made.
    if (e.mods.isRightButtonDown() || isInFolderColumn(static_cast<float>(e.x)) || selectedFolder < 0)
        return;
    // The entry pressed by the first click, which the first click's load may have moved.
    if (pressedPreset >= 0 && onChoose)
        onChoose(pressedPreset, true);
}

void PresetList::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Positive deltaY scrolls towards the top. With smooth scrolling, 0.7 gives n = -2 and leaves
    // 0.1 for the next event.
    wheelAccumulator += wheel.deltaY;
    int n = 0;
    while (wheelAccumulator >= wheelStep)
    {
        wheelAccumulator -= wheelStep;
        --n;
    }
    while (wheelAccumulator <= -wheelStep)
    {
        wheelAccumulator += wheelStep;
        ++n;
    }
    // A mouse wheel's notch is smaller than a row's worth (X reports 50/256 of a unit): counted
    // into the remainder, notches would move the list by two rows one time and by one the next,
    // so the same turn of the wheel would land on other rows. A notch moves one row and
    // leaves no remainder behind.
    if (n == 0 && ! wheel.isSmooth && wheel.deltaY != 0.0f)
    {
        n = wheel.deltaY > 0.0f ? -1 : 1;
        wheelAccumulator = 0.0f;
    }
    if (n == 0)
        return;
    // Each column scrolls on its own, clamped to [0, rows - visible]; over the preset column with
    // no folder selected nothing moves.
    const auto visible = visibleRows();
    const bool inFolders = isInFolderColumn(static_cast<float>(e.x));
    if (inFolders)
        firstFolderRow = juce::jlimit(0, std::max(static_cast<int>(folders.size()) - visible, 0), firstFolderRow + n);
    else if (selectedFolder >= 0)
        firstPresetRow = juce::jlimit(0, std::max(presetCount() - visible, 0), firstPresetRow + n);
    // The lit row is the one under the pointer, whose entry a click would choose.
    hoverRow = rowAt(e.y, inFolders);
    hoverInFolders = inFolders;
    repaint();
}
} // namespace qn01::screen
