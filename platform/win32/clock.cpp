// Win32 backend: the clocks of platform/clock.h.
// Implemented: QueryPerformanceFrequency and QueryPerformanceCounter, and
// timeGetTime as the millisecond clock.
// Missing: nothing.

#include <windows.h>

#include <timeapi.h>

#include "platform/backend.h"

bool backend::queryPerformanceFrequency(int64_t& ticksPerSecond)
{
    LARGE_INTEGER rate{};
    if (!QueryPerformanceFrequency(&rate))
        return false;
    ticksPerSecond = rate.QuadPart;
    return true;
}

int64_t backend::queryPerformanceCounter()
{
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

uint32_t backend::readMillisecondClock() { return timeGetTime(); }
