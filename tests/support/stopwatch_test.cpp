/*
 * Checks Stopwatch readings against a performance counter and a millisecond clock that the fixture
 * sets by hand, so elapsed time is exact and no test waits. Each test sets the clocks, builds a
 * Stopwatch to mark the start, moves a clock and compares elapsed with the expected seconds. The
 * last test uses no hand-set clocks and so checks only loose bounds.
 */
#include "support/stopwatch.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

#include "platform/clock.h"

namespace {

// Both clocks driven by hand.
class StopwatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        handInClocks(&clocks);
    }
    // The clocks live in the fixture, so their address must be withdrawn before it is destroyed.
    void TearDown() override { handInClocks(nullptr); }

    HandSetClocks clocks;
};

TEST_F(StopwatchTest, CounterReadsTicksTimesReciprocalWithoutRestarting)
{
    clocks.ticksPerSecond = 1000000;
    clocks.counter = 777000;
    Stopwatch watch;
    EXPECT_EQ(watch.elapsed(), 0.0f);

    clocks.counter += 250000;
    // 250000 ticks at 1000000 per second. The tolerance covers rounding in the reciprocal.
    EXPECT_NEAR(watch.elapsed(), 0.25f, 1e-7f);
    EXPECT_NEAR(watch.elapsed(), 0.25f, 1e-7f) << "reading must not restart";

    watch.reset();
    EXPECT_EQ(watch.elapsed(), 0.0f);
    clocks.counter += 1500000;
    EXPECT_NEAR(watch.elapsed(), 1.5f, 2e-7f);
}

TEST_F(StopwatchTest, CounterBelowTheStartGivesNegativeTime)
{
    clocks.ticksPerSecond = 1000;
    clocks.counter = 5000;
    Stopwatch watch;
    clocks.counter = 4400;
    // (4400 - 5000) / 1000 = -0.6: the difference is signed and not clamped to zero.
    EXPECT_NEAR(watch.elapsed(), -0.6f, 1e-6f);
}

TEST_F(StopwatchTest, CounterDifferenceSpansTheWholeSignedRange)
{
    // A start far below zero and a reading far above it: the difference is
    // taken in full 64-bit arithmetic.
    clocks.ticksPerSecond = INT64_C(1) << 40;
    clocks.counter = -(INT64_C(1) << 50);
    Stopwatch watch;
    clocks.counter = INT64_C(1) << 50;
    // 2^51 ticks at 2^40 per second make 2^11 = 2048 seconds.
    EXPECT_FLOAT_EQ(watch.elapsed(), 2048.0f);
}

TEST_F(StopwatchTest, OneSecondOfTicksReadsAsOneSecondAtAnyRate)
{
    // The last three do not all fit in 32 bits, and the largest still leaves room for the starting
    // count below 2^63. Rates such as 3 have no exact reciprocal, hence the small tolerance.
    const int64_t rates[] = {3, 7, 1000, 1193182, 3579545, 14318180, 2147483647, 10000000019, INT64_C(1) << 62};
    for (int64_t rate : rates) {
        clocks.ticksPerSecond = rate;
        clocks.counter = 123456789;
        Stopwatch watch;
        clocks.counter += rate;
        EXPECT_NEAR(watch.elapsed(), 1.0f, 2 * FLT_EPSILON) << "ticks per second " << rate;
    }
}

TEST_F(StopwatchTest, MillisecondClockWithoutCounter)
{
    clocks.hasPerformanceCounter = false;
    clocks.ticksPerSecond = 12345; // must not be used
    clocks.milliseconds = 40000;
    Stopwatch watch;

    EXPECT_EQ(watch.elapsed(), 0.0f) << "readings within one millisecond give exactly 0";
    clocks.milliseconds += 1;
    EXPECT_EQ(watch.elapsed(), 0.001f);
    clocks.milliseconds += 249;
    // Counted from the start, not from the last reading: 1 + 249 = 250 ms. Writing the product out
    // gives the same float rounding, so exact comparison works.
    EXPECT_EQ(watch.elapsed(), 250.0f * 0.001f);

    watch.reset();
    EXPECT_EQ(watch.elapsed(), 0.0f);
    clocks.milliseconds += 1000;
    EXPECT_EQ(watch.elapsed(), 1000.0f * 0.001f);
}

TEST_F(StopwatchTest, MillisecondClockWrapsAt32Bits)
{
    clocks.hasPerformanceCounter = false;
    clocks.milliseconds = UINT32_MAX - 9; // 10 ms before the wrap
    Stopwatch watch;
    clocks.milliseconds = 22; // 32 ms later, past the wrap
    // Unsigned subtraction wraps: 22 - (2^32 - 10) is 32 modulo 2^32.
    EXPECT_EQ(watch.elapsed(), 32.0f * 0.001f);

    // The largest difference stays positive.
    clocks.milliseconds = UINT32_MAX - 10;
    // Now one below the start, so the difference wraps to 2^32 - 1 ms, about 4294967 seconds.
    EXPECT_GT(watch.elapsed(), 4.29e6f);
}

TEST(StopwatchRealClock, StartsNearZeroAndNeverGoesBack)
{
    handInClocks(nullptr);
    Stopwatch watch;
    const float first = watch.elapsed();
    const float second = watch.elapsed();
    EXPECT_GE(first, 0.0f);
    // Generous, since real time passes between construction and the first reading.
    EXPECT_LT(first, 0.5f);
    EXPECT_GE(second, first);
}

} // namespace
