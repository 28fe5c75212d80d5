// Before any header that brings the system's GL 1.1 declarations.
#include "platform/gl2.h"

#include "scene/float_accumulation.h"

#include <algorithm>

#include "scene/shader_passes.h"

namespace {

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

} // namespace

FramebufferAccumulator::~FramebufferAccumulator() { release(); }

void FramebufferAccumulator::release()
{
    // A context without them has none of the calls below to make.
    if (!contextHasPasses)
        return;
    // GL ignores the name 0 in these deletions, so this also clears up after a create that stopped
    // halfway.
    glDeleteProgram(addProgram);
    glDeleteProgram(resolveProgram);
    glDeleteFramebuffers(1, &floatFramebuffer);
    glDeleteFramebuffers(1, &eightBitFramebuffer);
    glDeleteTextures(1, &renderingTexture);
    glDeleteTextures(1, &floatTexture);
    glDeleteTextures(1, &eightBitTexture);
    renderingTexture = floatTexture = floatFramebuffer = eightBitTexture = eightBitFramebuffer = 0;
    addProgram = resolveProgram = 0;
    // With the flag down, a second release, such as the destructor's, makes no GL calls.
    contextHasPasses = false;
}

std::string FramebufferAccumulator::create(int newWidth, int newHeight)
{
    release();
    const std::string lacks = loadGL2();
    if (!lacks.empty())
        return lacks;
    // Set before anything is made, so that release deletes whatever a failure further down leaves
    // behind.
    contextHasPasses = true;
    // The textures, the copies and the shaders' size all use these stored sides rather than the
    // arguments, so they agree.
    width = passSide(newWidth);
    height = passSide(newHeight);
    renderingTexture = passTexture(width, height, GL_RGBA8, GL_UNSIGNED_BYTE);
    floatTexture = passTexture(width, height, GL_RGBA32F_ARB, GL_FLOAT);
    eightBitTexture = passTexture(width, height, GL_RGBA8, GL_UNSIGNED_BYTE);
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
    // Both shaders divide gl_FragCoord by size to find their texel. A program keeps its uniforms,
    // so once per create is enough.
    for (GLuint program : {addProgram, resolveProgram})
        setUniform(program, "size", static_cast<float>(width), static_cast<float>(height));
    return "";
}

void FramebufferAccumulator::setAdding(double share, bool inLight)
{
    setUniform(addProgram, "share", static_cast<float>(share));
    setUniform(addProgram, "inLight", inLight ? 1 : 0);
}

void FramebufferAccumulator::accumulate(FramebufferSum sum, const std::vector<double>& ages, double scale,
                                        const std::function<void(double age)>& draw)
{
    const bool inLight = sum == FramebufferSum::FloatLight;
    const GLuint sumInto = inLight ? floatFramebuffer : eightBitFramebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, sumInto);
    // Each pass adds to what the framebuffer holds, so the last frame's sum has to go first.
    clearColourTo(0.0f, 0.0f, 0.0f, 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    setAdding(scale / static_cast<double>(ages.size()), inLight);
    for (double age : ages) {
        draw(age);
        copyBackBufferInto(renderingTexture, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, sumInto);
        drawPass(addProgram, {renderingTexture}, width, height, true);
        // The next draw and copy work on the back buffer, and so does the closing pass after the
        // loop.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Once into the back buffer: encoded from light, or copied level for level.
    if (inLight) {
        drawPass(resolveProgram, {floatTexture}, width, height, false);
    } else {
        // The 8-bit sum already holds display values, so the adding shader serves as a plain copy:
        // full share, no decoding. The next accumulate sets its own share again.
        setAdding(1.0, false);
        drawPass(addProgram, {eightBitTexture}, width, height, false);
    }
}

std::vector<double> agesOver(double from, double exposure, int renderings)
{
    std::vector<double> ages;
    // An exposure of 0.04 from 0 in four renderings gives 0.005, 0.015, 0.025 and 0.035. A count
    // of zero or less gives an empty list.
    for (int rendering = 0; rendering < renderings; ++rendering)
        ages.push_back(from + (rendering + 0.5) * exposure / renderings);
    return ages;
}

std::vector<double> agesFromFrame(double from, double exposure, int renderings)
{
    std::vector<double> ages;
    // The same 0.04 in four gives 0, 0.01, 0.02 and 0.03: the full exposure is never reached.
    for (int rendering = 0; rendering < renderings; ++rendering)
        ages.push_back(from + rendering * exposure / renderings);
    return ages;
}

std::string FloatAccumulationTechnique::create(int width, int height)
{
    const std::string lacks = sums.create(width, height);
    // After a failure draw still works, but without the sum.
    ready = lacks.empty();
    return lacks;
}

void FloatAccumulationTechnique::draw(const TechniqueFrame& frame)
{
    const auto rendering = [&frame](double age) { drawRendering(frame, age); };
    if (!ready) {
        // One rendering at the frame's own time goes straight to the back buffer, without blur.
        rendering(0.0);
        return;
    }
    // A negative exposure counts as 0, which puts every rendering at age 0, and at least one
    // rendering is kept so that accumulate has an age to divide by.
    const std::vector<double> ages =
        agesFromFrame(0.0, std::max(frame.controls.exposure, 0.0), std::max(frame.controls.renderings, 1));
    sums.accumulate(FramebufferSum::FloatLight, ages, 1.0, rendering);
}
