#include "SteelTexture.h"

#include <cmath>
#include <vector>

namespace artwork
{
namespace
{
// A small deterministic generator (splitmix64), independent of any library's random.
struct Noise
{
    std::uint64_t state;

    double uniform()
    {
        auto z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }

    // Roughly normal, mean 0 and deviation 1.
    double normal() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * std::sqrt(3.0); }
};

using Field = std::vector<double>;

// Box blur along rows (wrapping), repeated passes approach a Gaussian.
void blurRows(Field& f, int w, int h, int radius, int passes)
{
    std::vector<double> row(static_cast<size_t>(w));
    const auto span = 2.0 * radius + 1.0;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y)
        {
            auto* line = f.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            double sum = 0.0;
            for (int k = -radius; k <= radius; ++k)
                sum += line[((k % w) + w) % w];
            for (int x = 0; x < w; ++x)
            {
                row[static_cast<size_t>(x)] = sum / span;
                sum += line[(x + radius + 1) % w] - line[((x - radius) % w + w) % w];
            }
            std::copy(row.begin(), row.end(), line);
        }
}

// [1 2 1] / 4 down the columns: lines two pixels soft, so the plate still reads as
// brushed metal when drawn at twice its size.
void softenColumns(Field& f, int w, int h)
{
    Field out(f.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto at = [&](int yy) { return f[static_cast<size_t>(std::clamp(yy, 0, h - 1) * w + x)]; };
            out[static_cast<size_t>(y * w + x)] = 0.25 * at(y - 1) + 0.5 * at(y) + 0.25 * at(y + 1);
        }
    f.swap(out);
}

void normalise(Field& f)
{
    double mean = 0.0, square = 0.0;
    for (auto v : f)
        mean += v;
    mean /= static_cast<double>(f.size());
    for (auto v : f)
        square += (v - mean) * (v - mean);
    const auto deviation = std::sqrt(square / static_cast<double>(f.size()));
    for (auto& v : f)
        v = (v - mean) / (deviation > 0.0 ? deviation : 1.0);
}

Field noiseField(int w, int h, Noise& noise)
{
    Field f(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (auto& v : f)
        v = noise.normal();
    return f;
}
} // namespace

juce::Image makeBrushedSteel(int w, int h, std::uint64_t seed)
{
    Noise noise { seed };

    // Long grain: streaks some 150 pixels long.
    auto grain = noiseField(w, h, noise);
    blurRows(grain, w, h, 36, 3);
    normalise(grain);

    // Fine grain: short scratches of the brushing.
    auto fine = noiseField(w, h, noise);
    blurRows(fine, w, h, 4, 2);
    normalise(fine);

    // Rolling lines: each row a little lighter or darker over its whole length.
    std::vector<double> rows(static_cast<size_t>(h));
    for (auto& r : rows)
        r = noise.normal();

    // Slow sheen: a few broad light bands across the plate.
    const auto phase1 = noise.uniform() * 6.283;
    const auto phase2 = noise.uniform() * 6.283;

    Field lum(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto u = static_cast<double>(x) / w;
            const auto v = static_cast<double>(y) / h;
            const auto sheen = 0.018 * std::sin(6.283 * 0.9 * u + phase1) + 0.010 * std::sin(6.283 * 2.3 * u + phase2)
                               - 0.020 * (v - 0.5);
            const auto i = static_cast<size_t>(y * w + x);
            lum[i] = 0.735 + sheen + 0.018 * grain[i] + 0.014 * fine[i] + 0.016 * rows[static_cast<size_t>(y)];
        }
    softenColumns(lum, w, h);

    juce::Image image(juce::Image::RGB, w, h, false);
    juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto l = lum[static_cast<size_t>(y * w + x)];
            const auto channel = [&](double tint) {
                return static_cast<juce::uint8>(std::clamp(std::lround(255.0 * l * tint), 0L, 255L));
            };
            // Stainless steel is a touch cool.
            data.setPixelColour(x, y, juce::Colour(channel(0.985), channel(1.0), channel(1.018)));
        }
    return image;
}
} // namespace artwork
