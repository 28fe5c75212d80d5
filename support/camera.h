#pragma once

#include "support/vector3.h"

// The free-look viewer: an eye point and an orthonormal basis, steered every
// frame by the key table and the mouse. It turns about the world's vertical
// axis and tilts about its own right vector, so it never rolls: `right`
// stays horizontal. The mouse pointer is held at the centre of the
// configured screen size; its offset from there each frame turns the view.
class Camera {
public:
    // Starts at the rest pose and puts the pointer at the centre point.
    Camera();

    // Eye at (0, 0, 1.5) looking along -Z with +Y up.
    void resetPose();
    // One frame: reset on R, movement keys, mouse and key turns, then the view.
    void update(float framesPerSecond);
    // position += alongRight * right + alongUp * up + alongDirection * direction.
    void move(float alongRight, float alongUp, float alongDirection);
    // Turns by arctan(yaw) about the vertical (positive: right) and tilts by
    // arctan(pitch) about `right` (positive: up), stopping at straight up or
    // down instead of tilting over.
    void rotateLevel(float yaw, float pitch);
    // Loads the viewing transform into the current matrix (the model-view one).
    void applyView() const;

    Vector3 position;
    Vector3 direction;
    Vector3 up;
    Vector3 right;
};
