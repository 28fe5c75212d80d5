#include "platform/clock.h"

#include <SDL.h>

#include "platform/script.h"

bool queryPerformanceFrequency(int64_t& ticksPerSecond)
{
    if (PlatformScript* script = platformScript(); script && script->scriptClocks) {
        if (!script->hasPerformanceCounter)
            return false;
        ticksPerSecond = script->ticksPerSecond;
        return true;
    }
    ticksPerSecond = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    return ticksPerSecond != 0;
}

int64_t queryPerformanceCounter()
{
    if (PlatformScript* script = platformScript(); script && script->scriptClocks)
        return script->counter;
    return static_cast<int64_t>(SDL_GetPerformanceCounter());
}

uint32_t readMillisecondClock()
{
    if (PlatformScript* script = platformScript(); script && script->scriptClocks)
        return script->milliseconds;
    // SDL2's tick count is 32 bits wide and wraps like the clock we promise.
    return SDL_GetTicks();
}
