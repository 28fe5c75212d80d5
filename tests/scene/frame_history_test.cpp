// The frame history: each frame's share of an exposure by the frames' real
// durations, the room it keeps, and on the GPU, in a real window, the
// average of the frames it keeps: identical frames give that frame back,
// one frame is the newest frame, after ten thousand frames of varying
// length the running sum still gives the exact average, and the technique
// on a varying clock weighs each frame by its duration and starts afresh
// after a restart or a new exposure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl.h"
#include "scene/frame_history.h"
#include "tests/common/gl_test_context.h"
#include "tests/scene/technique_fixture.h"

namespace {

constexpr double frame = 1.0 / 60.0;

// Newest first: whole frames share alike; the oldest one reached partly
// gets what is left; a frame twice as long counts twice; at one frame or
// less the newest has it all; a history shorter than the exposure shares
// the time it covers; frames of a clock that varies each by its duration.
TEST(HistoryShares, ByEachFramesPartOfTheExposure)
{
    struct Case {
        const char* name;
        std::vector<double> durations;
        double exposure;
        std::vector<double> shares;
    };
    const std::vector<Case> cases = {
        {"four whole frames", std::vector<double>(6, frame), 4 * frame, {0.25, 0.25, 0.25, 0.25, 0.0, 0.0}},
        {"two and a half frames", std::vector<double>(5, frame), 2.5 * frame, {0.4, 0.4, 0.2, 0.0, 0.0}},
        {"one frame twice as long", {frame, 2 * frame, frame, frame}, 4 * frame, {0.25, 0.5, 0.25, 0.0}},
        {"the long frame the oldest, partly", {frame, frame, 2 * frame}, 3 * frame, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        {"one frame", std::vector<double>(3, frame), frame, {1.0, 0.0, 0.0}},
        {"half a frame", std::vector<double>(3, frame), 0.5 * frame, {1.0, 0.0, 0.0}},
        {"fewer frames than the exposure", {frame, frame}, 4 * frame, {0.5, 0.5}},
        {"a varying clock", {0.010, 0.025, 0.005, 0.020, 0.010}, 0.05, {0.2, 0.5, 0.1, 0.2, 0.0}},
        {"a newest frame longer than the exposure", {0.1, frame}, 0.05, {1.0, 0.0}},
        {"a newest frame of no time", {0.0, frame, frame}, 2 * frame, {0.0, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        const std::vector<double> shares = historyShares(c.durations, c.exposure);
        ASSERT_EQ(shares.size(), c.shares.size()) << c.name;
        for (size_t age = 0; age < shares.size(); ++age)
            EXPECT_NEAR(shares[age], c.shares[age], 1e-12) << c.name << ", frame " << age;
        EXPECT_NEAR(std::accumulate(shares.begin(), shares.end(), 0.0), 1.0, 1e-12) << c.name;
    }
    // Sixty frames of a fixed clock fill one second exactly: no sliver of a
    // sixty-first frame.
    EXPECT_EQ(historyOverlaps(std::vector<double>(61, frame), 1.0).back(), 0.0);
    EXPECT_EQ(framesInExposure(1.0, frame), 60);
    EXPECT_EQ(framesInExposure(2.5 * frame, frame), 3);
    EXPECT_EQ(framesInExposure(frame, frame), 1);
    EXPECT_EQ(framesInExposure(0.5 * frame, frame), 1);
}

// Room for the exposure at the shortest frame and the one leaving, never
// less than two frames, never more pictures than historyBytes hold, however
// long the exposure or large the window.
TEST(HistoryCapacity, ReachesTheExposureWithinItsBytes)
{
    EXPECT_EQ(historyCapacity(1.0 / 30.0, 800, 600), 10);
    EXPECT_EQ(historyCapacity(0.0, 800, 600), 2);
    const int fits = static_cast<int>(historyBytes / (4.0 * 800 * 600));
    EXPECT_EQ(historyCapacity(60.0, 800, 600), fits);
    EXPECT_EQ(historyCapacity(1e12, 800, 600), fits);
    EXPECT_EQ(historyCapacity(1.0, 8192, 8192), 2);
}

class HistoryOnScreen : public ::testing::Test {
protected:
    static constexpr int width = 256;
    static constexpr int height = 96;

    void SetUp() override { ASSERT_TRUE(openGLTestContext(width, height)) << glTestContextError(); }

    // A picture of every level, turned `shift` levels on.
    static std::vector<uint8_t> picture(int shift)
    {
        std::vector<uint8_t> rgb = everyLevel(width, height);
        for (uint8_t& value : rgb)
            value = static_cast<uint8_t>(value + shift);
        return rgb;
    }

    static std::vector<uint8_t> shown() { return readBackBufferRGB(0, 0, width, height); }
};

// However the exposure falls on the frames, the average of one picture is
// that picture to the level, before the fresh sum takes over and after.
TEST_F(HistoryOnScreen, IdenticalFramesGiveThatFrameBack)
{
    const std::vector<uint8_t> still = picture(0);
    for (double frames : {4.0, 2.5}) {
        FrameHistory history;
        ASSERT_EQ(history.create(frames * frame, framesInExposure(frames * frame, frame) + 1, width, height), "");
        for (int pushed = 1; pushed <= freshSumFrames + 8; ++pushed) {
            drawPicture(still, width, height);
            history.push(frame);
            if (pushed % 8 == 0) {
                EXPECT_TRUE(shown() == still) << frames << " frames, after " << pushed;
            }
        }
        EXPECT_EQ(history.framesAveraged(), static_cast<int>(std::ceil(frames)));
    }
}

// At one frame or less, each picture is the newest frame as drawn, nothing
// of the frames before it.
TEST_F(HistoryOnScreen, OneFrameIsTheNewestFrame)
{
    for (double frames : {1.0, 0.5}) {
        FrameHistory history;
        ASSERT_EQ(history.create(frames * frame, 2, width, height), "");
        for (int age = 4; age >= 0; --age) {
            const std::vector<uint8_t> sharp = picture(40 * age);
            drawPicture(sharp, width, height);
            history.push(frame);
            EXPECT_TRUE(shown() == sharp) << frames << " frames, age " << age;
            EXPECT_EQ(history.framesAveraged(), 1);
        }
    }
}

// Ten thousand frames of random greys, each lasting a half, one or two
// sixtieths, into a history of a tenth of a second: every average is the
// exact one of the greys' light by the frames' shares, within a level,
// through partly counted oldest frames, frames leaving two at a time and
// every hand-over to a fresh sum.
TEST_F(HistoryOnScreen, RunningSumStaysExactOverTenThousandFrames)
{
    constexpr int side = 8;
    constexpr double exposure = 0.1;
    FrameHistory history;
    ASSERT_EQ(history.create(exposure, static_cast<int>(exposure / (frame / 2)) + 2, side, side), "");
    std::mt19937 random(28);
    std::uniform_int_distribution<int> greys(0, 255);
    std::uniform_int_distribution<size_t> pick(0, 2);
    const double lengths[] = {0.5, 1.0, 2.0};
    std::vector<double> durations;
    std::vector<int> drawn;
    double worst = 0.0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // Each frame's grey on the history's pixels alone.
    glScissor(0, 0, side, side);
    for (int pushed = 0; pushed < 10000; ++pushed) {
        const int grey = greys(random);
        const double seconds = frame * lengths[pick(random)];
        durations.insert(durations.begin(), seconds);
        drawn.insert(drawn.begin(), grey);
        // What no longer has a share is forgotten.
        while (durations.size() > 1 && historyOverlaps(durations, exposure).back() == 0.0) {
            durations.pop_back();
            drawn.pop_back();
        }
        const float level = static_cast<float>(grey) / 255.0f;
        glClearColor(level, level, level, 0.0f);
        glEnable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        history.push(seconds);
        if (pushed % 50 != 49)
            continue;
        const std::vector<double> shares = historyShares(durations, exposure);
        double light = 0.0;
        for (size_t age = 0; age < shares.size(); ++age)
            light += shares[age] * lightOfLevel(drawn[age]);
        uint8_t shownGrey[3] = {};
        glReadPixels(side / 2, side / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, shownGrey);
        worst = std::max(worst, std::fabs(shownGrey[0] - levelOfLight(light)));
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_LT(worst, 0.51);
}

// The technique on a clock that varies: each frame a grey over the whole
// frame, its picture the average of the greys' light by the frames' real
// durations. The first frame after create, after a restart and after a
// new exposure (its seconds 0, or the history made afresh) is the frame as
// drawn, nothing of the frames before.
TEST_F(HistoryOnScreen, TechniqueWeighsEachFrameByItsDuration)
{
    FrameHistoryTechnique technique;
    ASSERT_EQ(technique.create(width, height), "");
    SlidingSquare flat{width, height, -1.0, -1.0, 2.0 * width};
    TechniqueControls controls;
    controls.exposure = 0.05;
    const double lengths[] = {1.0 / 60, 1.0 / 30, 1.0 / 144, 1.0 / 90, 0.0125, 1.0 / 60, 1.0 / 24, 0.004};
    std::vector<double> durations;
    std::vector<int> drawn;
    const auto drawFrame = [&](int grey, double seconds) {
        flat.grey = static_cast<float>(grey) / 255.0f;
        technique.draw(flat.frame(controls, seconds));
        durations.insert(durations.begin(), seconds);
        drawn.insert(drawn.begin(), grey);
        const std::vector<double> shares = historyShares(durations, controls.exposure);
        double light = 0.0;
        for (size_t age = 0; age < shares.size(); ++age)
            light += shares[age] * lightOfLevel(drawn[age]);
        // The first frame, of no time, has no share yet: it is the picture.
        if (durations.size() == 1)
            light = lightOfLevel(grey);
        return std::fabs(readBackBufferRGB(width / 2, height / 2, 1, 1)[0] - levelOfLight(light));
    };
    const std::pair<const char*, double> starts[] = {{"create", 0.0}, {"restart", 0.0}, {"a new exposure", 1.0 / 60}};
    for (const auto& [start, seconds] : starts) {
        if (start == std::string("restart"))
            technique.restart();
        if (start == std::string("a new exposure"))
            controls.exposure = 0.04;
        durations.clear();
        drawn.clear();
        EXPECT_LT(drawFrame(200, seconds), 1e-9) << start;
        double worst = 0.0;
        for (size_t index = 0; index < 24; ++index)
            worst = std::max(worst, drawFrame(static_cast<int>(index * 53 % 256), lengths[index % 8]));
        EXPECT_LT(worst, 0.51) << "after " << start;
        EXPECT_GT(technique.framesAveraged(), 1) << "after " << start;
    }
}

} // namespace
