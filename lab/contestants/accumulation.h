#pragma once

#include <memory>

#include "lab/contestant.h"

// The accumulation method: the average of N full renderings spread over
// each camera exposure, centred on its parts and with the newest at the
// frame's own time. The classic one sums in the accumulation buffer where
// it adds exactly, on the CPU otherwise, and is also spread along each
// technique's own weighting where that is an average; the same renderings
// are summed in a float framebuffer in light and blended into an 8-bit one
// (scene/float_accumulation.h).
std::unique_ptr<Contestant> makeClassicAccumulation(const char* id);
std::unique_ptr<Contestant> makeFloatAccumulation(const char* id);
std::unique_ptr<Contestant> makeBlendAccumulation(const char* id);
