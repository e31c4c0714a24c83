/*
 * Designs second-order Butterworth sections and loads them into the lane-grouped SectionPairs that
 * FocusFilterBanks::process runs.
 */
#include "transient-shaper/FocusFilters.h"

#include "shared/MathConstants.h"

void Biquad::setButterworth(double sampleRate, double cutoff, bool highPass)
{
    using korvale::pi;
    // w is the cutoff in radians per sample, alpha is sin(w)/(2Q) with Q = 1/sqrt 2, and every
    // coefficient is divided by a0. At cutoff = sampleRate/4, c = 0 and a0 ≈ 1.7071, so the
    // low-pass gets b0 = b2 ≈ 0.2929, b1 ≈ 0.5858, a1 = 0, a2 ≈ 0.1716: a DC gain of 1.
    const double w = 2.0 * pi * cutoff / sampleRate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1.0 + alpha;

    if (highPass)
    {
        b0 = (1.0 + c) / 2.0 / a0;
        b1 = -(1.0 + c) / a0;
    }
    else
    {
        b0 = (1.0 - c) / 2.0 / a0;
        b1 = (1.0 - c) / a0;
    }

    b2 = b0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
    z1 = z2 = 0.0;
}

FocusFilterBanks::FocusFilterBanks()
{
    // Until prepared every section passes its input unchanged.
    for (int i = 0; i < 4; ++i)
        setSection(i, Biquad {});
}

void FocusFilterBanks::prepare(double sampleRate)
{
    const struct
    {
        double cutoff;
        bool highPass;
    } designs[4] = { { lowEdgeHz, false }, { lowEdgeHz, true }, { highEdgeHz, false }, { highEdgeHz, true } };

    for (int i = 0; i < 4; ++i)
    {
        Biquad design;
        design.setButterworth(sampleRate, designs[i].cutoff, designs[i].highPass);
        setSection(i, design);
    }
}

// Zeroes only the state; the coefficients stay as prepared.
void FocusFilterBanks::clear()
{
    outer.z1 = outer.z2 = inner.z1 = inner.z2 = Quad {};
}

void FocusFilterBanks::setSection(int index, const Biquad& design)
{
    // Sections 0 and 1 are the outer pair, 3 and 2 the inner one, in that lane order.
    auto& pair = index < 2 ? outer : inner;
    // Index 2, the low-pass at the high edge, lands in inner lanes 2 and 3, and index 3 in lanes 0
    // and 1; each design fills both channel lanes with zeroed state.
    const int lane = index == 1 || index == 2 ? 2 : 0;
    for (int l = lane; l < lane + 2; ++l)
    {
        pair.b0[l] = design.b0;
        pair.b1[l] = design.b1;
        pair.b2[l] = design.b2;
        pair.a1[l] = design.a1;
        pair.a2[l] = design.a2;
        pair.z1[l] = pair.z2[l] = 0.0;
    }
}
