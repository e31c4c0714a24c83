#pragma once

// The plain per-block copy of every QN-02 parameter, in parameter units (dB, ms, percent),
// never normalised. The twelve knob values come first, in the order of the parameter table.
struct TransientParameters
{
    // Detector band the hits are looked for in.
    enum Focus
    {
        focusFull,
        focusLow,
        focusMid,
        focusHigh,
        numFocusChoices
    };
    // Part of each hit the drive acts on.
    enum DriveTarget
    {
        driveAll,
        driveStrike,
        driveBody,
        driveTail,
        numDriveTargets
    };

    double strike = 0.0;
    double body = 0.0;
    double tail = 0.0;
    double amount = 100.0;
    double contour = 0.0;
    double drive = 0.0;
    double strikeTime = 20.0;
    double bodyTime = 90.0;
    double tailTime = 300.0;
    double input = 0.0;
    double mix = 100.0;
    double output = 0.0;
    double sensitivity = 50.0;
    int focus = focusFull;
    int driveTarget = driveAll;
    bool externalTrigger = false;
    bool delta = false;
    bool bypass = false;
    bool safetyClip = false;
    bool driveComp = false;

    static constexpr int numTableValues = 12;

    // The twelve knob values, in the order of the parameter table.
    static constexpr double TransientParameters::*tableValues[numTableValues] = {
        &TransientParameters::strike,     &TransientParameters::body,     &TransientParameters::tail,
        &TransientParameters::amount,     &TransientParameters::contour,  &TransientParameters::drive,
        &TransientParameters::strikeTime, &TransientParameters::bodyTime, &TransientParameters::tailTime,
        &TransientParameters::input,      &TransientParameters::mix,      &TransientParameters::output,
    };

    // The twelve knob values by table index (0 strike .. 11 output).
    double& tableValue(int index) { return this->*tableValues[index]; }
    double tableValue(int index) const { return this->*tableValues[index]; }

    // A copy in which every number that is not finite takes its default and is then clamped
    // to its range; a choice outside its list becomes the first choice. Flags are kept.
    TransientParameters sanitised() const;

    // Whether every field holds exactly what other's holds, bit for bit (so -0 differs from
    // 0, and a NaN from another NaN only when their bits differ).
    bool sameAs(const TransientParameters& other) const;
};
