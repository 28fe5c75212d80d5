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
