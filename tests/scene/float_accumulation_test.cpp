// The float sum and the 8-bit blend in a real window: identical renderings
// give that rendering back, two greys their mean in light or in display
// values; and the technique spreads its renderings over the exposure
// ending at the frame, the newest at the frame's own time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "scene/float_accumulation.h"
#include "tests/common/gl_test_context.h"
#include "tests/scene/technique_fixture.h"

namespace {

constexpr int width = 256;
constexpr int height = 96;

class FloatSum : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openGLTestContext(width, height)) << glTestContextError();
        ASSERT_EQ(sums.create(width, height), "");
    }

    static std::vector<uint8_t> shown() { return readBackBufferRGB(0, 0, width, height); }

    FramebufferAccumulator sums;
};

// Summed in float, N copies of one rendering give that rendering back to
// the level, every level: decoded, shared, added and encoded once.
TEST_F(FloatSum, IdenticalRenderingsGiveThatRendering)
{
    const std::vector<uint8_t> picture = everyLevel(width, height);
    for (int renderings : {3, 8, 64}) {
        sums.accumulate(FramebufferSum::FloatLight, std::vector<double>(static_cast<size_t>(renderings), 0.5), 1.0,
                        [&picture](double) { drawPicture(picture, width, height); });
        EXPECT_TRUE(shown() == picture) << renderings << " renderings";
    }
}

// Two flat greys: summed in float their mean in light, encoded once;
// blended in 8 bits the mean of their values, each half rounded to a level.
TEST_F(FloatSum, FlatGreysSumToTheirMeanInLightOrInDisplayValues)
{
    const uint8_t greys[][2] = {{0, 255}, {51, 204}, {10, 11}};
    for (const auto& pair : greys) {
        const auto flat = [&pair](double age) {
            const float grey = pair[age == 0.0 ? 0 : 1] / 255.0f;
            glClearColor(grey, grey, grey, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        };
        const std::string name = std::to_string(pair[0]) + " and " + std::to_string(pair[1]);
        sums.accumulate(FramebufferSum::FloatLight, {0.0, 1.0}, 1.0, flat);
        const std::vector<uint8_t> inLight = shown();
        EXPECT_NEAR(inLight[0], levelOfLight((lightOfLevel(pair[0]) + lightOfLevel(pair[1])) / 2.0), 0.501) << name;
        EXPECT_TRUE(std::all_of(inLight.begin(), inLight.end(), [&inLight](uint8_t v) { return v == inLight[0]; }));
        sums.accumulate(FramebufferSum::EightBitBlend, {0.0, 1.0}, 1.0, flat);
        const std::vector<uint8_t> blended = shown();
        EXPECT_NEAR(blended[0], (pair[0] + pair[1]) / 2.0, 1.0) << name;
        EXPECT_TRUE(std::all_of(blended.begin(), blended.end(), [&blended](uint8_t v) { return v == blended[0]; }));
    }
}

// A white square 40 pixels wide sliding right, its renderings 4 pixels
// apart: N renderings at the ages 0, E / N, ... of the exposure, so each
// pixel of the smear shows the light of the renderings covering it, the
// newest where the square is at the frame and nothing beyond. No renderings
// asked for is one; no exposure is the sharp frame.
TEST(FloatAccumulationTechnique, SpreadsItsRenderingsOverTheExposureEndingAtTheFrame)
{
    ASSERT_TRUE(openGLTestContext(width, height)) << glTestContextError();
    FloatAccumulationTechnique technique;
    ASSERT_EQ(technique.create(width, height), "");
    const SlidingSquare square{width, height, 100.0, 20.0, 40.0, 160.0};
    struct Case {
        double exposure;
        int renderings;
        std::vector<double> ages;
    };
    const Case cases[] = {
        {0.1, 4, {0.0, 0.025, 0.05, 0.075}},
        {0.2, 8, {0.0, 0.025, 0.05, 0.075, 0.1, 0.125, 0.15, 0.175}},
        {0.1, 0, {0.0}},
        {0.0, 3, {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        TechniqueControls controls;
        controls.exposure = c.exposure;
        controls.renderings = c.renderings;
        TechniqueFrame frame = square.frame(controls);
        std::vector<double> ages;
        frame.drawModelAt = [&square, &ages](double age) {
            ages.push_back(age);
            square.drawAt(age);
        };
        technique.draw(frame);
        ASSERT_EQ(ages.size(), c.ages.size()) << c.renderings << " renderings";
        for (size_t rendering = 0; rendering < ages.size(); ++rendering)
            EXPECT_NEAR(ages[rendering], c.ages[rendering], 1e-12) << c.renderings << " renderings";
        const std::vector<uint8_t> row = readBackBufferRGB(0, 40, width, 1);
        for (int x = 40; x < 160; ++x) {
            const double covering = static_cast<double>(std::count_if(ages.begin(), ages.end(), [&](double age) {
                const double left = 100.0 - 160.0 * age;
                return x >= left && x < left + 40.0;
            }));
            EXPECT_NEAR(row[3 * static_cast<size_t>(x)], levelOfLight(covering / static_cast<double>(ages.size())), 0.501)
                << c.exposure << " s, " << c.renderings << " renderings, at x " << x;
        }
    }
}

} // namespace
