#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "tests/scene/scene_fixture.h"

namespace {

// Frames of 0.05 s: longer than the blur interval of 1/25 s, so every frame
// updates the blur texture.
constexpr double updatingFrame = 0.05;
// Frames of 1/128 s (exact in the handed-in ticks) update every sixth frame.
constexpr double shortFrame = 1.0 / 128.0;

// Colour rounding: a few steps of 8-bit blending, each off by at most one.
constexpr double tolerance = 3.0;

class TextureFeedbackTest : public SceneTest {
protected:
    // Hides the flat face by turning it edge-on to the camera.
    static void hideModel() { blurState.angleY = 90.0f; }
};

TEST_F(TextureFeedbackTest, ModeZeroTextureFollowsTheMovingAverage)
{
    buildScene();
    restUnlit();
    const double alpha = blurState.alpha;
    double texel = 0.0; // the model's share of the texture, in units of the face colour
    for (int update = 1; update <= 8; ++update) {
        frame(updatingFrame);
        texel = alpha * texel + (1.0 - alpha);
        EXPECT_TRUE(nearScaled(blurTextureCentre(), texel, tolerance)) << "update " << update;
        // The screen shows the texture alone, scaled by alpha once more.
        EXPECT_TRUE(nearScaled(centre(), alpha * texel, tolerance)) << "update " << update;
    }
    EXPECT_EQ(scene->blurTextureSize, 256);
    EXPECT_EQ(boundTextureLevel0(GL_TEXTURE_WIDTH), 256);
    EXPECT_EQ(boundTextureLevel0(GL_TEXTURE_HEIGHT), 256);
}

TEST_F(TextureFeedbackTest, UpdatesComeAtTheBlurRateOnly)
{
    buildScene();
    restUnlit();
    frame(updatingFrame);
    const Pixel afterFirst = blurTextureCentre();
    // Five frames stay within the interval of 0.04 s ...
    for (int i = 0; i < 5; ++i) {
        frame(shortFrame);
        EXPECT_TRUE(near(blurTextureCentre(), afterFirst, 0)) << "frame " << i;
    }
    // ... the sixth passes it.
    frame(shortFrame);
    EXPECT_TRUE(nearScaled(blurTextureCentre(), 0.2 + 0.8 * 0.2, tolerance));
}

TEST_F(TextureFeedbackTest, ModeZeroAtAlphaZeroKeepsOnlyThePictureAndShowsBlack)
{
    buildScene();
    restUnlit();
    blurState.alpha = 0.0f;
    for (int i = 0; i < 3; ++i)
        frame(updatingFrame);
    EXPECT_TRUE(nearScaled(blurTextureCentre(), 1.0, 1));
    EXPECT_TRUE(near(centre(), Pixel{}, 0));
}

TEST_F(TextureFeedbackTest, ModeZeroAtAlphaOneFreezesTheTexture)
{
    buildScene();
    restUnlit();
    for (int i = 0; i < 4; ++i)
        frame(updatingFrame);
    blurState.alpha = 1.0f;
    frame(updatingFrame);
    const Pixel frozen = blurTextureCentre();
    for (int i = 0; i < 4; ++i) {
        frame(updatingFrame);
        EXPECT_TRUE(near(blurTextureCentre(), frozen, 1)) << "frame " << i;
    }
    EXPECT_TRUE(near(centre(), frozen, 1));
}

TEST_F(TextureFeedbackTest, ModeOneDrawsTheModelOnTopOfAFadingTrail)
{
    blurState.mode = BlurMode::TextureWithModel;
    buildScene();
    restUnlit();
    frame(updatingFrame);
    const double alpha = blurState.alpha;
    // The model lies opaque over the faded texture, in it and on screen.
    EXPECT_TRUE(nearScaled(blurTextureCentre(), 1.0, 1));
    EXPECT_TRUE(nearScaled(centre(), 1.0, 1));

    // Once the model has gone, its trail fades by alpha at every update.
    hideModel();
    double texel = 1.0;
    for (int update = 1; update <= 4; ++update) {
        frame(updatingFrame);
        texel *= alpha;
        EXPECT_TRUE(nearScaled(blurTextureCentre(), texel, tolerance)) << "update " << update;
        EXPECT_TRUE(nearScaled(centre(), alpha * texel, tolerance)) << "update " << update;
    }
}

TEST_F(TextureFeedbackTest, ModeOneWithTShowsTheTextureAlone)
{
    blurState.mode = BlurMode::TextureWithModel;
    buildScene();
    restUnlit();
    keyTable[vk::letter('T')] = true;
    frame(updatingFrame);
    EXPECT_TRUE(nearScaled(centre(), blurState.alpha, tolerance));
}

TEST_F(TextureFeedbackTest, NewSizeMakesANewTextureFromTheOldOneStretched)
{
    buildScene();
    restUnlit();
    const double alpha = blurState.alpha;
    double texel = 0.0;
    for (int i = 0; i < 4; ++i) {
        frame(updatingFrame);
        texel = alpha * texel + (1.0 - alpha);
    }
    keyTable[vk::digit(7)] = true;
    frame(updatingFrame);
    texel = alpha * texel + (1.0 - alpha);
    EXPECT_EQ(blurState.textureSize, 128);
    EXPECT_EQ(scene->blurTextureSize, 128);
    EXPECT_EQ(boundTextureLevel0(GL_TEXTURE_WIDTH), 128);
    EXPECT_EQ(boundTextureLevel0(GL_TEXTURE_HEIGHT), 128);
    // The trail carried over into the smaller texture.
    EXPECT_TRUE(nearScaled(blurTextureCentre(), texel, tolerance));
}

TEST_F(TextureFeedbackTest, KeyZeroMakesATextureOf1024By512)
{
    buildScene();
    keyTable[vk::digit(0)] = true;
    frame(updatingFrame);
    EXPECT_EQ(blurState.textureSize, 1024);
    EXPECT_EQ(scene->blurTextureSize, 1024);
    EXPECT_EQ(boundTextureLevel0(GL_TEXTURE_WIDTH), 1024);
    EXPECT_EQ(boundTextureLevel0(GL_TEXTURE_HEIGHT), 512);
}

TEST_F(TextureFeedbackTest, CopyTimeIsMeasuredOnTheCopyAlone)
{
    buildScene();
    frame(updatingFrame);
    // Scripted time stands still inside a frame.
    EXPECT_EQ(blurState.copyTime, 0.0f);
    blurState.copyTime = 1.5f;
    frame(shortFrame);
    EXPECT_EQ(blurState.copyTime, 1.5f) << "a frame without an update keeps the last copy time";
}

TEST_F(TextureFeedbackTest, BlurRateZeroStopsTheUpdates)
{
    buildScene();
    restUnlit();
    frame(updatingFrame);
    const Pixel before = blurTextureCentre();
    scene->blurFps = 0.0f;
    hideModel();
    for (int i = 0; i < 3; ++i)
        frame(1.0);
    EXPECT_TRUE(near(blurTextureCentre(), before, 0));
}

TEST_F(TextureFeedbackTest, BlendFactorKeysMoveItByATwentiethPerSecond)
{
    buildScene();
    keyTable[vk::letter('M')] = true;
    frame(updatingFrame); // the scene's first frame counts at 200 frames per second
    EXPECT_FLOAT_EQ(blurState.alpha, 0.8f + 0.05f / 200.0f);
    keyTable[vk::letter('M')] = false;
    keyTable[vk::letter('N')] = true;
    blurState.alpha = 0.001f;
    frame(updatingFrame);
    EXPECT_EQ(blurState.alpha, 0.0f) << "held at 0";
    keyTable[vk::letter('N')] = false;
    keyTable[vk::letter('M')] = true;
    blurState.alpha = 0.9999f;
    frame(updatingFrame);
    EXPECT_EQ(blurState.alpha, 1.0f) << "held at 1";
    EXPECT_TRUE(keyTable[vk::letter('M')]) << "held keys are never cleared";
}

} // namespace
