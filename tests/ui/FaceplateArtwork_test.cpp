#include "KitTestSupport.h"
#include "ScreenArtworkFiles.h"

#include "ui/faceplate/FaceplateArtwork.h"
#include "ui/kit/RackPalette.h"

namespace
{
using screentest::artworkFile;
using screentest::sizeOf;

juce::MemoryBlock textBytes(const char* text)
{
    return { text, std::strlen(text) };
}

float meanBrightness(const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += kittest::brightness(image.getPixelAt(x, y));
    return static_cast<float>(sum / area.getWidth() / area.getHeight());
}

TEST(FaceplateTexture, CommittedSteelFillsThePlateWithTopShade)
{
    for (const auto* module : { "qn01", "qn02" })
    {
        const auto png = artworkFile(module, "StainlessFineHorizontal.png");
        const auto texture = qn01::makeFaceplateTexture(png.getData(), sizeOf(png));
        ASSERT_EQ(texture.getBounds(), juce::Rectangle<int>(0, 0, 1160, 329));
        EXPECT_FALSE(texture.hasAlphaChannel());
        // Light, nearly neutral steel with visible grain, a little darker under the top edge.
        const auto middle = meanBrightness(texture, { 0, 150, 1160, 40 });
        EXPECT_GT(middle, 0.6f);
        EXPECT_LT(middle, 0.85f);
        EXPECT_LT(meanBrightness(texture, { 0, 0, 1160, 4 }), middle - 0.03f);
        float lowest = 1.0f, highest = 0.0f;
        for (int y = 150; y < 190; ++y)
        {
            const auto c = texture.getPixelAt(580, y);
            EXPECT_LT(std::abs(c.getFloatRed() - c.getFloatBlue()), 0.06f);
            lowest = std::min(lowest, kittest::brightness(c));
            highest = std::max(highest, kittest::brightness(c));
        }
        EXPECT_GT(highest - lowest, 0.02f) << "brushed lines across the grain";
    }
}

// A tall narrow source: the full width is used and the band is taken from its middle.
TEST(FaceplateTexture, UsesTheFullWidthAndTheMiddleBand)
{
    juce::Image source(juce::Image::RGB, 100, 400, false);
    source.clear({ 0, 0, 100, 186 }, juce::Colours::red);
    source.clear({ 0, 186, 100, 28 }, juce::Colours::lime); // rows 186..213: the 28-row band
    source.clear({ 0, 214, 100, 186 }, juce::Colours::blue);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(source, png);
    const auto texture = qn01::makeFaceplateTexture(png.getData(), static_cast<int>(png.getDataSize()));
    for (const auto& p : { juce::Point<int>(5, 100), juce::Point<int>(1150, 200), juce::Point<int>(580, 160) })
        EXPECT_TRUE(kittest::pixelNear(texture, p.x, p.y, juce::Colours::lime, 12)) << p.toString();

    const auto none = qn01::makeFaceplateTexture("not an image", 12);
    EXPECT_EQ(none.getBounds(), juce::Rectangle<int>(0, 0, 1160, 329));
}

TEST(FooterArtwork, CommittedLogoFitsItsBoxWithTheRedMarkFirst)
{
    const auto svg = artworkFile("qn01", "Korvale_footer.svg");
    qn01::PathPair footer;
    qn01::loadFooterArtwork(footer, svg.getData(), sizeOf(svg));
    const auto b = footer.outline.getBounds();
    const juce::Rectangle<float> box(520.0f, 307.8f, 120.0f, 14.4f);
    EXPECT_TRUE(box.expanded(0.01f).contains(b)) << b.toString();
    EXPECT_NEAR(b.getCentreX(), 580.0f, 0.01f);
    EXPECT_NEAR(b.getCentreY(), 315.0f, 0.01f);
    EXPECT_TRUE(std::abs(b.getWidth() - 120.0f) < 0.01f || std::abs(b.getHeight() - 14.4f) < 0.01f);
    const auto a = footer.accent.getBounds();
    EXPECT_NEAR(a.getX(), b.getX(), 0.01f) << "the mark leads the logo";
    EXPECT_LT(a.getWidth(), 0.25f * b.getWidth());

    // The accent drawn in red at 1x and 2x: red inside the box, nothing outside it.
    for (float scale : { 1.0f, 2.0f })
    {
        juce::Image image(juce::Image::ARGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
        {
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            g.setColour(RackPalette::alertRed);
            g.fillPath(footer.accent);
        }
        int inside = 0, outside = 0;
        const auto pixelBox = (box * scale).getSmallestIntegerContainer();
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                    ++(pixelBox.contains(x, y) ? inside : outside);
        EXPECT_GT(inside, static_cast<int>(20 * scale * scale)) << scale;
        EXPECT_EQ(outside, 0) << scale;
    }
}

// The drawing code takes the artwork's paths as they stand: every drawing is flat paths
// under the root, filled, never transformed or stroked; the footer's first seven paths are
// its red mark.
TEST(CommittedArtwork, FlatFilledPathsWithTheAccentFirst)
{
    const std::pair<const char*, const char*> files[] = {
        { "qn01", "QN01_header.svg" },    { "qn02", "QN02_header.svg" },  { "qn01", "Korvale_footer.svg" },
        { "qn02", "Korvale_footer.svg" }, { "qn01", "Korvale_logo.svg" }, { "qn01", "undo_arrow.svg" },
        { "qn01", "Save.svg" },
    };
    for (const auto& [module, file] : files)
    {
        const auto data = artworkFile(module, file);
        const auto xml = juce::XmlDocument::parse(data.toString());
        ASSERT_NE(xml, nullptr) << file;
        int paths = 0, accents = 0;
        for (auto* child : xml->getChildIterator())
        {
            EXPECT_TRUE(child->hasTagName("path")) << file;
            EXPECT_FALSE(child->hasAttribute("transform") || child->hasAttribute("stroke")) << file;
            EXPECT_TRUE(child->getStringAttribute("fill").startsWithChar('#')) << file;
            EXPECT_EQ(child->getNumChildElements(), 0) << file;
            if (juce::String(file).startsWith("Korvale")
                && child->getStringAttribute("fill").equalsIgnoreCase("#A62923"))
            {
                EXPECT_EQ(accents++, paths) << file << ": the red paths come first";
            }
            ++paths;
        }
        EXPECT_FALSE(xml->hasAttribute("transform")) << file;
        if (juce::String(file).startsWith("Korvale"))
        {
            EXPECT_EQ(accents, 7) << file;
        }
    }
}

TEST(FooterArtwork, FewPathsAreAllAccentAndBadBytesChangeNothing)
{
    const auto svg = textBytes("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 10\">"
                               "<path d=\"M0 0h10v10H0z\"/><path d=\"M20 0h10v10H20z\"/></svg>");
    qn01::PathPair footer;
    qn01::loadFooterArtwork(footer, svg.getData(), sizeOf(svg));
    EXPECT_EQ(footer.accent.getBounds(), footer.outline.getBounds());

    qn01::PathPair untouched;
    untouched.outline.addRectangle(1, 2, 3, 4);
    const auto bad = textBytes("<svg broken");
    qn01::loadFooterArtwork(untouched, bad.getData(), sizeOf(bad));
    EXPECT_EQ(untouched.outline.getBounds(), juce::Rectangle<float>(1, 2, 3, 4));
    EXPECT_TRUE(untouched.accent.isEmpty());
}

TEST(HeaderArtwork, PathsSortedByClassAndStripeFill)
{
    const auto svg = textBytes("<svg xmlns=\"http://www.w3.org/2000/svg\">"
                               "<path class=\"model\" fill=\"#fff\" d=\"M0 0h10v10H0z\"/>"
                               "<path class=\"model\" fill=\"none\" d=\"M50 0h10v10H50z\"/>"
                               "<path class=\"word\" fill=\"#000\" d=\"M20 0h10v5H20z\"/>"
                               "<path class=\"series\" fill=\"#000\" d=\"M20 6h10v1H20z\"/>"
                               "<path class=\"stripe\" fill=\"#153c66\" d=\"M0 20h100v5H0z\"/>"
                               "<path class=\"script\" fill=\"#9B248C\" d=\"M0 30h9v5H0z\"/>"
                               "<path class=\"stripe-join\" fill=\"#F4D35E\" d=\"M0 40h9v5H0z\"/>"
                               "<path class=\"stripe\" fill=\"#123456\" d=\"M0 50h9v5H0z\"/>"
                               "<path class=\"logo\" fill=\"#153C66\" d=\"M0 60h9v5H0z\"/></svg>");
    HeaderArtwork art;
    art.series.addRectangle(500, 500, 1, 1); // emptied by the load
    qn01::loadHeaderArtwork(art, svg.getData(), sizeOf(svg));
    EXPECT_EQ(art.model.getBounds(), juce::Rectangle<float>(0, 0, 10, 10));
    EXPECT_EQ(art.word.getBounds(), juce::Rectangle<float>(20, 0, 10, 5));
    EXPECT_EQ(art.series.getBounds(), juce::Rectangle<float>(20, 6, 10, 1));
    ASSERT_EQ(art.stripes[0].size(), 1u) << "lower-case fill selects the same group";
    ASSERT_EQ(art.stripes[1].size(), 1u);
    ASSERT_EQ(art.stripes[2].size(), 1u);
    EXPECT_EQ(art.stripes[0][0].getBounds().getWidth(), 100.0f);

    const auto bad = textBytes("no xml here");
    qn01::loadHeaderArtwork(art, bad.getData(), sizeOf(bad));
    EXPECT_TRUE(art.model.isEmpty() && art.word.isEmpty() && art.series.isEmpty());
    EXPECT_TRUE(art.stripes[0].empty() && art.stripes[1].empty() && art.stripes[2].empty());
}

// Our header drawings are in faceplate units where the editors put them: the model letters'
// left edge at 34.5, the lettering's top at 16.5, everything above the knobs and clear of
// the screen, the script clear of the power button.
TEST(HeaderArtwork, CommittedHeadersSitInTheHeaderBand)
{
    for (const auto& [module, file] : { std::pair<const char*, const char*>("qn01", "QN01_header.svg"),
                                        std::pair<const char*, const char*>("qn02", "QN02_header.svg") })
    {
        const auto svg = artworkFile(module, file);
        HeaderArtwork art;
        qn01::loadHeaderArtwork(art, svg.getData(), sizeOf(svg));
        ASSERT_FALSE(art.model.isEmpty() || art.word.isEmpty() || art.series.isEmpty()) << file;
        for (const auto& group : art.stripes)
            ASSERT_FALSE(group.empty()) << file;
        const auto M = art.model.getBounds();
        EXPECT_NEAR(M.getX(), 34.5f, 0.01f);
        EXPECT_NEAR(M.getUnion(art.word.getBounds()).getY(), 16.5f, 0.01f);
        auto all = M.getUnion(art.word.getBounds()).getUnion(art.series.getBounds());
        // Both editors' power button, 39 x 27 scaled by 1.2 at (1094.2, 17): the stripes may
        // run behind it, the script lettering above them must stay readable beside it.
        const juce::Rectangle<float> powerButton { 1094.2f, 17.0f, 39.0f * 1.2f, 27.0f * 1.2f };
        const float stripesTop = 43.0f;
        int letteringPaths = 0;
        for (const auto& group : art.stripes)
            for (const auto& p : group)
            {
                all = all.getUnion(p.getBounds());
                EXPECT_FALSE(p.getBounds().intersects(juce::Rectangle<float>(394.0f, 0.0f, 368.0f, 70.0f)))
                    << "over the screen";
                if (p.getBounds().getY() < stripesTop - 0.5f)
                {
                    ++letteringPaths;
                    EXPECT_FALSE(p.getBounds().intersects(powerButton))
                        << file << ": lettering under the power button at " << p.getBounds().toString();
                }
            }
        EXPECT_GT(letteringPaths, 0) << file << ": no lettering above the stripes was checked";
        EXPECT_LT(all.getBottom(), 64.0f) << file;
        EXPECT_LT(all.getRight(), 1160.0f - 30.0f) << file;
    }
}

juce::Image headerPicture(HeaderArtwork& art, const juce::Image& texture, int variant, float scale)
{
    juce::Image image(juce::Image::ARGB, juce::roundToInt(1160 * scale), juce::roundToInt(80 * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    qn01::drawHeaderArtwork(art, g, {}, RackPalette::engraving, texture, variant);
    return image;
}

TEST(HeaderDecoration, SameVariantSameWearOtherVariantOtherWear)
{
    const auto png = artworkFile("qn01", "StainlessFineHorizontal.png");
    const auto texture = qn01::makeFaceplateTexture(png.getData(), sizeOf(png));
    const auto svg = artworkFile("qn01", "QN01_header.svg");
    HeaderArtwork art;
    qn01::loadHeaderArtwork(art, svg.getData(), sizeOf(svg));
    const auto first = headerPicture(art, texture, 1, 1.0f);
    EXPECT_TRUE(korvale::test::samePixels(first, headerPicture(art, texture, 1, 1.0f)));
    EXPECT_FALSE(korvale::test::samePixels(first, headerPicture(art, texture, 2, 1.0f)));

    // The stripe colours come through, and the white model letters carry a trace of steel.
    const auto blue = art.stripes[0][0].getBounds();
    EXPECT_TRUE(kittest::pixelNear(first, juce::roundToInt(blue.getRight() - 20.0f),
                                   juce::roundToInt(blue.getCentreY()), juce::Colour(0xff153c66), 40));
}

// With no artwork there is nothing to wear: no chips, scratches or dimples appear anywhere
// (a degenerate scratch area would otherwise put them all in the top-left corner).
TEST(HeaderDecoration, EmptyArtworkDrawsNothing)
{
    juce::Image texture(juce::Image::RGB, 1160, 329, true);
    texture.clear(texture.getBounds(), juce::Colours::grey);
    for (float scale : { 1.0f, 2.0f })
    {
        HeaderArtwork empty;
        const auto image = headerPicture(empty, texture, 1, scale);
        EXPECT_TRUE(korvale::test::samePixels(
            image, juce::Image(juce::Image::ARGB, image.getWidth(), image.getHeight(), true)));
    }
}

TEST(KnobCollar, SteelRingAroundADarkWell)
{
    for (float scale : { 1.0f, 2.0f })
    {
        juce::Image image(juce::Image::RGB, juce::roundToInt(100 * scale), juce::roundToInt(100 * scale), true);
        image.clear(image.getBounds(), juce::Colour(0xffc3c8ca));
        {
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            qn01::drawKnobCollar(g, { 50.0f, 50.0f }, 30.0f);
        }
        const auto at = [&](float x, float y) { return kittest::pixelAt(image, scale, { x, y }); };
        EXPECT_TRUE(kittest::pixelNear(image, juce::roundToInt(50 * scale), juce::roundToInt(50 * scale),
                                       juce::Colour(0xff30383b), 3));
        // The collar band between r + 0.65 and r + 1.95: light steel at the top, darker below.
        const auto top = at(50.0f, 50.0f - 31.4f), bottom = at(50.0f, 50.0f + 31.0f);
        EXPECT_GT(kittest::brightness(top), 0.6f) << top.toDisplayString(true) << " at " << scale;
        EXPECT_LT(kittest::brightness(bottom), kittest::brightness(top));
        EXPECT_GT(kittest::brightness(bottom), 0.35f);
        // A soft shadow just outside, the plate untouched further out.
        EXPECT_LT(kittest::brightness(at(50.0f + 32.6f, 50.0f)), kittest::brightness(at(50.0f + 40.0f, 50.0f)) - 0.03f);
        EXPECT_TRUE(kittest::pixelNear(image, juce::roundToInt(90 * scale), juce::roundToInt(50 * scale),
                                       juce::Colour(0xffc3c8ca), 1));
    }
}
} // namespace
