// Before any header that brings the system's GL 1.1 declarations.
#include "platform/gl2.h"

#include "lab/framebuffer_accumulation.h"

#include <chrono>

#include "lab/gl_passes.h"
#include "lab/picture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A rendering at its share, decoded to light or as it stands.
const char* const addShader = R"(
uniform sampler2D rendering;
uniform vec2 size;
uniform float share;
uniform bool inLight;
void main()
{
    vec3 value = texture2D(rendering, gl_FragCoord.xy / size).rgb;
    gl_FragColor = vec4(share * (inLight ? lightOf(value) : value), 0.0);
}
)";

// The sum of light encoded for the screen.
const char* const resolveShader = R"(
uniform sampler2D sum;
uniform vec2 size;
void main() { gl_FragColor = vec4(displayValueOf(texture2D(sum, gl_FragCoord.xy / size).rgb), 0.0); }
)";

void drawFrameWith(GLuint program, GLuint texture, bool adding)
{
    drawPass(program, {texture}, frameWidth, frameHeight, adding);
}

} // namespace

// GL ignores the name 0 in each of these delete calls, so an object whose create() stopped
// half-way is taken down by the same lines as a complete one. The context that made the names must
// still be current.
FramebufferAccumulator::~FramebufferAccumulator()
{
    // A context without them has none of the calls below to make.
    if (!contextHasPasses)
        return;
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
    const std::string lacks = loadGL2();
    if (!lacks.empty())
        return lacks;
    // Set before the first object is made, so that the destructor also frees what an early return
    // below leaves behind.
    contextHasPasses = true;
    renderingTexture = passTexture(frameWidth, frameHeight, GL_RGBA8, GL_UNSIGNED_BYTE);
    floatTexture = passTexture(frameWidth, frameHeight, GL_RGBA32F_ARB, GL_FLOAT);
    eightBitTexture = passTexture(frameWidth, frameHeight, GL_RGBA8, GL_UNSIGNED_BYTE);
    floatFramebuffer = framebufferOf(floatTexture);
    eightBitFramebuffer = framebufferOf(eightBitTexture);
    if (!floatFramebuffer)
        return "a framebuffer object with a 32-bit float colour texture";
    if (!eightBitFramebuffer)
        return "a framebuffer object with an 8-bit colour texture";

    addProgram = programOf({glslVersion, fullFrameVertexShader}, {glslVersion, glslLightFunctions, addShader});
    resolveProgram = programOf({glslVersion, fullFrameVertexShader}, {glslVersion, glslLightFunctions, resolveShader});
    if (!addProgram || !resolveProgram)
        return "GLSL 1.20 shaders that compile";
    // The size is set once, as both programs only ever draw whole frames. gl_FragCoord lies at
    // pixel centres: at a width of 640 the first pixel reads at 0.5 / 640, the middle of the first
    // texel.
    for (GLuint program : {addProgram, resolveProgram})
        setUniform(program, "size", static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    return "";
}

// Uniforms stay with the program, so one call holds for every rendering added until the next call.
void FramebufferAccumulator::setAdding(double share, bool inLight)
{
    setUniform(addProgram, "share", static_cast<float>(share));
    setUniform(addProgram, "inLight", inLight ? 1 : 0);
}

// Draws each age in the window, adds it to the chosen sum and finally puts that sum into the back
// buffer. `ages` must not be empty, as the share divides by its size.
AccumulationTimes FramebufferAccumulator::accumulate(FramebufferSum sum, const std::vector<double>& ages,
                                                     double scale, const DrawRendering& draw)
{
    const bool inLight = sum == FramebufferSum::FloatLight;
    const GLuint sumInto = inLight ? floatFramebuffer : eightBitFramebuffer;
    AccumulationTimes times;
    Clock::time_point begin = Clock::now();
    // The loop only adds, so the sum has to start from black; the window's framebuffer is bound
    // again before draw() runs.
    glBindFramebuffer(GL_FRAMEBUFFER, sumInto);
    clearColourTo(0.0f, 0.0f, 0.0f, 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // With a scale of 1 and 4 ages each rendering counts 0.25. In the 8-bit sum a level of 40 at a
    // share of 1/100 is 0.4 of a level, which rounds to nothing however many renderings follow.
    setAdding(scale / static_cast<double>(ages.size()), inLight);
    times.summing += secondsToFinish(begin);
    for (double age : ages) {
        begin = Clock::now();
        draw(age);
        times.renderings += secondsToFinish(begin);
        // The clock starts again here, so the copy counts as summing and not as rendering.
        begin = Clock::now();
        // The copy reads the framebuffer bound at the time, so it has to come before the sum's is
        // bound. The saved texture state gives the next draw() the binding the last one left.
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
        // The program still holds the share of a single rendering; a share of 1 without decoding
        // passes the 8-bit sum on unchanged.
        setAdding(1.0, false);
        drawFrameWith(addProgram, eightBitTexture, false);
    }
    times.summing += secondsToFinish(begin);
    return times;
}
