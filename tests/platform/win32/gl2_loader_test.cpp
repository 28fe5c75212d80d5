#include "platform/gl2.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/common/gl_test_context.h"

// glad's loader on Win32: wglGetProcAddress for what lies beyond OpenGL
// 1.1, opengl32.dll's own exports for the rest, every call __stdcall. A
// call made through a pointer of the wrong convention or of another
// context unbalances the stack or draws nothing; these tests make many
// of them and read back what they drew.

namespace {

// Only a 32-bit float channel holds the first three: an 8-bit one clamps or
// rounds each, a half-float one rounds the first and the third.
constexpr float written[4] = {1.0f + 1.0f / 1048576.0f, -0.5f, 1000.25f, 1.0f};

GLuint shaderOf(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    EXPECT_EQ(compiled, GL_TRUE) << source;
    return shader;
}

// Draws `written` over a float texture through a framebuffer object and a
// GLSL 1.20 program, and reads every pixel back as floats.
void drawsIntoAFloatTexture(int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F_ARB, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    char fragment[160];
    std::snprintf(fragment, sizeof fragment,
                  "#version 120\nvoid main() { gl_FragColor = vec4(%.9g, %.9g, %.9g, %.9g); }\n", written[0],
                  written[1], written[2], written[3]);
    const GLuint program = glCreateProgram();
    const GLuint shaders[] = {shaderOf(GL_VERTEX_SHADER, "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n"),
                              shaderOf(GL_FRAGMENT_SHADER, fragment)};
    for (GLuint shader : shaders)
        glAttachShader(program, shader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);

    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glUseProgram(0);

    std::vector<float> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, pixels.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    size_t wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        wrong += pixels[i] != written[i % 4];
    EXPECT_EQ(wrong, 0u) << "of " << pixels.size() << " channels; the first pixel is (" << pixels[0] << ", "
                         << pixels[1] << ", " << pixels[2] << ", " << pixels[3] << ")";

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    for (GLuint shader : shaders)
        glDeleteShader(shader);
    glDeleteProgram(program);
}

// After F1 the program draws in a new window with a new context, and loads
// the calls again; the second window is of another size, so a new one.
TEST(GL2Loader, EveryNewContextDrawsIntoAFloatTexture)
{
    for (const int side : {64, 48}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(openGLTestContext(side, side)) << glTestContextError();
        ASSERT_EQ(loadGL2(), "");
        drawsIntoAFloatTexture(side, side);
    }
    closeGLTestContext();
}

// CTest runs this with Mesa's overrides lowering the context
// (tests/CMakeLists.txt), as well as without them: Mesa reads them once, and
// Wine hands a program only the environment it was started in. The
// fixed-function calls still draw in a context that lacks what the loader
// needs.
TEST(GL2Loader, LoweredContextsSayWhatTheyLack)
{
    const struct {
        const char* version;
        const char* extensions;
        const char* lacks;
    } cases[] = {
        {"", "", ""},
        {"2.0", "", "OpenGL 2.1 (shaders of GLSL 1.20)"},
        {"2.1", "-GL_ARB_framebuffer_object", "framebuffer objects (OpenGL 3.0 or GL_ARB_framebuffer_object)"},
        {"2.1", "-GL_ARB_texture_float", "float colour buffers (OpenGL 3.0 or GL_ARB_texture_float)"},
    };
    const auto setTo = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    const std::string version = setTo("MESA_GL_VERSION_OVERRIDE");
    const std::string extensions = setTo("MESA_EXTENSION_OVERRIDE");
    const auto lowered = std::find_if(std::begin(cases), std::end(cases), [&](const auto& row) {
        return version == row.version && extensions == row.extensions;
    });
    ASSERT_NE(lowered, std::end(cases)) << "no case for MESA_GL_VERSION_OVERRIDE=" << version
                                        << " MESA_EXTENSION_OVERRIDE=" << extensions;

    ASSERT_TRUE(openGLTestContext(16, 16)) << glTestContextError();
    EXPECT_EQ(loadGL2(), lowered->lacks);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(readBackBufferRGB(8, 8, 1, 1), (std::vector<uint8_t>{255, 0, 0}));
    closeGLTestContext();
}

} // namespace
