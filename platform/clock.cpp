/*
 * Answers each clock reading from the handed-in set while its shared pointer is non-null, and
 * otherwise from the window-system backend.
 */
#include "platform/clock.h"

#include "platform/backend.h"

static const HandSetClocks* handedIn = nullptr;

void handInClocks(const HandSetClocks* clocks) { handedIn = clocks; }

bool queryPerformanceFrequency(int64_t& ticksPerSecond)
{
    if (handedIn) {
        // The rate is left unwritten here, so a caller must check the result first.
        if (!handedIn->hasPerformanceCounter)
            return false;
        ticksPerSecond = handedIn->ticksPerSecond;
        return true;
    }
    return backend::queryPerformanceFrequency(ticksPerSecond);
}

int64_t queryPerformanceCounter() { return handedIn ? handedIn->counter : backend::queryPerformanceCounter(); }

uint32_t readMillisecondClock() { return handedIn ? handedIn->milliseconds : backend::readMillisecondClock(); }
