/*
 * Builds the parameter layout and the per-block parameter snapshot. Each table row becomes a float
 * parameter whose range, skew, text form and text parsing come from the row. The switches, the two
 * choices and sensitivity follow, with the later additions under ParameterID version 2.
 * ParameterPointers looks up each raw atomic once after the value tree state exists. snapshot then
 * turns them into engine parameters on the audio thread: switches become bools at 0.5 and choices
 * become indices.
 */
#include "shared/ParseNumber.h"
#include "transient-shaper/QN02Processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// ParameterID version hints: the table and the first switches came with the first
// release; the safety clip, sensitivity and drive compensation with the second.
constexpr int firstVersion = 1;
// Parameters added in the second release carry this version in their ParameterID.
constexpr int secondVersion = 2;

bool hasId(const QN02Processor::ParameterSpec& row, const char* id)
{
    return std::strcmp(row.id, id) == 0;
}

// Skew factor that puts a chosen value at the middle of the control's travel, computed in
// single precision so the host sees the same factor everywhere: the default for lengths,
// 0 dB for the gains that reach down to -24 dB, none for the rest.
float skewFor(const QN02Processor::ParameterSpec& row)
{
    // For a length the centre is its default; for body, tail and output it stays 0 dB. With a -24
    // to 12 dB range, proportion is 24 / 36 = 0.667 and the skew is log 0.5 / log 0.667 = 1.71.
    float centre = 0.0f;
    if (std::strcmp(row.unit, "ms") == 0)
        centre = row.defaultValue;
    else if (! (hasId(row, "body") || hasId(row, "tail") || hasId(row, "output")))
        return 1.0f;

    const float proportion = (centre - row.min) / (row.max - row.min);
    return std::log(0.5f) / std::log(proportion);
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat(const QN02Processor::ParameterSpec& row, int version, float skew,
                                                     std::function<juce::String(float, int)> toText)
{
    // Text that does not parse sets the default value instead of leaving the parameter where it
    // was.
    auto fromText = [row](const juce::String& text) {
        double value = 0.0;
        return QN02Processor::parseParameterText(row, text, value) ? static_cast<float>(value) : row.defaultValue;
    };

    // The row's step and the computed skew shape the normalised range the host automates.
    return std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { row.id, version }, row.name,
                                                       juce::NormalisableRange<float>(row.min, row.max, row.step, skew),
                                                       row.defaultValue,
                                                       juce::AudioParameterFloatAttributes()
                                                           .withLabel(row.unit)
                                                           .withStringFromValueFunction(std::move(toText))
                                                           .withValueFromStringFunction(std::move(fromText)));
}

std::unique_ptr<juce::AudioParameterBool> makeBool(const char* id, const char* name, bool defaultValue, int version)
{
    return std::make_unique<juce::AudioParameterBool>(juce::ParameterID { id, version }, name, defaultValue);
}
} // namespace

juce::String QN02Processor::formatParameterValue(const ParameterSpec& row, double value)
{
    // Lengths in whole milliseconds are rounded, not cut: 299.6 ms reads 300 ms.
    if (hasId(row, "bodyTime") || hasId(row, "tailTime"))
        return juce::String(static_cast<long long>(std::llround(value))) + " " + row.unit;

    // Other values show one decimal, so 2.46 with unit dB reads "2.5 dB".
    return juce::String(value, 1) + " " + row.unit;
}

bool QN02Processor::parseParameterText(const ParameterSpec& row, const juce::String& typed, double& value)
{
    auto text = typed.trim();
    const juce::String unit(row.unit);

    // A trailing unit in any letter case is dropped: "12 MS" for a row in ms leaves "12" to parse.
    if (unit.isNotEmpty() && text.endsWithIgnoreCase(unit))
        text = text.dropLastCharacters(unit.length()).trim();

    return parseNumber(text.toRawUTF8(), value);
}

juce::AudioProcessorValueTreeState::ParameterLayout QN02Processor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Table rows come first, in table order, all under version 1; the row is copied into the
    // formatter so the lambda outlives the loop.
    for (const auto& row : parameterSpecs)
        layout.add(makeFloat(row, firstVersion, skewFor(row),
                             [row](float value, int) { return formatParameterValue(row, value); }));

    layout.add(makeBool("bypass", "Bypass", false, firstVersion));
    layout.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { "focus", firstVersion }, "Focus",
                                                            juce::StringArray { "Full", "Low", "Mid", "High" }, 0));
    layout.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { "driveTarget", firstVersion },
                                                            "Drive Target",
                                                            juce::StringArray { "All", "Strike", "Body", "Tail" }, 0));
    layout.add(makeBool("externalTrigger", "External Trigger", false, firstVersion));
    layout.add(makeBool("delta", "Delta", false, firstVersion));
    layout.add(makeBool("safetyClip", "Safety Clip", false, secondVersion));
    // Sensitivity has a linear range (skew 1) and shows whole percent, so 49.6 reads "50 %".
    layout.add(makeFloat(sensitivityRow, secondVersion, 1.0f, [](float value, int) {
        return juce::String(juce::roundToInt(static_cast<double>(value))) + " %";
    }));
    layout.add(makeBool("driveComp", "Drive Comp", true, secondVersion));
    return layout;
}

QN02Processor::ParameterPointers::ParameterPointers(juce::AudioProcessorValueTreeState& state)
{
    // Index i of table matches parameterSpecs[i], and snapshot depends on that through
    // tableValue(i).
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = state.getRawParameterValue(parameterSpecs[i].id);

    bypass = state.getRawParameterValue("bypass");
    focus = state.getRawParameterValue("focus");
    driveTarget = state.getRawParameterValue("driveTarget");
    externalTrigger = state.getRawParameterValue("externalTrigger");
    delta = state.getRawParameterValue("delta");
    safetyClip = state.getRawParameterValue("safetyClip");
    sensitivity = state.getRawParameterValue("sensitivity");
    driveComp = state.getRawParameterValue("driveComp");
    bypassParameter = state.getParameter("bypass");

    // Every id is one the layout creates: the audio thread reads these without a check.
    jassert(std::all_of(table.begin(), table.end(), [](auto* raw) { return raw != nullptr; }));
    jassert(bypass != nullptr && focus != nullptr && driveTarget != nullptr && externalTrigger != nullptr
            && delta != nullptr && safetyClip != nullptr && sensitivity != nullptr && driveComp != nullptr
            && bypassParameter != nullptr);
}

TransientEngine::Parameters QN02Processor::ParameterPointers::snapshot() const
{
    // Relaxed loads: each value is read on its own, with no ordering across parameters.
    const auto raw = [](const std::atomic<float>* value) { return value->load(std::memory_order_relaxed); };
    // A switch at or above 0.5 counts as on.
    const auto flag = [&raw](const std::atomic<float>* value) { return raw(value) >= 0.5f; };

    TransientEngine::Parameters p;
    for (size_t i = 0; i < table.size(); ++i)
        p.tableValue(static_cast<int>(i)) = static_cast<double>(raw(table[i]));
    p.sensitivity = static_cast<double>(raw(sensitivity));
    // A choice outside the list (including NaN) is left for sanitising to catch.
    const auto choice = [&raw](const std::atomic<float>* value) {
        const float v = raw(value);
        // Finite values under 1000 in magnitude are cut toward zero, so 2.0 gives 2 and -0.5 gives
        // 0; anything else becomes -1.
        return std::isfinite(v) && std::abs(v) < 1000.0f ? static_cast<int>(v) : -1;
    };
    p.focus = choice(focus);
    p.driveTarget = choice(driveTarget);
    p.bypass = flag(bypass);
    p.externalTrigger = flag(externalTrigger);
    p.delta = flag(delta);
    p.safetyClip = flag(safetyClip);
    p.driveComp = flag(driveComp);
    return p;
}
