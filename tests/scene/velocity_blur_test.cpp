// Velocity blur in a real window: the gather on synthetic pictures and
// velocities, and the technique's velocities, which grow with the exposure
// up to the tile size and smear each pixel back along the way it came.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "scene/velocity_blur.h"
#include "tests/common/gl_test_context.h"
#include "tests/scene/technique_fixture.h"

namespace {

// The gather on synthetic pictures, each grey at one distance with one
// velocity, in the paper's three cases: a surface moving as a whole blurs
// both ways as far as it moves; a moving background blurs behind a still
// foreground, which stays sharp; a moving foreground blurs over a still
// background as far as it moves and no further. With the exposure ending
// at the rendering, each smear lies behind: a step edge moving right
// smears only to its left, a whole motion (twice the half motion) long,
// and a moving square trails behind and fades at its front edge, never
// beyond it.
TEST(VelocityBlur, GathersAsThePaperDescribes)
{
    constexpr int frameWidth = 800;
    constexpr int frameHeight = 600;
    ASSERT_TRUE(openGLTestContext(frameWidth, frameHeight)) << glTestContextError();
    VelocityBlur blur;
    ASSERT_EQ(blur.create(frameWidth, frameHeight), "");
    struct Layer {
        uint8_t grey;
        VelocityPixel velocity;
    };
    const VelocityPixel still{0.0f, 0.0f, 2.0f};
    const VelocityPixel moving{8.0f, 0.0f, 2.0f};
    const auto inSquare = [](int x, int y) { return x >= 300 && x < 500 && y >= 200 && y < 400; };
    struct Case {
        const char* name;
        std::function<Layer(int x, int y)> layer;
        // (x, y, lowest, highest) of the blurred frame's grey.
        std::vector<std::array<int, 4>> expected;
        Shutter shutter = Shutter::AroundRendering;
    };
    const auto whiteSquareOnBlack = [&](int x, int y) {
        if (inSquare(x, y))
            return Layer{255, {8.0f, 0.0f, 1.0f}};
        return Layer{0, still};
    };
    const std::vector<Case> cases = {
        {"black and white halves, moving",
         [&](int x, int) { return Layer{static_cast<uint8_t>(x < 400 ? 0 : 255), moving}; },
         {{390, 300, 0, 0}, {397, 300, 1, 254}, {403, 300, 1, 254}, {410, 300, 255, 255}, {398, 100, 1, 254}}},
        {"a still grey square before moving stripes",
         [&](int x, int y) {
             if (inSquare(x, y))
                 return Layer{128, {0.0f, 0.0f, 1.0f}};
             return Layer{static_cast<uint8_t>(x / 2 % 2 ? 255 : 0), moving};
         },
         {{300, 300, 127, 129}, {499, 300, 127, 129}, {400, 300, 127, 129}, {100, 300, 163, 213},
          {299, 300, 150, 255}, {500, 300, 150, 255}}},
        {"a moving white square before a still black ground", whiteSquareOnBlack,
         {{400, 300, 255, 255}, {296, 300, 1, 254}, {302, 300, 1, 254}, {503, 300, 1, 254}, {288, 300, 0, 0},
          {512, 300, 0, 0}, {400, 410, 0, 0}}},
        {"white and black halves moving right, ending at the frame",
         [&](int x, int) { return Layer{static_cast<uint8_t>(x < 400 ? 255 : 0), moving}; },
         {{375, 300, 255, 255}, {387, 300, 1, 254}, {397, 300, 1, 254}, {401, 300, 0, 0}, {410, 300, 0, 0}},
         Shutter::EndsAtRendering},
        {"a moving white square before a still black ground, ending at the frame", whiteSquareOnBlack,
         {{400, 300, 255, 255}, {290, 300, 1, 254}, {297, 300, 1, 254}, {495, 300, 1, 254}, {502, 300, 0, 0},
          {280, 300, 0, 0}, {400, 410, 0, 0}},
         Shutter::EndsAtRendering},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> colour(static_cast<size_t>(frameWidth) * frameHeight * 3);
        std::vector<VelocityPixel> velocities(static_cast<size_t>(frameWidth) * frameHeight);
        for (int y = 0; y < frameHeight; ++y) {
            for (int x = 0; x < frameWidth; ++x) {
                const size_t pixel = static_cast<size_t>(y) * frameWidth + static_cast<size_t>(x);
                const Layer layer = c.layer(x, y);
                std::fill_n(colour.begin() + static_cast<std::ptrdiff_t>(3 * pixel), 3, layer.grey);
                velocities[pixel] = layer.velocity;
            }
        }
        blur.loadColour(colour);
        blur.loadVelocities(velocities);
        blur.reconstruct({15, 20, c.shutter});
        const std::vector<uint8_t> blurred = readBackBufferRGB(0, 0, frameWidth, frameHeight);
        for (const auto& [x, y, lowest, highest] : c.expected) {
            const int grey = blurred[3 * (static_cast<size_t>(y) * frameWidth + static_cast<size_t>(x))];
            EXPECT_TRUE(grey >= lowest && grey <= highest)
                << c.name << ": at (" << x << ", " << y << ") " << grey << ", not " << lowest << " to " << highest;
        }
    }
}

// A square sliding right at 120 pixels a second: over an exposure twice
// as long its pixels' velocity (half the motion) is twice as long, until
// the tile size clamps it; the smear lies behind the square, never ahead,
// and without an exposure the frame is the sharp rendering.
TEST(VelocityBlurTechnique, VelocityGrowsWithTheExposureUpToTheTileSize)
{
    constexpr int width = 256;
    constexpr int height = 96;
    ASSERT_TRUE(openGLTestContext(width, height)) << glTestContextError();
    VelocityBlurTechnique technique;
    ASSERT_EQ(technique.create(width, height), "");
    const SlidingSquare square{width, height, 100.0, 20.0, 60.0, 120.0};
    TechniqueControls controls;
    controls.tileSize = 10;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    square.drawAt(0.0);
    const std::vector<uint8_t> sharp = readBackBufferRGB(0, 0, width, height);
    struct Case {
        double exposure;
        float velocity;
    };
    for (const Case& c : {Case{0.0, 0.0f}, Case{0.05, 3.0f}, Case{0.1, 6.0f}, Case{0.25, 10.0f}}) {
        controls.exposure = c.exposure;
        technique.draw(square.frame(controls));
        const std::vector<uint8_t> row = readBackBufferRGB(0, 50, width, 1);
        const std::vector<VelocityPixel> velocities = technique.buffers().readVelocities();
        const VelocityPixel& inside = velocities[50 * width + 130];
        EXPECT_NEAR(inside.x, c.velocity, 1e-3) << c.exposure << " s";
        EXPECT_NEAR(inside.y, 0.0f, 1e-3) << c.exposure << " s";
        EXPECT_EQ(velocities[50 * width + 20].distance, velocityFarDistance) << c.exposure << " s";
        if (c.exposure == 0.0) {
            EXPECT_TRUE(readBackBufferRGB(0, 0, width, height) == sharp);
            continue;
        }
        EXPECT_GT(row[3 * 97], 0) << c.exposure << " s: behind the square";
        EXPECT_LT(row[3 * 97], 255) << c.exposure << " s: behind the square";
        EXPECT_EQ(row[3 * 163], 0) << c.exposure << " s: ahead of the square";
    }
}

} // namespace
