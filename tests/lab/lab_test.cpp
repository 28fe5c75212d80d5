// The lab on small cases, in a real 800 x 600 window on the shipped model:
// its references' weights and repeatability. The lab's whole runs, with and
// without motion, are checked by quick_run_test.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lab/fixed_clock.h"
#include "platform/gl_window.h"
#include "lab/lab_scene.h"
#include "lab/picture.h"
#include "lab/reference_weights.h"
#include "lab/references.h"
#include "lab/technique_run.h"
#include "records/render_window.h"
#include "records/settings.h"

namespace {

// The density's mean age and total, summed numerically from the cumulative
// weights, agree with the closed forms the references use.
TEST(ReferenceWeights, CumulativeWeightsMatchTheirMeanAgeAndShutter)
{
    const ReferenceWeights cases[] = {
        {WeightShape::Box, 0.3, 0.0, 1.0},
        {WeightShape::Triangle, 0.4, 0.0, 1.0},
        {WeightShape::Exponential, 0.05, 0.8, 0.8},
        {WeightShape::Fade, 1.0 / 30.0, 0.5, 1.0},
    };
    for (const ReferenceWeights& weights : cases) {
        const double support = supportSeconds(weights);
        const int steps = 200000;
        double mean = 0.0;
        for (int i = 0; i < steps; ++i) {
            const double from = support * i / steps;
            const double to = support * (i + 1) / steps;
            mean += (from + to) / 2.0 * (cumulativeWeight(weights, to) - cumulativeWeight(weights, from));
        }
        const double total = cumulativeWeight(weights, support);
        EXPECT_NEAR(total, 1.0, 1.01e-4) << static_cast<int>(weights.shape);
        // An unbounded shape misses the mean of its cut tail.
        EXPECT_NEAR(mean / total, meanAge(weights), 1e-3 * meanAge(weights)) << static_cast<int>(weights.shape);
        EXPECT_DOUBLE_EQ(shutterLike(weights).length, 2.0 * meanAge(weights));
    }
    const ReferenceWeights fade{WeightShape::Fade, 0.05, 0.8, 1.0};
    EXPECT_NEAR(fadeAt(fade, 0.05), 0.8, 1e-12);
    EXPECT_NEAR(fadeAt(fade, 0.1), 0.64, 1e-12);
}

class LabFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        settings = Settings{};
        settings.width = frameWidth;
        settings.height = frameHeight;
        settings.colorBits = 24;
        settings.fullscreen = false;
        startFixedClock(60);
        opened = openGLWindow({"Ghosttrail lab test", frameWidth, frameHeight, 24, false}, renderWindow.gl);
    }

    static void TearDownTestSuite()
    {
        closeGLWindow(renderWindow.gl);
        stopFixedClock();
    }

    void SetUp() override { ASSERT_EQ(opened, GLWindowStep::None) << "no window with a GL context"; }

    TechniqueFrame techniqueFrame(const TechniqueSetting& setting, const Motion& motion, int frames)
    {
        TechniqueFrame frame;
        EXPECT_TRUE(runTechnique(lab, setting, motion, frames, 60, frame));
        return frame;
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

    static inline GLWindowStep opened = GLWindowStep::None;
    LabScene lab;
};

// A still drawn on the key colour tells the model, black texels included,
// from the background: it equals the still drawn on black, and the model
// itself never takes the key colour.
TEST_F(LabFrames, StillsTellTheModelFromTheBackground)
{
    ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
    const double speeds[3] = {0.0, 30.0, 60.0};
    const Motion motion = motionAfter(speeds, 10.0);
    for (double age : {0.0, 1.0, 2.5}) {
        lab.drawStill(anglesAt(motion, age));
        const Picture onBlack = readComparedPicture();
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

// The fixed clock makes every frame and every still the same from run to run.
TEST_F(LabFrames, TwoRunsGiveTheSamePictures)
{
    const double speeds[3] = {0.0, 30.0, 60.0};
    const Motion motion = motionAfter(speeds, 10.0);
    for (BlurMode mode : {BlurMode::Texture, BlurMode::TextureWithModel, BlurMode::MultiPass}) {
        const TechniqueSetting setting{mode, 64, 0.8f, 5, 25.0f};
        const TechniqueFrame first = techniqueFrame(setting, motion, 30);
        const TechniqueFrame second = techniqueFrame(setting, motion, 30);
        EXPECT_TRUE(first.picture == second.picture) << "mode " << static_cast<int>(mode);
    }
    std::vector<Reference> first = {{"fade", {WeightShape::Fade, 0.05, 0.5, 1.0}, {}, {}}};
    std::vector<Reference> second = first;
    integrate(first, motion, 0.01);
    integrate(second, motion, 0.01);
    EXPECT_EQ(first[0].fine, second[0].fine);
}

} // namespace
