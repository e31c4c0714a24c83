// The transfer-curve view as a component: handle drags as parameter gestures and undo
// steps (synthetic mouse events), and its page images at scales 1 and 2 (pixel probes).
#include "QN01TestSupport.h"
#include "ui/KitTestSupport.h"

#include "compressor/editor/DynamicsView.h"
#include "ui/kit/RackPalette.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
using kittest::leftButton;
using kittest::mouseEvent;
using kittest::rightButton;
using G = DynamicsGeometry;

// The size the editor gives the view.
constexpr int viewPixelWidth = 312;
// The geometries built in these tests use the same size, so expected values match the view's own
// layout.
constexpr int viewPixelHeight = 131;

// Counts change gestures of the handles' parameters, as a host would see them.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Listens to every handle parameter from construction until destruction, so it must be
    // destroyed before the processor. Counts are kept per parameter index.
    explicit GestureCounter(QN01Processor& p) : processor(p)
    {
        for (const char* id : G::handleParameterIds)
            processor.parameters.getParameter(id)->addListener(this);
    }
    ~GestureCounter() override
    {
        for (const char* id : G::handleParameterIds)
            processor.parameters.getParameter(id)->removeListener(this);
    }
    void parameterValueChanged(int, float) override {}
    // Adds one to the begin count or the end count of that parameter.
    void parameterGestureChanged(int index, bool starting) override { ++(starting ? begins : ends)[index]; }
    int total(const std::map<int, int>& counts) const
    {
        int sum = 0;
        for (const auto& [index, count] : counts)
            sum += count;
        return sum;
    }

    QN01Processor& processor;
    std::map<int, int> begins, ends;
};

// Members build in declaration order. The view needs the processor already built, and the counter
// attaches after the view exists. On teardown the counter detaches first.
struct ViewFixture : ::testing::Test
{
    QN01Processor processor;
    std::unique_ptr<DynamicsView> view = makeView();
    GestureCounter gestures { processor };
    std::vector<size_t> selected;

    std::unique_ptr<DynamicsView> makeView()
    {
        auto v = std::make_unique<DynamicsView>(processor);
        v->setSize(viewPixelWidth, viewPixelHeight);
        // Records every index the view reports when a handle is picked or dragged.
        v->onHandleSelected = [this](size_t index) { selected.push_back(index); };
        return v;
    }

    float plain(const char* id) { return qn01::test::plain(processor, id); }
    int beginsTotal() const { return gestures.total(gestures.begins); }
    int endsTotal() const { return gestures.total(gestures.ends); }
};

// Each handle: one drag is one begin/end pair, the value under the pointer (snapped), the
// handle's table index reported on the pick and every step, and one undo step back.
TEST_F(ViewFixture, OneDragIsOneGestureAndOneUndoStep)
{
    struct Case
    {
        int handle;
        const char* id;
        juce::Point<float> offset;
    };
    const Case cases[] = { { G::threshold, "threshold", { -40.0f, 0.0f } },
                           { G::ratio, "ratio", { 0.0f, 12.0f } },
                           { G::knee, "knee", { 30.0f, 0.0f } },
                           { G::makeup, "makeup", { 0.0f, -20.0f } },
                           { G::attack, "attack", { 25.0f, 0.0f } },
                           { G::release, "release", { -40.0f, 0.0f } } };
    for (const auto& c : cases)
    {
        selected.clear();
        gestures.begins.clear();
        gestures.ends.clear();
        const float before = plain(c.id);
        const auto from = view->getHandlePosition(c.handle);
        const auto to = from + c.offset;
        // Works out the expected value from the parameters and view size before the drag, with the
        // same snapping the view is meant to use.
        DynamicsGeometry expectedGeometry;
        expectedGeometry.parameters = view->readParameters();
        expectedGeometry.width = viewPixelWidth;
        expectedGeometry.height = viewPixelHeight;
        const double expected = snapToParameterRange(processor.parameters.getParameter(c.id)->getNormalisableRange(),
                                                     expectedGeometry.dragValue(c.handle, to));

        kittest::dragWith(*view, from, to, leftButton);

        EXPECT_EQ(beginsTotal(), 1) << c.id;
        EXPECT_EQ(endsTotal(), 1) << c.id;
        EXPECT_NEAR(plain(c.id), expected, 1e-4) << c.id;
        EXPECT_NE(plain(c.id), before) << c.id;
        const size_t index = G::handleParameterIndexes[static_cast<size_t>(c.handle)];
        // The pick and each drag step report the handle's table index, so the recorded list holds
        // three identical entries.
        EXPECT_EQ(selected, std::vector<size_t>(3, index)) << c.id;

        ASSERT_TRUE(processor.undoManager.canUndo()) << c.id;
        // Undoing once must restore the value and leave nothing more to undo. That proves the drag
        // was a single transaction, and it leaves each following case with an empty undo history.
        processor.undoManager.undo();
        EXPECT_FLOAT_EQ(plain(c.id), before) << c.id;
        EXPECT_FALSE(processor.undoManager.canUndo()) << c.id << ": the drag was more than one step";
    }
}

// A right press, a press beside every handle and its release send the host nothing.
TEST_F(ViewFixture, PressesThatPickNoHandleStartAndEndNoGesture)
{
    const auto threshold = view->getHandlePosition(G::threshold);
    const juce::Point<float> empty(40.0f, 30.0f);
    // Makes sure the empty press point really misses every handle, so the left drag there tests a
    // miss.
    ASSERT_EQ(view->hitTestHandle(empty), -1);
    kittest::dragWith(*view, threshold, threshold + juce::Point<float>(-40.0f, 0.0f), rightButton);
    kittest::dragWith(*view, empty, empty + juce::Point<float>(30.0f, 10.0f), leftButton);
    EXPECT_EQ(beginsTotal(), 0);
    EXPECT_EQ(endsTotal(), 0);
    EXPECT_TRUE(selected.empty());
    // Threshold keeps its starting value of 0, so neither drag touched a parameter.
    EXPECT_EQ(plain("threshold"), 0.0f);
    EXPECT_FALSE(processor.undoManager.canUndo());
}

// A new press ends the drag before it, and a view destroyed mid-drag ends its gesture.
TEST_F(ViewFixture, OpenGesturesEndOnTheNextPressAndOnDestruction)
{
    const auto attack = view->getHandlePosition(G::attack);
    view->mouseDown(mouseEvent(*view, attack, leftButton, attack));
    view->mouseDrag(mouseEvent(*view, attack + juce::Point<float>(20.0f, 0.0f), leftButton, attack, 1, true));
    const auto threshold = view->getHandlePosition(G::threshold);
    // A press without a release before it: the attack gesture must end here, giving two begins and
    // one end.
    view->mouseDown(mouseEvent(*view, threshold, leftButton, threshold));
    EXPECT_EQ(beginsTotal(), 2);
    EXPECT_EQ(endsTotal(), 1);
    view->mouseDrag(mouseEvent(*view, threshold + juce::Point<float>(-20.0f, 0.0f), leftButton, threshold, 1, true));
    // Destroying the view mid-drag must close the threshold gesture, while the value the drag
    // already set stays.
    view.reset();
    EXPECT_EQ(endsTotal(), 2);
    EXPECT_NE(plain("threshold"), 0.0f);
}

TEST_F(ViewFixture, HoverFollowsThePointer)
{
    const auto knee = view->getHandlePosition(G::knee);
    // The cursor becomes the dragging hand over a handle and goes back to normal away from all
    // handles.
    view->mouseMove(mouseEvent(*view, knee, {}, knee));
    EXPECT_EQ(view->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
    view->mouseMove(mouseEvent(*view, { 2.0f, 2.0f }, {}, { 2.0f, 2.0f }));
    EXPECT_EQ(view->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

// Page images at both scales.
struct ViewImages : ViewFixture, ::testing::WithParamInterface<float>
{
    // Snapshots and pixel probes use the same scale, so probe points stay in view coordinates.
    float scale() const { return GetParam(); }
    juce::Image image() { return kittest::snapshot(*view, scale()); }
    juce::Colour at(const juce::Image& img, juce::Point<float> p) { return kittest::pixelAt(img, scale(), p); }

    void freshAudio(float detectorDb, float reductionDb)
    {
        processor.detectorLevelDb = detectorDb;
        processor.gainReductionDb = reductionDb;
        processor.lastBlockDurationMs = 0x10000000u; // stays fresh however slowly the test runs
        processor.lastBlockTimeMs = juce::Time::getMillisecondCounter();
    }
    // The last block is 5 s old and lasted 10 ms, so the audio counts as stale.
    void staleAudio(float detectorDb, float reductionDb)
    {
        freshAudio(detectorDb, reductionDb);
        processor.lastBlockDurationMs = 10;
        processor.lastBlockTimeMs = juce::Time::getMillisecondCounter() - 5000u;
    }
    // The level dot's centre for a detector level.
    juce::Point<float> dotAt(double levelDb)
    {
        // Places the dot at the detector level on the curve the view itself computes.
        return { geometry().xOfLevel(levelDb), geometry().yOfLevel(view->curveOutput(levelDb)) };
    }
    DynamicsGeometry geometry()
    {
        DynamicsGeometry g;
        g.parameters = view->readParameters();
        g.width = viewPixelWidth;
        g.height = viewPixelHeight;
        return g;
    }
    int differingPlotPixels(const juce::Image& a, const juce::Image& b)
    {
        const auto g = geometry();
        int count = 0;
        // Scans only the plot rectangle, scaled to image pixels, so changes outside the plot are
        // not counted.
        for (int y = static_cast<int>(18 * scale()); y < static_cast<int>((18 + g.plotHeight()) * scale()); ++y)
            for (int x = static_cast<int>(24 * scale()); x < static_cast<int>((24 + g.plotWidth()) * scale()); ++x)
                count += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return count;
    }
};

TEST_P(ViewImages, MakeupCurveIsDashedFromFiveHundredthsOfADecibel)
{
    const auto plain = image();
    // Makeup of 0.04 leaves the plot unchanged, while 0.05 changes more than 50 plot pixels. The
    // dashed makeup curve starts at 0.05.
    qn01::test::setPlain(processor, "makeup", 0.04f);
    const auto small = image();
    qn01::test::setPlain(processor, "makeup", 0.05f);
    const auto dashed = image();
    EXPECT_EQ(differingPlotPixels(plain, small), 0);
    EXPECT_GT(differingPlotPixels(plain, dashed), 50);
}

TEST_P(ViewImages, RatioOneDrawsAFlatStripWithoutTheFullScaleLine)
{
    const auto g = geometry();
    // One probe sits on the full-scale row 0.95 of the way across the strip. The other sits on the
    // attack envelope 0.36 of the way across.
    const juce::Point<float> fullScale(24.0f + 0.95f * g.plotWidth(),
                                       static_cast<float>(juce::roundToInt(g.stripTop() + 18.72f)));
    const juce::Point<float> envelopeInAttack(24.0f + 0.36f * g.plotWidth(),
                                              g.attackEnvelopeY(g.attackFromX(24.0f + 0.36f * g.plotWidth())));
    auto compressing = image();
    EXPECT_GT(at(compressing, fullScale).getAlpha(), 0);
    EXPECT_GT(at(compressing, envelopeInAttack).getAlpha(), 100);
    // Ratio 1 removes both the full-scale line and the envelope, and the strip is drawn flat along
    // its top row.
    qn01::test::setPlain(processor, "ratio", 1.0f);
    auto flat = image();
    EXPECT_EQ(at(flat, fullScale).getAlpha(), 0);
    EXPECT_EQ(at(flat, envelopeInAttack).getAlpha(), 0);
    EXPECT_GT(at(flat, { envelopeInAttack.x, g.stripTop() }).getAlpha(), 100);
}

// The dot shows the fresh detector level on the curve; stale audio shows neither dot nor
// reduction, and an external key that is chosen but not routed shows no dot.
TEST_P(ViewImages, LevelDotNeedsFreshAudioAndARoutedKey)
{
    // Threshold -40 with no knee puts a -20 dB detector level on the straight part of the curve.
    qn01::test::setPlain(processor, "threshold", -40.0f);
    qn01::test::setPlain(processor, "knee", 0.0f);
    const auto dot = dotAt(-20.0);
    const auto blue = RackPalette::screenBlue;
    struct Case
    {
        const char* name;
        bool fresh;
        bool external;
        bool routed;
        bool dotShown;
        const char* text;
    };
    const Case cases[] = {
        { "fresh", true, false, false, true, "GR 4.2 dB" },
        { "stale", false, false, false, false, "GR 0.0 dB" },
        { "external, not routed", true, true, false, false, "GR 4.2 dB" },
        { "external, routed", true, true, true, true, "GR 4.2 dB" },
    };
    for (const auto& c : cases)
    {
        if (c.fresh)
            freshAudio(-20.0f, 4.24f);
        else
            staleAudio(-20.0f, 4.24f);
        // sidechainSource 1 selects the external key, and externalSidechainActive says whether it
        // is routed. The dot needs both to agree.
        qn01::test::setPlain(processor, "sidechainSource", c.external ? 1.0f : 0.0f);
        processor.externalSidechainActive = c.routed;
        const auto img = image();
        if (c.dotShown)
            EXPECT_LE(kittest::colourDistance(at(img, dot), blue), 30) << c.name;
        else
            EXPECT_GT(kittest::colourDistance(at(img, dot), blue), 60) << c.name;
        // The text rounds 4.24 to one decimal place, and stale audio shows 0.0 whatever the meter
        // holds.
        EXPECT_EQ(view->gainReductionText(), c.text) << c.name;
    }
}

// Each image test runs at scale 1 and at scale 2.
INSTANTIATE_TEST_SUITE_P(Scales, ViewImages, ::testing::Values(1.0f, 2.0f));
} // namespace
