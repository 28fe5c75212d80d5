/*
 * Tests how keys change the blur, the language and the display switches, and how frame lengths
 * become rates. The table of cases and the blur rate tests call the control functions directly on
 * the global key table and records, without a window, and the meter tests feed countFrame by hand.
 * The FrameTest cases draw whole frames instead: they show that the steps work together in
 * drawFrame, that keys acting once are cleared, and that the rate measured in one frame scales the
 * steps of the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/virtual_keys.h"
#include "scene/frame_controls.h"
#include "tests/common/program_records.h"
#include "tests/scene/scene_fixture.h"

namespace {

using vk::letter;

// One frame's controls at 200 frames per second, a new scene's first frame
// rate: a held speed key changes its speed by 30 / 200 = 0.15 degrees per
// second. They need no window: only the key table and the records.
struct ControlCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    // Set after `before` has run. With an empty list the frame still advances the angles.
    std::vector<int> keys;
    std::function<void()> before;
    std::function<void()> check;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

void nothing() {}

// Angles move by speed / 200, and z starts at 20 degrees per second. Only values outside 0 to 360
// wrap: 350 + 2000 / 200 = 360 and 1 - 200 / 200 = 0 stay, while 359.95 + 0.1 = 360.05 becomes
// 0.05 and 0 - 100 / 200 = -0.5 becomes 359.5.
const ControlCase controlCases[] = {
    {"WSlowsX", {letter('W')}, nothing, [] { EXPECT_FLOAT_EQ(blurState.speedX, -0.15f); }},
    {"SSpeedsUpX", {letter('S')}, nothing, [] { EXPECT_FLOAT_EQ(blurState.speedX, 0.15f); }},
    {"ShiftHalvesTheStep", {vk::Shift, letter('S')}, nothing, [] { EXPECT_FLOAT_EQ(blurState.speedX, 0.075f); }},
    {"AAndDOnY", {letter('A')}, nothing, [] { EXPECT_FLOAT_EQ(blurState.speedY, -0.15f); }},
    {"XAndEOnZ", {letter('E')}, nothing, [] { EXPECT_FLOAT_EQ(blurState.speedZ, 20.15f); }},
    {"WAndSStopX", {letter('W'), letter('S')}, [] { blurState.speedX = 50.0f; },
     [] { EXPECT_EQ(blurState.speedX, 0.0f); }},
    {"AAndDStopY", {letter('A'), letter('D')}, [] { blurState.speedY = -3.0f; },
     [] { EXPECT_EQ(blurState.speedY, 0.0f); }},
    {"XAndEStopZ", {letter('X'), letter('E')}, nothing, [] { EXPECT_EQ(blurState.speedZ, 0.0f); }},
    {"AngleLandingOn360Stays", {}, [] { blurState.angleZ = 350.0f, blurState.speedZ = 2000.0f; },
     [] { EXPECT_EQ(blurState.angleZ, 360.0f); }},
    {"AngleAbove360Wraps", {}, [] { blurState.angleZ = 359.95f; },
     [] { EXPECT_NEAR(blurState.angleZ, 0.05f, 1e-4f); }},
    {"AngleLandingOn0Stays", {}, [] { blurState.angleY = 1.0f, blurState.speedY = -200.0f; },
     [] { EXPECT_EQ(blurState.angleY, 0.0f); }},
    {"AngleBelow0Wraps", {}, [] { blurState.speedX = -100.0f; }, [] { EXPECT_EQ(blurState.angleX, 359.5f); }},
    {"RResetsTheAnglesThenTheFrameAdvancesThem", {letter('R')},
     [] { blurState.angleX = blurState.angleY = blurState.angleZ = 100.0f; },
     [] {
         EXPECT_EQ(blurState.angleX, 0.0f);
         EXPECT_EQ(blurState.angleY, 0.0f);
         // Reset to 0 first, then advanced by 20 / 200 = 0.1. The x and y angles stay at 0 because
         // their speeds are 0.
         EXPECT_FLOAT_EQ(blurState.angleZ, 0.1f);
         EXPECT_EQ(blurState.speedZ, 20.0f);
         EXPECT_TRUE(keyTable[letter('R')]) << "R is left for the camera";
     }},
    {"FirstHeldDigitPicksTheSize", {vk::digit(7), vk::digit(3)}, nothing,
     [] { EXPECT_EQ(blurState.textureSize, 8); }},
    {"ZeroAlonePicks1024", {vk::digit(0)}, nothing,
     [] {
         // 0 counts only when no other digit is held. Digits 3 and 5 pick 2^3 = 8 and 2^5 = 32.
         EXPECT_EQ(blurState.textureSize, 1024);
         EXPECT_TRUE(keyTable[vk::digit(0)]) << "digits are held keys";
     }},
    {"ZeroGivesWayToAnyOtherDigit", {vk::digit(0), vk::digit(5)}, nothing,
     [] { EXPECT_EQ(blurState.textureSize, 32); }},
    {"NoDigitKeepsTheSize", {}, [] { blurState.textureSize = 64; }, [] { EXPECT_EQ(blurState.textureSize, 64); }},
    {"ControlLSwitchesTheLanguageAndTakesL", {vk::Control, letter('L')}, nothing,
     [] {
         EXPECT_FALSE(settings.english);
         EXPECT_FALSE(keyTable[letter('L')]);
         EXPECT_TRUE(keyTable[vk::Control]);
     }},
    {"LAloneKeepsTheLanguage", {letter('L')}, nothing,
     [] {
         EXPECT_TRUE(settings.english);
         EXPECT_TRUE(keyTable[letter('L')]) << "L is left for the lighting";
     }},
    {"SpaceGoesToTheNextMode", {vk::Space}, nothing,
     [] {
         EXPECT_EQ(blurState.mode, BlurMode::TextureWithModel);
         EXPECT_FALSE(keyTable[vk::Space]);
     }},
    {"SpaceInMultiPassReturnsToModeZero", {vk::Space}, [] { blurState.mode = BlurMode::MultiPass; },
     [] { EXPECT_EQ(blurState.mode, BlurMode::Texture); }},
};

// The controls drawFrame applies without GL, in its order.
void applyWindowlessControls(float fps, float& blurFps)
{
    // The order shows in the results: speed keys act before the angles advance, so a new speed
    // already counts in this frame, and the reset comes before the advance, or R would leave
    // angleZ at 0 instead of 0.1.
    applyLanguageKeys();
    applyRotationSpeedKeys(fps);
    applyAngleResetKey();
    integrateAngles(fps);
    applyTextureSizeKeys();
    applyBlurRateKeys(blurFps);
    applyBlurModeKey();
}

class FrameControls : public ::testing::TestWithParam<ControlCase> {
protected:
    // The controls work on global records, so each case starts from the start values and leaves
    // none of its changes to the next test.
    void SetUp() override { resetProgramRecords(); }
    void TearDown() override { resetProgramRecords(); }
};

TEST_P(FrameControls, OneFrame)
{
    GetParam().before();
    for (int key : GetParam().keys)
        keyTable[key] = true;
    float blurFps = 25.0f;
    applyWindowlessControls(200.0f, blurFps);
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Keys, FrameControls, ::testing::ValuesIn(controlCases),
                         [](const ::testing::TestParamInfo<ControlCase>& param) { return param.param.name; });

// Presses the key once a frame and records the blur rate after each.
std::vector<float> blurRatesPressing(int key, float blurFps, int presses)
{
    std::vector<float> rates;
    for (int i = 0; i < presses; ++i) {
        // Each call takes the key, so every press has to set it again; blurFps carries the rate
        // from one press to the next.
        keyTable[key] = true;
        applyBlurRateKeys(blurFps);
        EXPECT_FALSE(keyTable[key]);
        rates.push_back(blurFps);
    }
    return rates;
}

TEST_F(FrameControls, KeypadMinusStepsByOneThenByHalvesDownToZero)
{
    std::vector<float> expected;
    // From 25 the steps are 1 down to 10, then 0.5: 15 values here, 20 below. Halves are exact in
    // a float, so the vectors can be compared for equality.
    for (float rate = 24.0f; rate >= 10.0f; rate -= 1.0f)
        expected.push_back(rate);
    for (float rate = 9.5f; rate >= 0.0f; rate -= 0.5f)
        expected.push_back(rate);
    // One more press at 0 stays at 0 instead of going negative.
    expected.push_back(0.0f);
    EXPECT_EQ(blurRatesPressing(vk::NumpadMinus, 25.0f, static_cast<int>(expected.size())), expected);
}

TEST_F(FrameControls, KeypadPlusStepsByHalvesThenByOneWithoutLimit)
{
    std::vector<float> expected;
    // The step changes at 10 in this direction too: 9.5 goes to 10, and 10 goes to 11.
    for (float rate = 0.5f; rate <= 10.0f; rate += 0.5f)
        expected.push_back(rate);
    for (float rate = 11.0f; rate <= 40.0f; rate += 1.0f)
        expected.push_back(rate);
    EXPECT_EQ(blurRatesPressing(vk::NumpadPlus, 0.0f, static_cast<int>(expected.size())), expected);
}

// The meter's figures, as a new scene starts them.
struct Meter {
    float fps = 200.0f;
    float fpsTime = 0.0f;
    float fpsFrames = 0.0f;
    float shownFps = 0.0f;

    // countFrame updates the four figures by reference, so they carry over from frame to frame.
    void frame(float seconds) { countFrame(seconds, fps, fpsTime, fpsFrames, shownFps); }
};

TEST(FrameRateMeter, AveragesFastFramesOverJustOverAFifthOfASecond)
{
    Meter meter;
    for (int frameNumber = 1; frameNumber <= 26; ++frameNumber) {
        meter.frame(1.0f / 64.0f);
        // fps follows each single frame, while shownFps waits for a whole span: 12 / 64 = 0.1875 s
        // is too short, 13 / 64 = 0.203 s is enough.
        EXPECT_EQ(meter.fps, 64.0f);
        // 13 frames of 1/64 s are the first span above 0.2 s.
        EXPECT_EQ(meter.shownFps, frameNumber < 13 ? 0.0f : 64.0f) << "frame " << frameNumber;
    }
}

TEST(FrameRateMeter, ShowsEachSlowFrameAtOnce)
{
    Meter meter;
    meter.frame(1.0f / 64.0f);
    meter.frame(1.0f / 64.0f);
    EXPECT_EQ(meter.fpsFrames, 2.0f);
    for (int i = 0; i < 3; ++i) {
        // Averaging with the two fast frames would give 3 / 0.08125, about 37; the slow frame
        // alone gives 1 / 0.05 = 20.
        meter.frame(0.05f);
        EXPECT_NEAR(meter.shownFps, 20.0f, 1e-3f);
        EXPECT_EQ(meter.fpsFrames, 0.0f) << "a slow frame drops the span in progress";
    }
}

// Whole frames in a real window: the steps that switch GL state, and what
// passes from one step or frame to the next.
class FrameTest : public SceneTest {};

TEST_F(FrameTest, ControlLSwitchesTheLanguageOnly)
{
    buildScene();
    keyTable[vk::Control] = keyTable[letter('L')] = true;
    frame(0.05);
    EXPECT_FALSE(settings.english);
    // The language step took L before the lighting step could see it.
    EXPECT_TRUE(scene->lighting);
}

TEST_F(FrameTest, LSwitchesLighting)
{
    buildScene();
    keyTable[letter('L')] = true;
    frame(0.05);
    EXPECT_TRUE(settings.english);
    EXPECT_FALSE(scene->lighting);
    EXPECT_FALSE(keyTable[letter('L')]);
}

TEST_F(FrameTest, PSwitchesWireframe)
{
    buildScene();
    keyTable[letter('P')] = true;
    frame(0.05);
    EXPECT_TRUE(scene->wireframe);
    EXPECT_FALSE(keyTable[letter('P')]);
}

TEST_F(FrameTest, RResetsTheAnglesAndTheCameraClearsIt)
{
    buildScene();
    blurState.angleX = blurState.angleY = blurState.angleZ = 100.0f;
    keyTable[letter('R')] = true;
    frame(0.05);
    EXPECT_EQ(blurState.angleX, 0.0f);
    // The first frame counts at the starting rate of 200 whatever its own length: 20 / 200 = 0.1.
    EXPECT_FLOAT_EQ(blurState.angleZ, 0.1f);
    EXPECT_FALSE(keyTable[letter('R')]) << "the camera clears R";
}

TEST_F(FrameTest, KeysOfOneFrameReachTheRecords)
{
    buildScene();
    for (int key : {letter('S'), vk::digit(3), vk::Space, vk::NumpadMinus})
        keyTable[key] = true;
    frame(0.05);
    EXPECT_FLOAT_EQ(blurState.speedX, 0.15f);
    EXPECT_EQ(blurState.textureSize, 8);
    EXPECT_EQ(blurState.mode, BlurMode::TextureWithModel);
    EXPECT_EQ(scene->blurFps, 24.0f);
}

TEST_F(FrameTest, TheFrameRateScalesTheNextFramesSteps)
{
    buildScene();
    keyTable[letter('S')] = true;
    frame(0.125); // counts at 200; measures 8 frames per second
    frame(0.125); // counts at 8
    // S is a held key that no step clears, so it acts in both frames: 30 / 200 = 0.15, then 30 / 8
    // = 3.75.
    EXPECT_FLOAT_EQ(blurState.speedX, 0.15f + 3.75f);
    // The same two rates applied to the z speed of 20: 20 / 200 = 0.1, then 20 / 8 = 2.5.
    EXPECT_FLOAT_EQ(blurState.angleZ, 0.1f + 2.5f);
    EXPECT_EQ(scene->fps, 8.0f);
    EXPECT_NEAR(scene->shownFps, 8.0f, 1e-4f);
}

} // namespace
