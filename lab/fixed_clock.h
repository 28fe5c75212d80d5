#pragma once

#include <cstdint>

// The lab's time: every frame lasts exactly 1 / framesPerSecond seconds, so
// a run is the same frame for frame on any machine. The scene's stopwatches
// read it in place of the machine's clocks, and the pointer is one of the
// lab's own that only the camera moves, so the camera keeps its start pose.

void startFixedClock(int framesPerSecond);
// Back to the machine's clocks and the real pointer.
void stopFixedClock();
// Moves the clock on by one frame.
void advanceFixedClock();
// The clock's reading in ticks, and setting it back: each scene the lab
// keeps runs on a time of its own, so scenes drawn in turn each see one
// frame pass between their frames.
int64_t fixedClockTicks();
void setFixedClockTicks(int64_t ticks);
