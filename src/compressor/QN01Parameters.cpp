#include "compressor/QN01Processor.h"
#include "shared/ParseNumber.h"

#include <cmath>
#include <cstring>

// id, name, unit, min, max, step, default, value at the middle of the knob's travel
const std::array<QN01Processor::ParameterSpec, QN01Processor::numParameterSpecs> QN01Processor::parameterSpecs {{
    { "threshold",     "Threshold", "dB",  -60.0f,    0.0f, 0.1f,    0.0f,  -30.0f },
    { "ratio",         "Ratio",     ":1",    1.0f,   20.0f, 0.01f,   4.0f,    4.0f },
    { "attack",        "Attack",    "ms",    0.1f,  100.0f, 0.01f,  10.0f,   10.0f },
    { "release",       "Release",   "ms",   10.0f, 2000.0f, 1.0f,  100.0f,  200.0f },
    { "knee",          "Knee",      "dB",    0.0f,   24.0f, 0.1f,    6.0f,   12.0f },
    { "makeup",        "Makeup",    "dB",  -12.0f,   24.0f, 0.1f,    0.0f,    6.0f },
    { "sidechainHPF",  "SC HPF",    "Hz",    0.0f,  400.0f, 1.0f,    0.0f,  100.0f },
    { "drive",         "Drive",     "%",     0.0f,  100.0f, 0.1f,    0.0f,   50.0f },
    { "contour",       "Contour",   "%",  -100.0f,  100.0f, 0.1f,    0.0f,    0.0f },
    { "air",           "Air",       "%",     0.0f,  100.0f, 0.1f,    0.0f,   50.0f },
    { "sidechainGain", "SC Gain",   "dB",  -24.0f,   24.0f, 0.1f,    0.0f,    0.0f },
    { "warmth",        "Warmth",    "%",     0.0f,  100.0f, 0.1f,    0.0f,   50.0f },
    { "output",        "Output",    "dB",  -24.0f,   12.0f, 0.1f,    0.0f,    0.0f },
    { "mix",           "Mix",       "%",     0.0f,  100.0f, 0.1f,  100.0f,   50.0f },
}};

const QN01Processor::ParameterSpec QN01Processor::inputTrimSpec { "inputTrim", "Input Trim", "dB", -24.0f, 12.0f, 0.1f, 0.0f, 0.0f };
const QN01Processor::ParameterSpec QN01Processor::linkSpec { "link", "Stereo Link", "%", 0.0f, 100.0f, 1.0f, 100.0f, 100.0f };

namespace
{
// Index of the mix record; it is created linear, the others skewed about their centre.
constexpr int mixSpecIndex = 13;

// ParameterID version hints of the table records, by record index.
constexpr int tableVersions[QN01Processor::numParameterSpecs] = { 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 4, 4, 6 };

bool hasId(const QN01Processor::ParameterSpec& spec, const char* id)
{
    return std::strcmp(spec.id, id) == 0;
}

// Skew factor that puts the centre value at the middle of the normalised range, computed in
// single precision so the host sees the same factor everywhere.
float skewFor(const QN01Processor::ParameterSpec& spec)
{
    const float proportion = (spec.skewCentre - spec.min) / (spec.max - spec.min);
    return std::log(0.5f) / std::log(proportion);
}

juce::String generalNumber(double value)
{
    return juce::String(value, 0);
}

bool startsWithIgnoringCase(const juce::String& text, const char* prefix)
{
    return text.startsWithIgnoreCase(prefix);
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat(const QN01Processor::ParameterSpec& spec, int version,
                                                      float skew,
                                                      std::function<juce::String(float, int)> toText,
                                                      float failedParseValue)
{
    auto fromText = [spec, failedParseValue](const juce::String& text) {
        double value = 0.0;
        return spec.valueFromText(text, value) ? static_cast<float>(value) : failedParseValue;
    };

    return std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID { spec.id, version }, spec.name,
        juce::NormalisableRange<float>(spec.min, spec.max, spec.step, skew), spec.defaultValue,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction(std::move(toText))
                                             .withValueFromStringFunction(std::move(fromText)));
}

std::unique_ptr<juce::AudioParameterFloat> makeTableFloat(int index)
{
    const auto& spec = QN01Processor::parameterSpecs[static_cast<size_t>(index)];
    const float skew = index == mixSpecIndex ? 1.0f : skewFor(spec);
    auto toText = [spec](float value, int) { return QN01Processor::formatParameterValue(spec, value); };
    return makeFloat(spec, tableVersions[index], skew, std::move(toText), spec.defaultValue);
}
} // namespace

juce::String QN01Processor::formatParameterValue(const ParameterSpec& spec, double value)
{
    if (hasId(spec, "sidechainHPF") && value < 0.5)
        return "Off";

    if (hasId(spec, "contour"))
    {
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

    if (unitText.isNotEmpty() && text.endsWithIgnoreCase(unitText))
        text = text.dropLastCharacters(unitText.length()).trimEnd();

    double parsed = 0.0;
    if (! parseNumber(text.toRawUTF8(), parsed))
        return false;

    value = forceNegative ? -std::abs(parsed) : parsed;
    return true;
}

juce::AudioProcessorValueTreeState::ParameterLayout QN01Processor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (int index = 0; index <= 6; ++index)
        layout.add(makeTableFloat(index));

    layout.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "bypass", 1 }, "Bypass", false));

    for (int index = 7; index <= 10; ++index)
        layout.add(makeTableFloat(index));

    layout.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { "sidechainSource", 3 },
                                                            "Sidechain Source",
                                                            juce::StringArray { "Internal", "External" }, 0));

    for (int index = 11; index <= 12; ++index)
        layout.add(makeTableFloat(index));

    layout.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "adaptiveRecovery", 4 },
                                                          "Adaptive Recovery", false));

    layout.add(makeFloat(inputTrimSpec, 5, 1.0f,
                         [](float value, int) { return juce::String(static_cast<double>(value), 1) + " dB"; },
                         0.0f));

    layout.add(makeTableFloat(mixSpecIndex));

    layout.add(makeFloat(linkSpec, 7, 1.0f,
                         [](float value, int) {
                             return juce::String(juce::roundToInt(static_cast<double>(value))) + " %";
                         },
                         100.0f));

    layout.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "safetyClip", 7 }, "Safety Clip", false));
    layout.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "smoothPeak", 8 }, "Smooth Peak", true));
    layout.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "driveComp", 9 }, "Drive Comp", true));
    layout.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { "sidechainSlope", 10 },
                                                            "SC HPF Slope",
                                                            juce::StringArray { "6 dB/oct", "12 dB/oct" }, 0));
    return layout;
}

QN01Processor::ParameterPointers::ParameterPointers(juce::AudioProcessorValueTreeState& state)
{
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
}

CompressorEngine::Parameters QN01Processor::ParameterPointers::snapshot() const
{
    const auto number = [](const std::atomic<float>* raw) { return static_cast<double>(raw->load(std::memory_order_relaxed)); };
    const auto flag = [](const std::atomic<float>* raw) { return raw->load(std::memory_order_relaxed) >= 0.5f; };

    CompressorEngine::Parameters p;
    p.threshold = number(table[0]);
    p.ratio = number(table[1]);
    p.attack = number(table[2]);
    p.release = number(table[3]);
    p.knee = number(table[4]);
    p.makeup = number(table[5]);
    p.sidechainHPF = number(table[6]);
    p.bypass = flag(bypass);
    p.drive = number(table[7]);
    p.contour = number(table[8]);
    p.air = number(table[9]);
    p.sidechainGain = number(table[10]);
    p.sidechainSource = flag(sidechainSource);
    p.warmth = number(table[11]);
    p.output = number(table[12]);
    p.adaptiveRecovery = flag(adaptiveRecovery);
    p.inputTrim = number(inputTrim);
    p.mix = number(table[13]);
    p.link = number(link);
    p.safetyClip = flag(safetyClip);
    p.smoothPeak = flag(smoothPeak);
    p.driveComp = flag(driveComp);
    p.sidechainListen = false;
    p.sidechainSlope = flag(sidechainSlope);
    return p;
}
