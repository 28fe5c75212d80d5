#pragma once

#include <cstdint>

// Wall-clock time since the stopwatch was built or last reset, in seconds.
// Runs on the high-resolution counter when the platform has one, otherwise
// on the millisecond clock; the choice is made once, at construction.
class Stopwatch {
public:
    Stopwatch();

    // Seconds since construction or the last reset(); reading does not restart.
    float elapsed() const;
    // Starts timing again from now.
    void reset();

private:
    int64_t ticksPerSecond = 0;
    // The reciprocal of the tick rate, so a reading costs one multiplication.
    float secondsPerTick = 0.0f;
    uint32_t startMilliseconds = 0;
    bool usesPerformanceCounter = false;
    int64_t startCount = 0;
};
