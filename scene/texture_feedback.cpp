#include "scene/scene.h"

#include "platform/gl.h"
#include "platform/virtual_keys.h"
#include "records/blur_state.h"
#include "records/key_table.h"

// Modes 0 and 1: at the blur rate the faded blur texture and the model are
// drawn into a small viewport of the texture's size and copied back into
// the texture; every frame shows the texture over the whole window.

void Scene::drawTextureFeedback()
{
    // The blend factor moves by 0.05 per second of holding.
    if (keyTable[vk::letter('M')]) {
        blurState.alpha += 0.05f / fps;
        if (blurState.alpha > 1.0f)
            blurState.alpha = 1.0f;
    }
    if (keyTable[vk::letter('N')]) {
        blurState.alpha -= 0.05f / fps;
        if (blurState.alpha < 0.0f)
            blurState.alpha = 0.0f;
    }

    glRotatef(blurState.angleX, 1.0f, 0.0f, 0.0f);
    glRotatef(blurState.angleY, 0.0f, 1.0f, 0.0f);
    glRotatef(blurState.angleZ, 0.0f, 0.0f, 1.0f);

    // A rate of 0 makes the interval infinite: no update until it rises.
    if (blurTimer.elapsed() > 1.0f / blurFps)
        updateBlurTexture();

    drawBlurTexture();
    if (blurState.mode == BlurMode::TextureWithModel && !keyTable[vk::letter('T')])
        model->drawModel(true);
}

void Scene::updateBlurTexture()
{
    blurTimer.reset();
    ++blurTextureUpdates;
    glViewport(0, 0, blurState.textureSize, blurTextureHeight(blurState.textureSize));
    // The old trail, weighted by alpha, into the small viewport, which the
    // frame has just cleared to black.
    drawBlurTexture();
    drawModelIntoTexture();
    copyIntoBlurTexture();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setClientViewport();
}

void Scene::drawModelIntoTexture()
{
    if (blurState.mode == BlurMode::TextureWithModel) {
        // Opaque over the faded trail, lit as the scene was set up.
        static const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 0.0f};
        static const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 0.0f};
        glColor3f(1.0f, 1.0f, 1.0f);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        model->drawModel(true);
        return;
    }

    // Mode 0 adds the model scaled by 1 - alpha, lit or not, so the texture
    // becomes alpha x old + (1 - alpha) x current. A depth-only drawing
    // first lets the added drawing reach each pixel once, with its nearest
    // face; culling the front of the strips keeps the faces towards the viewer.
    const float share = 1.0f - blurState.alpha;
    const GLfloat ambient[4] = {0.2f * share, 0.2f * share, 0.2f * share, 0.0f};
    const GLfloat diffuse[4] = {share, share, share, 0.0f};
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glColor3f(share, share, share);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    model->drawModel(true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    model->drawModel(true);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}
