// The transfer-curve view's geometry: axes, handle positions, hit test and the
// values a drag asks for, snapped by the parameters' own ranges; and the drawn
// curve against the engine's steady-state gain reduction.
#include "EngineHarness.h"

#include "compressor/QN01Processor.h"
#include "compressor/editor/DynamicsGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// The size the editor gives the view.
constexpr float viewWidth = 312.0f;
// The plot runs from x 24 to 24 + width - 44, and from y 18 to 18 + height - 60.
constexpr float viewHeight = 131.0f;

// Starts from a default-constructed geometry. The optional change edits its parameters before the
// geometry is returned.
DynamicsGeometry geometryWith(const std::function<void(CompressorParameters&)>& change = {})
{
    DynamicsGeometry g;
    g.width = viewWidth;
    g.height = viewHeight;
    if (change)
        change(g.parameters);
    return g;
}

TEST(DynamicsGeometry, LevelAxesMapBothWaysAndSpanThePlot)
{
    const auto g = geometryWith();
    // Both level axes cover -72..+12 dB, an 84 dB span. That is why -30, which is 42 dB up from
    // -72, sits halfway across.
    const float plotRight = 24.0f + (viewWidth - 44.0f);
    const float plotBottom = 18.0f + (viewHeight - 60.0f);
    EXPECT_FLOAT_EQ(g.xOfLevel(-72.0), 24.0f);
    EXPECT_FLOAT_EQ(g.xOfLevel(12.0), plotRight);
    EXPECT_FLOAT_EQ(g.yOfLevel(-72.0), plotBottom);
    EXPECT_FLOAT_EQ(g.yOfLevel(12.0), 18.0f);
    EXPECT_FLOAT_EQ(g.xOfLevel(-30.0), 24.0f + 0.5f * (viewWidth - 44.0f));
    // A round trip through either axis must return the level within 1e-4 dB.
    for (double db : { -72.0, -60.0, -30.0, -0.5, 0.0, 12.0 })
    {
        EXPECT_NEAR(g.levelOfX(g.xOfLevel(db)), db, 1e-4) << db;
        EXPECT_NEAR(g.levelOfY(g.yOfLevel(db)), db, 1e-4) << db;
    }
}

TEST(DynamicsGeometry, TimeAxesReachTheirEndsAndClampBeyond)
{
    const auto g = geometryWith();
    const float p = viewWidth - 44.0f;
    struct Case
    {
        double ms;
        bool attack;
        float x;
    };
    // The attack axis spans 0.05..400 ms over the first 0.4 of the plot width. The release axis
    // spans 5..10000 ms from there to the right edge.
    const Case cases[] = { { 0.05, true, 24.0f },
                           { 400.0, true, 24.0f + 0.4f * p },
                           { 5.0, false, 24.0f + 0.4f * p },
                           { 10000.0, false, 24.0f + p } };
    for (const auto& c : cases)
    {
        const float x = c.attack ? g.attackAxisX(c.ms) : g.releaseAxisX(c.ms);
        EXPECT_NEAR(x, c.x, 1e-3) << c.ms;
        EXPECT_NEAR(c.attack ? g.attackFromX(x) : g.releaseFromX(x), c.ms, c.ms * 1e-5) << c.ms;
    }
    // Positions past an axis end give that end's time, in both directions.
    EXPECT_DOUBLE_EQ(g.attackFromX(-100.0f), 0.05);
    EXPECT_NEAR(g.attackFromX(24.0f + 0.9f * p), 400.0, 1e-9);
    EXPECT_DOUBLE_EQ(g.releaseFromX(0.0f), 5.0);
    EXPECT_NEAR(g.releaseFromX(1000.0f), 10000.0, 1e-6);
}

// Where each handle sits, as input and output levels worked out by hand from
// the gain law.
TEST(DynamicsGeometry, HandlesSitOnTheCurveWhereTheLawPutsThem)
{
    struct Case
    {
        const char* name;
        std::function<void(CompressorParameters&)> change;
        int handle;
        double inputDb;
        double outputDb;
    };
    const auto defaults = [](CompressorParameters&) {};
    const auto wideKnee = [](CompressorParameters& p) {
        p.threshold = -10.0;
        p.knee = 24.0;
        p.contour = 50.0;
    };
    const auto widest = [](CompressorParameters& p) {
        p.knee = 24.0;
        p.contour = 100.0;
        p.ratio = 2.0;
    };
    // The default cases fit threshold 0 dB, ratio 4 and a 6 dB knee. At the threshold, the
    // quadratic knee gives -0.75 × 3² / 12 = -0.5625. Above the knee edge at +3 dB, the line gives
    // 8 - 8 × 0.75 = 2.
    const Case cases[] = {
        { "threshold inside a 6 dB knee", defaults, DynamicsGeometry::threshold, 0.0, -0.5625 },
        { "ratio 0.65 of the way to +12", defaults, DynamicsGeometry::ratio, 9.0, 2.25 },
        { "knee 5 dB past its edge", defaults, DynamicsGeometry::knee, 8.0, 2.0 },
        // contour +50 widens the knee to 27 dB: ratio at -10 + 19.5, knee at -10
        // + 18.5.
        { "ratio past a widened knee", wideKnee, DynamicsGeometry::ratio, 9.5, 9.5 - 19.5 * 0.75 },
        { "knee inside the plot", wideKnee, DynamicsGeometry::knee, 8.5, 8.5 - 18.5 * 0.75 },
        // a 30 dB knee at 0 dB: the knee handle moves below the threshold, the
        // ratio one stops at +12.
        { "knee below the threshold", widest, DynamicsGeometry::knee, -20.0, -20.0 },
        { "ratio capped at +12", widest, DynamicsGeometry::ratio, 12.0, 12.0 - 27.0 * 27.0 * 0.5 / 60.0 },
    };
    for (const auto& c : cases)
    {
        const auto g = geometryWith(c.change);
        const auto position = g.handlePosition(c.handle);
        EXPECT_NEAR(position.x, g.xOfLevel(c.inputDb), 1e-3) << c.name;
        EXPECT_NEAR(position.y, g.yOfLevel(c.outputDb), 1e-3) << c.name;
    }

    const auto g = geometryWith();
    // With the defaults, the makeup handle sits 11 px in from the right edge at the 3 dB output
    // height.
    EXPECT_EQ(g.handlePosition(DynamicsGeometry::makeup), juce::Point<float>(viewWidth - 11.0f, g.yOfLevel(3.0)));
    // Makeup at its extremes clamps the handle: y is 22 at the top and height - 46 at the bottom.
    EXPECT_EQ(geometryWith([](auto& p) { p.makeup = 24.0; }).handlePosition(DynamicsGeometry::makeup).y, 22.0f);
    EXPECT_EQ(geometryWith([](auto& p) {
                  p.makeup = -12.0;
                  p.threshold = -60.0;
                  p.ratio = 20.0;
              })
                  .handlePosition(DynamicsGeometry::makeup)
                  .y,
              viewHeight - 46.0f);
    // Indexes outside the six handles give the origin.
    EXPECT_EQ(g.handlePosition(6), juce::Point<float>());
    EXPECT_EQ(g.handlePosition(-1), juce::Point<float>());

    // Contour +50 moves the attack handle to 1.414 times the attack on its axis.
    const auto contoured = geometryWith([](auto& p) {
        p.contour = 50.0;
        p.attack = 20.0;
    });
    EXPECT_NEAR(contoured.handlePosition(DynamicsGeometry::attack).x, contoured.attackAxisX(20.0 * std::sqrt(2.0)),
                1e-3);
    const float stripTop = viewHeight - 28.0f;
    // The time handles sit in a strip starting 28 px above the bottom, with 18.72 px of drawing
    // height. The attack handle sits at the rise 1 - e^-1 of one time constant.
    EXPECT_NEAR(g.handlePosition(DynamicsGeometry::attack).y, stripTop + (1.0 - std::exp(-1.0)) * 18.72, 1e-4);
    EXPECT_NEAR(g.handlePosition(DynamicsGeometry::release).x, g.releaseAxisX(100.0), 1e-4);
    EXPECT_NEAR(g.handlePosition(DynamicsGeometry::release).y, stripTop + 18.72 * std::exp(-0.95), 1e-4);
}

TEST(DynamicsGeometry, HitTestTakesTheNearestHandleWithinElevenPixels)
{
    const auto g = geometryWith();
    const auto t = g.handlePosition(DynamicsGeometry::threshold);
    struct Case
    {
        juce::Point<float> at;
        int expected;
    };
    // The reach is strict: 10.9 px away still hits the threshold handle, while 11 px misses.
    const Case cases[] = {
        { t, DynamicsGeometry::threshold },
        { t + juce::Point<float>(0.0f, 10.9f), DynamicsGeometry::threshold },
        { t + juce::Point<float>(0.0f, -11.0f), -1 },
        { g.handlePosition(DynamicsGeometry::release), DynamicsGeometry::release },
        { g.handlePosition(DynamicsGeometry::makeup) + juce::Point<float>(6.0f, 6.0f), DynamicsGeometry::makeup },
        { { 2.0f, 2.0f }, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.hitTestHandle(c.at), c.expected) << c.at.toString();

    // In a small view threshold and knee handles overlap: the nearer wins, not
    // the lower index.
    DynamicsGeometry small = g;
    small.width = small.height = 100.0f;
    const auto kneeAt = small.handlePosition(DynamicsGeometry::knee);
    ASSERT_LT(kneeAt.getDistanceFrom(small.handlePosition(DynamicsGeometry::threshold)), 11.0f);
    EXPECT_EQ(small.hitTestHandle(kneeAt), DynamicsGeometry::knee);
}

// A drag to a point, snapped through the parameter's own range, gives the value
// worked out by hand; every value lands on the parameter's step.
TEST(DynamicsGeometry, DragsAskForTheValueUnderThePointerOnTheParametersSteps)
{
    // The processor supplies the real parameter ranges used for snapping.
    QN01Processor processor;
    struct Case
    {
        const char* name;
        std::function<void(CompressorParameters&)> change;
        int handle;
        std::function<juce::Point<float>(const DynamicsGeometry&)> pointer;
        double expected;
    };
    using G = DynamicsGeometry;
    const auto none = [](CompressorParameters&) {};
    const auto contour = [](double c) { return [c](CompressorParameters& p) { p.contour = c; }; };
    const auto atLevel = [](double in, double out) {
        return [in, out](const G& g) { return juce::Point<float>(g.xOfLevel(in), g.yOfLevel(out)); };
    };
    const auto atAttack = [](double ms) {
        return [ms](const G& g) { return juce::Point<float>(g.attackAxisX(ms), 120.0f); };
    };
    const auto atRelease = [](double ms) {
        return [ms](const G& g) { return juce::Point<float>(g.releaseAxisX(ms), 120.0f); };
    };
    // Ratio follows the share of the excess that is removed: a share r gives 1 / (1 - r), so 0.75
    // gives 4 and 0.95 gives 20. Points beyond 0.95 stay at 20, and points above the unity line
    // give 1.
    const Case cases[] = {
        { "threshold", none, G::threshold, atLevel(-20.03, 0.0), -20.0 },
        { "threshold below its range", none, G::threshold, atLevel(-70.0, 0.0), -60.0 },
        { "threshold above its range", none, G::threshold, atLevel(6.0, 0.0), 0.0 },
        // the ratio handle sits at +9 dB, 9 dB over a 0 dB threshold
        { "ratio above the unity line", none, G::ratio, atLevel(9.0, 14.0), 1.0 },
        { "ratio removing three quarters", none, G::ratio, atLevel(9.0, 2.25), 4.0 },
        { "ratio at 95 % removed", none, G::ratio, atLevel(9.0, 9.0 - 0.95 * 9.0), 20.0 },
        { "ratio beyond 95 % removed", none, G::ratio, atLevel(9.0, -30.0), 20.0 },
        { "knee within 5 dB", none, G::knee, atLevel(4.0, 0.0), 0.0 },
        { "knee within 5 dB below", none, G::knee, atLevel(-4.9, 0.0), 0.0 },
        { "knee 12 dB", none, G::knee, atLevel(11.0, 0.0), 12.0 },
        { "knee at its maximum", none, G::knee, atLevel(-50.0, 0.0), 24.0 },
        { "knee, contour +50", contour(50.0), G::knee, atLevel(11.0, 0.0), 9.0 },
        { "knee, contour -100", contour(-100.0), G::knee, atLevel(8.0, 0.0), 12.0 },
        { "makeup", none, G::makeup, atLevel(0.0, 9.0), 6.0 },
        { "makeup at its floor", none, G::makeup, atLevel(0.0, -60.0), -12.0 },
        { "attack", none, G::attack, atAttack(10.0), 10.0 },
        { "attack, contour +50", contour(50.0), G::attack, atAttack(40.0), 28.28 },
        { "attack, contour -100", contour(-100.0), G::attack, atAttack(5.0), 10.0 },
        { "attack, contour -100 at the axis end", contour(-100.0), G::attack, atAttack(400.0), 100.0 },
        { "attack at the axis start", none, G::attack, atAttack(0.05), 0.1 },
        { "release", none, G::release, atRelease(300.0), 300.0 },
        { "release, contour +50", contour(50.0), G::release, atRelease(1000.0), 632.0 },
        { "release, contour -100", contour(-100.0), G::release, atRelease(1000.0), 2000.0 },
        { "release at the axis start", none, G::release, atRelease(5.0), 10.0 },
    };
    for (const auto& c : cases)
    {
        const auto g = geometryWith(c.change);
        auto* parameter = processor.parameters.getParameter(G::handleParameterIds[static_cast<size_t>(c.handle)]);
        ASSERT_NE(parameter, nullptr);
        const auto& range = parameter->getNormalisableRange();
        const double value = snapToParameterRange(range, g.dragValue(c.handle, c.pointer(g)));
        EXPECT_NEAR(value, c.expected, 1e-4) << c.name;
        // Counts steps from range.start, so each value must lie on a whole number of interval
        // steps.
        const double steps = (value - range.start) / range.interval;
        EXPECT_NEAR(steps, std::round(steps), 1e-3) << c.name;
    }
}

TEST(DynamicsGeometry, HandleIndexesNameTheirParametersInTheTable)
{
    // Each handle's table index must point at the spec that carries the same id as the handle's id
    // list.
    for (size_t h = 0; h < DynamicsGeometry::handleCount; ++h)
        EXPECT_STREQ(QN01Processor::parameterSpecs[DynamicsGeometry::handleParameterIndexes[h]].id,
                     DynamicsGeometry::handleParameterIds[h]);
}

// A steady sine through the engine settles to the reduction the drawn curve
// shows at its peak level (the detector follows peaks at contour 0).
TEST(DynamicsGeometry, CurveShowsTheReductionTheEngineSettlesTo)
{
    using namespace engine_test;
    struct Case
    {
        double peakDb;
        double threshold, ratio, knee, contour;
    };
    // On the straight part above the knee, a -6 dB peak into threshold -20, ratio 4 comes out at
    // -20 + 14 / 4 = -16.5, so about 10.5 dB of reduction.
    const Case cases[] = {
        { -6.0, -20.0, 4.0, 6.0, 0.0 },   { -18.0, -20.0, 4.0, 6.0, 0.0 },  { -3.0, -12.0, 20.0, 0.0, 0.0 },
        { -12.0, -10.0, 2.0, 24.0, 0.0 }, { -30.0, -40.0, 8.0, 12.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        CompressorParameters p;
        p.threshold = c.threshold;
        p.ratio = c.ratio;
        p.knee = c.knee;
        p.contour = c.contour;
        auto engine = preparedEngine(48000.0, 2, p);
        // Converts the peak from dB to linear, so -6 dB gives about 0.501.
        const double amplitude = std::pow(10.0, c.peakDb / 20.0);
        auto audio = makeAudio<double>(
            2, 24000, [amplitude](int, int n) { return amplitude * std::sin(2 * pi * 1000 * n / 48000.0); });
        run(*engine, p, audio, { 512 });
        DynamicsGeometry g;
        g.parameters = p;
        // The displayed reduction must be within 0.05 dB of the peak minus the curve's output at
        // that peak.
        EXPECT_NEAR(engine->gainReductionDisplayDb, c.peakDb - g.curveOutput(c.peakDb), 0.05)
            << c.peakDb << " " << c.threshold;
    }
}
} // namespace
