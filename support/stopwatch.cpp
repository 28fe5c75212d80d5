#include "support/stopwatch.h"

#include "platform/clock.h"

Stopwatch::Stopwatch()
{
    if (queryPerformanceFrequency(ticksPerSecond)) {
        startCount = queryPerformanceCounter();
        usesPerformanceCounter = true;
        secondsPerTick = static_cast<float>(1.0 / static_cast<double>(ticksPerSecond));
    } else {
        usesPerformanceCounter = false;
        startMilliseconds = readMillisecondClock();
        ticksPerSecond = 1000;
        secondsPerTick = 0.001f;
    }
}

float Stopwatch::elapsed() const
{
    if (usesPerformanceCounter) {
        // Wrapping 64-bit subtraction read as signed: a counter reading below
        // the start gives a negative time, and no reading can overflow.
        const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(queryPerformanceCounter()) -
                                                static_cast<uint64_t>(startCount));
        return static_cast<float>(ticks) * secondsPerTick;
    }
    // Unsigned and modulo 2^32, so a start just before the clock wraps still
    // gives the true small difference.
    const uint32_t milliseconds = readMillisecondClock() - startMilliseconds;
    return static_cast<float>(milliseconds) * secondsPerTick;
}

void Stopwatch::reset()
{
    if (usesPerformanceCounter)
        startCount = queryPerformanceCounter();
    else
        startMilliseconds = readMillisecondClock();
}
