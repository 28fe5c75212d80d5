#include "scene/scene.h"

#include "platform/gl.h"
#include "platform/virtual_keys.h"
#include "records/blur_state.h"
#include "records/key_table.h"
#include "records/second_set.h"
#include "scene/frame_controls.h"

// One frame: the keys, the rotation, the 3D view, the blur technique of the
// current mode, the overlay, and on F the capture. Every per-second rate is
// divided by the frame rate measured at the end of the previous frame.

void Scene::drawFrame()
{
    ++frameCount;
    applyLanguageKeys();
    applyRotationSpeedKeys(fps);
    // The camera's update below clears R after resetting its pose.
    applyAngleResetKey();
    integrateAngles(fps);
    applyWireframeKey();
    applyTextureSizeKeys();

    // R puts the camera back too: the second set's motion does not reach
    // across the jump.
    const bool poseReset = keyTable[vk::letter('R')];
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    setPerspective();
    camera->update(fps);

    applyLightingKey();
    applyBlurRateKeys(blurFps);
    applyBlurModeKey();
    applySecondSetKey(secondSetTable.size());

    if (secondSet.active) {
        applyTechniqueControlKeys();
        drawSecondSet(poseReset);
    } else if (blurState.mode == BlurMode::MultiPass)
        drawMultiPass();
    else
        drawTextureFeedback();

    setupOverlay();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    font->beginText();
    // The time of one whole pass of the main loop, presentation included.
    countFrame(frameTimer.elapsed(), fps, fpsTime, fpsFrames, shownFps);
    frameTimer.reset();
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

void Scene::applyWireframeKey()
{
    if (takeKey(vk::letter('P')))
        wireframe = !wireframe;
    // Every 3D drawing of the frame follows it, the blur texture's quads too.
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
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
