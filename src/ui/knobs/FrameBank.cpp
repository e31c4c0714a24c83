/*
 * Turns a traced gain-knob raster into rotated images. TurnedShading re-lights grip-band samples
 * at the turned angle and then draws the pointer engraving and index mark in the turned frame.
 * FrameBank keeps 241 frame slots, maps an angle to its slot, shades a missing frame on first draw
 * by averaging 2 x 2 sample blocks, and draws it in a centred square. A bank made from a future
 * waits on it when the first frame needs the raster.
 */
#include "ui/knobs/FrameBank.h"

#include "ui/knobs/KnobMath.h"
#include "ui/knobs/ParallelRows.h"

#include <algorithm>
#include <cmath>

namespace qn01::knob
{
namespace
{
// The engraved pointer line over the cap and the raised rim; g runs along the pointer,
// f across it.
void engravePointer(ShadedColour& c, double g, double f)
{
    const double w = std::abs(f);
    // The groove widens from 0.022 to 0.030 as g runs from 0.39 to 0.57.
    const double halfWidth = 0.022 + 0.008 * clamp01((g - 0.39) / 0.18);
    // Its inner end is rounded.
    const double dist = g < 0.398 ? std::hypot(g - 0.398, f) : w;
    // Coverage ramps from 0 to 1 over 0.003 inside the groove edge.
    const double cover = clamp01((halfWidth - dist) / 0.003);
    // A bright edge just outside the groove.
    const double edge = (w - halfWidth - 0.003) / 0.003;
    // A Gaussian glint peaks 0.003 outside the groove edge.
    const double glint = 0.045 * std::exp(-(edge * edge));

    c.red = (1.0 - cover) * clamp01(c.red + glint) + 0.016 * cover;
    c.green = (1.0 - cover) * clamp01(c.green + glint) + 0.019 * cover;
    c.blue = (1.0 - cover) * clamp01(c.blue + glint) + 0.02 * cover;
}

// The painted index mark on the skirt, lit by the fixed key light.
void paintIndexMark(ShadedColour& c, const RasterSample& s, double g, double f, const GainKnobParams& params)
{
    const double w = std::abs(f);
    // The product of three ramps: in from g = 0.804 over 0.01, out at half-width 0.031 over 0.004,
    // and out toward g = 0.966 over 0.009.
    const double cover = clamp01((g - 0.804) / 0.01) * clamp01((0.031 - w) / 0.004) * clamp01((0.966 - g) / 0.009);
    const auto key = gainKeyLight();
    const double facing = clamp01(s.nx * key.x + s.ny * key.y + s.nz * key.z);
    // Facing the key light adds up to 0.15, and shadowed samples keep at least 40 percent of the
    // light.
    const double light = (0.82 + 0.15 * facing) * (0.4 + 0.6 * s.lightVisibility);

    c.red = light * params.paintRed * cover + (1.0 - cover) * c.red;
    c.green = light * params.paintGreen * cover + (1.0 - cover) * c.green;
    c.blue = light * params.paintBlue * cover + (1.0 - cover) * c.blue;
}
} // namespace

ShadedColour shadeSampleAtAngle(const RasterSample& s, double angle, const GainKnobParams& params)
{
    return TurnedShading(angle, params).shade(s);
}

TurnedShading::TurnedShading(double angle, const GainKnobParams& params)
    : turned(params),
      cosA(std::cos(angle)),
      sinA(std::sin(angle))
{
    turned.rotation = angle;
}

ShadedColour TurnedShading::shade(const RasterSample& s) const
{
    const ShadedColour stored { s.red, s.green, s.blue, s.alpha };

    // Transparent samples are returned as stored.
    if (s.alpha == 0.0)
        return stored;

    // The grip band is lit again so its ridges turn; everything else keeps its light.
    const ShadedColour lit =
        markingBandMask(s, turned) > 0.0 ? shadeGainSample(s, { 0.0, 0.0, 1.0 }, turned, s.lightVisibility) : stored;
    ShadedColour c = lit;

    // At angle 0, g equals y and f equals x; at pi / 2, g equals x, so the pointer faces +x.
    const double g = s.y * cosA + s.x * sinA; // along the pointer (+y, the top, at angle 0)
    const double f = s.x * cosA - s.y * sinA; // across it

    // Only samples high on the cap and inside the pointer's length get the engraving.
    if (s.z > 0.92 && g > 0.371 && g < 0.623)
        engravePointer(c, g, f);

    // The z band picks out the skirt, where the index mark is painted.
    if (s.z > 0.07 && s.z < 0.139 && g > 0.804 && g < 0.966)
        paintIndexMark(c, s, g, f, turned);

    // The sample's own alpha is kept whatever the overlays did.
    return { c.red, c.green, c.blue, s.alpha };
}
} // namespace qn01::knob

namespace ovrane::knob
{
using qn01::knob::GainRaster;

std::shared_ptr<FrameBank> FrameBank::create(qn01::knob::SharedGainRaster raster)
{
    auto bank = std::make_shared<FrameBank>();
    bank->raster = std::move(raster);
    // steps + 1 null images, filled lazily by drawFrame.
    bank->frames.resize((size_t) steps + 1);
    return bank;
}

std::shared_ptr<FrameBank> FrameBank::create(std::future<qn01::knob::SharedGainRaster> pending)
{
    auto bank = std::make_shared<FrameBank>();
    bank->pendingRaster = std::move(pending);
    bank->frames.resize((size_t) steps + 1);
    return bank;
}

const GainRaster& FrameBank::gainRaster()
{
    // The future is read only once: after that raster is set and get is never called again.
    if (raster == nullptr)
        raster = pendingRaster.get();

    return *raster;
}

int FrameBank::frameIndexFor(double angle)
{
    const double degrees =
        std::remainder(angle, 2.0 * juce::MathConstants<double>::pi) * 180.0 / juce::MathConstants<double>::pi;
    // Angle 0 gives (0 + 180) / 360 * 240 = 120, and pi / 2 gives 180; the clamp keeps rounding at
    // plus or minus 180 degrees within 0 to 240.
    return std::clamp((int) std::nearbyint((degrees + 180.0) / 360.0 * steps), 0, steps);
}

void FrameBank::drawFrame(juce::Graphics& g, juce::Rectangle<float> area, double angle, float opacity)
{
    const juce::Graphics::ScopedSaveState saved(g);
    g.setOpacity(std::clamp(opacity, 0.0f, 1.0f));
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);

    const int index = frameIndexFor(angle);
    auto& frame = frames[(size_t) index];

    if (! frame.isValid())
    {
        // The frame is shaded at its step's exact angle: index 180 gives 180 * 1.5 - 180 = 90
        // degrees.
        const double frameAngle = (index * 360.0 / steps - 180.0) * juce::MathConstants<double>::pi / 180.0;
        // Shaded on the calling thread, which waits for it.
        frame = shadeFrame(gainRaster(), frameAngle, qn01::knob::synchronousRowThreads());
    }

    const float side = std::min(area.getWidth(), area.getHeight());
    // The frame is square, so stretchToFit into a square only scales it.
    g.drawImage(frame, area.withSizeKeepingCentre(side, side), juce::RectanglePlacement::stretchToFit, false);
}

juce::Image FrameBank::shadeFrame(const GainRaster& raster, double angle, int threads)
{
    const int size = raster.size;
    const int n = 2 * size;

    // An empty raster or one whose sample count is not (2 size) squared gives a null image.
    if (size < 1 || raster.samples.size() != (size_t) n * (size_t) n)
        return {};

    juce::Image image(juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);

    const qn01::knob::TurnedShading shading(angle, raster.params);
    // Rounds half up: 0.5 becomes 128.
    const auto toByte = [](double v) { return (juce::uint8)(int) (std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };

    qn01::knob::forEachRow(size, threads, [&](int y) {
        for (int x = 0; x < size; ++x)
        {
            double r = 0.0, gr = 0.0, b = 0.0, a = 0.0;

            for (int row = 2 * y; row <= 2 * y + 1; ++row)
            {
                for (int column = 2 * x; column <= 2 * x + 1; ++column)
                {
                    const auto& s = raster.samples[(size_t) row * (size_t) n + (size_t) column];
                    const auto c =
                        s.alpha != 0.0 ? shading.shade(s) : qn01::knob::ShadedColour { 0.0, 0.0, 0.0, s.mask };
                    // Colours are summed weighted by alpha so edge samples do not darken the
                    // average.
                    r += c.red * c.alpha;
                    gr += c.green * c.alpha;
                    b += c.blue * c.alpha;
                    a += c.alpha;
                }
            }

            // Dividing by the summed alpha undoes the weighting, and alpha averages over the 4
            // samples: two opaque red samples and two empty ones give red at alpha 0.5.
            if (a != 0.0)
            {
                r /= a;
                gr /= a;
                b /= a;
                a /= 4.0;
            }

            pixels.setPixelColour(x, y, juce::Colour(toByte(r), toByte(gr), toByte(b), toByte(a)));
        }

        return true;
    });

    return image;
}
} // namespace ovrane::knob
