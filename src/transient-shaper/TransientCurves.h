#pragma once

#include <algorithm>
#include <cmath>

namespace transient
{
inline double decibelsToGain(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

// 6x^5 - 15x^4 + 10x^3 of x clamped to 0..1: a fade with flat ends up to the second derivative.
inline double smootherStep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * x * (x * (x * 6.0 - 15.0) + 10.0);
}

// smootherStep((t - start) / width) for a width above 0, without the division and the
// polynomial where the clamp decides the result: at or before start it is 0, and from
// surelyDone on (start plus the width with a margin far above any rounding) it is 1.
inline double fadeIn(double t, double start, double width, double surelyDone)
{
    if (t <= start)
        return 0.0;
    if (t >= surelyDone)
        return 1.0;
    return smootherStep((t - start) / width);
}

// The strike, body and tail segments of a hit: where each hands over to the next. Built once
// per set of lengths, so a hit's weights cost only the handovers it is in.
struct SegmentShape
{
    double handover = 0.004;                                 // width of the strike-body and body-tail handovers, s
    double tailFade = 0.04;                                  // width of the tail's fade-out, s
    double strikeEnd = 0.0;                                  // where the strike starts handing over to the body
    double bodyEnd = 0.0;                                    // ... and the body to the tail
    double tailEnd = 0.0;                                    // where the tail starts fading out
    double strikeDone = 0.0, bodyDone = 0.0, tailDone = 0.0; // each fade surely complete

    struct Weights
    {
        double strike, body, tail;
    };

    // Lengths in ms; c is the contour from 0 (tight) to 1 (smooth).
    static SegmentShape of(double strikeTimeMs, double bodyTimeMs, double tailTimeMs, double c)
    {
        const double s = strikeTimeMs * 0.001;
        const double b = bodyTimeMs * 0.001;
        const double tl = tailTimeMs * 0.001;

        SegmentShape shape;
        shape.handover = std::min(std::max(1.5 * s, 0.004), 0.004 + 0.016 * c);
        shape.tailFade = std::min(0.04 + 0.11 * c, tl / 2.0);
        shape.strikeEnd = s - shape.handover / 2.0;
        shape.bodyEnd = s + b - shape.handover / 2.0;
        shape.tailEnd = s + b + tl - shape.tailFade;
        constexpr double margin = 1.001;
        shape.strikeDone = shape.strikeEnd + shape.handover * margin;
        shape.bodyDone = shape.bodyEnd + shape.handover * margin;
        shape.tailDone = shape.tailEnd + shape.tailFade * margin;
        return shape;
    }

    // Weights t seconds into the hit; they never sum to more than 1.
    Weights at(double t) const
    {
        const double w0 = 1.0 - fadeIn(t, strikeEnd, handover, strikeDone);
        const double w1 = (1.0 - fadeIn(t, bodyEnd, handover, bodyDone)) * (1.0 - w0);
        const double w2 = (1.0 - fadeIn(t, tailEnd, tailFade, tailDone)) * (1.0 - w0 - w1);
        return { w0, w1, w2 };
    }
};
} // namespace transient
