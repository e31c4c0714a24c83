#pragma once

#include "compressor/QN01Processor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The DYNAMICS page: the transfer curve of the gain computer with handles for threshold,
// ratio, knee and makeup, and the attack and release envelope strip.
class DynamicsView : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int handleCount = 6;

    explicit DynamicsView(QN01Processor& owner);
    ~DynamicsView() override;

    void setFont(const juce::Font& newFont);

    // Called with a handle's parameter-table index when it is picked and on every drag step.
    std::function<void(size_t)> onHandleSelected;

private:
    QN01Processor& processor;
    // In handle order: threshold, ratio, knee, makeup, attack, release.
    std::array<std::unique_ptr<juce::ParameterAttachment>, handleCount> attachments;
    int dragHandle = -1;
    int hoverHandle = -1;
    juce::Font font { 9.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DynamicsView)
};
