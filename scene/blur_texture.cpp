#include "scene/scene.h"

#include "platform/gl.h"
#include "platform/gl_span.h"
#include "records/blur_state.h"

// The blur texture object: made as a black placeholder with the scene, made
// anew at its chosen size, refilled in place, and drawn over the viewport.

namespace {

// Linear filters and clamped edges, so the stretched texture has no seams.
void setBlurTextureParameters()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

} // namespace

void Scene::createPlaceholderTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    blurTexture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    setBlurTextureParameters();
    static const GLubyte black[3] = {0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, black);
    blurTextureSize = 1;
}

// The lower-left S x H pixels of the back buffer into the blur texture: in
// place while the size is unchanged, into a new texture when it changed.
void Scene::copyIntoBlurTexture()
{
    const int32_t side = blurState.textureSize;
    const int32_t height = blurTextureHeight(side);
    // GL runs behind the program: the drawing is finished before the clock
    // starts and the copy before it stops, so the figure is the copy's own
    // (or the GL times the copy itself: platform/gl_span.h).
    beginGLSpan();
    copyTimer.reset();
    GLuint texture = blurTexture;
    if (side == blurTextureSize && texture != 0) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, side, height);
    } else {
        if (texture != 0)
            glDeleteTextures(1, &texture);
        glGenTextures(1, &texture);
        blurTexture = texture;
        glBindTexture(GL_TEXTURE_2D, texture);
        setBlurTextureParameters();
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, side, height, 0);
        blurTextureSize = side;
    }
    const GLSpanTime span = endGLSpan();
    blurState.copyTime = span.timedByTheGL ? span.seconds : copyTimer.elapsed();
}

void Scene::drawBlurTexture()
{
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // The modulate environment gives the quad the texel colour and the
    // blend factor as alpha: the blend adds alpha x texel.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, blurTexture);
    glColor4f(1.0f, 1.0f, 1.0f, blurState.alpha);

    // One side for both directions, 1024 included: the quad spans the
    // viewport whatever its size.
    const GLint side = blurState.textureSize;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, side, 0, side, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glBegin(GL_QUADS);
    glTexCoord2i(0, 0);
    glVertex2i(0, 0);
    glTexCoord2i(1, 0);
    glVertex2i(side, 0);
    glTexCoord2i(1, 1);
    glVertex2i(side, side);
    glTexCoord2i(0, 1);
    glVertex2i(0, side);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glPopMatrix();
    if (lighting)
        glEnable(GL_LIGHTING);
}
