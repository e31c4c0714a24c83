#include "ui/controls/RotarySelector.h"

#include "ui/controls/SelectorKnobImage.h"

#include <cmath>
#include <map>
#include <utility>

namespace qn01
{
namespace
{
// The knob's centre sits this far from the near side of the bounds.
constexpr float centreInset = 60.0f;
// Degrees between two positions.
constexpr float positionStep = 40.0f;
// Labels stand this far outside the knob; a knob click may miss the edge by this much.
constexpr float labelDistance = 8.0f;
constexpr float knobClickSlack = 4.0f;
constexpr int positions = 4;
} // namespace

juce::Point<float> RotarySelector::Geometry::centre() const
{
    return { mirrored ? width - centreInset : centreInset, height / 2.0f };
}

float RotarySelector::Geometry::positionDegrees(int position) const
{
    return (mirrored ? -positionStep : positionStep) * static_cast<float>(position);
}

juce::Point<float> RotarySelector::Geometry::labelAnchor(int position) const
{
    const auto a = juce::degreesToRadians(positionDegrees(position));
    const auto c = centre();
    juce::Point<float> anchor { c.x + std::sin(a) * (radius + labelDistance),
                                c.y - std::cos(a) * (radius + labelDistance) };
    if (position == 0)
        anchor += { -21.0f, -4.0f };
    else if (mirrored)
        anchor += { -42.0f, 0.0f };
    return anchor;
}

juce::Rectangle<float> RotarySelector::Geometry::labelBox(int position) const
{
    const auto a = labelAnchor(position);
    return { a.x, a.y - 5.0f, 42.0f, 10.0f };
}

bool RotarySelector::Geometry::labelHit(int position, juce::Point<float> p) const
{
    const auto a = labelAnchor(position);
    return p.x >= a.x - 3.0f && p.y >= a.y - 7.0f && p.x < a.x + 45.0f && p.y < a.y + 7.0f;
}

bool RotarySelector::Geometry::knobHit(juce::Point<float> p) const
{
    return p.getDistanceFrom(centre()) <= radius + knobClickSlack;
}

RotarySelector::RotarySelector(const std::array<juce::String, 4>& labelTexts, bool isMirrored)
    : labels(labelTexts),
      mirrored(isMirrored)
{
    setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    setRange(0.0, 3.0, 1.0);
    setDoubleClickReturnValue(true, 0.0);
}

RotarySelector::~RotarySelector() = default;

RotarySelector::Geometry RotarySelector::geometry() const
{
    return { static_cast<float>(getWidth()), static_cast<float>(getHeight()), radius, mirrored };
}

void RotarySelector::setKnobRadius(float newRadius)
{
    radius = newRadius;
    knobImages = {};
    knobImage = {};
    knobImageSize = 0;
    knobImageValue = -1.0;
    repaint();
}

void RotarySelector::choose(double value)
{
    // A choice of the shown position tells the host nothing: a gesture without a change
    // would look like a touch to a host recording automation.
    if (value == getValue())
        return;
    // One gesture, so a parameter attachment records one change (one undo step).
    const ScopedDragNotification gesture(*this);
    setValue(value, juce::sendNotificationSync);
}

void RotarySelector::mouseDown(const juce::MouseEvent& e)
{
    pendingPress.reset();
    const auto geo = geometry();
    for (int i = 0; i < positions; ++i)
    {
        if (geo.labelHit(i, e.position))
        {
            labelClick = true;
            if (isEnabled())
                choose(static_cast<double>(i));
            return;
        }
    }
    // An Alt-click is the slider's reset to 0, done here so it too sends no empty gesture;
    // its release must not step on to 1.
    labelClick = e.mods.isAltDown();
    if (labelClick)
    {
        if (isEnabled() && isDoubleClickReturnEnabled()
            && e.mods.withoutMouseButtons() == juce::ModifierKeys(juce::ModifierKeys::altModifier))
            choose(getDoubleClickReturnValue());
        return;
    }
    // The slider begins a host gesture on its press. A click steps on its release instead,
    // so the press reaches the slider only once the pointer drags.
    pendingPress.emplace(e);
}

void RotarySelector::mouseDrag(const juce::MouseEvent& e)
{
    // The slider keeps the drag state of an earlier press: a drag after a label press would
    // move the value outside any gesture.
    if (labelClick)
        return;
    if (pendingPress.has_value())
    {
        if (! e.mouseWasDraggedSinceMouseDown())
            return;
        juce::Slider::mouseDown(*pendingPress);
        pendingPress.reset();
    }
    juce::Slider::mouseDrag(e);
}

void RotarySelector::mouseUp(const juce::MouseEvent& e)
{
    const bool dragging = ! labelClick && ! pendingPress.has_value();
    pendingPress.reset();
    if (dragging)
        juce::Slider::mouseUp(e);
    if (labelClick || e.mouseWasDraggedSinceMouseDown() || e.getNumberOfClicks() > 1 || ! isEnabled())
        return;
    if (! geometry().knobHit(e.position))
        return;
    choose(static_cast<double>((juce::roundToInt(getValue()) + 1) % positions));
}

void RotarySelector::mouseDoubleClick(const juce::MouseEvent&)
{
    // The slider would reset after the second release inside a gesture even when the value is
    // 0 already; a double-click on a label keeps the label.
    if (! labelClick && isEnabled() && isDoubleClickReturnEnabled())
        choose(getDoubleClickReturnValue());
}

double RotarySelector::proportionOfLengthToValue(double proportion)
{
    return juce::Slider::proportionOfLengthToValue(mirrored ? 1.0 - proportion : proportion);
}

double RotarySelector::valueToProportionOfLength(double value)
{
    const auto proportion = juce::Slider::valueToProportionOfLength(value);
    return mirrored ? 1.0 - proportion : proportion;
}

juce::Image RotarySelector::renderKnobImage(int pixelSize, float angleDegrees)
{
    // Every selector of the module, in every editor, draws the same few images (four positions
    // at a size or two); a second editor reuses them. Message thread only, as painting is.
    static std::map<std::pair<int, float>, juce::Image> rendered;
    constexpr std::size_t keptImages = 48; // a dozen sizes; many window sizes start again
    if (rendered.size() >= keptImages)
        rendered.clear();
    auto& image = rendered[{ pixelSize, angleDegrees }];
    if (! image.isValid())
        image = renderSelectorKnobImage(pixelSize, angleDegrees);
    return image;
}

void RotarySelector::paint(juce::Graphics& g)
{
    const auto geo = geometry();
    drawScale(g, geo);
    drawKnob(g, geo);
}
} // namespace qn01
