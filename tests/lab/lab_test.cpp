// The lab on small cases: its references' weights, light and frame ages on
// synthetic stills, its scores, and in a real 800 x 600 window on the
// shipped model its stills, repeatability, the sharp frame as a float sum
// and velocity blur's velocities; the units themselves are tested in
// tests/scene. The lab's whole runs, with and without motion, are checked
// by quick_run_test.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "lab/accumulation.h"
#include "lab/cost_rounds.h"
#include "platform/gl.h"
#include "platform/gl2_lacks.h"
#include "lab/lab_scene.h"
#include "lab/picture.h"
#include "lab/reference_weights.h"
#include "lab/light.h"
#include "lab/references.h"
#include "lab/scores.h"
#include "lab/technique_run.h"
#include "lab/velocity_frames.h"
#include "lab_window.h"

namespace {

// The cumulative weights add up to the whole (less the cut tail of the
// unbounded shapes), and the ages of equal shares that the accumulation
// method renders at lie where the cumulative weights say.
TEST(ReferenceWeights, CumulativeWeightsAndTheAgesOfTheirShares)
{
    const ReferenceWeights cases[] = {
        {WeightShape::Box, 0.3, 0.0, 1.0},
        {WeightShape::Triangle, 0.4, 0.0, 1.0},
        {WeightShape::Exponential, 0.05, 0.8, 0.8},
        {WeightShape::Fade, 1.0 / 30.0, 0.5, 1.0},
    };
    for (const ReferenceWeights& weights : cases) {
        const double total = cumulativeWeight(weights, supportSeconds(weights));
        EXPECT_NEAR(total, 1.0, 1.01e-4) << static_cast<int>(weights.shape);
        for (double share : {0.1, 0.5, 0.9})
            EXPECT_NEAR(cumulativeWeight(weights, ageAtShare(weights, share)), share * total, 1e-9);
    }
    const ReferenceWeights fade{WeightShape::Fade, 0.05, 0.8, 1.0};
    EXPECT_NEAR(fadeAt(fade, 0.05), 0.8, 1e-12);
    EXPECT_NEAR(fadeAt(fade, 0.1), 0.64, 1e-12);
}

// Flat stills, one grey a still: the picture of the still at age `index`
// seconds is greys[index]; `covers` says which pixels the model covers.
Still flatStill(uint8_t grey, const std::vector<size_t>& covered = {})
{
    Still still{Picture(comparedValues, grey), std::vector<bool>(comparedValues / 3, covered.empty())};
    for (size_t pixel : covered)
        still.covered[pixel] = true;
    return still;
}

Reference referenceOf(const char* name, const ReferenceWeights& weights, bool inLight, double frameAge)
{
    Reference reference;
    reference.name = name;
    reference.weights = weights;
    reference.inLight = inLight;
    reference.frameAge = frameAge;
    return reference;
}

std::vector<Reference> integrated(std::vector<Reference> references, const StillAtAge& stillAt)
{
    std::vector<Reference*> all;
    for (Reference& reference : references)
        all.push_back(&reference);
    integrateReferences(all, 1.0, stillAt);
    return references;
}

// A one-second shutter over stills a second apart weighs the stills of age
// 0 and 1 by half each: black and white average to the middle of their
// light, 187.5 in sRGB, and to 127.5 in display values. A reference for the
// frame a second older takes the stills of age 1 and 2.
TEST(References, AverageLightOrDisplayValuesFromTheirFrameAge)
{
    const uint8_t greys[] = {0, 255, 51, 51};
    const ReferenceWeights second{WeightShape::Box, 1.0, 0.0, 1.0};
    std::vector<Reference> references(3);
    references[0] = referenceOf("light", second, true, 0.0);
    references[1] = referenceOf("display", second, false, 0.0);
    references[2] = referenceOf("older", second, true, 1.0);
    references = integrated(references, [&greys](double age) { return flatStill(greys[std::lround(age)]); });
    EXPECT_NEAR(references[0].fine[0], 187.5, 0.05);
    EXPECT_NEAR(references[0].fine[0], displayValueOf((lightOf(0) + lightOf(255)) / 2.0), 1e-3);
    EXPECT_NEAR(references[1].fine[0], 127.5, 1e-4);
    EXPECT_NEAR(references[2].fine[0], displayValueOf((lightOf(255) + lightOf(51)) / 2.0), 1e-3);
    // Light decodes and encodes back to the same values.
    for (int value : {0, 1, 10, 128, 254, 255})
        EXPECT_NEAR(displayValueOf(lightOf(static_cast<uint8_t>(value))), value, 1e-9);
}

// The program's techniques on the screen: rendering to texture shows its
// exponential trail dimmed by the blend factor; rendering to texture 2 shows
// the newest picture on top at full strength and the trail beneath it
// dimmed once more by the blend factor; more-times rendering weighs the
// past along a triangle.
TEST(References, IdealsOnSyntheticStills)
{
    // Pixel 0 is covered from age 0 on, pixel 1 from age 1, pixel 2 from
    // age 2; nothing covers pixel 3.
    const auto stillAt = [](double age) {
        std::vector<size_t> covered;
        for (size_t pixel = 0; pixel < 3; ++pixel)
            if (static_cast<double>(pixel) <= age)
                covered.push_back(pixel);
        return flatStill(200, covered);
    };
    std::vector<Reference> fade(1);
    fade[0] = referenceOf("mode1", {WeightShape::Fade, 1.0, 0.5, 0.5}, false, 0.0);
    fade = integrated(fade, stillAt);
    EXPECT_FLOAT_EQ(fade[0].fine[0], 200.0f);
    EXPECT_FLOAT_EQ(fade[0].fine[3], 0.5f * 0.5f * 200.0f);
    EXPECT_FLOAT_EQ(fade[0].fine[6], 0.5f * 0.25f * 200.0f);
    EXPECT_FLOAT_EQ(fade[0].fine[9], 0.0f);

    std::vector<Reference> exponential(1);
    exponential[0] = referenceOf("mode0", {WeightShape::Exponential, 1.0, 0.5, 0.5}, false, 0.0);
    exponential = integrated(exponential, [](double) { return flatStill(200); });
    EXPECT_NEAR(exponential[0].fine[0], 0.5 * 200.0, 1e-3);

    // More-times rendering over 4 s, stills a second apart of grey 10 x age:
    // each still weighs the triangle over the ages nearest to it,
    // 15/64, 3/8, 1/4, 1/8 and 1/64, so the grey is 10 x 1.3125.
    std::vector<Reference> triangle(1);
    triangle[0] = referenceOf("mode2", {WeightShape::Triangle, 4.0, 0.0, 1.0}, false, 0.0);
    triangle = integrated(triangle, [](double age) { return flatStill(static_cast<uint8_t>(10.0 * age)); });
    EXPECT_NEAR(triangle[0].fine[0], 13.125, 1e-4);
}

// The scores on a picture with one pixel off: the whole frame spreads its
// error over the black background, the model's region does not; a frame
// that stands still while its reference moves judders.
TEST(Scores, ModelRegionAndJudder)
{
    const Picture black(comparedValues, 0);
    Picture lit = black;
    lit[0] = lit[1] = lit[2] = 10;
    std::vector<float> blackReference(comparedValues, 0.0f);
    std::vector<float> litReference(lit.begin(), lit.end());

    FramesAgainstTarget still;
    still.frames = {&black, &black};
    still.references = {&blackReference, &litReference};
    still.sharp = {&black, &black};
    still.compared = {1};
    still.changes = true;
    const Score standing = score(still);
    EXPECT_DOUBLE_EQ(standing.mean, 300.0 / static_cast<double>(comparedValues));
    EXPECT_DOUBLE_EQ(standing.model, 100.0);
    EXPECT_DOUBLE_EQ(standing.judder, 300.0 / static_cast<double>(comparedValues));

    FramesAgainstTarget moving = still;
    moving.frames = {&black, &lit};
    const Score following = score(moving);
    EXPECT_EQ(psnrOf(following.mean), identicalDb);
    EXPECT_EQ(psnrOf(following.judder), identicalDb);
    EXPECT_DOUBLE_EQ(following.model, 0.0);
}

// Summing in framebuffer objects and velocity blur need shaders, framebuffer
// objects and float colour buffers: GL 3.0 has them all, 2.1 with two
// extensions.
TEST(ShaderPasses, SayWhatTheContextLacks)
{
    EXPECT_NE(gl2Lacks(11, true, true).find("GLSL"), std::string::npos);
    EXPECT_NE(gl2Lacks(21, false, false).find("framebuffer objects"), std::string::npos);
    EXPECT_NE(gl2Lacks(21, true, false).find("float"), std::string::npos);
    EXPECT_EQ(gl2Lacks(21, true, true), "");
    EXPECT_EQ(gl2Lacks(30, false, false), "");
}

// Contestants timed in turn: each gets a span every round, between two
// spans of the sharp frame, so a load that changes from turn to turn
// changes them alike and leaves their ratio; the rounds start one further
// on each time.
TEST(CostRounds, EveryContestantGetsItsSpansBesideTheSharpFrame)
{
    double load = 1.0;
    int sharpSpans = 0;
    std::string order;
    const auto seconds = [](double ms) { return AccumulationTimes{1e-3 * ms, 0.0}; };
    CostRounds rounds([&] {
        // The first of each turn's two: the load of a new moment.
        if (++sharpSpans % 2 == 0)
            load = load < 4.0 ? load * 1.5 : 1.0;
        order += 's';
        return seconds(load);
    });
    const int twice = rounds.add([&] {
        order += 'a';
        return seconds(2.0 * load);
    });
    const int thrice = rounds.add([&] {
        order += 'b';
        return seconds(3.0 * load);
    });
    rounds.run(31);
    EXPECT_EQ(order.substr(0, 15), "sab" "sassbs" "sbssas");
    for (const auto& [contestant, ratio] : {std::pair{twice, 2.0}, std::pair{thrice, 3.0}}) {
        const FrameCost cost = rounds.cost(contestant);
        EXPECT_EQ(cost.spans, 31);
        EXPECT_DOUBLE_EQ(cost.ratio, ratio);
        EXPECT_DOUBLE_EQ(cost.ratioLow, ratio);
        EXPECT_GT(cost.high, cost.low);
    }
    EXPECT_EQ(rounds.sharpCost().spans, 124);
}

// How old the newest rendering of a frame is: one rendering at an
// exposure's middle half the exposure, N at the middles of N parts half a
// part; placed from the frame, or velocity blur ending at its rendering, 0.
TEST(Latency, NewestRenderingOfEachPlacement)
{
    const double exposure = 0.25;
    EXPECT_DOUBLE_EQ(agesOver(0.0, exposure, 1).front(), exposure / 2.0);
    EXPECT_DOUBLE_EQ(agesOver(0.0, exposure, 4).front(), exposure / 8.0);
    EXPECT_EQ(agesFromFrame(0.0, exposure, 4), (std::vector<double>{0.0, 0.0625, 0.125, 0.1875}));
    EXPECT_DOUBLE_EQ(renderingAge({15, 20, Shutter::AroundRendering}, exposure), exposure / 2.0);
    EXPECT_DOUBLE_EQ(renderingAge({15, 20, Shutter::EndsAtRendering}, exposure), 0.0);
}

class LabFrames : public LabWindow {
protected:
    Picture techniqueFrame(const TechniqueSetting& setting, const Motion& motion, int frames)
    {
        TechniqueFrames run;
        EXPECT_TRUE(runTechnique(lab, setting, motion, 60, frames, 1, run));
        return run.pictures.at(0);
    }

    // Builds a still scene and integrates the references over its stills.
    void integrate(std::vector<Reference>& references, const Motion& motion, double step)
    {
        ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
        std::vector<Reference*> all;
        for (Reference& reference : references)
            all.push_back(&reference);
        integrateReferences(all, step, [this, &motion](double age) {
            lab.drawStill(anglesAt(motion, age), stillBackground);
            return stillFromKeyed(readComparedPicture());
        });
    }

    // The model turning at these speeds (degrees a second about x, y, z),
    // compared ten seconds after the start pose.
    static Motion turning(double x, double y, double z)
    {
        const double speeds[3] = {x, y, z};
        return motionAfter(speeds, 10.0);
    }

    Picture stillAt(const Motion& motion, double age)
    {
        lab.drawStill(anglesAt(motion, age));
        return readComparedPicture();
    }

    LabScene lab;
};

// A still drawn on the key colour tells the model, black texels included,
// from the background: it equals the still drawn on black, and the model
// itself never takes the key colour.
TEST_F(LabFrames, StillsTellTheModelFromTheBackground)
{
    ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
    const Motion motion = turning(0.0, 30.0, 60.0);
    for (double age : {0.0, 1.0, 2.5}) {
        const Picture onBlack = stillAt(motion, age);
        lab.drawStill(anglesAt(motion, age), stillBackground);
        const Still still = stillFromKeyed(readComparedPicture());
        EXPECT_TRUE(still.picture == onBlack) << "age " << age;
        size_t covered = 0;
        size_t keyColoured = 0;
        for (size_t pixel = 0; pixel < comparedValues; pixel += 3) {
            covered += still.covered[pixel / 3] ? 1 : 0;
            keyColoured += onBlack[pixel] == stillBackground[0] && onBlack[pixel + 1] == stillBackground[1] &&
                                   onBlack[pixel + 2] == stillBackground[2]
                               ? 1
                               : 0;
        }
        EXPECT_GT(covered, comparedValues / 3 / 20) << "age " << age;
        EXPECT_EQ(keyColoured, 0u) << "age " << age;
    }
}

// The sharp frame drawn late is the program's frame of the model that much
// older: the float sum of one rendering at that age, byte for byte, at a
// fraction of a frame as at many frames. And the program's own techniques
// show their newest update at once: on the frame of an update, rendering
// to texture 2 has the model of age 0 on top wherever it covers.
TEST_F(LabFrames, SharpFrameLateIsOneRenderingOfThatAge)
{
    const Motion motion = turning(0.0, 30.0, 60.0);
    const TechniqueSetting sharp{BlurMode::TextureWithModel, 256, 0.0f, 1, 0.0f};
    std::vector<Picture> late;
    for (double latency : {0.0125, 0.25})
        late.push_back(techniqueFrame(sharp, delayedBy(motion, latency), 10));
    const Picture onTop = techniqueFrame({BlurMode::TextureWithModel, 256, 0.8f, 1, 25.0f}, motion, 120);
    ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
    FramebufferAccumulator framebuffers;
    ASSERT_EQ(framebuffers.create(frameWidth, frameHeight), "");
    const Accumulate inFloat = [&framebuffers](const std::vector<double>& ages, double scale,
                                               const DrawRendering& draw) {
        return accumulateIn(framebuffers, FramebufferSum::FloatLight, ages, scale, draw);
    };
    EXPECT_TRUE(late[0] == renderAccumulation(lab, motion, {0.0125}, 1.0, inFloat));
    EXPECT_TRUE(late[1] == renderAccumulation(lab, motion, {0.25}, 1.0, inFloat));
    EXPECT_FALSE(late[0] == late[1]);
    const Picture newest = stillAt(motion, 0.0);
    size_t covered = 0;
    size_t differing = 0;
    for (size_t pixel = 0; pixel < comparedValues; pixel += 3) {
        if (newest[pixel] == 0 && newest[pixel + 1] == 0 && newest[pixel + 2] == 0)
            continue;
        ++covered;
        differing += std::equal(&newest[pixel], &newest[pixel] + 3, &onTop[pixel]) ? 0 : 1;
    }
    EXPECT_GT(covered, comparedValues / 3 / 20);
    EXPECT_EQ(differing, 0u);
}

// The fixed clock makes every frame and every still the same from run to run.
TEST_F(LabFrames, TwoRunsGiveTheSamePictures)
{
    const Motion motion = turning(0.0, 30.0, 60.0);
    for (BlurMode mode : {BlurMode::Texture, BlurMode::TextureWithModel, BlurMode::MultiPass}) {
        const TechniqueSetting setting{mode, 64, 0.8f, 5, 25.0f};
        const Picture first = techniqueFrame(setting, motion, 30);
        const Picture second = techniqueFrame(setting, motion, 30);
        EXPECT_TRUE(first == second) << "mode " << static_cast<int>(mode);
    }
    std::vector<Reference> first(1);
    first[0] = referenceOf("fade", {WeightShape::Fade, 0.05, 0.5, 0.5}, false, 0.0);
    std::vector<Reference> second = first;
    integrate(first, motion, 0.01);
    integrate(second, motion, 0.01);
    EXPECT_EQ(first[0].fine, second[0].fine);
}

// Without motion every velocity is zero and velocity blur gives back the
// sharp frame, byte for byte.
TEST_F(LabFrames, VelocityBlurWithoutMotionIsTheSharpFrame)
{
    ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
    VelocityBlur blur;
    ASSERT_EQ(blur.create(frameWidth, frameHeight), "");
    const Motion motion = turning(0.0, 0.0, 0.0);
    const Picture sharp = stillAt(motion, 0.0);
    renderVelocityBlur(lab, blur, motion, 0.0, 0.25, {15, 20});
    EXPECT_TRUE(readComparedPicture() == sharp);
    const std::vector<VelocityPixel> velocities = blur.readVelocities();
    EXPECT_TRUE(std::all_of(velocities.begin(), velocities.end(),
                            [](const VelocityPixel& v) { return v.x == 0.0f && v.y == 0.0f; }));
}

// Turned about the axis the camera looks along, each point of the model
// sweeps an arc about the window's centre: its velocity is half the chord,
// r sin(angle / 2) for a point r pixels out, across the radius and the way
// the model turns, and clamped to the tile size beyond.
TEST_F(LabFrames, VelocitiesAreHalfTheChordOfEachPixelsArc)
{
    ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
    VelocityBlur blur;
    ASSERT_EQ(blur.create(frameWidth, frameHeight), "");
    const Motion motion = turning(0.0, 0.0, 60.0);
    const double exposure = 0.25;
    const double halfTurn = 0.5 * exposure * 60.0 * M_PI / 180.0;
    const int tileSize = 40;
    lab.drawStill(anglesAt(motion, exposure / 2.0));
    drawLabVelocities(lab, blur, motion, 0.0, exposure, {15, tileSize});
    const std::vector<VelocityPixel> velocities = blur.readVelocities();
    size_t covered = 0;
    double worstLength = 0.0;
    double worstAcross = 0.0;
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            const VelocityPixel& v = velocities[static_cast<size_t>(y) * frameWidth + static_cast<size_t>(x)];
            const double dx = x + 0.5 - frameWidth / 2.0;
            const double dy = y + 0.5 - frameHeight / 2.0;
            const double r = std::hypot(dx, dy);
            if (v.distance >= velocityFarDistance || r < 10.0)
                continue;
            ++covered;
            const double expected = std::min(r * std::sin(halfTurn), static_cast<double>(tileSize));
            worstLength = std::max(worstLength, std::fabs(std::hypot(v.x, v.y) - expected));
            // Along the turn: (-dy, dx) is the radius turned a quarter anticlockwise.
            worstAcross = std::max(worstAcross, 1.0 - (v.x * -dy + v.y * dx) / (std::hypot(v.x, v.y) * r));
        }
    }
    EXPECT_GT(covered, static_cast<size_t>(frameWidth * frameHeight / 20));
    EXPECT_LT(worstLength, 0.05 * tileSize);
    EXPECT_LT(worstAcross, 1.0 - std::cos(halfTurn) + 1e-3);
}

// The model alone, as a technique draws it at a moment, on the cleared
// back buffer is the still of that moment, byte for byte.
TEST_F(LabFrames, ModelAloneIsTheStill)
{
    ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
    const Motion motion = turning(0.0, 30.0, 60.0);
    for (double age : {0.0, 1.0}) {
        const Picture still = stillAt(motion, age);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        lab.drawModelAlone(anglesAt(motion, age));
        EXPECT_TRUE(readComparedPicture() == still) << "age " << age;
        // Its state left as it was: the next still is the same.
        EXPECT_TRUE(stillAt(motion, age) == still) << "age " << age;
    }
}

} // namespace
