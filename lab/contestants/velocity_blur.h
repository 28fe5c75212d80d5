#pragma once

#include <memory>

#include "lab/contestant.h"

// Velocity blur (scene/velocity_blur.h) over each camera exposure, at every
// number of taps and tile size, the one rendering at the exposure's middle
// and at its end.
std::unique_ptr<Contestant> makeVelocityBlur(const char* id);
