#include "support/camera.h"

#include <cmath>
#include <cstdint>

#include "platform/gl.h"
#include "platform/pointer.h"
#include "platform/virtual_keys.h"
#include "records/key_table.h"
#include "records/settings.h"

namespace {

// Radians (as a tangent) per pixel of pointer offset in one frame.
constexpr float mouseTurnPerPixel = 0.005f;
// Tangent of the key turn per unit of step length.
constexpr float keyTurnPerStep = 0.3f;

// The point the pointer is held at: the centre of the configured screen size.
int centreX() { return settings.width / 2; }
int centreY() { return settings.height / 2; }

// Offset of a pointer coordinate from the centre, safe for any settings.
float pointerOffset(int position, int centre)
{
    return static_cast<float>(static_cast<int64_t>(position) - centre);
}

// A turn about the world Y axis by the angle whose cosine and sine are given.
Vector3 turnAboutVertical(Vector3 v, float cosine, float sine)
{
    return {cosine * v.x + sine * v.z, v.y, cosine * v.z - sine * v.x};
}

} // namespace

Camera::Camera()
{
    resetPose();
    setPointerPosition(centreX(), centreY());
}

void Camera::resetPose()
{
    position = {0.0f, 0.0f, 1.5f};
    direction = {0.0f, 0.0f, -1.0f};
    up = {0.0f, 1.0f, 0.0f};
    right = {1.0f, 0.0f, 0.0f};
}

void Camera::update(float framesPerSecond)
{
    const float step = (keyTable[vk::Shift] ? 1.0f : 5.0f) / framesPerSecond;

    if (keyTable[vk::letter('R')]) {
        resetPose();
        keyTable[vk::letter('R')] = false;
    }

    // Each test on its own, all against the basis before this frame's turn.
    if (keyTable[vk::Up] || keyTable[vk::LeftButton])
        move(0.0f, 0.0f, step);
    if (keyTable[vk::Down] || keyTable[vk::RightButton])
        move(0.0f, 0.0f, -step);
    if (keyTable[vk::Home])
        move(0.0f, step, 0.0f);
    if (keyTable[vk::End])
        move(0.0f, -step, 0.0f);
    if (keyTable[vk::Insert])
        move(step, 0.0f, 0.0f);
    if (keyTable[vk::Delete])
        move(-step, 0.0f, 0.0f);

    int pointerX = 0;
    int pointerY = 0;
    getPointerPosition(pointerX, pointerY);
    setPointerPosition(centreX(), centreY());

    float yaw = pointerOffset(pointerX, centreX()) * mouseTurnPerPixel;
    float pitch = -pointerOffset(pointerY, centreY()) * mouseTurnPerPixel;

    if (keyTable[vk::PageDown])
        pitch += keyTurnPerStep * step;
    else if (keyTable[vk::PageUp])
        pitch -= keyTurnPerStep * step;

    if (keyTable[vk::Right])
        yaw += keyTurnPerStep * step;
    else if (keyTable[vk::Left])
        yaw -= keyTurnPerStep * step;

    rotateLevel(yaw, pitch);
    applyView();
}

void Camera::move(float alongRight, float alongUp, float alongDirection)
{
    position = position + alongRight * right + alongUp * up + alongDirection * direction;
}

void Camera::rotateLevel(float yaw, float pitch)
{
    const double angle = std::atan2(-static_cast<double>(yaw), 1.0);
    const auto cosine = static_cast<float>(std::cos(angle));
    const auto sine = static_cast<float>(std::sin(angle));

    direction = normalize(turnAboutVertical(direction, cosine, sine));
    // A turn about the vertical keeps the length of `right` up to rounding.
    right = turnAboutVertical(right, cosine, sine);
    up = normalize(cross(right, direction));

    const Vector3 previous = direction;
    direction = normalize(direction + pitch * up);

    // A tilt whose horizontal part reaches the view's own would carry the
    // view over the pole: stop it there. A tilt away from the nearer pole
    // is never stopped.
    const float tiltHorizontal = std::fabs(pitch) * std::sqrt(up.x * up.x + up.z * up.z);
    const float viewHorizontal = std::sqrt(previous.x * previous.x + previous.z * previous.z);
    if (tiltHorizontal >= viewHorizontal) {
        if (previous.y > 0.0f && pitch > 0.0f)
            direction = {0.0f, 1.0f, 0.0f};
        else if (previous.y < 0.0f && pitch < 0.0f)
            direction = {0.0f, -1.0f, 0.0f};
    }

    up = normalize(cross(right, direction));
}

void Camera::applyView() const
{
    const Vector3 centre = position + direction;
    glLoadIdentity();
    gluLookAt(position.x, position.y, position.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
}
