// SDL2 backend: the clocks of platform/clock.h.
// Implemented: the high-resolution counter and its rate, the 32-bit
// millisecond clock.
// Missing: nothing; SDL's counter always exists.

#include <SDL.h>

#include "platform/backend.h"

bool backend::queryPerformanceFrequency(int64_t& ticksPerSecond)
{
    ticksPerSecond = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    return ticksPerSecond != 0;
}

int64_t backend::queryPerformanceCounter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }

// SDL2's tick count is 32 bits wide and wraps like the clock we promise.
uint32_t backend::readMillisecondClock() { return SDL_GetTicks(); }
