#pragma once

#include <cstdint>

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

struct TechniqueFrame {
    Picture picture;
    // Wall-clock milliseconds of one frame, drawing and presenting, the
    // mean over the frames before the compared one.
    double msPerFrame = 0.0;
    // Texture techniques: the seconds between the last two updates of the
    // blur texture, and the age of the last update in the compared frame.
    double updateInterval = 0.0;
    double lastUpdateAge = 0.0;
};

// Builds a scene at `setting`, turns the model for `frames` frames along
// the motion, ending on its compared angles, and keeps the last frame.
// False when the scene cannot be built.
bool runTechnique(LabScene& lab, const TechniqueSetting& setting, const Motion& motion, int frames,
                  int framesPerSecond, TechniqueFrame& result);
