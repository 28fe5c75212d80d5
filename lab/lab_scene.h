#pragma once

#include <memory>

#include "lab/motion.h"
#include "lab/picture.h"
#include "records/blur_state.h"
#include "scene/scene.h"

// A scene built afresh, as the program builds it at start, driven frame by
// frame on the fixed clock with no key held. The render window must be
// open with its context current, and the fixed clock installed.
class LabScene {
public:
    // Takes on `controls` (the program-wide blur state) and the blur rate;
    // false, with the scene's messages recorded, when the scene cannot be built.
    bool build(const BlurState& controls, float blurRate, int framesPerSecond);

    // One frame of the program into the back buffer, one fixed step after
    // the last; not yet presented.
    void drawFrame();
    void present();
    // Whether the last frame updated the blur texture.
    bool updatedBlurTexture() const;

    // The model alone, as the program draws it with one pass and no motion,
    // at the given angles: the pictures that references are made of.
    void drawStill(const Angles& angles);

    Scene& scene() { return *built; }

private:
    std::unique_ptr<Scene> built;
};
