// Before any header that brings the system's GL 1.1 declarations.
#include "platform/gl2.h"

#include "scene/shader_passes.h"

namespace {

// Hands the parts over as separate null-terminated strings, which GL joins in order, so shared
// pieces can precede a shader's own text. A shader that doesn't compile is deleted and 0 returned.
GLuint compiled(GLenum kind, std::initializer_list<const char*> parts)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.begin(), nullptr);
    glCompileShader(shader);
    GLint done = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
    if (done != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// Has to be the first part of a shader, since GLSL allows only comments and white space ahead of
// #version.
const char* const glslVersion = "#version 120\n";

// sRGB (IEC 61966-2-1) decoded to light and encoded back, clamped.
const char* const glslLightFunctions = R"(
vec3 lightOf(vec3 value)
{
    return mix(value / 12.92, pow((value + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), value));
}
vec3 displayValueOf(vec3 light)
{
    light = clamp(light, 0.0, 1.0);
    return mix(12.92 * light, 1.055 * pow(light, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), light));
}
)";

// Pixel for pixel: a fragment at gl_FragCoord (a pixel centre) takes the
// texel under it from a texture of the viewport's size.
const char* const fullFrameVertexShader = R"(
void main() { gl_Position = gl_Vertex; }
)";

// Both shaders are compiled before either is tested, so when one fails the other is still deleted
// below; glDeleteShader ignores 0. Returns 0 if compiling or linking fails, otherwise a program
// the caller owns.
unsigned programOf(std::initializer_list<const char*> vertexParts, std::initializer_list<const char*> fragmentParts)
{
    const GLuint vertex = compiled(GL_VERTEX_SHADER, vertexParts);
    const GLuint fragment = compiled(GL_FRAGMENT_SHADER, fragmentParts);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Attached shaders live on with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// Allocates storage with undefined contents, so a pass must write or clear it before it is read.
// The attribute push gives the caller its texture binding back.
unsigned passTexture(int width, int height, int format, unsigned type)
{
    glPushAttrib(GL_TEXTURE_BIT);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 exists, and the default minifying filter expects mipmaps, which would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, type, nullptr);
    glPopAttrib();
    return texture;
}

namespace {

// A framebuffer of up to two colour textures, drawn into together
// (gl_FragData[0] and [1]), and a depth renderbuffer where `depth` is not 0.
unsigned framebufferWith(unsigned first, unsigned second, unsigned depth)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, first, 0);
    if (second) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, second, 0);
        const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        // The draw buffer list is kept by the framebuffer object, so setting it once here serves
        // each later bind.
        glDrawBuffers(2, buffers);
    }
    if (depth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The window's framebuffer is bound again on success and failure alike, so callers must bind
    // the new one before drawing into it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        glDeleteFramebuffers(1, &framebuffer);
    return complete ? framebuffer : 0;
}

} // namespace

unsigned framebufferOf(unsigned texture, unsigned depth) { return framebufferWith(texture, 0, depth); }

unsigned framebufferOfBoth(unsigned first, unsigned second) { return framebufferWith(first, second, 0); }

// The scene sets no program and draws into the window's framebuffer, so
// the program, the textures of the units and the attributes are all the
// pass changes.
void drawPass(unsigned program, std::initializer_list<unsigned> textures, int width, int height, bool adding)
{
    // Covers the enables, blending, viewport and texture bindings, but not the current program,
    // which is why that is set back to 0 by hand below.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    for (GLenum capability : {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE})
        glDisable(capability);
    if (adding) {
        glEnable(GL_BLEND);
        // Plain sum with what the target holds: 0.25 drawn over 0.5 gives 0.75.
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);
    // List order decides the unit: the first texture goes to unit 0, the second to unit 1, and the
    // program's sampler uniforms must hold those numbers.
    GLenum unit = GL_TEXTURE0;
    for (unsigned texture : textures) {
        glActiveTexture(unit++);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glUseProgram(program);
    // The corners are already clip coordinates, so with fullFrameVertexShader the quad fills the
    // viewport whatever the matrices hold.
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glPopAttrib();
}

// Copies from the bottom-left corner into storage the texture must already have, at least width x
// height. The window's framebuffer must be bound, as GL_BACK names no buffer of a framebuffer
// object.
void copyBackBufferInto(unsigned texture, int width, int height)
{
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, texture);
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    glPopAttrib();
}

// Clears the framebuffer now bound. The pushed group holds both clear colour and colour mask, so
// the scene's own values return afterwards.
void clearColourTo(float red, float green, float blue, float alpha)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(red, green, blue, alpha);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

// glUniform writes to the current program, hence the bind. The value stays with the program, so it
// can be set ahead of drawPass. A name the linked program lacks gives location -1, which GL
// silently ignores.
void setUniform(unsigned program, const char* name, int value)
{
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, name), value);
    glUseProgram(0);
}

// The argument's type picks the overload, and GL rejects an integer sent to a float uniform, so
// pass 1.0f rather than 1.
void setUniform(unsigned program, const char* name, float value)
{
    glUseProgram(program);
    glUniform1f(glGetUniformLocation(program, name), value);
    glUseProgram(0);
}

void setUniform(unsigned program, const char* name, float x, float y)
{
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, name), x, y);
    glUseProgram(0);
}
