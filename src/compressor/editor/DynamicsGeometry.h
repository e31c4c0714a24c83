#pragma once

#include "compressor/CompressorParameters.h"
#include "compressor/DynamicsCoefficients.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>

// Everything the transfer-curve view computes, as pure functions of the raw
// parameter values and the view's size: the level and time axes, the curve
// itself (through the engine's own coefficients and gain law, so the drawing is
// what the processor does), the handle positions, which handle a point picks,
// and the value a drag to a point asks for.
struct DynamicsGeometry
{
    enum Handle
    {
        threshold,
        ratio,
        knee,
        makeup,
        attack,
        release,
        handleCount
    };

    // Parameter ids and parameter-table indexes of the handles, in handle order.
    static constexpr std::array<const char*, handleCount> handleParameterIds { "threshold", "ratio",  "knee",
                                                                               "makeup",    "attack", "release" };
    static constexpr std::array<std::size_t, handleCount> handleParameterIndexes { 0, 1, 4, 5, 2, 3 };

    static constexpr double lowestLevelDb = -72.0;
    static constexpr double levelSpanDb = 84.0;
    static constexpr float plotLeft = 24.0f;
    static constexpr float plotTop = 18.0f;
    static constexpr float stripHeight = 26.0f;
    static constexpr float stripFullScale = 18.72f; // 0.72 of the strip height
    static constexpr float handleReach = 11.0f;
    // The curve is sampled at this rate: the shape of the static curve does not
    // depend on it, and the view must not change with the host's rate.
    static constexpr double curveSampleRate = 48000.0;

    CompressorParameters parameters;
    float width = 0.0f;
    float height = 0.0f;

    float plotWidth() const { return width - 44.0f; }
    float plotHeight() const { return height - 60.0f; }
    float stripTop() const { return height - 28.0f; }

    float xOfLevel(double db) const;
    float yOfLevel(double db) const;
    double levelOfX(float x) const;
    double levelOfY(float y) const;

    float attackAxisX(double ms) const;
    float releaseAxisX(double ms) const;
    double attackFromX(float x) const;
    double releaseFromX(float x) const;

    DynamicsCoefficients coefficients() const;
    // Output level of the static curve without makeup.
    double curveOutput(double inputDb) const;
    double effectiveAttackMs() const;
    double effectiveReleaseMs() const;
    // The curve takes at least 0.05 dB off 18 dB above threshold (ratio 1 does
    // not).
    bool isCompressing() const;
    // Height of the envelope strip's curve below its top edge, for a time on
    // either axis.
    float attackEnvelopeY(double ms) const;
    float releaseEnvelopeY(double ms) const;

    // Input levels at which the ratio and knee handles sit on the curve.
    double ratioHandleInput() const;
    double kneeHandleInput() const;

    juce::Point<float> handlePosition(int handle) const;
    // Nearest handle closer than handleReach (the lower index on a tie), else -1.
    int hitTestHandle(juce::Point<float> p) const;
    // The value a drag of handle to p asks for, limited to the handle's range but
    // not yet snapped to the parameter's steps.
    double dragValue(int handle, juce::Point<float> p) const;
};

// The value the parameter can hold closest to v: its range's own snapping when
// it has one, else rounding to the interval, then its limits.
double snapToParameterRange(const juce::NormalisableRange<float>& range, double v);
