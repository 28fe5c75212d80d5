#include "scene/scene.h"

#include "platform/gl.h"
#include "platform/virtual_keys.h"
#include "records/blur_state.h"
#include "records/key_table.h"

// Mode 2: the model drawn passCount times, at its current rotation and at
// the rotations it had 1, 2, ... blur intervals earlier, each pass added
// with a weight that falls with its age; the weights sum to 1.

namespace {

struct PassColours {
    GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GLfloat material[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GLfloat specular[4] = {0.9f, 0.9f, 0.9f, 1.0f};

    // With lighting on, the lit colour takes its alpha from the material's
    // diffuse alpha: the weight of the pass.
    void applyWithAlpha(GLfloat alpha)
    {
        ambient[3] = diffuse[3] = material[3] = specular[3] = alpha;
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    }
};

// Falls linearly from 2 / (n + 1) for the newest pass to 2 / (n (n + 1))
// for the oldest.
float passWeight(int32_t pass, int32_t passCount)
{
    const double n = passCount;
    return static_cast<float>((1.0 - pass / n) / (n * (1.0 / n + 1.0) * 0.5));
}

// The angle a pass lies back along the speed. At a blur rate of 0 the
// interval has no length, and every pass lies on the current rotation.
float angleOfPass(float angle, float speed, int32_t pass, float blurFps)
{
    if (!(blurFps > 0.0f))
        return angle;
    return angle - static_cast<float>(pass) * speed / blurFps;
}

} // namespace

void Scene::drawMultiPass()
{
    PassColours colours;
    if (keyTable[vk::letter('M')]) {
        ++blurState.passCount;
        keyTable[vk::letter('M')] = false;
    }
    if (keyTable[vk::letter('N')]) {
        if (--blurState.passCount < 1)
            blurState.passCount = 1;
        keyTable[vk::letter('N')] = false;
    }

    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    const int32_t passCount = blurState.passCount;
    for (int32_t pass = 0; pass < passCount; ++pass) {
        glPushMatrix();
        const float weight = passWeight(pass, passCount);
        glColor4f(1.0f, 1.0f, 1.0f, weight);
        colours.applyWithAlpha(weight);
        glRotatef(angleOfPass(blurState.angleX, blurState.speedX, pass, blurFps), 1.0f, 0.0f, 0.0f);
        glRotatef(angleOfPass(blurState.angleY, blurState.speedY, pass, blurFps), 0.0f, 1.0f, 0.0f);
        glRotatef(angleOfPass(blurState.angleZ, blurState.speedZ, pass, blurFps), 0.0f, 0.0f, 1.0f);

        // Depth only: the nearest surface of the model at this rotation.
        glBlendFunc(GL_ZERO, GL_ONE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        model->drawModel(false);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

        // Colour: the same vertices under the same matrices give the same
        // depths, so GL_EQUAL passes that surface once per pixel.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthFunc(GL_EQUAL);
        glEnable(GL_TEXTURE_2D);
        if (lighting)
            glEnable(GL_LIGHTING);
        model->drawModel(true);

        // Cleared depth lets the next, older pass add its share also where
        // a newer one lies in front of it.
        glDepthFunc(GL_LEQUAL);
        glClear(GL_DEPTH_BUFFER_BIT);
        glPopMatrix();
    }
    colours.applyWithAlpha(1.0f);
    glDisable(GL_BLEND);
}
