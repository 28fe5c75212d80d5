#pragma once

#include "scene/technique.h"
#include "support/camera.h"

// Where the frame's model stood a moment before the frame: the rotation
// exactly, from its speeds, and the camera from its last step, the way it
// went from the frame before to this one carried on at the same pace.
struct FrameMotion {
    // The camera's view in this frame and in the frame before.
    Matrix4 view{};
    Matrix4 previousView{};
    // Seconds between the two; 0 when the camera is taken to stand still.
    double seconds = 0.0;
    // Degrees about x, y and z in this frame, and degrees per second.
    float angles[3] = {};
    float speeds[3] = {};
};

// The camera's viewing transform, as Camera::applyView loads it.
Matrix4 viewOf(const Camera& camera);
// The camera's view `age` seconds before the frame: its eye moved back along
// a straight line and its turn taken back about one axis, in proportion to
// age / seconds (1 gives the frame before, 2 one step further back).
Matrix4 viewAt(const FrameMotion& motion, double age);
// That view, then the turns about x, y and z at the angles of that moment
// (angle minus speed times age), as the frame draws the model.
Matrix4 modelViewAt(const FrameMotion& motion, double age);
