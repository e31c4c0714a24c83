/*
 * Paints repeatable wear over the header: chips along the stripe edges, darker worn spots along
 * the letters, then scratches and dimples scattered over the artwork's area. One juce::Random,
 * seeded with 24301 plus variant, feeds every step in a fixed order. The same art and variant
 * therefore always give the same marks, but any change in the number or order of draws moves every
 * mark after it. Stripe paths are transformed here, while the letter paths m and w must arrive
 * already in faceplate coordinates.
 */
#include "ui/faceplate/FaceplateArtwork.h"

#include <cmath>

namespace qn01
{
namespace
{
constexpr int decorationSeed = 24301;
constexpr float faceplateRight = 1160.0f;
// Where the screen sits under the header: no scratch or dimple starts there.
const juce::Rectangle<float> cleanZone { 394.0f, 10.0f, 368.0f, 60.0f };
// The attempt counts bound the loops when many picks fall in cleanZone or on letters. The max
// counts bound the marks actually drawn.
constexpr int scratchAttempts = 240;
constexpr int maxScratches = 32;
constexpr int dimpleAttempts = 100;
constexpr int maxDimples = 4;

// A point on a path's flattened outline, with the unit direction of the segment it lies on.
struct Mark
{
    juce::Point<float> point;
    float dx, dy; // unit direction of the edge there
};

// Marks along a path, spaced by v with a random jitter.
std::vector<Mark> walk(const juce::Path& path, float v, juce::Random& random)
{
    std::vector<Mark> marks;
    // Curves are flattened to a 0.05 tolerance, and the straight segments are consumed one after
    // another.
    juce::PathFlatteningIterator it(path, juce::AffineTransform(), 0.05f);
    // next is the distance still to travel to the next mark, so spacing carries across segment
    // joins. The first mark lands 0.3 v to 1.3 v in, and later gaps run 0.4 v to 1.6 v. With v =
    // 38 and a first draw of 0.5, the first mark sits 30.4 along the outline.
    auto next = (random.nextFloat() + 0.3f) * v;
    while (it.next())
    {
        const auto dx = it.x2 - it.x1;
        const auto dy = it.y2 - it.y1;
        const auto L = std::sqrt(dx * dx + dy * dy);
        // A zero-length segment adds no mark and leaves next unchanged.
        if (L > 0.0f)
        {
            while (L >= next)
            {
                marks.push_back({ { it.x1 + dx * next / L, it.y1 + dy * next / L }, dx / L, dy / L });
                next += (random.nextFloat() * 1.2f + 0.4f) * v;
            }
        }
        // After the inner loop next exceeds L, so the carried remainder stays positive.
        next -= L;
    }
    return marks;
}

// A small irregular polygon around centre, stretched along the edge direction.
juce::Path chip(juce::Point<float> centre, const Mark& mark, float q, juce::Random& random)
{
    // The chip has 5 to 7 vertices on an ellipse 1.5 times as long along the edge and 0.8 times
    // across. Each radius is jittered to between 0.6 q and 1.1 q, then the shape is turned to the
    // edge direction and moved to centre.
    const auto n = 5 + random.nextInt(3);
    const auto rotation = juce::AffineTransform::rotation(std::atan2(mark.dy, mark.dx)).translated(centre);
    juce::Path p;
    for (int k = 0; k < n; ++k)
    {
        const auto r = (random.nextFloat() * 0.5f + 0.6f) * q;
        const auto a = juce::MathConstants<float>::twoPi * static_cast<float>(k) / static_cast<float>(n);
        auto v = juce::Point<float>(r * 1.5f * std::cos(a), r * 0.8f * std::sin(a)).transformedBy(rotation);
        if (k == 0)
            p.startNewSubPath(v);
        else
            p.lineTo(v);
    }
    p.closeSubPath();
    return p;
}

// A chip in shape: the steel shows through, lightened (after a dark wash when darken), with
// a thin dark edge.
void paintChip(juce::Graphics& g, const juce::Path& shape, const juce::Path& c, const juce::Image& texture, bool darken)
{
    // Clipping to both the owning shape and the chip means a chip straddling an edge only bares
    // steel where there was paint.
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(shape);
    g.reduceClipRegion(c);
    g.drawImageAt(texture, 0, 0);
    if (darken)
    {
        g.setColour(juce::Colours::black.withAlpha(0.3f));
        g.fillPath(c);
    }
    g.setColour(juce::Colours::white.withAlpha(0.18f));
    g.fillPath(c);
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    // The dark rim is stroked 0.05 units right and 0.12 units up from the chip.
    g.strokePath(c, juce::PathStrokeType(0.22f), juce::AffineTransform::translation(0.05f, -0.12f));
}

// This boxes the four transformed corners of the path's bounds, so the box still holds the path
// under rotation. An empty path gives an empty box rather than a point at the transformed origin.
juce::Rectangle<float> transformedBounds(const juce::Path& p, const juce::AffineTransform& t)
{
    const auto b = p.getBounds();
    if (b.isEmpty())
        return {};
    return juce::Rectangle<float>::findAreaContainingPoints(
        std::array<juce::Point<float>, 4> { b.getTopLeft().transformedBy(t), b.getTopRight().transformedBy(t),
                                            b.getBottomLeft().transformedBy(t), b.getBottomRight().transformedBy(t) }
            .data(),
        4);
}

void drawScratches(juce::Graphics& g, juce::Rectangle<float> A, juce::Random& random)
{
    int drawn = 0;
    for (int attempt = 0; attempt < scratchAttempts && drawn < maxScratches; ++attempt)
    {
        // A rejected attempt uses two draws and an accepted one uses eight. Both counts are part
        // of the fixed sequence.
        const auto y = A.getY() + random.nextFloat() * A.getHeight();
        const auto x = A.getX() + random.nextFloat() * A.getWidth();
        if (cleanZone.contains(x, y))
            continue;
        const auto p = random.nextFloat();
        // About a quarter of the scratches run 2.5 to 16.5 units long, the rest 2.5 to 8.5.
        const auto len = random.nextFloat() * (p < 0.25f ? 14.0f : 6.0f) + 2.5f;
        const auto up = random.nextBool();
        const auto a = random.nextFloat();
        const auto wd = random.nextFloat();
        // The angle is within 25 degrees of horizontal, turned 180 degrees when up is false.
        const auto angle = juce::degreesToRadians(a * 50.0f - 25.0f + (up ? 0.0f : 180.0f));
        // The control point is pushed sideways by up to 6 % of the length, giving a slight bow.
        const auto bend = (random.nextFloat() - 0.5f) * len * 0.12f;
        const auto c = std::cos(angle);
        const auto s = std::sin(angle);

        juce::Path curve;
        curve.startNewSubPath(x, y);
        curve.quadraticTo(x + len / 2.0f * c - bend * s, y + len / 2.0f * s + bend * c, x + len * c, y + len * s);
        juce::Path outline;
        // The stroke width is 0.22 to 0.34 units.
        juce::PathStrokeType(wd * 0.12f + 0.22f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath(outline, curve, juce::AffineTransform(), 1.0f);
        // A faint dark copy 0.3 units higher sits under the light scratch as its rim.
        g.setColour(juce::Colours::black.withAlpha(0.07f));
        g.fillPath(outline, juce::AffineTransform::translation(0.0f, -0.3f));
        g.setColour(juce::Colours::white.withAlpha(random.nextFloat() * 0.12f + 0.2f));
        g.fillPath(outline);
        ++drawn;
    }
}

void drawDimples(juce::Graphics& g, juce::Rectangle<float> A, const juce::Path& m, const juce::Path& w,
                 juce::Random& random)
{
    int drawn = 0;
    for (int attempt = 0; attempt < dimpleAttempts && drawn < maxDimples; ++attempt)
    {
        const auto y = A.getY() + random.nextFloat() * A.getHeight();
        const auto x = A.getX() + random.nextFloat() * A.getWidth();
        // Besides the clean zone, dimples also skip points inside the letters.
        if (cleanZone.contains(x, y) || m.contains(x, y, 1.0f) || w.contains(x, y, 1.0f))
            continue;
        // s sizes each dimple between 0.8 and 1.5. A dark radial fill on an ellipse shifted up,
        // then a light one shifted down, makes a small pit.
        const auto s = random.nextFloat() * 0.7f + 0.8f;
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.13f), x, y - 0.35f * s,
                                               juce::Colours::black.withAlpha(0.0f), x + s, y - 0.35f * s, true));
        g.fillEllipse(x - 1.2f * s, y - 1.35f * s, 2.4f * s, 2.0f * s);
        g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.24f), x, y + 0.4f * s,
                                               juce::Colours::white.withAlpha(0.0f), x + s, y + 0.4f * s, true));
        g.fillEllipse(x - 1.2f * s, y - 0.6f * s, 2.4f * s, 2.0f * s);
        ++drawn;
    }
}
} // namespace

void drawHeaderDecoration(const HeaderArtwork& art, juce::Graphics& g, const juce::AffineTransform& t,
                          const juce::Path& m, const juce::Path& w, const juce::Image& texture, int variant)
{
    // A fixed seed per variant keeps the wear identical on every render of that variant.
    juce::Random random(decorationSeed + variant);

    // Paint chipped to the steel along the stripes' edges.
    for (const auto& group : art.stripes)
    {
        for (const auto& path : group)
        {
            auto S = path;
            S.applyTransform(t);
            const auto sb = S.getBounds();
            // Stripe pieces taller than 8 and narrower than 200 get chips about every 38 units,
            // other pieces about every 52.
            const auto v = sb.getHeight() > 8.0f && sb.getWidth() < 200.0f ? 38.0f : 52.0f;
            for (const auto& mark : walk(S, v, random))
            {
                // Skipping a mark off the plate also skips its draws, which shifts every later
                // mark.
                if (mark.point.x < 0.0f || mark.point.x > faceplateRight)
                    continue;
                const auto e = random.nextFloat();
                const auto f = random.nextFloat();
                // The centre moves across the edge, along the normal (-dy, dx), by up to 0.25
                // units either way.
                const auto centre = mark.point + juce::Point<float>(-mark.dy, mark.dx) * ((f - 0.5f) * 0.5f);
                // Stripe chips are 0.4 to 0.9 in size and are not darkened.
                paintChip(g, S, chip(centre, mark, e * 0.5f + 0.4f, random), texture, false);
            }
        }
    }

    // Worn spots on the letters.
    for (const auto& [P, v] :
         { std::pair<const juce::Path&, float>(m, 38.0f), std::pair<const juce::Path&, float>(w, 60.0f) })
    {
        for (const auto& mark : walk(P, v, random))
        {
            // About 55 % of the marks on the letters become worn spots, sized 0.25 to 0.5 and
            // darkened before they are lightened.
            if (random.nextFloat() >= 0.55f)
                continue;
            const auto e = random.nextFloat();
            paintChip(g, P, chip(mark.point, mark, e * 0.25f + 0.25f, random), texture, true);
        }
    }

    // Scratches and dimples only where there is artwork: with nothing drawn there is no area
    // for them, and a degenerate area would put them all at its corner.
    auto U = m.getBounds().getUnion(w.getBounds());
    for (const auto& group : art.stripes)
        for (const auto& path : group)
            U = U.getUnion(transformedBounds(path, t));
    // The area keeps 4 units inside the plate's sides and top and stops at y 64.
    const auto left = std::max(4.0f, U.getX());
    const auto right = std::min(1156.0f, U.getRight());
    const auto topY = std::max(4.0f, U.getY());
    const auto bottom = std::min(64.0f, U.getBottom());
    if (U.isEmpty() || right <= left || bottom <= topY)
        return;
    const juce::Rectangle<float> A(left, topY, right - left, bottom - topY);
    drawScratches(g, A, random);
    drawDimples(g, A, m, w, random);
}
} // namespace qn01
