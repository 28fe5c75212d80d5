#pragma once

#include <cstdint>
#include <memory>

#include "lab/motion.h"
#include "lab/picture.h"
#include "records/blur_state.h"
#include "scene/scene.h"
#include "scene/technique.h"

// A scene built afresh, as the program builds it at start, driven frame by
// frame on the fixed clock with no key held. The render window must be
// open with its context current, and the fixed clock installed. Each keeps
// its own blur state and time, handed to the program's globals for its
// frames, so several can be drawn in turn.
class LabScene {
public:
    // Takes on `controls` (the program-wide blur state) and the blur rate;
    // false, after the scene's own message boxes, when it cannot be built.
    bool build(const BlurState& controls, float blurRate, int framesPerSecond);

    // One frame of the program into the back buffer, one fixed step after
    // the last; not yet presented.
    void drawFrame();
    void present();
    // Whether the last frame updated the blur texture.
    bool updatedBlurTexture() const;

    // The model alone at the given angles, as the program draws it on top
    // of its trail (mode 1) with a blend factor of 0, no trail: the
    // pictures that references and the accumulation method are made of.
    // The background is `background` (RGB bytes) instead of black, so that
    // a reference can tell the model's black texels from no model at all.
    // The scene must have been built with a blur rate of 0, so no frame
    // updates the unused blur texture.
    void drawStill(const Angles& angles, const uint8_t background[3] = nullptr);

    // The model-view matrix the scene draws the model with at `angles`, and
    // the model alone so drawn, its projection and model-view loaded, into
    // whatever is bound: nothing cleared, nothing else drawn. On a cleared
    // back buffer it is drawStill's picture (the compared part), as a
    // technique's drawModelAt wants it.
    Matrix4 modelViewAt(const Angles& angles) const;
    void drawModelAlone(const Angles& angles);

    Scene& scene() { return *built; }

private:
    std::unique_ptr<Scene> built;
    BlurState state;
    int64_t ticks = 0;
    bool updated = false;
};
