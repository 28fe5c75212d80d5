#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/virtual_keys.h"
#include "tests/scene/scene_fixture.h"

namespace {

using vk::letter;

// One frame of a new scene, which counts at 200 frames per second: a held
// speed key changes its speed by 30 / 200 = 0.15 degrees per second.
struct ControlCase {
    const char* name;
    std::vector<int> keys;
    std::function<void(Scene&)> before;
    std::function<void(const Scene&)> check;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

void nothing(Scene&) {}

const ControlCase controlCases[] = {
    {"WSlowsX", {letter('W')}, nothing, [](const Scene&) { EXPECT_FLOAT_EQ(blurState.speedX, -0.15f); }},
    {"SSpeedsUpX", {letter('S')}, nothing, [](const Scene&) { EXPECT_FLOAT_EQ(blurState.speedX, 0.15f); }},
    {"ShiftHalvesTheStep", {vk::Shift, letter('S')}, nothing,
     [](const Scene&) { EXPECT_FLOAT_EQ(blurState.speedX, 0.075f); }},
    {"AAndDOnY", {letter('A')}, nothing, [](const Scene&) { EXPECT_FLOAT_EQ(blurState.speedY, -0.15f); }},
    {"XAndEOnZ", {letter('E')}, nothing, [](const Scene&) { EXPECT_FLOAT_EQ(blurState.speedZ, 20.15f); }},
    {"WAndSStopX", {letter('W'), letter('S')}, [](Scene&) { blurState.speedX = 50.0f; },
     [](const Scene&) { EXPECT_EQ(blurState.speedX, 0.0f); }},
    {"AAndDStopY", {letter('A'), letter('D')}, [](Scene&) { blurState.speedY = -3.0f; },
     [](const Scene&) { EXPECT_EQ(blurState.speedY, 0.0f); }},
    {"XAndEStopZ", {letter('X'), letter('E')}, nothing, [](const Scene&) { EXPECT_EQ(blurState.speedZ, 0.0f); }},
    {"AngleLandingOn360Stays", {}, [](Scene&) { blurState.angleZ = 350.0f, blurState.speedZ = 2000.0f; },
     [](const Scene&) { EXPECT_EQ(blurState.angleZ, 360.0f); }},
    {"AngleAbove360Wraps", {}, [](Scene&) { blurState.angleZ = 359.95f; },
     [](const Scene&) { EXPECT_NEAR(blurState.angleZ, 0.05f, 1e-4f); }},
    {"AngleLandingOn0Stays", {}, [](Scene&) { blurState.angleY = 1.0f, blurState.speedY = -200.0f; },
     [](const Scene&) { EXPECT_EQ(blurState.angleY, 0.0f); }},
    {"AngleBelow0Wraps", {}, [](Scene&) { blurState.speedX = -100.0f; },
     [](const Scene&) { EXPECT_EQ(blurState.angleX, 359.5f); }},
    {"RResetsTheAnglesThenTheFrameAdvancesThem", {letter('R')},
     [](Scene&) { blurState.angleX = blurState.angleY = blurState.angleZ = 100.0f; },
     [](const Scene&) {
         EXPECT_EQ(blurState.angleX, 0.0f);
         EXPECT_EQ(blurState.angleY, 0.0f);
         EXPECT_FLOAT_EQ(blurState.angleZ, 0.1f);
         EXPECT_EQ(blurState.speedZ, 20.0f);
         EXPECT_FALSE(keyTable[letter('R')]) << "the camera clears R";
     }},
    {"FirstHeldDigitPicksTheSize", {vk::digit(7), vk::digit(3)}, nothing,
     [](const Scene&) { EXPECT_EQ(blurState.textureSize, 8); }},
    {"ZeroAlonePicks1024", {vk::digit(0)}, nothing,
     [](const Scene&) {
         EXPECT_EQ(blurState.textureSize, 1024);
         EXPECT_TRUE(keyTable[vk::digit(0)]) << "digits are held keys";
     }},
    {"ZeroGivesWayToAnyOtherDigit", {vk::digit(0), vk::digit(5)}, nothing,
     [](const Scene&) { EXPECT_EQ(blurState.textureSize, 32); }},
    {"NoDigitKeepsTheSize", {}, [](Scene&) { blurState.textureSize = 64; },
     [](const Scene&) { EXPECT_EQ(blurState.textureSize, 64); }},
    {"ControlLSwitchesTheLanguageOnly", {vk::Control, letter('L')}, nothing,
     [](const Scene& scene) {
         EXPECT_FALSE(settings.english);
         EXPECT_TRUE(scene.lighting);
         EXPECT_FALSE(keyTable[letter('L')]);
         EXPECT_TRUE(keyTable[vk::Control]);
     }},
    {"LSwitchesLighting", {letter('L')}, nothing,
     [](const Scene& scene) {
         EXPECT_TRUE(settings.english);
         EXPECT_FALSE(scene.lighting);
         EXPECT_FALSE(keyTable[letter('L')]);
     }},
    {"PSwitchesWireframe", {letter('P')}, nothing,
     [](const Scene& scene) {
         EXPECT_TRUE(scene.wireframe);
         EXPECT_FALSE(keyTable[letter('P')]);
     }},
    {"SpaceGoesToTheNextMode", {vk::Space}, nothing,
     [](const Scene&) {
         EXPECT_EQ(blurState.mode, BlurMode::TextureWithModel);
         EXPECT_FALSE(keyTable[vk::Space]);
     }},
    {"SpaceInMultiPassReturnsToModeZero", {vk::Space}, [](Scene&) { blurState.mode = BlurMode::MultiPass; },
     [](const Scene&) { EXPECT_EQ(blurState.mode, BlurMode::Texture); }},
};

class FrameControlTest : public SceneTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(FrameControlTest, OneFrame)
{
    buildScene();
    GetParam().before(*scene);
    for (int key : GetParam().keys)
        keyTable[key] = true;
    frame(0.05);
    GetParam().check(*scene);
}

INSTANTIATE_TEST_SUITE_P(Keys, FrameControlTest, ::testing::ValuesIn(controlCases),
                         [](const ::testing::TestParamInfo<ControlCase>& param) { return param.param.name; });

class FrameSequenceTest : public SceneTest {
protected:
    // Presses the key once a frame and records the blur rate after each.
    std::vector<float> blurRatesPressing(int key, int presses)
    {
        std::vector<float> rates;
        for (int i = 0; i < presses; ++i) {
            keyTable[key] = true;
            frame(0.05);
            EXPECT_FALSE(keyTable[key]);
            rates.push_back(scene->blurFps);
        }
        return rates;
    }
};

TEST_F(FrameSequenceTest, KeypadMinusStepsByOneThenByHalvesDownToZero)
{
    buildScene();
    std::vector<float> expected;
    for (float rate = 24.0f; rate >= 10.0f; rate -= 1.0f)
        expected.push_back(rate);
    for (float rate = 9.5f; rate >= 0.0f; rate -= 0.5f)
        expected.push_back(rate);
    expected.push_back(0.0f);
    EXPECT_EQ(blurRatesPressing(vk::NumpadMinus, static_cast<int>(expected.size())), expected);
}

TEST_F(FrameSequenceTest, KeypadPlusStepsByHalvesThenByOneWithoutLimit)
{
    buildScene();
    scene->blurFps = 0.0f;
    std::vector<float> expected;
    for (float rate = 0.5f; rate <= 10.0f; rate += 0.5f)
        expected.push_back(rate);
    for (float rate = 11.0f; rate <= 40.0f; rate += 1.0f)
        expected.push_back(rate);
    EXPECT_EQ(blurRatesPressing(vk::NumpadPlus, static_cast<int>(expected.size())), expected);
}

TEST_F(FrameSequenceTest, MeterAveragesFastFramesOverJustOverAFifthOfASecond)
{
    buildScene();
    for (int frameNumber = 1; frameNumber <= 26; ++frameNumber) {
        frame(1.0 / 64.0);
        EXPECT_EQ(scene->fps, 64.0f);
        // 13 frames of 1/64 s are the first span above 0.2 s.
        EXPECT_EQ(scene->shownFps, frameNumber < 13 ? 0.0f : 64.0f) << "frame " << frameNumber;
    }
}

TEST_F(FrameSequenceTest, MeterShowsEachSlowFrameAtOnce)
{
    buildScene();
    frame(1.0 / 64.0);
    frame(1.0 / 64.0);
    EXPECT_EQ(scene->fpsFrames, 2.0f);
    for (int i = 0; i < 3; ++i) {
        frame(0.05);
        EXPECT_NEAR(scene->shownFps, 20.0f, 1e-3f);
        EXPECT_EQ(scene->fpsFrames, 0.0f) << "a slow frame drops the span in progress";
    }
}

TEST_F(FrameSequenceTest, TheFrameRateScalesTheNextFramesSteps)
{
    buildScene();
    keyTable[letter('S')] = true;
    frame(0.125); // counts at 200; measures 8 frames per second
    frame(0.125); // counts at 8
    EXPECT_FLOAT_EQ(blurState.speedX, 0.15f + 3.75f);
    EXPECT_FLOAT_EQ(blurState.angleZ, 0.1f + 2.5f);
}

} // namespace
