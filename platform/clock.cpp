#include "platform/clock.h"

#include "platform/backend.h"
#include "platform/script.h"

// The test script when it drives the clocks, else null.
static PlatformScript* clockScript()
{
    PlatformScript* script = platformScript();
    return script && script->scriptClocks ? script : nullptr;
}

bool queryPerformanceFrequency(int64_t& ticksPerSecond)
{
    if (PlatformScript* script = clockScript()) {
        if (!script->hasPerformanceCounter)
            return false;
        ticksPerSecond = script->ticksPerSecond;
        return true;
    }
    return backend::queryPerformanceFrequency(ticksPerSecond);
}

int64_t queryPerformanceCounter()
{
    if (PlatformScript* script = clockScript())
        return script->counter;
    return backend::queryPerformanceCounter();
}

uint32_t readMillisecondClock()
{
    if (PlatformScript* script = clockScript())
        return script->milliseconds;
    return backend::readMillisecondClock();
}
