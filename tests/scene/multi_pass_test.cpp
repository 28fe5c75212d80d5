#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/virtual_keys.h"
#include "tests/scene/scene_fixture.h"

namespace {

constexpr double frameTime = 0.05;

// The camera stands 1.5 in front of the plane z = 0 with a vertical field of
// 45 degrees: one world unit there spans this many pixels of the window.
const double pixelsPerUnit = (height / 2.0) / (1.5 * std::tan(22.5 * 3.14159265358979 / 180.0));

// A small square at this distance from the Z axis, turned about it.
constexpr float orbit = 0.45f;

Pixel pixelOnOrbit(double degrees)
{
    const double radians = degrees * 3.14159265358979 / 180.0;
    const double x = width / 2.0 + pixelsPerUnit * orbit * std::cos(radians);
    const double y = height / 2.0 + pixelsPerUnit * orbit * std::sin(radians);
    return pixelAt(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// The frame below the status rows, which show the pass count.
std::vector<uint8_t> frameBelowStatusRows() { return readBackBufferRGB(0, 0, width, height * 9 / 10); }

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

class MultiPassTest : public SceneTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        blurState.mode = BlurMode::MultiPass;
    }

    // The frame of the scene's first frame with `passes` passes, lit or not.
    std::vector<uint8_t> frameWithPasses(int passes)
    {
        blurState = BlurState{};
        blurState.mode = BlurMode::MultiPass;
        blurState.speedZ = 0.0f;
        blurState.passCount = passes;
        buildScene();
        scene->lighting = GetParam();
        frame(frameTime);
        return frameBelowStatusRows();
    }
};

TEST_P(MultiPassTest, AtRestThePassesAddUpToOnePlainDrawing)
{
    const std::vector<uint8_t> plain = frameWithPasses(1);
    EXPECT_TRUE(near(centre(), faceColour, 1));
    const std::vector<uint8_t> tenPasses = frameWithPasses(10);
    // Ten weights that sum to 1, each rounded once in the colour buffer.
    EXPECT_LE(largestDifference(plain, tenPasses), 5);
}

TEST_P(MultiPassTest, OlderPassesLieBehindTheMotionAndAreFainter)
{
    writeModel(squareAt(orbit, 0.0f, 0.04f));
    blurState.passCount = 3;
    // 750 degrees per second at 25 passes per second: 30 degrees a pass. The
    // first frame counts at 200 frames per second and turns by 3.75 degrees.
    blurState.speedZ = 750.0f;
    blurState.angleZ = 86.25f;
    buildScene();
    scene->lighting = GetParam();
    frame(frameTime);
    ASSERT_FLOAT_EQ(blurState.angleZ, 90.0f);
    // Weights 3/6, 2/6 and 1/6, newest first.
    EXPECT_TRUE(nearScaled(pixelOnOrbit(90), 3.0 / 6.0, 2));
    EXPECT_TRUE(nearScaled(pixelOnOrbit(60), 2.0 / 6.0, 2));
    EXPECT_TRUE(nearScaled(pixelOnOrbit(30), 1.0 / 6.0, 2));
    EXPECT_TRUE(near(pixelOnOrbit(120), Pixel{}, 0)) << "nothing ahead of the motion";
    EXPECT_TRUE(near(pixelOnOrbit(0), Pixel{}, 0)) << "no fourth pass";
}

TEST_P(MultiPassTest, BlurRateZeroDrawsEveryPassAtTheCurrentRotation)
{
    writeModel(squareAt(orbit, 0.0f, 0.04f));
    blurState.speedZ = 750.0f;
    blurState.angleZ = 86.25f;
    buildScene();
    scene->lighting = GetParam();
    scene->blurFps = 0.0f;
    frame(frameTime);
    EXPECT_TRUE(near(pixelOnOrbit(90), faceColour, 5));
    EXPECT_TRUE(near(pixelOnOrbit(60), Pixel{}, 0));
}

INSTANTIATE_TEST_SUITE_P(Lighting, MultiPassTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Lit" : "Unlit"; });

class MultiPassKeysTest : public SceneTest {};

TEST_F(MultiPassKeysTest, PassCountKeysActOncePerPressAndStopAtOne)
{
    blurState.mode = BlurMode::MultiPass;
    buildScene();
    keyTable[vk::letter('M')] = true;
    frame(frameTime);
    EXPECT_EQ(blurState.passCount, 11);
    EXPECT_FALSE(keyTable[vk::letter('M')]);
    frame(frameTime);
    EXPECT_EQ(blurState.passCount, 11);

    blurState.passCount = 1;
    keyTable[vk::letter('N')] = true;
    frame(frameTime);
    EXPECT_EQ(blurState.passCount, 1);
    EXPECT_FALSE(keyTable[vk::letter('N')]);
}

TEST_F(MultiPassKeysTest, LeavesTheLightAndMaterialAtFullAlpha)
{
    blurState.mode = BlurMode::MultiPass;
    buildScene();
    frame(frameTime);
    GLfloat material[4] = {};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, material);
    EXPECT_EQ(material[3], 1.0f);
    GLfloat ambient[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[0], 0.2f);
    EXPECT_EQ(ambient[3], 1.0f);
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    EXPECT_EQ(depthFunction, GL_LEQUAL);
}

} // namespace
