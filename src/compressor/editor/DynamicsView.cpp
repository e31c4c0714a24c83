#include "compressor/editor/DynamicsView.h"

#include "compressor/editor/QN01Editor.h"

namespace
{
// The parameters the handles edit, in handle order.
constexpr std::array<const char*, DynamicsView::handleCount> handleParameters { "threshold", "ratio", "knee",
                                                                                "makeup", "attack", "release" };
} // namespace

DynamicsView::DynamicsView(QN01Processor& owner) : processor(owner)
{
    setTitle("Dynamics curve");
    setTooltip(findHelpText("Dynamics page"));
    for (size_t i = 0; i < attachments.size(); ++i)
    {
        auto* parameter = processor.parameters.getParameter(handleParameters[i]);
        jassert(parameter != nullptr);
        attachments[i] = std::make_unique<juce::ParameterAttachment>(
            *parameter, [this](float) { repaint(); }, &processor.undoManager);
    }
}

DynamicsView::~DynamicsView()
{
    // A drag still running when the editor closes ends its gesture, so the host and the
    // undo history see it finished.
    if (dragHandle >= 0 && dragHandle < handleCount)
        attachments[static_cast<size_t>(dragHandle)]->endGesture();
}

void DynamicsView::setFont(const juce::Font& newFont)
{
    font = newFont;
    repaint();
}
