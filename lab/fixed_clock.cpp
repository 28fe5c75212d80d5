#include "lab/fixed_clock.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/pointer.h"

// The counter runs at a whole multiple of the frame rate, so one frame is a
// whole number of ticks and no rounding builds up over a run.

namespace {

constexpr int64_t ticksPerFrame = 1000000;

HandSetClocks clocks;
HandSetPointer pointer;

} // namespace

void startFixedClock(int framesPerSecond)
{
    clocks = HandSetClocks{};
    clocks.ticksPerSecond = ticksPerFrame * framesPerSecond;
    pointer = HandSetPointer{};
    handInClocks(&clocks);
    handInPointer(&pointer);
}

void stopFixedClock()
{
    handInClocks(nullptr);
    handInPointer(nullptr);
}

void advanceFixedClock() { clocks.counter += ticksPerFrame; }

int64_t fixedClockTicks() { return clocks.counter; }

void setFixedClockTicks(int64_t ticks) { clocks.counter = ticks; }
