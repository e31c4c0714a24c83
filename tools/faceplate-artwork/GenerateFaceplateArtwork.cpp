// Writes the faceplate artwork of both plug-ins: the brushed-steel texture, the header and
// footer drawings, the maker logo and the undo and save icons. Everything is made from
// seeded noise and from the typefaces in resources/fonts, so the output is the same on
// every run.
//
//   generate-faceplate-artwork <resources folder>           writes the files
//   generate-faceplate-artwork --check <resources folder>   fails when a file differs
#include "Lettering.h"
#include "SteelTexture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <map>

namespace
{
using artwork::boundsOf;
using artwork::glyphOutlines;
using artwork::place;
using artwork::svgPathData;

constexpr int plateWidth = 1160;
constexpr int plateHeight = 329;
constexpr std::uint64_t steelSeed = 0x4b4f52564c45ull;

// Header colours (the drawing code selects stripe groups by these fills).
const char* const stripeBlue = "#153C66";
const char* const stripeViolet = "#9B248C";
const char* const stripeYellow = "#F4D35E";
const char* const inkFill = "#262B2E";
const char* const accentRed = "#A62923";

struct Element
{
    juce::String cssClass; // empty for none
    juce::String fill;
    juce::Path path;
};

juce::String svgDocument(float width, float height, const std::vector<Element>& elements)
{
    juce::String s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
    for (const auto& e : elements)
    {
        s << "  <path";
        if (e.cssClass.isNotEmpty())
            s << " class=\"" << e.cssClass << "\"";
        s << " fill=\"" << e.fill << "\" d=\"" << svgPathData(e.path) << "\"/>\n";
    }
    s << "</svg>\n";
    return s;
}

juce::Typeface::Ptr loadTypeface(const juce::File& fonts, const char* name)
{
    juce::MemoryBlock data;
    if (! fonts.getChildFile(name).loadFileAsData(data))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
}

struct Typefaces
{
    juce::Typeface::Ptr bold;   // Archivo Bold: model letters, logo, script
    juce::Typeface::Ptr medium; // Geist Medium: word mark
    juce::Typeface::Ptr mono;   // Geist Mono: series line
};

void addGlyphs(std::vector<Element>& out, const std::vector<juce::Path>& glyphs, const juce::String& cssClass,
               const juce::String& fill)
{
    for (const auto& g : glyphs)
        out.push_back({ cssClass, fill, g });
}

// A band from left to right (at its bottom edge) whose left end is cut at 45 degrees;
// with slantRight the right end is cut parallel to it.
juce::Path slantedBand(float left, float right, float top, float height, bool slantRight)
{
    juce::Path p;
    p.startNewSubPath(left + height, top);
    p.lineTo(slantRight ? right + height : right, top);
    p.lineTo(right, top + height);
    p.lineTo(left, top + height);
    p.closeSubPath();
    return p;
}

// The header: model letters at the left edge (x 34.5, top 16.5), the word mark and the
// series line beside them, and at the right the three stripes with their lead-in blocks
// and the script word above them. Faceplate units; the screen sits between x 399 and 756.
juce::String makeHeader(const Typefaces& tf, const juce::String& model, const juce::String& word,
                        const juce::String& script)
{
    std::vector<Element> out;

    auto modelGlyphs = glyphOutlines(tf.bold, model, 0.02f);
    place(modelGlyphs, 34.5f, 16.5f, 24.0f);
    addGlyphs(out, modelGlyphs, "model", "#F2F3EF");
    const auto modelRight = boundsOf(modelGlyphs).getRight();

    const auto textLeft = modelRight + 11.0f;
    auto wordGlyphs = glyphOutlines(tf.medium, word, 0.16f);
    place(wordGlyphs, textLeft, 18.2f, 8.6f);
    addGlyphs(out, wordGlyphs, "word", inkFill);

    // Series line: a hairline rule and the maker's line under the word mark.
    juce::Path rule;
    rule.addRectangle(textLeft, 31.2f, 360.0f - textLeft, 0.7f);
    out.push_back({ "series", inkFill, rule });
    auto seriesGlyphs = glyphOutlines(tf.mono, "KORVALE AUDIO  /  RACK DYNAMICS SERIES", 0.12f);
    place(seriesGlyphs, textLeft, 34.8f, 4.8f);
    addGlyphs(out, seriesGlyphs, "series", inkFill);

    // Stripes, lead-in blocks and script at the right.
    const float stripeLeft = 818.0f, stripeRight = 1126.0f;
    struct Band
    {
        const char* fill;
        float top, height;
    };
    const Band bands[] = { { stripeBlue, 43.0f, 5.6f }, { stripeViolet, 50.2f, 2.8f }, { stripeYellow, 54.6f, 1.8f } };
    for (const auto& b : bands)
    {
        // Keep the cut ends of all three bands on one 45-degree line.
        const auto shift = -(b.top + b.height - 48.6f);
        out.push_back({ "stripe", b.fill, slantedBand(stripeLeft + shift, stripeRight, b.top, b.height, false) });
        // Lead-in blocks, shorter towards the screen.
        auto right = stripeLeft + shift - 3.2f;
        for (const auto w : { 9.0f, 5.5f, 3.0f })
        {
            out.push_back({ "stripe-join", b.fill, slantedBand(right - w, right, b.top, b.height, true) });
            right -= w + 3.2f + b.height;
        }
    }
    // The script word ends clear of the power button, which both editors place from x 1094.2
    // (down to y 49.4) over the stripes' right end.
    const float scriptRight = 1086.0f;
    auto scriptGlyphs = glyphOutlines(tf.bold, script, -0.01f);
    place(scriptGlyphs, 0.0f, 0.0f, 19.0f, 0.24f);
    const auto sb = boundsOf(scriptGlyphs);
    for (auto& g : scriptGlyphs)
        g.applyTransform(juce::AffineTransform::translation(scriptRight - sb.getRight(), 40.4f - sb.getBottom()));
    addGlyphs(out, scriptGlyphs, "script", stripeViolet);

    return svgDocument(static_cast<float>(plateWidth), 70.0f, out);
}

// The maker's mark: seven bars rising to a peak and falling away, like a struck note.
std::vector<juce::Path> makerMark(float x, float bottom, float height)
{
    const float shape[] = { 0.34f, 0.62f, 1.0f, 0.82f, 0.64f, 0.48f, 0.34f };
    const auto barWidth = height * 0.105f;
    const auto gap = height * 0.07f;
    std::vector<juce::Path> bars;
    for (int i = 0; i < 7; ++i)
    {
        const auto h = height * shape[i];
        juce::Path p;
        p.addRectangle(x + static_cast<float>(i) * (barWidth + gap), bottom - h, barWidth, h);
        bars.push_back(p);
    }
    return bars;
}

// Footer and logo: the red mark (always the first seven paths), then "KORVALE" and "AUDIO".
std::vector<Element> makeLogo(const Typefaces& tf)
{
    std::vector<Element> out;
    const float h = 14.4f;
    for (auto& bar : makerMark(0.0f, h, h))
        out.push_back({ {}, accentRed, bar });
    auto name = glyphOutlines(tf.bold, "KORVALE", 0.09f);
    place(name, 22.0f, 2.6f, 9.2f);
    addGlyphs(out, name, {}, inkFill);
    auto audio = glyphOutlines(tf.medium, "AUDIO", 0.2f);
    place(audio, boundsOf(name).getRight() + 4.5f, 6.2f, 5.6f);
    addGlyphs(out, audio, {}, inkFill);
    return out;
}

juce::String documentOf(const std::vector<Element>& elements, float margin)
{
    juce::Path all;
    for (const auto& e : elements)
        all.addPath(e.path);
    const auto b = all.getBounds().expanded(margin);
    auto moved = elements;
    for (auto& e : moved)
        e.path.applyTransform(juce::AffineTransform::translation(-b.getX(), -b.getY()));
    return svgDocument(std::ceil(b.getWidth()), std::ceil(b.getHeight()), moved);
}

// Undo: an arrow pointing left whose shaft turns down and back in a hook. One outline.
juce::String makeUndoIcon()
{
    const auto pi = juce::MathConstants<float>::pi;
    const juce::Point<float> c(8.6f, 7.0f);
    const float outer = 4.1f, inner = 1.9f, turn = 0.8f * pi;
    juce::Path p;
    p.startNewSubPath(0.3f, 4.0f);
    p.lineTo(4.6f, 0.2f);
    p.lineTo(4.6f, c.y - outer);
    p.lineTo(c.x, c.y - outer);
    p.addCentredArc(c.x, c.y, outer, outer, 0.0f, 0.0f, turn, false);
    p.lineTo(c.x + inner * std::sin(turn), c.y - inner * std::cos(turn));
    p.addCentredArc(c.x, c.y, inner, inner, 0.0f, turn, 0.0f, false);
    p.lineTo(4.6f, c.y - inner);
    p.lineTo(4.6f, 7.8f);
    p.closeSubPath();
    return documentOf({ { {}, "#000000", p } }, 0.0f);
}

// A hole: a rectangle wound against the outline around it.
void addHole(juce::Path& p, float x, float y, float w, float h)
{
    p.startNewSubPath(x, y);
    p.lineTo(x, y + h);
    p.lineTo(x + w, y + h);
    p.lineTo(x + w, y);
    p.closeSubPath();
}

// Save: a diskette with its shutter and label cut out.
juce::String makeSaveIcon()
{
    juce::Path p;
    p.startNewSubPath(0.0f, 0.6f);
    p.quadraticTo(0.0f, 0.0f, 0.6f, 0.0f);
    p.lineTo(9.4f, 0.0f);
    p.lineTo(12.0f, 2.6f);
    p.lineTo(12.0f, 11.4f);
    p.quadraticTo(12.0f, 12.0f, 11.4f, 12.0f);
    p.lineTo(0.6f, 12.0f);
    p.quadraticTo(0.0f, 12.0f, 0.0f, 11.4f);
    p.closeSubPath();
    addHole(p, 2.7f, 1.4f, 5.8f, 3.2f);
    addHole(p, 2.0f, 6.6f, 8.0f, 4.0f);
    juce::Path tab;
    tab.addRectangle(6.3f, 1.9f, 1.3f, 2.2f);
    return documentOf({ { {}, "#000000", p }, { {}, "#000000", tab } }, 0.0f);
}

juce::MemoryBlock pngOf(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock textOf(const juce::String& s)
{
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

int run(bool check, const juce::File& resources)
{
    const auto fonts = resources.getChildFile("fonts");
    const Typefaces tf { loadTypeface(fonts, "Archivo-Bold.ttf"), loadTypeface(fonts, "Geist-Medium.ttf"),
                         loadTypeface(fonts, "GeistMono-Regular.ttf") };
    if (tf.bold == nullptr || tf.medium == nullptr || tf.mono == nullptr)
    {
        std::cerr << "typefaces not found in " << fonts.getFullPathName() << "\n";
        return 1;
    }

    const auto texture = pngOf(artwork::makeBrushedSteel(plateWidth, plateHeight, steelSeed));
    const auto footer = textOf(documentOf(makeLogo(tf), 0.0f));
    const auto logo = textOf(documentOf(makeLogo(tf), 1.0f));
    const auto undo = textOf(makeUndoIcon());
    const auto save = textOf(makeSaveIcon());

    std::map<juce::String, juce::MemoryBlock> files;
    for (const auto* module : { "qn01", "qn02" })
    {
        const juce::String folder = juce::String(module) + "/artwork/";
        files[folder + "StainlessFineHorizontal.png"] = texture;
        files[folder + "Korvale_footer.svg"] = footer;
        files[folder + "undo_arrow.svg"] = undo;
        files[folder + "Save.svg"] = save;
    }
    files["qn01/artwork/Korvale_logo.svg"] = logo;
    files["qn01/artwork/QN01_header.svg"] = textOf(makeHeader(tf, "QN-01", "STUDIO COMPRESSOR", "dynamics"));
    files["qn02/artwork/QN02_header.svg"] = textOf(makeHeader(tf, "QN-02", "TRANSIENT SHAPER", "punch"));

    int differing = 0;
    for (const auto& [name, bytes] : files)
    {
        const auto file = resources.getChildFile(name);
        if (check)
        {
            juce::MemoryBlock present;
            if (! file.loadFileAsData(present) || present != bytes)
            {
                std::cerr << "differs from the generator: " << name << "\n";
                ++differing;
            }
            continue;
        }
        file.getParentDirectory().createDirectory();
        if (! file.replaceWithData(bytes.getData(), bytes.getSize()))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    return differing == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const bool check = argc == 3 && juce::String(argv[1]) == "--check";
    if (argc != 2 && ! check)
    {
        std::cerr << "usage: generate-faceplate-artwork [--check] <resources folder>\n";
        return 2;
    }
    return run(check, juce::File::getCurrentWorkingDirectory().getChildFile(argv[argc - 1]));
}
