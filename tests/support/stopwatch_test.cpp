#include "support/stopwatch.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

#include "platform/script.h"

namespace {

// Both clocks driven by hand.
class StopwatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        script.scriptClocks = true;
        installPlatformScript(&script);
    }
    void TearDown() override { installPlatformScript(nullptr); }

    PlatformScript script;
};

TEST_F(StopwatchTest, CounterReadsTicksTimesReciprocalWithoutRestarting)
{
    script.ticksPerSecond = 1000000;
    script.counter = 777000;
    Stopwatch watch;
    EXPECT_EQ(watch.elapsed(), 0.0f);

    script.counter += 250000;
    EXPECT_NEAR(watch.elapsed(), 0.25f, 1e-7f);
    EXPECT_NEAR(watch.elapsed(), 0.25f, 1e-7f) << "reading must not restart";

    watch.reset();
    EXPECT_EQ(watch.elapsed(), 0.0f);
    script.counter += 1500000;
    EXPECT_NEAR(watch.elapsed(), 1.5f, 2e-7f);
}

TEST_F(StopwatchTest, CounterBelowTheStartGivesNegativeTime)
{
    script.ticksPerSecond = 1000;
    script.counter = 5000;
    Stopwatch watch;
    script.counter = 4400;
    EXPECT_NEAR(watch.elapsed(), -0.6f, 1e-6f);
}

TEST_F(StopwatchTest, CounterDifferenceSpansTheWholeSignedRange)
{
    // A start far below zero and a reading far above it: the difference is
    // taken in full 64-bit arithmetic.
    script.ticksPerSecond = INT64_C(1) << 40;
    script.counter = -(INT64_C(1) << 50);
    Stopwatch watch;
    script.counter = INT64_C(1) << 50;
    EXPECT_FLOAT_EQ(watch.elapsed(), 2048.0f);
}

TEST_F(StopwatchTest, OneSecondOfTicksReadsAsOneSecondAtAnyRate)
{
    const int64_t rates[] = {3, 7, 1000, 1193182, 3579545, 14318180, 2147483647, 10000000019, INT64_C(1) << 62};
    for (int64_t rate : rates) {
        script.ticksPerSecond = rate;
        script.counter = 123456789;
        Stopwatch watch;
        script.counter += rate;
        EXPECT_NEAR(watch.elapsed(), 1.0f, 2 * FLT_EPSILON) << "ticks per second " << rate;
    }
}

TEST_F(StopwatchTest, MillisecondClockWithoutCounter)
{
    script.hasPerformanceCounter = false;
    script.ticksPerSecond = 12345; // must not be used
    script.milliseconds = 40000;
    Stopwatch watch;

    EXPECT_EQ(watch.elapsed(), 0.0f) << "readings within one millisecond give exactly 0";
    script.milliseconds += 1;
    EXPECT_EQ(watch.elapsed(), 0.001f);
    script.milliseconds += 249;
    EXPECT_EQ(watch.elapsed(), 250.0f * 0.001f);

    watch.reset();
    EXPECT_EQ(watch.elapsed(), 0.0f);
    script.milliseconds += 1000;
    EXPECT_EQ(watch.elapsed(), 1000.0f * 0.001f);
}

TEST_F(StopwatchTest, MillisecondClockWrapsAt32Bits)
{
    script.hasPerformanceCounter = false;
    script.milliseconds = UINT32_MAX - 9; // 10 ms before the wrap
    Stopwatch watch;
    script.milliseconds = 22; // 32 ms later, past the wrap
    EXPECT_EQ(watch.elapsed(), 32.0f * 0.001f);

    // The largest difference stays positive.
    script.milliseconds = UINT32_MAX - 10;
    EXPECT_GT(watch.elapsed(), 4.29e6f);
}

TEST(StopwatchRealClock, StartsNearZeroAndNeverGoesBack)
{
    installPlatformScript(nullptr);
    Stopwatch watch;
    const float first = watch.elapsed();
    const float second = watch.elapsed();
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 0.5f);
    EXPECT_GE(second, first);
}

} // namespace
