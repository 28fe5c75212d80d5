// The frame history: each frame's share of an exposure by the frames' real
// durations, and on the GPU, in a real window, the average of the frames it
// keeps: identical frames give that frame back, one frame is the newest
// frame, and after ten thousand frames of varying length the running sum
// still gives the exact average.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "lab/lab_scene.h"
#include "lab/light.h"
#include "lab/picture.h"
#include "lab_window.h"
#include "platform/gl.h"
#include "scene/frame_history.h"

namespace {

constexpr double frame = 1.0 / 60.0;

// Newest first: whole frames share alike; the oldest one reached partly
// gets what is left; a frame twice as long counts twice; at one frame or
// less the newest has it all; a history shorter than the exposure shares
// the time it covers.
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

class HistoryOnScreen : public LabWindow {
protected:
    // The model turning about two axes, seen `age` seconds before the
    // compared frame.
    Picture drawStill(double age)
    {
        const double speeds[3] = {0.0, 30.0, 60.0};
        lab.drawStill(anglesAt(motionAfter(speeds, 10.0), age));
        return readComparedPicture();
    }

    LabScene lab;
};

// However the exposure falls on the frames, the average of one picture is
// that picture to the level, before the fresh sum takes over and after.
TEST_F(HistoryOnScreen, IdenticalFramesGiveThatFrameBack)
{
    ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
    for (double frames : {4.0, 2.5}) {
        FrameHistory history;
        ASSERT_EQ(history.create(frames * frame, framesInExposure(frames * frame, frame) + 1, frameWidth, frameHeight), "");
        const Picture still = drawStill(0.5);
        for (int pushed = 1; pushed <= freshSumFrames + 8; ++pushed) {
            drawStill(0.5);
            history.push(frame);
            if (pushed % 8 == 0) {
                EXPECT_TRUE(readComparedPicture() == still) << frames << " frames, after " << pushed;
            }
        }
        EXPECT_EQ(history.framesAveraged(), static_cast<int>(std::ceil(frames)));
    }
}

// At one frame or less, each picture is the newest frame as drawn, nothing
// of the frames before it.
TEST_F(HistoryOnScreen, OneFrameIsTheNewestFrame)
{
    ASSERT_TRUE(lab.build(BlurState{}, 0.0f, 60));
    for (double frames : {1.0, 0.5}) {
        FrameHistory history;
        ASSERT_EQ(history.create(frames * frame, 2, frameWidth, frameHeight), "");
        for (int age = 4; age >= 0; --age) {
            const Picture sharp = drawStill(age * frame);
            history.push(frame);
            EXPECT_TRUE(readComparedPicture() == sharp) << frames << " frames, age " << age;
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
            light += shares[age] * lightOf(static_cast<uint8_t>(drawn[age]));
        uint8_t shown[3] = {};
        glReadPixels(side / 2, side / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, shown);
        worst = std::max(worst, std::fabs(shown[0] - displayValueOf(light)));
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_LT(worst, 0.51);
}

} // namespace
