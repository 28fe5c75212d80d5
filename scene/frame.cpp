#include "scene/scene.h"

#include "platform/gl.h"
#include "platform/virtual_keys.h"
#include "records/blur_state.h"
#include "records/key_table.h"
#include "records/settings.h"

// One frame: the keys, the rotation, the 3D view, the blur technique of the
// current mode, the overlay, and on F the capture. Every per-second rate is divided by the
// frame rate measured at the end of the previous frame.

namespace {

// A one-shot key acts once per key-down message: its flag is cleared here,
// so a held key acts again only at the keyboard's repeat rate.
bool takeKey(int code)
{
    if (!keyTable[code])
        return false;
    keyTable[code] = false;
    return true;
}

// The lower key of a pair slows the axis, the higher speeds it up; both
// held stop it.
void applySpeedPair(float& speed, int lowerKey, int higherKey, float step)
{
    if (keyTable[lowerKey])
        speed -= step;
    if (keyTable[higherKey])
        speed += step;
}

void stopIfBothHeld(float& speed, int lowerKey, int higherKey)
{
    if (keyTable[lowerKey] && keyTable[higherKey])
        speed = 0.0f;
}

// Both tests strict and at most one correction a frame: exactly 0 and
// exactly 360 stay as they are.
void advanceAngle(float& angle, float speed, float fps)
{
    angle += speed / fps;
    if (angle > 360.0f)
        angle -= 360.0f;
    else if (angle < 0.0f)
        angle += 360.0f;
}

BlurMode nextBlurMode(BlurMode mode)
{
    switch (mode) {
    case BlurMode::Texture:
        return BlurMode::TextureWithModel;
    case BlurMode::TextureWithModel:
        return BlurMode::MultiPass;
    case BlurMode::MultiPass:
        break;
    }
    return BlurMode::Texture;
}

} // namespace

void Scene::drawFrame()
{
    if (keyTable[vk::letter('L')] && keyTable[vk::Control]) {
        settings.english = !settings.english;
        keyTable[vk::letter('L')] = false;
    }
    applyRotationSpeedKeys();
    if (keyTable[vk::letter('R')]) {
        // The camera's update below clears R after resetting its pose.
        blurState.angleX = blurState.angleY = blurState.angleZ = 0.0f;
    }
    integrateAngles();
    applyWireframeKey();
    applyTextureSizeKeys();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    setPerspective();
    camera->update(fps);

    applyLightingKey();
    applyBlurRateKeys();
    if (takeKey(vk::Space))
        blurState.mode = nextBlurMode(blurState.mode);

    if (blurState.mode == BlurMode::MultiPass)
        drawMultiPass();
    else
        drawTextureFeedback();

    setupOverlay();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    font->beginText();
    measureFrameRate();
    drawStatusRows();
    if (keyTable[vk::letter('H')])
        drawHelp();
    font->endText();

    // After the overlay and before the frame is shown, so the file holds the
    // frame as it will appear.
    if (keyTable[vk::letter('F')]) {
        captureScreen();
        keyTable[vk::letter('F')] = false;
    }
}

void Scene::applyRotationSpeedKeys()
{
    // 30 degrees per second in every second of holding, 15 with Shift.
    const float step = keyTable[vk::Shift] ? 30.0f / (2.0f * fps) : 30.0f / fps;
    applySpeedPair(blurState.speedX, vk::letter('W'), vk::letter('S'), step);
    applySpeedPair(blurState.speedY, vk::letter('A'), vk::letter('D'), step);
    applySpeedPair(blurState.speedZ, vk::letter('X'), vk::letter('E'), step);
    stopIfBothHeld(blurState.speedX, vk::letter('W'), vk::letter('S'));
    stopIfBothHeld(blurState.speedY, vk::letter('A'), vk::letter('D'));
    stopIfBothHeld(blurState.speedZ, vk::letter('X'), vk::letter('E'));
}

void Scene::integrateAngles()
{
    advanceAngle(blurState.angleX, blurState.speedX, fps);
    advanceAngle(blurState.angleY, blurState.speedY, fps);
    advanceAngle(blurState.angleZ, blurState.speedZ, fps);
}

void Scene::applyWireframeKey()
{
    if (takeKey(vk::letter('P')))
        wireframe = !wireframe;
    // Every 3D drawing of the frame follows it, the blur texture's quads too.
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
}

void Scene::applyTextureSizeKeys()
{
    // Held, never cleared; the first held digit from 1 to 9, then 0, wins.
    for (int digit = 1; digit <= 9; ++digit) {
        if (keyTable[vk::digit(digit)]) {
            blurState.textureSize = 1 << digit;
            return;
        }
    }
    if (keyTable[vk::digit(0)])
        blurState.textureSize = 1024;
}

void Scene::applyLightingKey()
{
    if (takeKey(vk::letter('L')))
        lighting = !lighting;
    // Lighting is off when the frame begins; the blur passes switch it off
    // where they need it off and back on only while it is wanted.
    if (lighting)
        glEnable(GL_LIGHTING);
}

void Scene::applyBlurRateKeys()
{
    // Steps of 0.5 below 10 and of 1 from 10 up, never below 0.
    if (takeKey(vk::NumpadPlus))
        blurFps += blurFps >= 10.0f ? 1.0f : 0.5f;
    if (takeKey(vk::NumpadMinus)) {
        if (blurFps >= 11.0f)
            blurFps -= 1.0f;
        else if (blurFps > 0.0f)
            blurFps -= 0.5f;
    }
}

void Scene::measureFrameRate()
{
    // The time of one whole pass of the main loop, presentation included.
    fps = 1.0f / frameTimer.elapsed();
    frameTimer.reset();
    const float frameTime = 1.0f / fps;
    // A slow frame shows its own rate at once and drops the span in
    // progress; fast ones are averaged over spans of just over 0.2 s.
    if (frameTime > 0.04f) {
        shownFps = 1.0f / frameTime;
        fpsTime = 0.0f;
        fpsFrames = 0.0f;
        return;
    }
    fpsTime += frameTime;
    fpsFrames += 1.0f;
    if (fpsTime > 0.2f) {
        shownFps = fpsFrames / fpsTime;
        fpsTime = 0.0f;
        fpsFrames = 0.0f;
    }
}
