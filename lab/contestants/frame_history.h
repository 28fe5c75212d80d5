#pragma once

#include <memory>

#include "lab/contestant.h"

// The frame histories (history_frames.h) over each camera exposure, at
// every setting of their fill: the frames as drawn, velocity-blurred over
// each frame's motion, or float sums of renderings over each frame.
std::unique_ptr<Contestant> makeFrameHistory(const char* id);
std::unique_ptr<Contestant> makeVelocityFrameHistory(const char* id);
std::unique_ptr<Contestant> makeSubFrameHistory(const char* id);
