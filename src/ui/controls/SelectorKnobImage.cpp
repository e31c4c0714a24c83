/*
 * Renders the selector knob procedurally, pixel by pixel, on the calling thread. The pointer
 * outline is rotated and turned into an inside mask one row at a time. A two-pass chamfer then
 * gives each inside pixel its distance from the edge. surfaceHeight builds a height field from the
 * cap, the grooved skirt, a raised disc and the chamfered pointer plateau. A last pass takes
 * normals from central height differences, lights them with two lights from above, marches shadows
 * toward those lights, adds noise grain and the indicator line, and writes premultiplied ARGB.
 * Pixels beyond the skirt stay transparent.
 */
#include "ui/controls/SelectorKnobImage.h"

#include "ui/knobs/KnobMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qn01
{
namespace
{
using knob::clamp01;
using knob::smoothstep;

// Design space: 68 x 68 units, skirt radius 32 units.
constexpr float designSize = 68.0f;
// Radii are in design units and nest as cap < disc < skirt.
constexpr float skirtRadius = 32.0f;
constexpr float capRadius = 12.5f;
constexpr float discRadius = 19.0f;
// Pointer plateau height and its chamfer width (units).
constexpr float plateauHeight = 6.7f;
constexpr float chamferWidth = 1.8f;
// Two lights from above, as unit vectors (x, y, z) with y pointing down the image.
constexpr float light1Y = -0.439351f, light1Z = 0.898464f;
// Neither light has an x component, so only a surface's slope along y changes its brightness.
constexpr float light2Y = -0.7893522f, light2Z = 0.6139406f;
// The shadow march: 18 steps of 0.65 units towards the lights.
constexpr int shadowSteps = 18;
// The march reaches at most 18 * 0.65 = 11.7 units.
constexpr float shadowStep = 0.65f;
// The indicator line runs along the pointer's axis between these heights (pointer frame).
constexpr float indicatorTip = -28.2f, indicatorBase = -16.0f, indicatorHalfWidth = 1.45f;

float sq(float v)
{
    return v * v;
}

// Integer power by repeated multiplication; n of 0 or less gives 1.
float powi(float v, int n)
{
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= v;
    return r;
}

// Mixes the bits of k and keeps the low 16, mapping them onto 0..1 inclusive, so 0xffff gives
// exactly 1.
float hashUnit(std::uint32_t k)
{
    const std::uint32_t m = (k ^ (k >> 13)) * 1274126177u;
    return static_cast<float>((m ^ (m >> 16)) & 0xffffu) / 65535.0f;
}

// The pointer's outline in its own frame, tip up.
juce::Path pointerOutline()
{
    // The outline spans x -18..18 and y -31..31 units, with the narrow tip at y -31.
    juce::Path p;
    p.startNewSubPath(-7.0f, -31.0f);
    p.lineTo(7.0f, -31.0f);
    p.quadraticTo(9.0f, -30.0f, 9.5f, -27.0f);
    p.lineTo(10.0f, -21.0f);
    p.cubicTo(11.0f, -17.0f, 18.0f, -11.0f, 18.0f, 0.0f);
    p.cubicTo(18.0f, 8.0f, 13.0f, 12.0f, 12.0f, 17.0f);
    p.quadraticTo(12.0f, 21.0f, 15.0f, 26.0f);
    p.quadraticTo(16.0f, 30.0f, 11.0f, 31.0f);
    p.lineTo(-11.0f, 31.0f);
    p.quadraticTo(-16.0f, 30.0f, -15.0f, 26.0f);
    p.lineTo(-12.0f, 17.0f);
    p.cubicTo(-13.0f, 12.0f, -18.0f, 8.0f, -18.0f, 0.0f);
    p.cubicTo(-18.0f, -11.0f, -11.0f, -17.0f, -10.0f, -21.0f);
    p.lineTo(-9.5f, -27.0f);
    p.quadraticTo(-9.0f, -30.0f, -7.0f, -31.0f);
    p.closeSubPath();
    return p;
}

struct Edge
{
    float x1, y1, x2, y2;
};

// The same flattened polygon and non-zero crossing rule juce::Path::contains uses with a
// tolerance of 1 unit, so a row is classified in one sweep instead of one path walk per
// pixel.
struct PointerMask
{
    // The outline is rotated into the image frame, so rows can be classified directly in image
    // coordinates.
    PointerMask(float angleRadians)
    {
        auto outline = pointerOutline();
        outline.applyTransform(juce::AffineTransform::rotation(angleRadians));
        bounds = outline.getBounds();
        for (juce::PathFlatteningIterator i(outline, {}, 1.0f); i.next();)
            edges.push_back({ i.x1, i.y1, i.x2, i.y2 });
    }

    // Fills inside[0..n) for the pixel centres xs[0..n) of the row at y.
    void classifyRow(float y, const std::vector<float>& xs, std::uint8_t* inside)
    {
        const int n = static_cast<int>(xs.size());
        std::fill(inside, inside + n, std::uint8_t { 0 });
        // A row on or beyond the top or bottom of the bounds cannot be inside, so it is left all
        // zero without scanning edges.
        if (y <= bounds.getY() || y >= bounds.getBottom())
            return;

        crossings.clear();
        // An edge counts when y lies in [lower end, upper end). A vertex shared by two edges is
        // then counted once, and horizontal edges never are, so the division below never has a
        // zero denominator.
        for (const auto& e : edges)
            if ((e.y1 <= y && e.y2 > y) || (e.y2 <= y && e.y1 > y))
                crossings.emplace_back(e.x1 + (e.x2 - e.x1) * (y - e.y1) / (e.y2 - e.y1), e.y1 < e.y2 ? 1 : -1);
        // Crossings are sorted by x. Each carries +1 for an edge running down and -1 for one
        // running up.
        std::sort(crossings.begin(), crossings.end());

        int winding = 0;
        std::size_t next = 0;
        for (int i = 0; i < n; ++i)
        {
            const float x = xs[static_cast<std::size_t>(i)];
            // Pixel centres are visited left to right, which the ascending xs provide. Every
            // crossing at or left of a centre adds its direction to the winding.
            while (next < crossings.size() && crossings[next].first <= x)
                winding += crossings[next++].second;
            inside[i] = (winding != 0 && x > bounds.getX() && x < bounds.getRight()) ? 1 : 0;
        }
    }

    std::vector<Edge> edges;
    juce::Rectangle<float> bounds;
    std::vector<std::pair<float, int>> crossings;
};

// Two-pass chamfer distance (pixels) from the nearest outside pixel, for inside pixels.
void chamferDistance(std::vector<float>& d, int n)
{
    constexpr float diagonal = 1.4142f;
    const auto at = [&](int i, int j) -> float& { return d[static_cast<std::size_t>(j * n + i)]; };
    // The forward pass takes neighbours above and to the left, the backward pass those below and
    // to the right. Border pixels are never updated. Example: an inside pixel next to an outside
    // one gets 1, its inward neighbour 2, and a diagonal neighbour 1.4142.
    for (int j = 1; j < n - 1; ++j)
        for (int i = 1; i < n - 1; ++i)
            at(i, j) = std::min({ at(i, j), at(i - 1, j) + 1.0f, at(i, j - 1) + 1.0f, at(i - 1, j - 1) + diagonal,
                                  at(i + 1, j - 1) + diagonal });
    for (int j = n - 2; j >= 1; --j)
        for (int i = n - 2; i >= 1; --i)
            at(i, j) = std::min({ at(i, j), at(i + 1, j) + 1.0f, at(i, j + 1) + 1.0f, at(i + 1, j + 1) + diagonal,
                                  at(i - 1, j + 1) + diagonal });
}

struct Frame
{
    float cosA, sinA;
    // Into the pointer's own frame (the inverse rotation).
    float localX(float x, float y) const { return x * cosA + y * sinA; }
    // At 90 degrees (cos 0, sin 1) the image point (1, 0) maps to local (0, -1), the tip
    // direction, since the tip points to negative y.
    float localY(float x, float y) const { return -x * sinA + y * cosA; }
};

float surfaceHeight(float x, float y, bool inside, float distancePixels, float unitsPerPixel, const Frame& frame)
{
    const float l = std::sqrt(x * x + y * y);
    if (l < capRadius)
        return 9.05f + 0.08f * smoothstep(clamp01((capRadius - l) / 0.75f));

    float h = 0.0f;
    if (l < skirtRadius)
    {
        // The rim weight is 1 for l in 24..29, fading to 0 at l 21 and at l 31.
        const float rim = smoothstep(clamp01((31.0f - l) / 2.0f)) * smoothstep(clamp01((l - 21.0f) / 3.0f));
        float groove = 0.0f;
        if (rim > 0.0f)
        {
            const float phi = std::atan2(frame.localY(x, y), frame.localX(x, y));
            // cos(4(phi - pi/4)) raised to the 36th power peaks at phi = pi/4 + k pi/2. That gives
            // four narrow grooves at 45 degrees to the pointer axis, which turn with the pointer.
            // Negative lobes are clipped to 0 first.
            groove = powi(std::max(std::cos(4.0f * (phi - juce::MathConstants<float>::pi / 4.0f)), 0.0f), 36);
        }
        // The skirt is 1.7 at its edge and rises to 2.4 within 1.6 units inward; a groove cuts up
        // to 0.45 into it.
        h = 1.7f + 0.7f * smoothstep(clamp01((skirtRadius - l) / 1.6f)) - 0.45f * groove * rim;
        if (l < discRadius)
            h = std::max(h, 2.4f + 4.3f * smoothstep(clamp01((discRadius - l) / 2.0f)));
    }
    if (inside)
        h = std::max(h, plateauHeight + 2.3f * smoothstep(clamp01(unitsPerPixel * distancePixels / chamferWidth)));
    return h;
}

juce::PixelARGB shadePixel(float v, float alpha)
{
    v = std::clamp(v, 0.0f, 255.0f);
    const auto byte = [](float f) { return static_cast<juce::uint8>(juce::roundToInt(std::clamp(f, 0.0f, 255.0f))); };
    // PixelARGB takes alpha, red, green, blue. Blue is raised slightly and red lowered for a cool
    // grey, then premultiplied as JUCE ARGB images store it.
    juce::PixelARGB p(byte(alpha * 255.0f), byte(v * 0.982f), byte(v * 0.993f), byte(std::min(v * 1.012f, 255.0f)));
    p.premultiply();
    return p;
}
} // namespace

float selectorKnobNoise(float px, float py)
{
    const float fx0 = std::floor(px), fy0 = std::floor(py);
    const float fx = clamp01(px - fx0), fy = clamp01(py - fy0);
    // Negative cells go through int32 to uint32, so they wrap instead of being undefined. clamp01
    // absorbs rounding in the fractions.
    const auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx0));
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy0));
    const std::uint32_t k0 = ix * 374761393u + iy * 668265263u;
    const float a = hashUnit(k0), b = hashUnit(k0 + 374761393u);
    // 1043026656 is the sum of the two multipliers, so a, b, c and d hash the cells (x, y), (x+1,
    // y), (x, y+1) and (x+1, y+1).
    const float c = hashUnit(k0 + 668265263u), d = hashUnit(k0 + 1043026656u);
    const float sx = smoothstep(fx), sy = smoothstep(fy);
    const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

juce::Image renderSelectorKnobImage(int pixelSize, float angleDegrees)
{
    const int n = std::max(pixelSize, 1);
    const auto count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    // c is units per pixel: n = 240 gives 68 / 240, about 0.283.
    const float c = designSize / static_cast<float>(n);
    const float angle = juce::degreesToRadians(angleDegrees);
    const Frame frame { std::cos(angle), std::sin(angle) };
    // Maps a pixel index to its centre in units, with the origin at the image centre: n = 240 and
    // i = 0 give (0.5 - 120) * 0.283, about -33.9.
    const auto coord = [&](int i) { return (static_cast<float>(i) + 0.5f - static_cast<float>(n) / 2.0f) * c; };

    std::vector<float> xs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        xs[static_cast<std::size_t>(i)] = coord(i);

    PointerMask mask(angle);
    std::vector<std::uint8_t> inside(count);
    std::vector<float> distance(count);
    std::vector<float> height(count);
    // One thread: at these sizes starting helpers costs more than the rows they would take.
    for (int j = 0; j < n; ++j)
    {
        auto* row = inside.data() + static_cast<std::size_t>(j * n);
        mask.classifyRow(coord(j), xs, row);
        for (int i = 0; i < n; ++i)
            distance[static_cast<std::size_t>(j * n + i)] = row[i] != 0 ? 10000.0f : 0.0f;
    }
    chamferDistance(distance, n);

    for (int j = 0; j < n; ++j)
    {
        const float y = coord(j);
        for (int i = 0; i < n; ++i)
        {
            const auto k = static_cast<std::size_t>(j * n + i);
            height[k] = surfaceHeight(xs[static_cast<std::size_t>(i)], y, inside[k] != 0, distance[k], c, frame);
        }
    }

    juce::Image image(juce::Image::ARGB, n, n, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    // Indices are clamped to the border, so the central differences at the image edges reuse the
    // edge heights.
    const auto h = [&](int i, int j) {
        return height[static_cast<std::size_t>(std::clamp(j, 0, n - 1) * n + std::clamp(i, 0, n - 1))];
    };

    for (int j = 0; j < n; ++j)
    {
        const float y = coord(j);
        auto* out = reinterpret_cast<juce::PixelARGB*>(pixels.getLinePointer(j));
        for (int i = 0; i < n; ++i)
        {
            const float x = xs[static_cast<std::size_t>(i)];
            const float l = std::sqrt(x * x + y * y);
            // A one-pixel antialiased skirt edge: alpha is 0.5 exactly at l = 32 and reaches 0
            // half a pixel outside it.
            const float alpha = clamp01((skirtRadius - l) / c + 0.5f);
            if (alpha <= 0.0f)
                continue;

            const bool isInside = inside[static_cast<std::size_t>(j * n + i)] != 0;
            const float here = h(i, j);
            const float dx = -(h(i + 1, j) - h(i - 1, j)) / (2.0f * c);
            const float dy = -(h(i, j + 1) - h(i, j - 1)) / (2.0f * c);
            // Normalises (dx, dy, 1). The dot products below drop dx because both lights have x =
            // 0.
            const float norm = 1.0f / std::sqrt(dx * dx + dy * dy + 1.0f);
            const float d1 = std::max((dy * light1Y + light1Z) * norm, 0.0f);
            const float d2 = std::max((dy * light2Y + light2Z) * norm, 0.0f);

            float v;
            if (l < capRadius)
            {
                // In the cap, V and W peak where x / l is 0 and fall off toward x / l = ±1. The
                // two noise samples depend only on l, so they form concentric rings.
                const float t = -0.439351f * (l > 0.0f ? x / l : 1.0f);
                const float base = 1.0f - t * t;
                const float V = powi(base, 6);
                const float W = std::pow(base, 90.0f);
                const float fine = selectorKnobNoise(900.0f * l / skirtRadius, 5.3f);
                const float coarse = selectorKnobNoise(240.0f * l / skirtRadius, 1.7f);
                v = (coarse - 0.5f) * (20.0f * V + 13.0f) + 58.0f * V + 78.0f + 120.0f * W + 5.0f * (fine - 0.5f)
                    - 12.0f * (y / skirtRadius) * 0.7893522f;
                if (l > 11.8f)
                {
                    // Between l 11.8 and 12.5 the cap blends into lighting of the cap's edge
                    // bevel.
                    const float q = smoothstep(clamp01((l - 11.8f) / 0.7f));
                    v = q * (175.0f * std::pow(d2, 2.2f) + 52.0f + 60.0f * powi(d1, 30)) + (1.0f - q) * v;
                }
                if (l < 0.35f)
                    v *= 0.55f + 0.45f * l / 0.35f;
            }
            else
            {
                float shadow = 1.0f;
                // Walks up the image, toward the lights, o units at a time. A pixel is shadowed
                // when a height above it exceeds a ray rising 0.778 per unit by more than 0.15.
                // Near occluders darken it more: 0.36 for o near 0 up to 0.61 for o of 12 or more.
                // The walk stops at the top row.
                for (int k = 1; k <= shadowSteps; ++k)
                {
                    const float o = shadowStep * static_cast<float>(k);
                    const int row = j - juce::roundToInt(o / c);
                    if (row < 0)
                        break;
                    if (h(i, row) - (here + 0.778f * o) > 0.15f)
                    {
                        shadow = std::min(0.36f + 0.25f * clamp01(o / 12.0f), 1.0f);
                        break;
                    }
                }
                const float px = frame.localX(x, y), py = frame.localY(x, y);
                // Grain is sampled in the pointer frame so it turns with the knob.
                const float grain = 2.1f * (selectorKnobNoise(7.0f * px, 7.0f * py) - 0.5f);
                v = (10.0f * powi(d1, 13) + 25.0f * d2 + (isInside ? 17.0f : 13.0f) + grain) * shadow;
                // The band from l 12.5 to 13.4 around the cap is darkened.
                if (l < 13.4f)
                    v *= 0.43f;
                if (isInside)
                {
                    // Distance from the pixel to the segment from -16 to -28.2 on the pointer
                    // axis, with coverage antialiased over one pixel around the 1.45-unit
                    // half-width.
                    const float along = std::clamp(py, indicatorTip, indicatorBase);
                    const float e = std::sqrt(px * px + sq(py - along));
                    const float coverage = clamp01((indicatorHalfWidth - e) / c + 0.5f);
                    if (coverage > 0.0f)
                        v = coverage * (168.0f + 45.0f * d2) + (1.0f - coverage) * v;
                }
            }
            out[i] = shadePixel(v, alpha);
        }
    }
    return image;
}
} // namespace qn01
