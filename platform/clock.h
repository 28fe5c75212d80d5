#pragma once

#include <cstdint>

// The two clocks a stopwatch can run on: a high-resolution counter with its
// rate, and a millisecond clock that wraps at 2^32.

// False when there is no high-resolution counter; otherwise writes its rate.
bool queryPerformanceFrequency(int64_t& ticksPerSecond);
// Current counter value in ticks, non-decreasing.
int64_t queryPerformanceCounter();
// Milliseconds of a free-running clock, wrapping at 2^32.
uint32_t readMillisecondClock();

// Clocks that move only when their owner moves them. While a set is handed
// in, the three calls above read it instead of the machine's clocks: a
// program that runs the scene on a time of its own (a fixed time step, or
// a test on exact times) advances counter or milliseconds between frames.
struct HandSetClocks {
    bool hasPerformanceCounter = true;
    int64_t ticksPerSecond = 1000000;
    int64_t counter = 0;
    uint32_t milliseconds = 0;
};

// The clocks are read from clocks from now on; null: the machine's again.
// The owner keeps them alive while they are handed in.
void handInClocks(const HandSetClocks* clocks);
