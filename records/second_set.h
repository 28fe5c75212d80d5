#pragma once

#include <cstdint>

#include "records/technique_controls.h"

// The second set of blur techniques (float accumulation, velocity blur,
// frame history: techniqueTable() in scene/technique.h) as the user has
// chosen and set them. Like BlurState it belongs to the run: F1 builds a
// new scene and this carries over.
struct SecondSet {
    // Whether the frame draws one of them instead of the seed's technique
    // of BlurState.mode, which stays as it was for Space to go back to.
    bool active = false;
    // Index into techniqueTable(), in the order B cycles them.
    int32_t technique = 0;
    TechniqueControls controls;
    // Seconds the technique's own work took in the last frame it drew; NaN
    // while a GL that times it itself cannot tell yet.
    float gpuTime = 0.0f;
};

extern SecondSet secondSet;
