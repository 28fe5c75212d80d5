/*
 * Checks the clock and pointer functions against the real counter and against hand-set objects.
 * Once handed in, an object is read live, so a test can change its fields between calls; null must
 * be handed in before the local object goes out of scope.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/pointer.h"

namespace {

TEST(Clock, RealCounterHasARateAndDoesNotGoBack)
{
    int64_t rate = 0;
    ASSERT_TRUE(queryPerformanceFrequency(rate));
    EXPECT_GT(rate, 1000);
    const int64_t first = queryPerformanceCounter();
    EXPECT_GE(queryPerformanceCounter(), first);
}

TEST(Clock, HandedInClocksStandForBoth)
{
    HandSetClocks clocks;
    clocks.hasPerformanceCounter = false;
    // Sixteen below the 32-bit wrap, so a signed or narrowed reading would show.
    clocks.milliseconds = 0xFFFFFFF0u;
    handInClocks(&clocks);
    int64_t rate = 0;
    EXPECT_FALSE(queryPerformanceFrequency(rate));
    EXPECT_EQ(readMillisecondClock(), 0xFFFFFFF0u);
    clocks.hasPerformanceCounter = true;
    clocks.ticksPerSecond = 3579545;
    // A negative count cannot be mistaken for the real counter, which has to be positive again
    // after the reset below.
    clocks.counter = -7;
    EXPECT_TRUE(queryPerformanceFrequency(rate));
    EXPECT_EQ(rate, 3579545);
    EXPECT_EQ(queryPerformanceCounter(), -7);
    handInClocks(nullptr);
    EXPECT_GT(queryPerformanceCounter(), 0);
}

TEST(Pointer, ShowAndHideAreCounted)
{
    HandSetPointer pointer;
    handInPointer(&pointer);
    EXPECT_EQ(showPointer(false), -1);
    EXPECT_EQ(showPointer(true), 0);
    EXPECT_EQ(showPointer(true), 1);
    EXPECT_EQ(showPointer(false), 0);
    setPointerPosition(400, 300);
    int x = 0;
    int y = 0;
    getPointerPosition(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(pointer.reads, 1);
    handInPointer(nullptr);
}

} // namespace
