#include "lab/lab_scene.h"

#include <cstdio>
#include <cstdlib>

#include "lab/fixed_clock.h"
#include "platform/gl.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "records/error_flag.h"
#include "records/key_table.h"
#include "records/render_window.h"

bool LabScene::build(const BlurState& controls, float blurRate, int framesPerSecond)
{
    built.reset();
    keyTable = KeyTable{};
    blurState = controls;
    errorFlag = false;
    built = std::make_unique<Scene>();
    if (errorFlag) {
        built.reset();
        return false;
    }
    built->blurFps = blurRate;
    // The program's first frame assumes 200 frames a second; on the fixed
    // clock every frame, the first too, lasts one step.
    built->fps = static_cast<float>(framesPerSecond);
    state = blurState;
    ticks = fixedClockTicks();
    return true;
}

namespace {

// Ctrl+C and closing the window reach the lab as window messages; it has no
// other use for them.
void endOnQuit()
{
    WindowMessage message;
    while (peekMessage(message)) {
        if (message.kind == MessageKind::Quit || message.kind == MessageKind::Close) {
            std::fprintf(stderr, "ghosttrail-lab: stopped\n");
            std::exit(130);
        }
    }
}

} // namespace

void LabScene::drawFrame()
{
    endOnQuit();
    blurState = state;
    setFixedClockTicks(ticks);
    advanceFixedClock();
    const uint32_t updatesBefore = built->blurTextureUpdates;
    built->drawFrame();
    updated = built->blurTextureUpdates != updatesBefore;
    state = blurState;
    ticks = fixedClockTicks();
}

void LabScene::present() { swapBuffers(renderWindow.gl.deviceContext); }

bool LabScene::updatedBlurTexture() const { return updated; }

void LabScene::drawStill(const Angles& angles, const uint8_t background[3])
{
    state.mode = BlurMode::TextureWithModel;
    state.alpha = 0.0f;
    state.speedX = state.speedY = state.speedZ = 0.0f;
    state.angleX = angles.x;
    state.angleY = angles.y;
    state.angleZ = angles.z;
    if (background)
        glClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 0.0f);
    drawFrame();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// The camera's view, then the turns about x, y and z in the order of the
// program's texture modes.
Matrix4 LabScene::modelViewAt(const Angles& angles) const
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    built->camera->applyView();
    glRotatef(angles.x, 1.0f, 0.0f, 0.0f);
    glRotatef(angles.y, 0.0f, 1.0f, 0.0f);
    glRotatef(angles.z, 0.0f, 0.0f, 1.0f);
    Matrix4 matrix{};
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
    glPopMatrix();
    return matrix;
}

// As the still's frame draws it: lit, after the blur texture's quad of
// blend factor 0 left its colour current.
void LabScene::drawModelAlone(const Angles& angles)
{
    const Matrix4 modelView = modelViewAt(angles);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    built->setPerspective();
    glLoadMatrixf(modelView.data());
    if (built->lighting)
        glEnable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
    built->model->drawModel(true);
    glPopAttrib();
}
