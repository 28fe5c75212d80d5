#pragma once

// The lab's time: every frame lasts exactly 1 / framesPerSecond seconds, so
// a run is the same frame for frame on any machine. The scene's stopwatches
// read it in place of the machine's clocks, and the pointer is one of the
// lab's own that only the camera moves, so the camera keeps its start pose.

void startFixedClock(int framesPerSecond);
// Back to the machine's clocks and the real pointer.
void stopFixedClock();
// Moves the clock on by one frame.
void advanceFixedClock();
