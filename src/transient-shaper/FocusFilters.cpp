#include "transient-shaper/FocusFilters.h"

#include "shared/MathConstants.h"

void Biquad::setButterworth(double sampleRate, double cutoff, bool highPass)
{
    using korvale::pi;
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

void FocusFilterBanks::clear()
{
    for (auto& section : sections)
        section.z1 = section.z2 = Lanes {};
}

void FocusFilterBanks::setSection(int index, const Biquad& design)
{
    auto& s = sections[index];
    using korvale::bothLanes;
    s.b0 = bothLanes(design.b0);
    s.b1 = bothLanes(design.b1);
    s.b2 = bothLanes(design.b2);
    s.a1 = bothLanes(design.a1);
    s.a2 = bothLanes(design.a2);
    s.z1 = s.z2 = Lanes {};
}
