/*
 * Builds the processor's host parameters from the compressor parameter table and converts their
 * values to and from display text. At static initialisation each table row becomes a
 * ParameterSpec, with input trim and link kept apart. createParameterLayout adds one float per
 * spec, and after certain knobs addFollowing adds the switches, the choices, and the input trim
 * and link floats. Table floats show their text through formatParameterValue, and every float
 * parses typed text through ParameterSpec::valueFromText. ParameterPointers looks up each id's
 * atomic once, and snapshot turns them into the engine's parameter struct on each call.
 */
#include "compressor/QN01Processor.h"
#include "compressor/QN01Schema.h"
#include "shared/ParseNumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The table's record as the host layout and the knobs read it, in floats.
constexpr QN01Processor::ParameterSpec specOf(const CompressorParameterRow& row)
{
    // Narrows the table's numbers to float, the type NormalisableRange<float> and
    // AudioParameterFloat take.
    return { row.id,
             row.name,
             row.unit,
             static_cast<float>(row.min),
             static_cast<float>(row.max),
             static_cast<float>(row.step),
             static_cast<float>(row.defaultValue),
             static_cast<float>(row.skewCentre) };
}

// Expands to one specOf call per table index at compile time, so parameterSpecs[i] always matches
// compressorParameterTable[i].
template <size_t... index>
constexpr std::array<QN01Processor::ParameterSpec, sizeof...(index)> specsOf(std::index_sequence<index...>)
{
    return { { specOf(compressorParameterTable[index])... } };
}
} // namespace

// ParameterPointers uses the same index i for its table array and for
// CompressorParameters::tableValues, so all three follow table order.
const std::array<QN01Processor::ParameterSpec, QN01Processor::numParameterSpecs> QN01Processor::parameterSpecs =
    specsOf(std::make_index_sequence<numParameterSpecs>());
// Input trim and link stay out of parameterSpecs; addFollowing adds them with linear ranges and
// their own text.
const QN01Processor::ParameterSpec QN01Processor::inputTrimSpec = specOf(compressorInputTrimRow);
const QN01Processor::ParameterSpec QN01Processor::linkSpec = specOf(compressorLinkRow);

namespace
{
bool hasId(const QN01Processor::ParameterSpec& spec, const char* id)
{
    return std::strcmp(spec.id, id) == 0;
}

// Skew factor that puts the centre value at the middle of the normalised range, computed in
// single precision so the host sees the same factor everywhere; exactly 1 (linear) for a
// centre halfway between the limits.
float skewFor(const QN01Processor::ParameterSpec& spec)
{
    // Example: min 0, max 100, centre 25 give proportion 0.25 and skew log 0.5 / log 0.25 = 0.5,
    // so normalised 0.5 lands on 25.
    const float proportion = (spec.skewCentre - spec.min) / (spec.max - spec.min);
    return std::log(0.5f) / std::log(proportion);
}

juce::String generalNumber(double value)
{
    // Zero places asks juce::String for its default double formatting rather than a fixed count,
    // so whole numbers show without trailing zeros.
    return juce::String(value, 0);
}

bool startsWithIgnoringCase(const juce::String& text, const char* prefix)
{
    return text.startsWithIgnoreCase(prefix);
}

// A parameter's id with the version of the state format that introduced it.
juce::ParameterID versionedId(const char* id)
{
    // The same introducedIn number tells applyPresetTree which parameters an older preset lacks.
    return { id, qn01::schema::introducedIn(id) };
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat(const QN01Processor::ParameterSpec& spec, float skew,
                                                     std::function<juce::String(float, int)> toText,
                                                     float failedParseValue)
{
    // Text that does not parse yields failedParseValue: a table float's default, 0 for input trim,
    // 100 for link.
    auto fromText = [spec, failedParseValue](const juce::String& text) {
        double value = 0.0;
        return spec.valueFromText(text, value) ? static_cast<float>(value) : failedParseValue;
    };

    // The step becomes the range's interval, so host and knob values snap to it.
    return std::make_unique<juce::AudioParameterFloat>(
        versionedId(spec.id), spec.name, juce::NormalisableRange<float>(spec.min, spec.max, spec.step, skew),
        spec.defaultValue,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction(std::move(toText))
            .withValueFromStringFunction(std::move(fromText)));
}

std::unique_ptr<juce::AudioParameterFloat> makeTableFloat(const QN01Processor::ParameterSpec& spec)
{
    // The host's maximum-length argument is ignored.
    auto toText = [spec](float value, int) { return QN01Processor::formatParameterValue(spec, value); };
    return makeFloat(spec, skewFor(spec), std::move(toText), spec.defaultValue);
}

std::unique_ptr<juce::AudioParameterBool> makeSwitch(const char* id, const char* name, bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool>(versionedId(id), name, defaultValue);
}

std::unique_ptr<juce::AudioParameterChoice> makeChoice(const char* id, const char* name, juce::StringArray choices)
{
    return std::make_unique<juce::AudioParameterChoice>(versionedId(id), name, std::move(choices), 0);
}

// The parameters that follow a knob of the table in host order.
void addFollowing(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& knob)
{
    // Each branch adds its parameters right after the named knob, so reordering these calls
    // changes the order the host lists parameters in; any other knob gets none.
    if (knob == "sidechainHPF")
    {
        layout.add(makeSwitch("bypass", "Bypass", false));
    }
    else if (knob == "sidechainGain")
    {
        // Index 0 is Internal and 1 External; snapshot reads index 1 as a true sidechainSource
        // flag.
        layout.add(makeChoice("sidechainSource", "Sidechain Source", { "Internal", "External" }));
    }
    else if (knob == "output")
    {
        layout.add(makeSwitch("adaptiveRecovery", "Adaptive Recovery", false));
        // Linear, with one decimal, e.g. 2.46 shows as "2.5 dB".
        layout.add(makeFloat(
            QN01Processor::inputTrimSpec, 1.0f,
            [](float value, int) { return juce::String(static_cast<double>(value), 1) + " dB"; }, 0.0f));
    }
    else if (knob == "mix")
    {
        // Linear and shown rounded to a whole percent, e.g. 66.6 as "67 %".
        layout.add(makeFloat(
            QN01Processor::linkSpec, 1.0f,
            [](float value, int) { return juce::String(juce::roundToInt(static_cast<double>(value))) + " %"; },
            100.0f));
        layout.add(makeSwitch("safetyClip", "Safety Clip", false));
        layout.add(makeSwitch("smoothPeak", "Smooth Peak", true));
        layout.add(makeSwitch("driveComp", "Drive Comp", true));
        // Index 1 (12 dB/oct) reads as true in snapshot's sidechainSlope flag.
        layout.add(makeChoice("sidechainSlope", "SC HPF Slope", { "6 dB/oct", "12 dB/oct" }));
    }
}
} // namespace

juce::String QN01Processor::formatParameterValue(const ParameterSpec& spec, double value)
{
    // Below 0.5 the sidechain filter shows Off; valueFromText maps "off" back to 0.
    if (hasId(spec, "sidechainHPF") && value < 0.5)
        return "Off";

    if (hasId(spec, "contour"))
    {
        // Within 0.05 of zero reads Neutral; otherwise the sign picks the word and the magnitude
        // the number, e.g. -30 gives "Tight 30 %".
        if (std::abs(value) < 0.05)
            return "Neutral";
        return juce::String(value < 0.0 ? "Tight " : "Smooth ") + generalNumber(std::abs(value)) + " %";
    }

    if (hasId(spec, "ratio"))
        return juce::String(value, value < 2.0 ? 2 : 1) + ":1";

    int places = 1;
    if (hasId(spec, "attack"))
        places = value < 1.0 ? 2 : 1;
    else if (hasId(spec, "release") || hasId(spec, "sidechainHPF"))
        places = 0;

    const auto number = places > 0 ? juce::String(value, places) : generalNumber(value);
    return number + " " + spec.unit;
}

bool QN01Processor::ParameterSpec::valueFromText(juce::String text, double& value) const
{
    // Trimmed first so the prefix and suffix checks see the text's real ends.
    text = text.trim();

    if (std::strcmp(id, "sidechainHPF") == 0 && text.equalsIgnoreCase("off"))
    {
        value = 0.0;
        return true;
    }

    const bool isContour = std::strcmp(id, "contour") == 0;

    if (isContour && text.equalsIgnoreCase("neutral"))
    {
        value = 0.0;
        return true;
    }

    bool forceNegative = false;

    // A Tight prefix forces a negative result however the number is signed; Smooth only strips its
    // word, so "Smooth -20" stays -20.
    if (isContour)
    {
        if (startsWithIgnoringCase(text, "tight"))
        {
            text = text.substring(5).trim();
            forceNegative = true;
        }
        else if (startsWithIgnoringCase(text, "smooth"))
        {
            text = text.substring(6).trim();
        }
    }

    const juce::String unitText(unit);

    // The unit is matched case-insensitively, so a value typed with or without its unit parses
    // alike.
    if (unitText.isNotEmpty() && text.endsWithIgnoreCase(unitText))
        text = text.dropLastCharacters(unitText.length()).trimEnd();

    double parsed = 0.0;
    // On failure value is left untouched and false returned.
    if (! parseNumber(text.toRawUTF8(), parsed))
        return false;

    value = forceNegative ? -std::abs(parsed) : parsed;
    return true;
}

juce::AudioProcessorValueTreeState::ParameterLayout QN01Processor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Each table float is followed by whatever addFollowing attaches to its id.
    for (const auto& spec : parameterSpecs)
    {
        layout.add(makeTableFloat(spec));
        addFollowing(layout, spec.id);
    }
    return layout;
}

QN01Processor::ParameterPointers::ParameterPointers(juce::AudioProcessorValueTreeState& state)
{
    // table[i] belongs to parameterSpecs[i]; an id the layout lacks gives null, which the
    // assertions below catch in debug builds.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = state.getRawParameterValue(parameterSpecs[i].id);

    bypass = state.getRawParameterValue("bypass");
    sidechainSource = state.getRawParameterValue("sidechainSource");
    adaptiveRecovery = state.getRawParameterValue("adaptiveRecovery");
    inputTrim = state.getRawParameterValue("inputTrim");
    link = state.getRawParameterValue("link");
    safetyClip = state.getRawParameterValue("safetyClip");
    smoothPeak = state.getRawParameterValue("smoothPeak");
    driveComp = state.getRawParameterValue("driveComp");
    sidechainSlope = state.getRawParameterValue("sidechainSlope");
    // Kept as the parameter object rather than its atomic, for getBypassParameter.
    bypassParameter = state.getParameter("bypass");

    // Every id is one the layout creates: the audio thread reads these without a check.
    jassert(std::all_of(table.begin(), table.end(), [](auto* raw) { return raw != nullptr; }));
    jassert(bypass != nullptr && sidechainSource != nullptr && adaptiveRecovery != nullptr && inputTrim != nullptr
            && link != nullptr && safetyClip != nullptr && smoothPeak != nullptr && driveComp != nullptr
            && sidechainSlope != nullptr && bypassParameter != nullptr);
}

CompressorEngine::Parameters QN01Processor::ParameterPointers::snapshot() const
{
    // Relaxed loads: each value is read on its own, so one snapshot may mix values from before and
    // after a concurrent change.
    const auto number = [](const std::atomic<float>* raw) {
        return static_cast<double>(raw->load(std::memory_order_relaxed));
    };
    // Switches and two-entry choices read as true from 0.5 up, so choice index 1 is true.
    const auto flag = [](const std::atomic<float>* raw) { return raw->load(std::memory_order_relaxed) >= 0.5f; };

    CompressorEngine::Parameters p;
    for (size_t i = 0; i < table.size(); ++i)
        p.*CompressorParameters::tableValues[i] = number(table[i]);
    p.bypass = flag(bypass);
    p.sidechainSource = flag(sidechainSource);
    p.adaptiveRecovery = flag(adaptiveRecovery);
    p.inputTrim = number(inputTrim);
    p.link = number(link);
    p.safetyClip = flag(safetyClip);
    p.smoothPeak = flag(smoothPeak);
    p.driveComp = flag(driveComp);
    // Listen is not read from any parameter here; every snapshot carries false.
    p.sidechainListen = false;
    p.sidechainSlope = flag(sidechainSlope);
    return p;
}
