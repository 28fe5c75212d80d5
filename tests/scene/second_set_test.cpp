#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/virtual_keys.h"
#include "records/second_set.h"
#include "scene/frame_controls.h"
#include "scene/frame_motion.h"
#include "tests/common/program_records.h"
#include "tests/scene/fake_technique.h"
#include "tests/scene/scene_fixture.h"

namespace {

using vk::letter;

// The keys' steps, from one value each way.
struct StepCase {
    // One press: the value before, +1 or -1 for the key, and the value expected after.
    double from;
    int direction;
    double to;
};

// The stops are round fractions rather than exact doublings: 1/15 goes to 1/8 and 1/125 to 1/60. A
// value off the stops, such as 0.05 between 1/30 and 1/15, goes to its neighbour in the direction
// asked for.
TEST(SecondSetSteps, ExposureGoesByFullStopsWithinItsBounds)
{
    const StepCase cases[] = {
        {1.0 / 30.0, 1, 1.0 / 15.0},  {1.0 / 30.0, -1, 1.0 / 60.0}, {1.0 / 2.0, 1, 1.0 / 2.0},
        {1.0 / 500.0, -1, 1.0 / 500.0}, {1.0 / 15.0, 1, 1.0 / 8.0},  {1.0 / 125.0, 1, 1.0 / 60.0},
        // Between stops: to the next one either way; beyond the bounds: to them.
        {0.05, 1, 1.0 / 15.0},         {0.05, -1, 1.0 / 30.0},      {3.0, -1, 1.0 / 2.0},
        {0.0, 1, 1.0 / 500.0},
    };
    for (const StepCase& c : cases)
        EXPECT_DOUBLE_EQ(stepExposure(c.from, c.direction), c.to) << c.from << " by " << c.direction;
}

TEST(SecondSetSteps, CountsAndTilesStayWithinTheirBounds)
{
    // Holds the step function itself, so one table serves three settings.
    struct IntCase {
        int (*step)(int, int);
        int from;
        int direction;
        int to;
    };
    // Renderings go by 1 from 1 to 32, taps by 2 over the odd numbers from 3 to 31, tile sizes by
    // 5 from 5 to 40. A value off the grid first lands on it: 14 taps become 15 or 13, not 16 or
    // 12, and a tile of 22 becomes 25 or 20.
    const IntCase cases[] = {
        {stepRenderings, 4, 1, 5},  {stepRenderings, 1, -1, 1},  {stepRenderings, 32, 1, 32},
        {stepTaps, 15, 1, 17},      {stepTaps, 15, -1, 13},      {stepTaps, 3, -1, 3},
        {stepTaps, 31, 1, 31},      {stepTaps, 14, 1, 15},       {stepTaps, 14, -1, 13},
        {stepTileSize, 20, 1, 25},  {stepTileSize, 20, -1, 15},  {stepTileSize, 40, 1, 40},
        {stepTileSize, 5, -1, 5},   {stepTileSize, 22, 1, 25},   {stepTileSize, 22, -1, 20},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(c.step(c.from, c.direction), c.to) << c.from << " by " << c.direction;
}

class SecondSetKeys : public ::testing::Test {
protected:
    // The records are global, so they are reset before a test, and again after it for the tests
    // that follow.
    void SetUp() override { resetProgramRecords(); }
    void TearDown() override { resetProgramRecords(); }

    // Plays one frame's key handling without drawing. The setting keys are handled last and only
    // if the set is active by then, so a press of B and a setting key can both count in one call.
    // Keys that no handler takes stay down in keyTable for the next call.
    static void press(std::initializer_list<int> keys)
    {
        for (int key : keys)
            keyTable[key] = true;
        applyBlurModeKey();
        // The 3 is the number of techniques to cycle through: from 2 the next B leads back to 0.
        applySecondSetKey(3);
        if (secondSet.active)
            applyTechniqueControlKeys();
    }
};

TEST_F(SecondSetKeys, BEntersAtTheFirstAndCyclesSpaceGoesBackToTheSeedsMode)
{
    blurState.mode = BlurMode::MultiPass;
    // A leftover choice, to show that entering starts at technique 0 and does not resume at 2.
    secondSet.technique = 2;
    press({letter('B')});
    EXPECT_TRUE(secondSet.active);
    EXPECT_EQ(secondSet.technique, 0);
    EXPECT_FALSE(keyTable[letter('B')]) << "one-shot";
    for (int expected : {1, 2, 0}) {
        press({letter('B')});
        EXPECT_EQ(secondSet.technique, expected);
    }
    // The first Space only leaves the second set; the blur mode stays as it was. The next one
    // finds the set inactive and moves the mode on from MultiPass to Texture.
    press({vk::Space});
    EXPECT_FALSE(secondSet.active);
    EXPECT_EQ(blurState.mode, BlurMode::MultiPass) << "Space leaves the second set for the mode it left";
    press({vk::Space});
    EXPECT_EQ(blurState.mode, BlurMode::Texture);
}

TEST_F(SecondSetKeys, SettingKeysActOnlyInTheSecondSetOnceAPress)
{
    press({letter('K'), letter('M'), letter('O')});
    EXPECT_EQ(secondSet.controls.exposure, TechniqueControls{}.exposure) << "the seed's modes leave them";
    // Outside the second set the key is not consumed, which the next press relies on.
    EXPECT_TRUE(keyTable[letter('K')]);

    // Only B is newly pressed, but K, M and O are still down from before. B makes the set active,
    // so they act in this same call and each setting goes up by one step.
    press({letter('B')});
    EXPECT_DOUBLE_EQ(secondSet.controls.exposure, 1.0 / 15.0);
    EXPECT_EQ(secondSet.controls.renderings, 5);
    EXPECT_EQ(secondSet.controls.taps, 17);
    EXPECT_EQ(secondSet.controls.tileSize, 25);
    for (int key : {letter('K'), letter('M'), letter('O')})
        EXPECT_FALSE(keyTable[key]);

    // The opposite keys take each setting back by one step, which also shows the values the steps
    // started from: 1/30, 4, 15 and 20.
    press({letter('J'), letter('N'), letter('I')});
    EXPECT_DOUBLE_EQ(secondSet.controls.exposure, 1.0 / 30.0);
    EXPECT_EQ(secondSet.controls.renderings, 4);
    EXPECT_EQ(secondSet.controls.taps, 15);
    EXPECT_EQ(secondSet.controls.tileSize, 20);
    // Both keys of a pair cancel.
    press({letter('J'), letter('K')});
    EXPECT_DOUBLE_EQ(secondSet.controls.exposure, 1.0 / 30.0);
}

// The moments of a frame against what GL makes of the same camera and turns.
class FrameMotionTest : public SceneTest {
protected:
    // Lets GL build the reference matrix. glRotatef multiplies on the right, so the result is view
    // * X * Y * Z and a vertex is turned about z first. The identity is loaded at the end so that
    // the matrix does not leak into later drawing.
    static Matrix4 glModelView(const Camera& camera, float x, float y, float z)
    {
        glMatrixMode(GL_MODELVIEW);
        camera.applyView();
        glRotatef(x, 1.0f, 0.0f, 0.0f);
        glRotatef(y, 0.0f, 1.0f, 0.0f);
        glRotatef(z, 0.0f, 0.0f, 1.0f);
        Matrix4 matrix{};
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
        glLoadIdentity();
        return matrix;
    }

    // GL keeps floats and its rotations are rounded, so elements may differ by 2e-5. The element
    // number in the message counts down the columns, as GL stores them.
    static void expectNear(const Matrix4& actual, const Matrix4& expected, const char* what)
    {
        for (size_t i = 0; i < 16; ++i)
            EXPECT_NEAR(actual[i], expected[i], 2e-5f) << what << ", element " << i;
    }
};

TEST_F(FrameMotionTest, ModelViewOfNowIsTheFramesAndTheAnglesGoBackByTheSpeeds)
{
    Camera camera;
    camera.move(0.3f, -0.2f, 0.4f);
    camera.rotateLevel(0.4f, -0.3f);
    FrameMotion motion;
    // The same view for both moments means a standing camera, so only the angles can change the
    // result.
    motion.view = motion.previousView = viewOf(camera);
    motion.seconds = 0.02;
    const float angles[3] = {10.0f, 200.0f, 359.0f};
    const float speeds[3] = {40.0f, -90.0f, 20.0f};
    for (int axis = 0; axis < 3; ++axis) {
        motion.angles[axis] = angles[axis];
        motion.speeds[axis] = speeds[axis];
    }
    // At age 0 nothing is taken off. At 0.5 s the angles are 10 - 20 = -10, 200 + 45 = 245 and 359
    // - 10 = 349; matrices are compared, so it does not matter whether -10 is wrapped to 350.
    expectNear(modelViewAt(motion, 0.0), glModelView(camera, 10.0f, 200.0f, 359.0f), "now");
    // Half a second back, further than the frame before: the turns are exact.
    expectNear(modelViewAt(motion, 0.5), glModelView(camera, -10.0f, 245.0f, 349.0f), "half a second before");
}

TEST_F(FrameMotionTest, TheCameraGoesBackAlongItsLastStepInProportion)
{
    // From the frame before to this one the eye moved and the view turned
    // about the vertical by 0.2 radians.
    constexpr double turn = 0.2;
    Camera before;
    before.position = {0.1f, 0.2f, 1.5f};
    Camera now = before;
    now.position = {0.3f, 0.2f, 1.1f};
    // rotateLevel is given the tangent of the turn here, so tan(0.2) makes a turn of 0.2 radians.
    now.rotateLevel(static_cast<float>(std::tan(turn)), 0.0f);
    FrameMotion motion;
    motion.view = viewOf(now);
    motion.previousView = viewOf(before);
    motion.seconds = 0.04;

    // The share is the age divided by the frame's length: 0 is now, 1 the frame before, and 2 goes
    // on backwards past it at the same rate.
    for (double share : {0.0, 0.5, 1.0, 2.0}) {
        Camera expected = now;
        // Back along the step of +0.2 in x and -0.4 in z. At share 0.5 the eye is at x = 0.2 and z
        // = 1.3, at share 2 at x = -0.1 and z = 1.9.
        expected.position = {0.3f - static_cast<float>(share) * 0.2f, 0.2f, 1.1f + static_cast<float>(share) * 0.4f};
        // Added to the turn that now already has: share 1 takes off 0.2 radians and gives the view
        // of before.
        expected.rotateLevel(static_cast<float>(std::tan(-share * turn)), 0.0f);
        expectNear(viewAt(motion, share * motion.seconds), viewOf(expected), "camera");
    }
    // A camera taken to stand still does not move at all.
    motion.seconds = 0.0;
    // With a length of zero an age has no share of the step, so the view of now must come back
    // unchanged whatever the age.
    expectNear(viewAt(motion, 0.5), motion.view, "standing");
}

// Whole frames with the second set drawn by stand-ins.
class SecondSetFrame : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The record of calls is shared by the tests, so it is cleared for each one before a scene
        // is built.
        resetFakes(clocks, ticksPerSecond);
    }

    // The table is swapped after the scene exists and before the first frame with B, since
    // techniques are made from it only when first chosen.
    void buildSecondSet()
    {
        buildScene();
        scene->secondSetTable = fakeTable;
    }

    // A frame with B pressed.
    void pressB(double seconds = 0.02)
    {
        keyTable[letter('B')] = true;
        frame(seconds);
    }

    // The picture below the status rows.
    static std::vector<uint8_t> picture() { return readBackBufferRGB(0, 0, width, height - 30); }

    // The share of pixels in which some channel differs by more than 24, so small rounding
    // differences do not count. The bytes are promoted to int, so the differences can be negative
    // before abs. Both pictures must have the same size, and not be empty.
    static double differingShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        size_t differing = 0;
        for (size_t i = 0; i + 2 < a.size(); i += 3)
            if (std::abs(a[i] - b[i]) > 24 || std::abs(a[i + 1] - b[i + 1]) > 24 || std::abs(a[i + 2] - b[i + 2]) > 24)
                ++differing;
        return static_cast<double>(differing) / static_cast<double>(a.size() / 3);
    }
};

TEST_F(SecondSetFrame, MadeAtTheFirstBForTheClientSizeAndMadeAgainAfterAResize)
{
    buildSecondSet();
    frame(0.02);
    EXPECT_EQ(fakes.made, 0) << "nothing is made before B";
    pressB();
    EXPECT_EQ(fakes.made, 1);
    ASSERT_EQ(fakes.creates.size(), 1u);
    // Created with the window's size as it is when B is first pressed.
    EXPECT_EQ(fakes.creates[0], (std::array<int, 2>{width, height}));
    frame(0.02);
    EXPECT_EQ(fakes.creates.size(), 1u) << "made once";

    scene->resize(320, 200);
    frame(0.02);
    // The resize itself is followed by one frame, and create is called again on the object that is
    // already there: creates grows to 2 while made stays at 1.
    ASSERT_EQ(fakes.creates.size(), 2u);
    EXPECT_EQ(fakes.creates[1], (std::array<int, 2>{320, 200}));
    EXPECT_EQ(fakes.seconds.back(), 0.0) << "made again, it starts afresh";
    EXPECT_EQ(fakes.made, 1) << "the same object";
    scene->resize(width, height);

    // The next of the set is another object; back round, the first is kept.
    pressB();
    // The presses lead to techniques 1, 2 and back to 0. Two new objects are made and the third
    // press finds the first one, so made ends at 3.
    pressB();
    pressB();
    EXPECT_EQ(fakes.made, 3);
}

TEST_F(SecondSetFrame, SecondsAreTheLastFramesLengthAndGapsStartItAfresh)
{
    buildSecondSet();
    pressB(0.02);
    frame(0.02);
    frame(0.03);
    frame(0.03);
    // A technique is told the length of the frame before, so the 0.03 passed to the third frame
    // appears only at the fourth. The first has no frame before it and gets 0.
    ASSERT_EQ(fakes.seconds.size(), 4u);
    EXPECT_EQ(fakes.seconds[0], 0.0) << "the first frame after create";
    EXPECT_NEAR(fakes.seconds[1], 0.02, 1e-6);
    EXPECT_NEAR(fakes.seconds[2], 0.02, 1e-6) << "the frame before lasted 0.02 s";
    EXPECT_NEAR(fakes.seconds[3], 0.03, 1e-6);
    // Starting after create is not counted as a restart.
    EXPECT_EQ(fakes.restarts, 0);

    struct Gap {
        const char* what;
        std::function<void()> make;
    };
    // Each ending with the frame that starts afresh.
    const Gap gaps[] = {
        {"a pause of the clock", [&] {
             // The long frame itself is drawn as usual; the one after it is told of the gap and
             // starts afresh. That is why this case needs two frames.
             frame(0.8);
             frame(0.02);
         }},
        {"the seed's technique between", [&] {
             // Space leaves the set for one frame and B comes back to technique 0, which exists
             // already: it is restarted and not created again.
             keyTable[vk::Space] = true;
             frame(0.02);
             pressB();
         }},
        {"R", [&] {
             keyTable[letter('R')] = true;
             frame(0.02);
         }},
    };
    for (const Gap& gap : gaps) {
        // Taken before the gap so that exactly one restart can be asked for, neither none nor two.
        const int restarts = fakes.restarts;
        gap.make();
        EXPECT_EQ(fakes.restarts, restarts + 1) << gap.what;
        EXPECT_EQ(fakes.seconds.back(), 0.0) << gap.what;
        // One ordinary frame later the lengths are measured again, so a restart costs a single
        // frame of history.
        frame(0.02);
        EXPECT_NEAR(fakes.seconds.back(), 0.02, 1e-6) << gap.what;
    }
}

TEST_F(SecondSetFrame, ControlsAndTheTimeOfItsOwnWorkReachTheRecords)
{
    buildSecondSet();
    fakes.workSeconds = 0.0125;
    pressB();
    keyTable[letter('K')] = true;
    keyTable[letter('M')] = true;
    frame(0.02);
    EXPECT_DOUBLE_EQ(fakes.controls.exposure, 1.0 / 15.0);
    EXPECT_EQ(fakes.controls.renderings, 5);
    EXPECT_NEAR(secondSet.gpuTime, 0.0125f, 1e-6f);
}

TEST_F(SecondSetFrame, DrawsTheModelAsItStoodAtTheAge)
{
    // A quarter turn a second about z: half a second back the square stood
    // 45 degrees back, a diamond.
    buildSecondSet();
    scene->lighting = false;
    blurState.speedZ = 90.0f;
    fakes.drawAge = 0.5;
    keyTable[letter('B')] = true;
    frame(1.0 / 200.0);
    // Kept before anything else changes it, because both comparison pictures are placed relative
    // to this angle.
    const float angle = blurState.angleZ;
    const std::vector<uint8_t> drawn = picture();

    secondSet.active = false;
    // The comparison picture comes from the seed's own drawing, with alpha 0 for the blur and the
    // speed at 0 so that the angle set here is the one drawn.
    blurState.mode = BlurMode::TextureWithModel;
    blurState.alpha = 0.0f;
    blurState.speedZ = 0.0f;
    // A full turn is added to keep the angle positive: an angle near 0 becomes about 315 instead
    // of -45.
    blurState.angleZ = angle - 45.0f + 360.0f;
    frame(1.0 / 200.0);
    EXPECT_LT(differingShare(drawn, picture()), 0.002) << "the seed's sharp model at those angles";
    blurState.angleZ = angle;
    frame(1.0 / 200.0);
    // The counterpart to the check above: the model of now differs in more than 2 % of the pixels,
    // so the match within 0.2 % is not just a coarse comparison.
    EXPECT_GT(differingShare(drawn, picture()), 0.02) << "and not the model of now";
}

TEST_F(SecondSetFrame, WhereItIsNotAvailableTheSharpModelShowsAndSpaceStillLeaves)
{
    buildSecondSet();
    fakes.lacks = "OpenGL 2.1 (shaders of GLSL 1.20)";
    pressB();
    frame(0.02);
    EXPECT_TRUE(fakes.seconds.empty()) << "never drawn";
    // Two frames have passed, so the refusal is remembered and create is not tried every frame.
    EXPECT_EQ(fakes.creates.size(), 1u) << "asked once";
    EXPECT_TRUE(nearScaled(centre(), 1.0, 1)) << "the model as it stands";
    keyTable[vk::Space] = true;
    frame(0.02);
    EXPECT_FALSE(secondSet.active);
}

TEST_F(SecondSetFrame, ANewSceneMakesItsOwnAndKeepsTheChoice)
{
    buildSecondSet();
    pressB();
    pressB();
    // The second scene starts with no techniques, but the choice lives in the global record. Only
    // the chosen one, number 1, is made again, which gives 2 + 1 = 3.
    buildSecondSet();
    frame(0.02);
    EXPECT_EQ(fakes.made, 3) << "one each before, one for the new scene";
    EXPECT_TRUE(secondSet.active);
    EXPECT_EQ(secondSet.technique, 1);
    EXPECT_EQ(fakes.seconds.back(), 0.0);
}


// The program's own techniques leave the GL as the seed's frame and the
// overlay find it: back on Space, the multi-pass frame is the one a scene
// that never left it draws, and the rows read as they should.
class RealSecondSet : public SceneTest {};

TEST_F(RealSecondSet, EachLeavesTheSeedsFrameAsItWas)
{
    blurState.mode = BlurMode::MultiPass;
    blurState.speedZ = 0.0f;
    buildScene();
    frame(0.02);
    frame(0.02);
    // The whole window with the status rows, drawn with no turning, so that it can be repeated
    // exactly later.
    const std::vector<uint8_t> reference = readBackBufferRGB(0, 0, width, height);
    for (size_t index = 0; index < techniqueTable().size(); ++index) {
        buildScene();
        // The record is set directly, without pressing B, so the loop can go straight to any
        // technique.
        secondSet.technique = static_cast<int32_t>(index);
        secondSet.active = true;
        // The model must turn for the technique to have something to blur and its picture to
        // differ from the reference.
        blurState.speedZ = 90.0f;
        frame(0.02);
        frame(0.02);
        // A technique that is not available would leave the sharp model on show, and the checks
        // below would prove nothing about it.
        ASSERT_TRUE(scene->liveTechniques[index].lacks.empty()) << scene->liveTechniques[index].lacks;
        EXPECT_NE(readBackBufferRGB(0, 0, width, height), reference) << techniqueTable()[index].id << " drew";
        // Speed and angle go back to 0 before Space, or the multi-pass frame would show the model
        // at another angle than the reference.
        blurState.speedZ = 0.0f;
        blurState.angleZ = 0.0f;
        keyTable[vk::Space] = true;
        frame(0.02);
        EXPECT_FALSE(secondSet.active);
        // A second frame after leaving, as the reference was also taken after two. The comparison
        // is exact, so any GL state left changed that affects the picture shows up.
        frame(0.02);
        EXPECT_EQ(readBackBufferRGB(0, 0, width, height), reference) << "after " << techniqueTable()[index].id;
    }
}

TEST_F(RealSecondSet, EachSmearsTheCamerasStepAndNothingWhileItStands)
{
    blurState.speedZ = 0.0f;
    for (size_t index = 0; index < techniqueTable().size(); ++index) {
        buildScene();
        secondSet.technique = static_cast<int32_t>(index);
        secondSet.active = true;
        // Three frames without movement, so that no start-up frame is in the picture of the
        // standing camera.
        frame(0.02);
        frame(0.02);
        frame(0.02);
        const std::vector<uint8_t> standing = readBackBufferRGB(0, 0, width, height);
        // A step of 0.05 to the right, some 12 pixels, in one frame, and
        // none in the next.
        scene->camera->move(0.05f, 0.0f, 0.0f);
        frame(0.02);
        const std::vector<uint8_t> stepping = readBackBufferRGB(0, 0, width, height);
        // Three frames at the new place let the step pass out of the picture. What is left has the
        // same camera as the stepping frame, so the two differ by the smear alone.
        for (int still = 0; still < 3; ++still)
            frame(0.02);
        const std::vector<uint8_t> stoodAgain = readBackBufferRGB(0, 0, width, height);
        const char* id = techniqueTable()[index].id;
        // Makes sure the step was large enough to be seen, as otherwise a missing smear would mean
        // nothing.
        EXPECT_NE(stoodAgain, standing) << id << ": the camera moved";
        size_t differing = 0;
        // Counts bytes, not pixels. Two edges of 150 pixels make 300 pixels for one column of
        // smear, or 900 bytes if all three channels change, so a smear several pixels wide is well
        // over 600.
        for (size_t i = 0; i < stepping.size(); ++i)
            differing += std::abs(stepping[i] - stoodAgain[i]) > 24 ? 1 : 0;
        // The square's two upright edges, 150 pixels high, smeared over some pixels.
        EXPECT_GT(differing, 600u) << id << ": the step smears";
    }
}

} // namespace
