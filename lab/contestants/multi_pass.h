#pragma once

#include <memory>

#include "lab/contestant.h"

// The program's mode 2: the model drawn at earlier angles, at every pass
// count and blur rate, scored also against its own ideal, weights falling
// to zero one blur interval beyond the oldest pass.
std::unique_ptr<Contestant> makeMultiPass(const char* id);
