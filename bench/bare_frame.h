#pragma once

#include "scene/scene.h"

// One frame of the scene's GL calls written out by hand, for each kind of
// frame the scene draws: the same clear, matrices, model drawings,
// copy, blending and depth state, overlay set-up and status rows, with the
// scene's current values (angles, blend factor, texture size, pass count,
// the figures shown) but none of its logic: no key table, no stopwatches, no
// choices; the blur quad is the scene's own drawBlurTexture. A scene frame
// that costs more than its bare frame spends the difference on itself.
//
// Each draws into the back buffer of the scene's context and stops before
// the present. The scene must be in the matching mode, lit, filled, with the
// camera at rest, English texts, a square texture and no help screen.
using BareFrame = void (*)(Scene& scene);

// Modes 0 and 1, keeping the blur texture or updating it in the frame.
void drawBareTextureFrame(Scene& scene);
void drawBareTextureUpdateFrame(Scene& scene);
void drawBareTextureWithModelFrame(Scene& scene);
void drawBareTextureWithModelUpdateFrame(Scene& scene);
// Mode 2 at BlurState's pass count.
void drawBareMultiPassFrame(Scene& scene);
