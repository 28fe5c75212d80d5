/*
 * Draws the blur modes as plain GL calls, as a baseline for what a scene frame costs. A frame runs
 * beginFrame, then the drawing of its mode, then an overlay. The update variants first build the
 * new trail in a corner of the back buffer and copy it into the blur texture, before the visible
 * picture is drawn. The helpers take their values from blurState, settings and the scene, and hand
 * results on through GL state, so the order of calls matters.
 */
#include "bench/bare_frame.h"

#include <cstdio>
#include <cstring>

#include "platform/gl.h"
#include "records/blur_mode_names.h"
#include "records/blur_state.h"
#include "records/settings.h"
#include "scene/format_number.h"

namespace {

// Clear, the perspective of the client size, the camera's rest view, lighting.
void beginFrame(Scene& scene)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // The overlay of the frame before left depth testing and lighting off, so both have to be
    // switched on again in this function.
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The casts come before the division to keep the fraction: 800 by 600 gives 1.333, where whole
    // numbers would give 1.
    gluPerspective(45.0, static_cast<double>(scene.viewportWidth) / static_cast<double>(scene.viewportHeight), 0.1,
                   100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 1.5, 0.0, 0.0, 0.5, 0.0, 1.0, 0.0);
    glEnable(GL_LIGHTING);
}

void rotateModel()
{
    // GL applies the last rotation to the vertices first, so the model turns about z, then y, then
    // x. Another order gives another pose.
    glRotatef(blurState.angleX, 1.0f, 0.0f, 0.0f);
    glRotatef(blurState.angleY, 0.0f, 1.0f, 0.0f);
    glRotatef(blurState.angleZ, 0.0f, 0.0f, 1.0f);
}

constexpr int plainGlyphs = 0;
constexpr int boldGlyphs = 1;

void printNumber(Scene& scene, double value, int32_t column, int32_t row)
{
    char text[12];
    formatNumber4(value, text);
    scene.font->printText(column, row, text, plainGlyphs);
}

// The overlay's flat 2D over text space, then the font's begin and the
// status row's first two figures, which every mode shows.
void beginOverlay(Scene& scene)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Text space is measured in the configured size, not the viewport's, so text scales along when
    // the client area differs from the settings.
    glOrtho(0, settings.width, 0, settings.height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    scene.font->beginText();
    printNumber(scene, scene.shownFps, 0, 0);
    printNumber(scene, scene.blurFps, 10, 0);
}

void endOverlay(Scene& scene, const char* modeName)
{
    scene.font->printText(40, 0, modeName, boldGlyphs);
    scene.font->endText();
}

// Modes 0 and 1 show the blend factor, the copy time and the texture size.
void drawTextureOverlay(Scene& scene, const char* modeName)
{
    beginOverlay(scene);
    printNumber(scene, blurState.alpha, 20, 0);
    char text[30];
    // The copy time is held in seconds: 0.0025 is formatted as 2.5. The buffer must also have room
    // for the suffix appended next.
    formatNumber4(static_cast<double>(blurState.copyTime) * 1000.0, text);
    std::strcat(text, " ms");
    scene.font->printText(0, 1, text, plainGlyphs);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(blurState.textureSize));
    scene.font->printText(0, 2, text, plainGlyphs);
    endOverlay(scene, modeName);
}

void drawMultiPassOverlay(Scene& scene)
{
    beginOverlay(scene);
    char text[12];
    // The pass count takes column 20, where the texture modes show the blend factor.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(blurState.passCount));
    scene.font->printText(20, 0, text, plainGlyphs);
    endOverlay(scene, blurModeName(BlurMode::MultiPass).english);
}

void setLight(GLfloat ambient, GLfloat diffuse, GLfloat alpha)
{
    const GLfloat modelAmbient[4] = {ambient, ambient, ambient, alpha};
    const GLfloat lightDiffuse[4] = {diffuse, diffuse, diffuse, alpha};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
}

// Mode 0: the model added at 1 - alpha over the faded trail, depth first.
void addFadedModel(Scene& scene)
{
    // Light and colour are both scaled by what the trail leaves over: at alpha 0.9 the share is
    // 0.1, so ambient is 0.02 and diffuse 0.1.
    const float share = 1.0f - blurState.alpha;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    setLight(0.2f * share, share, 0.0f);
    glColor3f(share, share, share);
    // The first drawing fills only the depth buffer. The second then adds colour just where a
    // surface is nearest, so hidden surfaces do not brighten the sum. This relies on a depth
    // function that accepts equal depths, such as GL_LEQUAL.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    scene.model->drawModel(true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    scene.model->drawModel(true);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Mode 1: the model opaque over the faded trail.
void drawOpaqueModel(Scene& scene)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    setLight(0.2f, 1.0f, 0.0f);
    scene.model->drawModel(true);
}

// The trail and the model into a viewport of the texture's size, copied
// into the texture in place.
void updateBlurTexture(Scene& scene, BareFrame drawModelIntoTexture)
{
    const GLint side = blurState.textureSize;
    const GLint height = blurTextureHeight(side);
    // The viewport starts at the lower left corner because the copy below reads from 0, 0. The old
    // trail goes in before the model, so the copy holds both.
    glViewport(0, 0, side, height);
    scene.drawBlurTexture();
    drawModelIntoTexture(scene);
    glBindTexture(GL_TEXTURE_2D, scene.blurTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, side, height);
    // The small picture has served its purpose once copied; without this clear it would remain
    // under the visible frame, and its depths could hide parts of it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.setClientViewport();
}

void setPassMaterial(GLfloat alpha)
{
    // With lighting on, GL takes a vertex's alpha from the diffuse material, so the pass weight
    // has to be set there to reach the blend.
    setLight(0.2f, 1.0f, alpha);
    const GLfloat material[4] = {1.0f, 1.0f, 1.0f, alpha};
    const GLfloat specular[4] = {0.9f, 0.9f, 0.9f, alpha};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
}

} // namespace

void drawBareTextureFrame(Scene& scene)
{
    beginFrame(scene);
    rotateModel();
    scene.drawBlurTexture();
    drawTextureOverlay(scene, blurModeName(BlurMode::Texture).english);
}

void drawBareTextureUpdateFrame(Scene& scene)
{
    beginFrame(scene);
    rotateModel();
    updateBlurTexture(scene, addFadedModel);
    // The texture is drawn a second time, now at client size, because updateBlurTexture cleared
    // the buffer after its copy.
    scene.drawBlurTexture();
    drawTextureOverlay(scene, blurModeName(BlurMode::Texture).english);
}

void drawBareTextureWithModelFrame(Scene& scene)
{
    beginFrame(scene);
    rotateModel();
    scene.drawBlurTexture();
    scene.model->drawModel(true);
    drawTextureOverlay(scene, blurModeName(BlurMode::TextureWithModel).english);
}

void drawBareTextureWithModelUpdateFrame(Scene& scene)
{
    beginFrame(scene);
    rotateModel();
    updateBlurTexture(scene, drawOpaqueModel);
    scene.drawBlurTexture();
    scene.model->drawModel(true);
    drawTextureOverlay(scene, blurModeName(BlurMode::TextureWithModel).english);
}

void drawBareMultiPassFrame(Scene& scene)
{
    beginFrame(scene);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    // The weights and angles in the scene's own arithmetic, to the last bit.
    const int32_t passCount = blurState.passCount;
    const double n = passCount;
    for (int32_t pass = 0; pass < passCount; ++pass) {
        glPushMatrix();
        // The weights fall in even steps and add up to 1, so the summed passes keep normal
        // brightness. With 4 passes the divisor is 2.5 and the weights are 0.4, 0.3, 0.2 and 0.1.
        // As n is a double, pass / n keeps its fraction.
        const auto weight = static_cast<float>((1.0 - pass / n) / (n * (1.0 / n + 1.0) * 0.5));
        glColor4f(1.0f, 1.0f, 1.0f, weight);
        setPassMaterial(weight);
        const auto age = static_cast<float>(pass);
        // Each pass shows the model as it stood that many frames earlier: at speed 60 and 30
        // frames per second, pass 3 lies 6 degrees back. Pass 0 is the current pose.
        glRotatef(blurState.angleX - age * blurState.speedX / scene.blurFps, 1.0f, 0.0f, 0.0f);
        glRotatef(blurState.angleY - age * blurState.speedY / scene.blurFps, 0.0f, 1.0f, 0.0f);
        glRotatef(blurState.angleZ - age * blurState.speedZ / scene.blurFps, 0.0f, 0.0f, 1.0f);

        // This drawing lays down depth only, so texture and lighting are off to spare their cost.
        glBlendFunc(GL_ZERO, GL_ONE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        scene.model->drawModel(false);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        // Only fragments at exactly the stored depth are added, so each pixel gets the nearest
        // surface and not the ones behind it. Both drawings must use the same matrices for the
        // depths to match.
        glDepthFunc(GL_EQUAL);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
        scene.model->drawModel(true);

        glDepthFunc(GL_LEQUAL);
        // Depths left from this pass would block parts of the next pose, which has to be blended
        // in whatever lies in front.
        glClear(GL_DEPTH_BUFFER_BIT);
        glPopMatrix();
    }
    // The last pass left its small weight in the light and material alpha; full alpha is put back
    // for what is drawn later.
    setPassMaterial(1.0f);
    glDisable(GL_BLEND);
    drawMultiPassOverlay(scene);
}
