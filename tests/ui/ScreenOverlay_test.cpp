#include "KitTestSupport.h"

#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenOverlay.h"

namespace
{
TEST(ResampleTable, MapsAboutTheCentreAndStaysInside)
{
    const auto same = qn01::makeResampleTable(5, 2.5f, 1.0f);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(same[static_cast<size_t>(i)].index, std::min(i, 3)) << i;
        EXPECT_NEAR(same[static_cast<size_t>(i)].fraction, i == 4 ? 0.999f : 0.0f, 1.0e-4f) << i;
    }
    // Magnified about the middle of 100 pixels: pixel 0 samples a little inside, the centre
    // stays, the last pixel samples a little inside too.
    const auto big = qn01::makeResampleTable(100, 50.0f, 1.0042f);
    EXPECT_NEAR(static_cast<float>(big[0].index) + big[0].fraction, (0.5f - 50.0f) / 1.0042f + 49.5f, 1.0e-4f);
    EXPECT_NEAR(static_cast<float>(big[50].index) + big[50].fraction, 0.5f / 1.0042f + 49.5f, 1.0e-4f);
    EXPECT_LE(big[99].index, 98);
    // Shrunk: the edges would sample outside and are clamped.
    const auto small = qn01::makeResampleTable(100, 50.0f, 0.9958f);
    EXPECT_EQ(small[0].index, 0);
    EXPECT_EQ(small[0].fraction, 0.0f);
    EXPECT_EQ(small[99].index, 98);
    EXPECT_NEAR(small[99].fraction, 0.999f, 1.0e-4f);
}

juce::Image blank(int w, int h)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    image.clear(image.getBounds(), juce::Colours::white);
    return image;
}

bool identical(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST(ScreenFringe, UniformOrTinySnapshotsDrawNoFringe)
{
    const juce::Rectangle<float> destination(420.0f, 40.0f, 60.0f, 40.0f);
    for (const auto& fill : { juce::Colours::transparentBlack, RackPalette::screenInk })
    {
        juce::Image snapshot(juce::Image::ARGB, 60, 40, true);
        snapshot.clear(snapshot.getBounds(), fill);
        auto image = blank(800, 200);
        {
            juce::Graphics g(image);
            qn01::filterScreenSnapshot(g, snapshot, destination, { 30.0f, 20.0f });
        }
        EXPECT_TRUE(identical(image, blank(800, 200)));
    }
    juce::Image line(juce::Image::ARGB, 1, 40, true);
    line.clear({ 0, 0, 1, 20 }, RackPalette::screenInk);
    auto image = blank(800, 200);
    {
        juce::Graphics g(image);
        qn01::filterScreenSnapshot(g, line, { 420.0f, 40.0f, 1.0f, 40.0f }, { 0.5f, 20.0f });
    }
    EXPECT_TRUE(identical(image, blank(800, 200)));
}

// An editor-like host: the screen window under a page with one ink bar right of the centre
// and a child widget (a solid ink block) left of it; the overlay over both.
struct Host : juce::Component
{
    struct Block : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(RackPalette::screenInk); }
    };

    Host()
    {
        setSize(1160, 329);
        block.setBounds(450, 80, 12, 40);
        addAndMakeVisible(block);
        page = [this](juce::Graphics& g) {
            ++pagePaints;
            g.setColour(RackPalette::screenInk);
            g.fillRect(700, 60, 8, 80);
        };
    }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::grey);
        qn01::drawScreenWindow(g);
        page(g);
    }
    void paintOverChildren(juce::Graphics& g) override
    {
        if (overlay)
            qn01::drawScreenOverlay(g, *this, page);
    }

    Block block;
    std::function<void(juce::Graphics&)> page;
    bool overlay = true;
    int pagePaints = 0;
};

float redMinusBlue(juce::Colour c)
{
    return c.getFloatRed() - c.getFloatBlue();
}

TEST(ScreenOverlay, FringeAndGlassLeaveTheScreenReadable)
{
    for (float scale : { 1.0f, 2.0f })
    {
        Host host;
        const auto view = ScreenLayout::bezel;
        host.overlay = false;
        const auto plain = host.createComponentSnapshot(view, true, scale);
        host.overlay = true;
        const auto shown = host.createComponentSnapshot(view, true, scale);
        const auto at = [&](const juce::Image& image, float x, float y) {
            return kittest::pixelAt(image, scale,
                                    { x - static_cast<float>(view.getX()), y - static_cast<float>(view.getY()) });
        };

        // Ink stays ink: the middle of the bar and of the child block are still dark (the
        // glass's sheen and streaks lift them a little).
        EXPECT_LT(kittest::brightness(at(shown, 704.0f, 100.0f)), 0.25f) << scale;
        EXPECT_LT(kittest::brightness(at(shown, 456.0f, 100.0f)), 0.25f) << scale;
        // Open screen changes by the glass alone: a little, never enough to hide the page.
        const auto open = at(shown, 600.0f, 120.0f), openPlain = at(plain, 600.0f, 120.0f);
        EXPECT_LT(std::abs(kittest::brightness(open) - kittest::brightness(openPlain)), 0.12f) << scale;
        EXPECT_GT(kittest::brightness(open) - kittest::brightness(at(shown, 704.0f, 100.0f)), 0.5f) << scale;

        // Right of centre: red just outside the bar's far edge, blue just inside its near edge.
        const auto outer = at(shown, 708.2f, 100.0f), outerPlain = at(plain, 708.2f, 100.0f);
        const auto inner = at(shown, 699.6f, 100.0f), innerPlain = at(plain, 699.6f, 100.0f);
        EXPECT_GT(redMinusBlue(outer) - redMinusBlue(outerPlain), 0.02f)
            << outer.toDisplayString(true) << " at " << scale;
        EXPECT_LT(redMinusBlue(inner) - redMinusBlue(innerPlain), -0.02f)
            << inner.toDisplayString(true) << " at " << scale;
        // Left of centre the child block gets the mirror image: red on its left side.
        const auto childOuter = at(shown, 449.6f, 100.0f), childOuterPlain = at(plain, 449.6f, 100.0f);
        EXPECT_GT(redMinusBlue(childOuter) - redMinusBlue(childOuterPlain), 0.02f) << scale;
    }
}

TEST(ScreenOverlay, ClipAwayFromTheScreenDrawsNothing)
{
    Host host;
    auto image = blank(300, 300);
    {
        juce::Graphics g(image);
        g.reduceClipRegion(0, 0, 300, 300); // the faceplate's left corner, far from the bezel
        qn01::drawScreenOverlay(g, host, host.page);
    }
    EXPECT_EQ(host.pagePaints, 0);
    EXPECT_TRUE(identical(image, blank(300, 300)));
}
} // namespace
