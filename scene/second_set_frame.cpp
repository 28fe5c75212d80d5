#include "scene/scene.h"

#include <algorithm>

#include "platform/gl.h"
#include "platform/gl_span.h"
#include "records/blur_state.h"
#include "records/second_set.h"
#include "scene/fixed_light.h"

// The second set's step of the frame, in place of the seed's technique:
// the chosen technique draws the model at moments of its exposure, the
// rotation taken back exactly by its speeds and the camera along its last
// step, and its own work is timed as the copy into the blur texture is.

namespace {

// A longer gap of the clock than this is a pause (the window was away, a
// debugger held the program): the picture starts again instead of smearing
// the jump.
constexpr double longestStep = 0.5;

// The seed's techniques leave their own shares and weights in the light
// and the material; the second set's model is lit as the scene first set up.
void lightTheModelPlainly()
{
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, fixedLight::modelAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, fixedLight::white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, fixedLight::material);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, fixedLight::specular);
}

} // namespace

Scene::LiveTechnique& Scene::liveTechnique(int32_t index)
{
    if (liveTechniques.size() < secondSetTable.size())
        liveTechniques.resize(secondSetTable.size());
    LiveTechnique& live = liveTechniques[static_cast<size_t>(index)];
    // A client area without width or height still gets a pixel to draw.
    const int32_t width = std::max(viewportWidth, int32_t{1});
    const int32_t height = std::max(viewportHeight, int32_t{1});
    if (!live.technique)
        live.technique = secondSetTable[static_cast<size_t>(index)].make();
    if (live.width != width || live.height != height) {
        live.lacks = live.technique->create(width, height);
        live.width = width;
        live.height = height;
        // A technique made anew has no frame before.
        live.lastFrame = 0;
    }
    return live;
}

Matrix4 Scene::modelViewAtAge(double age) const { return modelViewAt(motion, age); }

void Scene::drawModelAtAge(double age)
{
    setPerspective();
    const Matrix4 modelView = modelViewAtAge(age);
    glLoadMatrixf(modelView.data());
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    glEnable(GL_TEXTURE_2D);
    if (lighting)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    model->drawModel(true);
}

void Scene::drawSecondSet(bool poseReset)
{
    if (secondSet.technique < 0 || static_cast<size_t>(secondSet.technique) >= secondSetTable.size())
        secondSet.technique = 0;
    LiveTechnique& live = liveTechnique(secondSet.technique);

    motion.previousView = motion.view;
    motion.view = viewOf(*camera);
    motion.angles[0] = blurState.angleX;
    motion.angles[1] = blurState.angleY;
    motion.angles[2] = blurState.angleZ;
    motion.speeds[0] = blurState.speedX;
    motion.speeds[1] = blurState.speedY;
    motion.speeds[2] = blurState.speedZ;
    // The frame before lies one measured frame back: the angles and the
    // camera moved by its length at the start of this one.
    motion.seconds = 1.0 / static_cast<double>(fps);

    lightTheModelPlainly();
    if (!live.lacks.empty()) {
        // Not available: the frame shows the model as it stands.
        drawModelAtAge(0.0);
        return;
    }
    // Made just now it has no history; drawn not in the frame before (the
    // seed's technique or another was), after a pause or a jump, it forgets
    // its own.
    const bool justMade = live.lastFrame == 0;
    if (justMade || live.lastFrame + 1 != frameCount || poseReset || !(motion.seconds <= longestStep)) {
        if (!justMade)
            live.technique->restart();
        motion.seconds = 0.0;
        motion.previousView = motion.view;
    }
    live.lastFrame = frameCount;

    TechniqueFrame frame;
    frame.width = live.width;
    frame.height = live.height;
    frame.seconds = motion.seconds;
    frame.controls = secondSet.controls;
    frame.drawModelAt = [this](double age) { drawModelAtAge(age); };
    frame.modelViewAt = [this](double age) { return modelViewAtAge(age); };

    beginGLSpan();
    techniqueTimer.reset();
    live.technique->draw(frame);
    const GLSpanTime span = endGLSpan();
    secondSet.gpuTime = span.timedByTheGL ? span.seconds : techniqueTimer.elapsed();
    // The overlay draws over the whole client area, whatever the technique's
    // passes left.
    setClientViewport();
}
