// GL 2.1 in the browser: glad's loader over WebGL 1 and Emscripten's
// emulation, as the blur techniques' passes use it, drawn in the page's
// WebGL context (the one gl_fixes_test.cpp's main opens) and read back.

#include "platform/gl2.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

// gl_fixes_test.cpp's, through platform/gl.h.
void whiteSquareThroughTheFixes(float left, float bottom, float right, float top);

namespace {

constexpr int side = 64;

using Rgba = std::array<int, 4>;

// Reads whichever framebuffer is bound at the moment, with y counted from the bottom. A test that
// wants the back buffer has to bind framebuffer 0 first, or call show, which does.
Rgba pixel(int x, int y)
{
    GLubyte bytes[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Puts glslPrelude before the source, so the tests' shaders carry no header of their own. A failed
// compile is reported with log and full text but does not stop the test: the shader is returned
// all the same.
GLuint compiled(GLenum kind, const std::string& source)
{
    const GLuint shader = glCreateShader(kind);
    const std::string whole = glslPrelude + source;
    const char* text = whole.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint done = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
    if (done != GL_TRUE) {
        char log[1000] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ADD_FAILURE() << "a shader did not compile: " << log << "\n" << whole;
    }
    return shader;
}

// Of the fixed-function emulation's quad corners, as they stand.
const char* const fullFrame = "void main() { gl_Position = gl_Vertex; }\n";

// A failed link is recorded without ending the test, and the program's name comes back either way.
GLuint programOf(const std::string& vertex, const std::string& fragment)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, compiled(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, compiled(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE) << "a program did not link";
    return program;
}

// Corners run anticlockwise. Where they land depends on the program in use: fullFrame takes them
// as clip coordinates, while the emulation and ftransform() apply the current matrices.
void quad(GLfloat left, GLfloat bottom, GLfloat right, GLfloat top)
{
    glBegin(GL_QUADS);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
    glVertex2f(left, top);
    glEnd();
}

// Covers the whole viewport only with the fullFrame shader or with the identity matrices SetUp
// leaves.
void fullFrameQuad() { quad(-1, -1, 1, 1); }

// Leaves the new texture bound. Nearest filtering matters: the default minifying filter wants
// mipmaps, and with level 0 alone the texture would be incomplete and sample as black.
GLuint emptyTexture(GLint format, GLenum type)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, format, side, side, 0, GL_RGBA, type, nullptr);
    return texture;
}

// Leaves the new framebuffer bound, and the tests rely on that: their next checks, clears and
// draws go to the texture.
GLuint framebufferOf(GLuint texture)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return framebuffer;
}

// Shows a texture of the viewport's size on the back buffer, scaled.
void show(GLuint texture, float scale)
{
    // gl_FragCoord lies on pixel centres, so pixel 10 samples at 10.5 / 64, the centre of texel
    // 10: each pixel shows exactly its own texel.
    const GLuint program = programOf(fullFrame, "uniform sampler2D picture; uniform float scale;\n"
                                                "void main() { gl_FragColor = scale * texture2D(picture, "
                                                "gl_FragCoord.xy / 64.0); }\n");
    // Stays bound afterwards, so a pixel() after show reads the back buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
    glUniform1f(glGetUniformLocation(program, "scale"), scale);
    fullFrameQuad();
    glUseProgram(0);
    glDeleteProgram(program);
}

// Each test starts on a black back buffer, identity matrices, no blending.
class GL2InWebGL : public testing::Test {
protected:
    // The tests share one context, so whatever state an earlier one left is set anew here. A
    // message from loadGL2 ends the set-up, and the test's body is then not run.
    void SetUp() override
    {
        ASSERT_EQ(loadGL2(), "");
        // Has to come before the clear below, which would otherwise go to a framebuffer still
        // bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, side, side);
        // Model-view comes last and so stays the current matrix mode.
        for (GLenum matrix : {GL_PROJECTION, GL_MODELVIEW}) {
            glMatrixMode(matrix);
            glLoadIdentity();
        }
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // An error raised anywhere in the test stays recorded until it is asked for, so this one check
    // covers calls that have no check of their own.
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

TEST_F(GL2InWebGL, FloatSumsBlendBeyondOneAndProgramZeroIsTheEmulationAgain)
{
    const GLuint sum = emptyTexture(GL_RGBA32F_ARB, GL_FLOAT);
    const GLuint framebuffer = framebufferOf(sum);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // The sums have to start from zero in all four channels, alpha included.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    const GLuint add = programOf(fullFrame, "void main() { gl_FragColor = vec4(0.75, 1.5, 0.0, 0.0); }\n");
    glUseProgram(add);
    fullFrameQuad();
    fullFrameQuad();
    glUseProgram(0);
    glDisable(GL_BLEND);
    // 1.5 and 3 a quarter: beyond one an 8-bit buffer would have clamped.
    show(sum, 0.25f);
    // Red is 2 * 0.75 * 0.25 = 0.375, or 96 of 255; green is 2 * 1.5 * 0.25 = 0.75, or 191.
    // Clamped at one, they would come out as 64 each. The shader writes alpha 0, so the 255
    // expected here counts on a back buffer without alpha.
    EXPECT_EQ(pixel(10, 50), (Rgba{96, 191, 0, 255}));

    // Without a program the emulation draws as before.
    glColor4f(0, 0, 1, 1);
    fullFrameQuad();
    EXPECT_EQ(pixel(10, 50), (Rgba{0, 0, 255, 255}));
    glDeleteProgram(add);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &sum);
}

TEST_F(GL2InWebGL, ShadersSeeTheFixedFunctionMatrices)
{
    // Multiplies the built-in matrices with a uniform of the test's own, and passes the resulting
    // z on as blue so that it can be read back.
    const GLuint program = programOf(
        "uniform mat4 turn; varying float depth;\n"
        "void main() { vec4 eye = gl_ModelViewMatrix * gl_Vertex; gl_Position = ftransform();\n"
        "              depth = (gl_ProjectionMatrix * (turn * eye)).z; }\n",
        "varying float depth; void main() { gl_FragColor = vec4(0.0, 1.0, depth, 1.0); }\n");
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, side, 0, side, -4, 4);
    glMatrixMode(GL_MODELVIEW);
    // Moves the quad from x 0..32 to 32..64, and its eye z to -2. With the range -4..4 the
    // projection gives z = -2 * -2 / 8 = 0.5, which reads as 128.
    glTranslatef(32, 0, -2);
    glUseProgram(program);
    const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Sets the program in use, hence after glUseProgram. The transpose argument has to be GL_FALSE
    // in WebGL 1.
    glUniformMatrix4fv(glGetUniformLocation(program, "turn"), 1, GL_FALSE, identity);
    quad(0, 0, 32, 64);
    glUseProgram(0);
    EXPECT_EQ(pixel(16, 32), (Rgba{0, 0, 0, 255})) << "the model-view's translation is lost";
    // The projection maps the eye's depth 2 to 0.5 in clip space.
    EXPECT_EQ(pixel(48, 32), (Rgba{0, 255, 128, 255}));
    glDeleteProgram(program);
}

TEST_F(GL2InWebGL, WhatTheFixesGatheredIsDrawnBeforeAFramebufferIsBound)
{
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, side, 0, side, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    const GLuint target = emptyTexture(GL_RGBA8, GL_UNSIGNED_BYTE);
    const GLuint framebuffer = framebufferOf(target);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Only gathered so far, while the back buffer is bound; the next bind has to draw it there
    // first.
    whiteSquareThroughTheFixes(0, 0, 32, 64);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // A square drawn too late would put white over this red; one that was lost would leave the
    // back buffer black. The two reads below tell these cases apart.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(pixel(16, 32), (Rgba{255, 0, 0, 255})) << "the square went into the framebuffer";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(pixel(16, 32), (Rgba{255, 255, 255, 255})) << "the square went elsewhere";
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
}

TEST_F(GL2InWebGL, TheBackBufferCopiesIntoAnEmptyEightBitTexture)
{
    glColor4f(0, 1, 0, 1);
    fullFrameQuad();
    const GLuint copy = emptyTexture(GL_RGBA8, GL_UNSIGNED_BYTE);
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, side, side);
    // Asked here so that an error of the copy is not mistaken for one of show.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Wipes the green from the back buffer, so the green read below can come only from the copy.
    glClear(GL_COLOR_BUFFER_BIT);
    show(copy, 1.0f);
    EXPECT_EQ(pixel(5, 5), (Rgba{0, 255, 0, 255}));
    glDeleteTextures(1, &copy);
}

TEST_F(GL2InWebGL, TwoTargetsAtOnceAndADepthBuffer)
{
    ASSERT_NE(glDrawBuffers, nullptr) << "WebGL's draw buffers (WEBGL_draw_buffers) are missing";
    // WebGL's draw buffers want the same format in each.
    const GLuint first = emptyTexture(GL_RGBA32F_ARB, GL_FLOAT);
    const GLuint second = emptyTexture(GL_RGBA32F_ARB, GL_FLOAT);
    const GLuint framebuffer = framebufferOf(first);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, second, 0);
    const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // Without this only the first attachment would be written.
    glDrawBuffers(2, both);
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Depth testing is off, so the depth buffer serves the completeness check: two float targets
    // and a depth buffer have to work together.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, side, side);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    const GLuint program = programOf(fullFrame, "void main() { gl_FragData[0] = vec4(1.0, 0.0, 0.0, 1.0);\n"
                                                "              gl_FragData[1] = vec4(0.0, 0.0, 2.0, 1.0); }\n");
    glUseProgram(program);
    fullFrameQuad();
    glUseProgram(0);
    // Blue was written as 2.0, so half of it still reads 255; a clamped target would give 128.
    show(second, 0.5f);
    EXPECT_EQ(pixel(40, 20), (Rgba{0, 0, 255, 255}));
    show(first, 1.0f);
    EXPECT_EQ(pixel(40, 20), (Rgba{255, 0, 0, 255}));
    glDeleteProgram(program);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    for (GLuint texture : {first, second})
        glDeleteTextures(1, &texture);
}

TEST_F(GL2InWebGL, PoppedAttributesComeBackGroupByGroup)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    // The colour group holds the blend switch, blend function and clear colour; the viewport is a
    // group of its own.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glViewport(0, 0, 8, 8);
    glEnable(GL_DEPTH_TEST); // not in the groups pushed
    glPopAttrib();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], side);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // A clear ignores the viewport, so this read tests the clear colour: blue if restored, red if
    // not.
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(pixel(40, 40), (Rgba{0, 0, 255, 255}));

    GLuint textures[2] = {};
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    // This group holds the active unit as well as each unit's bindings. Unit 0 is active and unit
    // 1 has no texture when it is pushed, which is what the checks below expect back.
    glPushAttrib(GL_TEXTURE_BIT);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glPopAttrib();
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(textures[0]));
    // The binding query answers for the active unit only, so unit 1 has to be made active to be
    // asked.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    // The helpers bind and sample on unit 0, and SetUp does not choose a unit, so later tests need
    // it active again.
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(2, textures);
}

} // namespace
