#pragma once

#include <memory>

#include "lab/contestant.h"

// The frame without blur: the program's model alone, as mode 1 draws it at
// a blend factor of 0 and no updates. The runner also draws it along the
// motion made older by each latency another contestant has.
std::unique_ptr<Contestant> makeSharpFrame(const char* id);

// Its frames at the ages 0 to `oldestAge` along `motion`, on `scene`.
bool drawSharpFrames(LabScene& scene, const Motion& motion, int framesPerSecond, int oldestAge,
                     TechniqueFrames& frames);
