// Browser backend: the clocks of platform/clock.h.
// Implemented: the counter and the millisecond clock, both from the
// browser's monotonic clock (performance.now), counted in microseconds.
// Missing: finer steps than the browser gives (it rounds the clock, to
// 100 microseconds or coarser).

#include <emscripten.h>

#include <cmath>

#include "platform/backend.h"

bool backend::queryPerformanceFrequency(int64_t& ticksPerSecond)
{
    ticksPerSecond = 1000000;
    return true;
}

int64_t backend::queryPerformanceCounter() { return static_cast<int64_t>(std::floor(emscripten_get_now() * 1000.0)); }

uint32_t backend::readMillisecondClock()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}
