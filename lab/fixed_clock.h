#pragma once

#include <string>
#include <vector>

// The lab's time: every frame lasts exactly 1 / framesPerSecond seconds, so
// a run is the same frame for frame on any machine. The scene's stopwatches
// read it in place of the real clocks, and the pointer rests where the
// camera puts it, so the camera keeps its start pose.

void startFixedClock(int framesPerSecond);
// Back to the real clocks; returns the message boxes the platform was asked
// to show meanwhile ("caption: text"), which the lab prints instead.
std::vector<std::string> stopFixedClock();
// Moves the clock on by one frame.
void advanceFixedClock();
