// Before any header that brings the system's GL 1.1 declarations.
#include <epoxy/gl.h>

#include "lab/framebuffer_accumulation.h"

#include <chrono>

#include "lab/picture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Pixel for pixel: a fragment takes the texel under it (gl_FragCoord lies
// at pixel centres), from a texture of the frame's size.
const char* const vertexShader = R"(#version 120
void main() { gl_Position = gl_Vertex; }
)";

// A rendering at its share, decoded to light or as it stands.
const char* const addShader = R"(#version 120
uniform sampler2D rendering;
uniform vec2 size;
uniform float share;
uniform bool inLight;
vec3 lightOf(vec3 value)
{
    return mix(value / 12.92, pow((value + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), value));
}
void main()
{
    vec3 value = texture2D(rendering, gl_FragCoord.xy / size).rgb;
    gl_FragColor = vec4(share * (inLight ? lightOf(value) : value), 0.0);
}
)";

// The sum of light encoded for the screen.
const char* const resolveShader = R"(#version 120
uniform sampler2D sum;
uniform vec2 size;
vec3 displayValueOf(vec3 light)
{
    light = clamp(light, 0.0, 1.0);
    return mix(12.92 * light, 1.055 * pow(light, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), light));
}
void main() { gl_FragColor = vec4(displayValueOf(texture2D(sum, gl_FragCoord.xy / size).rgb), 0.0); }
)";

GLuint compiled(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint done = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
    if (done != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// 0 when it does not compile or link.
GLuint programOf(const char* fragmentSource)
{
    const GLuint vertex = compiled(GL_VERTEX_SHADER, vertexShader);
    const GLuint fragment = compiled(GL_FRAGMENT_SHADER, fragmentSource);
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

GLuint frameTexture(GLint format, GLenum type)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, format, frameWidth, frameHeight, 0, GL_RGBA, type, nullptr);
    return texture;
}

// A framebuffer drawing into `texture`; 0 where the context cannot.
GLuint framebufferOf(GLuint texture)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        glDeleteFramebuffers(1, &framebuffer);
    return complete ? framebuffer : 0;
}

// Draws the whole frame with `program`, sampling `texture`, onto what is
// bound, blending by adding where `adding`. The scene's state is kept:
// the scene sets no program and draws into the window's framebuffer.
void drawFrameWith(GLuint program, GLuint texture, bool adding)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    for (GLenum capability : {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE})
        glDisable(capability);
    if (adding) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, frameWidth, frameHeight);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUseProgram(program);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glUseProgram(0);
    glPopAttrib();
}

void clearBound()
{
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

} // namespace

std::string framebufferAccumulationLacks(int glVersion, const std::function<bool(const char*)>& hasExtension)
{
    if (glVersion < 21)
        return "OpenGL 2.1 (shaders of GLSL 1.20)";
    if (glVersion < 30 && !hasExtension("GL_ARB_framebuffer_object"))
        return "framebuffer objects (OpenGL 3.0 or GL_ARB_framebuffer_object)";
    if (glVersion < 30 && !hasExtension("GL_ARB_texture_float"))
        return "float colour buffers (OpenGL 3.0 or GL_ARB_texture_float)";
    return "";
}

FramebufferAccumulator::~FramebufferAccumulator()
{
    glDeleteProgram(addProgram);
    glDeleteProgram(resolveProgram);
    glDeleteFramebuffers(1, &floatFramebuffer);
    glDeleteFramebuffers(1, &eightBitFramebuffer);
    glDeleteTextures(1, &renderingTexture);
    glDeleteTextures(1, &floatTexture);
    glDeleteTextures(1, &eightBitTexture);
}

std::string FramebufferAccumulator::create()
{
    const std::string lacks = framebufferAccumulationLacks(epoxy_gl_version(), epoxy_has_gl_extension);
    if (!lacks.empty())
        return lacks;
    glPushAttrib(GL_TEXTURE_BIT);
    renderingTexture = frameTexture(GL_RGBA8, GL_UNSIGNED_BYTE);
    floatTexture = frameTexture(GL_RGBA32F, GL_FLOAT);
    eightBitTexture = frameTexture(GL_RGBA8, GL_UNSIGNED_BYTE);
    glPopAttrib();
    floatFramebuffer = framebufferOf(floatTexture);
    eightBitFramebuffer = framebufferOf(eightBitTexture);
    if (!floatFramebuffer)
        return "a framebuffer object with a 32-bit float colour texture";
    if (!eightBitFramebuffer)
        return "a framebuffer object with an 8-bit colour texture";

    addProgram = programOf(addShader);
    resolveProgram = programOf(resolveShader);
    if (!addProgram || !resolveProgram)
        return "GLSL 1.20 shaders that compile";
    for (GLuint program : {addProgram, resolveProgram}) {
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, program == addProgram ? "rendering" : "sum"), 0);
        glUniform2f(glGetUniformLocation(program, "size"), frameWidth, frameHeight);
    }
    glUseProgram(0);
    return "";
}

void FramebufferAccumulator::setAdding(double share, bool inLight)
{
    glUseProgram(addProgram);
    glUniform1f(glGetUniformLocation(addProgram, "share"), static_cast<float>(share));
    glUniform1i(glGetUniformLocation(addProgram, "inLight"), inLight ? 1 : 0);
    glUseProgram(0);
}

AccumulationTimes FramebufferAccumulator::accumulate(FramebufferSum sum, const std::vector<double>& ages,
                                                     double scale, const DrawRendering& draw)
{
    const bool inLight = sum == FramebufferSum::FloatLight;
    const GLuint sumInto = inLight ? floatFramebuffer : eightBitFramebuffer;
    AccumulationTimes times;
    Clock::time_point begin = Clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, sumInto);
    clearBound();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    setAdding(scale / static_cast<double>(ages.size()), inLight);
    times.summing += secondsToFinish(begin);
    for (double age : ages) {
        begin = Clock::now();
        draw(age);
        times.renderings += secondsToFinish(begin);
        begin = Clock::now();
        glPushAttrib(GL_TEXTURE_BIT);
        glBindTexture(GL_TEXTURE_2D, renderingTexture);
        glReadBuffer(GL_BACK);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, frameWidth, frameHeight);
        glPopAttrib();
        glBindFramebuffer(GL_FRAMEBUFFER, sumInto);
        drawFrameWith(addProgram, renderingTexture, true);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        times.summing += secondsToFinish(begin);
    }
    // Once into the back buffer: encoded from light, or copied level for level.
    begin = Clock::now();
    if (inLight) {
        drawFrameWith(resolveProgram, floatTexture, false);
    } else {
        setAdding(1.0, false);
        drawFrameWith(addProgram, eightBitTexture, false);
    }
    times.summing += secondsToFinish(begin);
    return times;
}
