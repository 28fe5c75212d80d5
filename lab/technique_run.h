#pragma once

#include <cstdint>
#include <vector>

#include "lab/lab_scene.h"
#include "lab/motion.h"
#include "lab/picture.h"
#include "records/blur_state.h"

// One setting of one of the program's three techniques.
struct TechniqueSetting {
    BlurMode mode = BlurMode::Texture;
    int32_t textureSize = 256;
    float alpha = 0.8f;
    int32_t passCount = 10;
    float blurRate = 25.0f;
};


struct TechniqueFrames {
    // pictures[k]: the compared part of the frame k frames before the last.
    std::vector<Picture> pictures;
    // Frames from one update of the blur texture to the next, the last
    // frame being an update; 1 where every frame is alike.
    int period = 1;
    double updateInterval = 0.0;
};

// Builds a scene at `setting` and turns the model along the motion for at
// least `settlingFrames` frames, ending on its compared angles, keeping the
// last `keep` frames (and at least one update period and the update after
// it). False after saying why when the scene cannot be built or the blur
// texture's updates keep to no period.
bool runTechnique(LabScene& lab, const TechniqueSetting& setting, const Motion& motion, int framesPerSecond,
                  int settlingFrames, int keep, TechniqueFrames& result);

// Builds a scene at `setting` from the start pose, for timing its frames;
// false after the scene's own messages when it cannot be built.
bool buildTechnique(LabScene& lab, const TechniqueSetting& setting, const Motion& motion, int framesPerSecond);
