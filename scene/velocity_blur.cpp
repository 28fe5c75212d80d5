// Before any header that brings the system's GL 1.1 declarations.
#include "platform/gl2.h"

#include "scene/velocity_blur.h"

#include <algorithm>

#include "scene/shader_passes.h"

namespace {

// Each vertex where the rotation of the exposure's start and end would put
// it, as clip coordinates; the fragment divides, so the velocity is exact
// across a face under the perspective.
const char* const velocityVertexShader = R"(
uniform mat4 startFromNow;
uniform mat4 endFromNow;
varying vec4 startClip;
varying vec4 endClip;
varying float distance;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    gl_Position = ftransform();
    startClip = gl_ProjectionMatrix * (startFromNow * eye);
    endClip = gl_ProjectionMatrix * (endFromNow * eye);
    distance = -eye.z;
}
)";

// Half the motion in pixels, its length kept between half a pixel and the
// tile size (no motion stays none).
const char* const velocityFragmentShader = R"(
uniform vec2 size;
uniform float radius;
varying vec4 startClip;
varying vec4 endClip;
varying float distance;
void main()
{
    vec2 halfMotion = 0.25 * (endClip.xy / endClip.w - startClip.xy / startClip.w) * size;
    float reach = length(halfMotion);
    if (reach > 0.0)
        halfMotion *= clamp(reach, 0.5, radius) / reach;
    gl_FragColor = vec4(halfMotion, distance, 1.0);
}
)";

const char* const longerFunction = R"(
vec2 longer(vec2 a, vec2 b) { return dot(b, b) > dot(a, a) ? b : a; }
)";

// The longest velocity of the tile's pixels.
const char* const tileMaxShader = R"(
uniform sampler2D velocity;
uniform vec2 size;
uniform float tileSize;
void main()
{
    vec2 corner = floor(gl_FragCoord.xy) * tileSize;
    vec2 largest = vec2(0.0);
    for (float dy = 0.5; dy < tileSize; dy += 1.0)
        for (float dx = 0.5; dx < tileSize; dx += 1.0)
            largest = longer(largest, texture2D(velocity, min(corner + vec2(dx, dy), size - 0.5) / size).rg);
    gl_FragColor = vec4(largest, 0.0, 0.0);
}
)";

// The longest of the largest velocities of the tile and its neighbours up
// to `reach` tiles away.
const char* const neighbourMaxShader = R"(
uniform sampler2D tileMax;
uniform vec2 tiles;
uniform float reach;
void main()
{
    vec2 largest = vec2(0.0);
    for (float dy = -reach; dy <= reach; dy += 1.0)
        for (float dx = -reach; dx <= reach; dx += 1.0)
            largest = longer(largest, texture2D(tileMax, (floor(gl_FragCoord.xy) + vec2(dx, dy) + 0.5) / tiles).rg);
    gl_FragColor = vec4(largest, 0.0, 0.0);
}
)";

// The paper's reconstruction: taps spread evenly over the neighbourhood's
// velocity from -1 to 1, jittered per pixel, the pixel's own tap weighted
// by the inverse of its speed. A tap counts where it lies in front and its
// own motion reaches the pixel (a blurred foreground over anything), where
// it lies behind and the pixel's motion reaches it (the background seen
// through a blurred pixel), and where both move across each other. A still
// pixel counts as moving half a pixel, the paper's lower clamp, so that
// its own tap has a finite weight. Where nothing in the neighbourhood moves
// half a pixel the frame is left as it is. With `behind` 1 the rendering is
// the exposure's newest and each pixel's smear lies behind it, from where
// it is back to where it was (its centre one velocity back): the taps lie
// ahead of the pixel, up to a whole motion, and every distance is taken to
// the centre of the smear it tests; with 0 the smears centre on the pixels.
const char* const gatherShader = R"(
uniform sampler2D colour;
uniform sampler2D velocity;
uniform sampler2D neighbourMax;
uniform vec2 size;
uniform vec2 tiles;
uniform float tileSize;
uniform int samples;
uniform float softDepth;
uniform float behind;
float cone(float distance, float speed) { return clamp(1.0 - distance / speed, 0.0, 1.0); }
float cylinder(float distance, float speed) { return 1.0 - smoothstep(0.95 * speed, 1.05 * speed, distance); }
float inFront(float a, float b) { return clamp(1.0 - (a - b) / softDepth, 0.0, 1.0); }
float speedOf(vec2 v) { return max(length(v), 0.5); }
void main()
{
    vec2 x = gl_FragCoord.xy;
    vec3 colourX = texture2D(colour, x / size).rgb;
    vec2 largest = texture2D(neighbourMax, (floor(x / tileSize) + 0.5) / tiles).rg;
    if (length(largest) <= 0.505) {
        gl_FragColor = vec4(colourX, 0.0);
        return;
    }
    vec3 velocityX = texture2D(velocity, x / size).rgb;
    float speedX = speedOf(velocityX.rg);
    float weight = 1.0 / speedX;
    vec3 sum = weight * lightOf(colourX);
    // Interleaved gradient noise (Jimenez 2014): -0.5 to 0.5, the same each frame.
    float jitter = fract(52.9829189 * fract(dot(floor(x), vec2(0.06711056, 0.00583715)))) - 0.5;
    vec2 centre = x + behind * largest;
    for (int i = 0; i < samples; ++i) {
        if (behind == 0.0 && i == (samples - 1) / 2)
            continue;
        float t = mix(-1.0, 1.0, (float(i) + jitter + 1.0) / (float(samples) + 1.0));
        vec2 y = floor(centre + largest * t) + 0.5;
        vec3 velocityY = texture2D(velocity, y / size).rgb;
        float speedY = speedOf(velocityY.rg);
        float distanceY = length(y - x - behind * velocityY.rg);
        float distanceX = length(y - x - behind * velocityX.rg);
        float tap = inFront(velocityY.b, velocityX.b) * cone(distanceY, speedY) +
                    inFront(velocityX.b, velocityY.b) * cone(distanceX, speedX) +
                    cylinder(distanceY, speedY) * cylinder(distanceX, speedX) * 2.0;
        weight += tap;
        sum += tap * lightOf(texture2D(colour, y / size).rgb);
    }
    gl_FragColor = vec4(displayValueOf(sum / weight), 0.0);
}
)";

int tilesAcross(int pixels, int tileSize) { return (pixels + tileSize - 1) / tileSize; }

Matrix4 product(const Matrix4& a, const Matrix4& b)
{
    Matrix4 result{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                result[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    return result;
}

// The inverse of a rotation followed by a translation: the transposed
// rotation, and the translation turned back.
Matrix4 rigidInverse(const Matrix4& m)
{
    Matrix4 inverse{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            inverse[column * 4 + row] = m[row * 4 + column];
    for (int row = 0; row < 3; ++row)
        inverse[12 + row] = -(inverse[row] * m[12] + inverse[4 + row] * m[13] + inverse[8 + row] * m[14]);
    inverse[15] = 1.0f;
    return inverse;
}

void deleteFramebuffer(unsigned& framebuffer)
{
    glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
}

void deleteTexture(unsigned& texture)
{
    glDeleteTextures(1, &texture);
    texture = 0;
}

} // namespace

VelocityBlur::~VelocityBlur() { release(); }

void VelocityBlur::release()
{
    // A context without them has none of the calls below to make.
    if (!contextHasPasses)
        return;
    for (unsigned* program : {&velocityProgram, &tileMaxProgram, &neighbourMaxProgram, &gatherProgram}) {
        glDeleteProgram(*program);
        *program = 0;
    }
    for (unsigned* framebuffer : {&velocityFramebuffer, &tileMaxFramebuffer, &neighbourMaxFramebuffer})
        deleteFramebuffer(*framebuffer);
    for (unsigned* texture : {&colourTexture, &velocityTexture, &tileMaxTexture, &neighbourMaxTexture})
        deleteTexture(*texture);
    glDeleteRenderbuffers(1, &depthBuffer);
    depthBuffer = 0;
    tilesMadeFor = 0;
    contextHasPasses = false;
}

std::string VelocityBlur::create(int newWidth, int newHeight)
{
    release();
    const std::string lacks = loadGL2();
    if (!lacks.empty())
        return lacks;
    contextHasPasses = true;
    width = passSide(newWidth);
    height = passSide(newHeight);
    colourTexture = passTexture(width, height, GL_RGBA8, GL_UNSIGNED_BYTE);
    velocityTexture = passTexture(width, height, GL_RGBA32F_ARB, GL_FLOAT);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    velocityFramebuffer = framebufferOf(velocityTexture, depthBuffer);
    if (!velocityFramebuffer)
        return "a framebuffer object with a 32-bit float colour texture and a depth buffer";

    velocityProgram = programOf({glslVersion, velocityVertexShader}, {glslVersion, velocityFragmentShader});
    tileMaxProgram = programOf({glslVersion, fullFrameVertexShader}, {glslVersion, longerFunction, tileMaxShader});
    neighbourMaxProgram =
        programOf({glslVersion, fullFrameVertexShader}, {glslVersion, longerFunction, neighbourMaxShader});
    gatherProgram =
        programOf({glslVersion, fullFrameVertexShader}, {glslVersion, glslLightFunctions, gatherShader});
    if (!velocityProgram || !tileMaxProgram || !neighbourMaxProgram || !gatherProgram)
        return "GLSL 1.20 shaders that compile";
    for (unsigned program : {velocityProgram, tileMaxProgram, gatherProgram})
        setUniform(program, "size", static_cast<float>(width), static_cast<float>(height));
    setUniform(gatherProgram, "velocity", 1);
    setUniform(gatherProgram, "neighbourMax", 2);
    setUniform(gatherProgram, "softDepth", velocitySoftDepth);
    return "";
}

void VelocityBlur::makeTiles(int tileSize)
{
    if (tilesMadeFor == tileSize)
        return;
    deleteFramebuffer(tileMaxFramebuffer);
    deleteFramebuffer(neighbourMaxFramebuffer);
    deleteTexture(tileMaxTexture);
    deleteTexture(neighbourMaxTexture);
    const int across = tilesAcross(width, tileSize);
    const int down = tilesAcross(height, tileSize);
    tileMaxTexture = passTexture(across, down, GL_RGBA32F_ARB, GL_FLOAT);
    neighbourMaxTexture = passTexture(across, down, GL_RGBA32F_ARB, GL_FLOAT);
    tileMaxFramebuffer = framebufferOf(tileMaxTexture);
    neighbourMaxFramebuffer = framebufferOf(neighbourMaxTexture);
    for (unsigned program : {neighbourMaxProgram, gatherProgram})
        setUniform(program, "tiles", static_cast<float>(across), static_cast<float>(down));
    for (unsigned program : {tileMaxProgram, gatherProgram})
        setUniform(program, "tileSize", static_cast<float>(tileSize));
    tilesMadeFor = tileSize;
}

void VelocityBlur::takeColour() { copyBackBufferInto(colourTexture, width, height); }

void VelocityBlur::drawVelocities(const std::function<void()>& drawModel, const Matrix4& now, const Matrix4& start,
                                  const Matrix4& end, int tileSize)
{
    const Matrix4 toNow = rigidInverse(now);
    const Matrix4 startFromNow = product(start, toNow);
    const Matrix4 endFromNow = product(end, toNow);

    glBindFramebuffer(GL_FRAMEBUFFER, velocityFramebuffer);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, velocityFarDistance, 0.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    for (GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_ALPHA_TEST, GL_SCISSOR_TEST})
        glDisable(capability);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    glUseProgram(velocityProgram);
    glUniformMatrix4fv(glGetUniformLocation(velocityProgram, "startFromNow"), 1, GL_FALSE, startFromNow.data());
    glUniformMatrix4fv(glGetUniformLocation(velocityProgram, "endFromNow"), 1, GL_FALSE, endFromNow.data());
    glUniform1f(glGetUniformLocation(velocityProgram, "radius"), static_cast<float>(tileSize));
    drawModel();
    glUseProgram(0);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void VelocityBlur::loadColour(const std::vector<uint8_t>& frame)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (size_t pixel = 0; pixel * 3 < frame.size() && pixel * 4 < rgba.size(); ++pixel)
        for (size_t channel = 0; channel < 3; ++channel)
            rgba[pixel * 4 + channel] = frame[pixel * 3 + channel];
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPopAttrib();
}

void VelocityBlur::loadVelocities(const std::vector<VelocityPixel>& frame)
{
    std::vector<float> rgba(static_cast<size_t>(width) * height * 4, 0.0f);
    for (size_t pixel = 0; pixel < frame.size() && pixel * 4 < rgba.size(); ++pixel) {
        rgba[pixel * 4] = frame[pixel].x;
        rgba[pixel * 4 + 1] = frame[pixel].y;
        rgba[pixel * 4 + 2] = frame[pixel].distance;
    }
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, velocityTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_FLOAT, rgba.data());
    glPopAttrib();
}

std::vector<VelocityPixel> VelocityBlur::readVelocities() const
{
    std::vector<float> rgba(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, velocityFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<VelocityPixel> frame(rgba.size() / 4);
    for (size_t pixel = 0; pixel < frame.size(); ++pixel)
        frame[pixel] = {rgba[pixel * 4], rgba[pixel * 4 + 1], rgba[pixel * 4 + 2]};
    return frame;
}

void VelocityBlur::reconstruct(const VelocityBlurSetting& setting)
{
    makeTiles(setting.tileSize);
    const int across = tilesAcross(width, setting.tileSize);
    const int down = tilesAcross(height, setting.tileSize);
    glBindFramebuffer(GL_FRAMEBUFFER, tileMaxFramebuffer);
    drawPass(tileMaxProgram, {velocityTexture}, across, down, false);
    // A smear behind its pixel reaches a whole motion, up to two tiles.
    const bool behind = setting.shutter == Shutter::EndsAtRendering;
    glBindFramebuffer(GL_FRAMEBUFFER, neighbourMaxFramebuffer);
    setUniform(neighbourMaxProgram, "reach", behind ? 2.0f : 1.0f);
    drawPass(neighbourMaxProgram, {tileMaxTexture}, across, down, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    setUniform(gatherProgram, "samples", setting.samples);
    setUniform(gatherProgram, "behind", behind ? 1.0f : 0.0f);
    drawPass(gatherProgram, {colourTexture, velocityTexture, neighbourMaxTexture}, width, height, false);
}

double renderingAge(const VelocityBlurSetting& setting, double exposure)
{
    return setting.shutter == Shutter::EndsAtRendering ? 0.0 : exposure / 2.0;
}

std::string VelocityBlurTechnique::create(int width, int height)
{
    const std::string lacks = blur.create(width, height);
    ready = lacks.empty();
    return lacks;
}

void VelocityBlurTechnique::draw(const TechniqueFrame& frame)
{
    drawRendering(frame, 0.0);
    if (!ready)
        return;
    const TechniqueControls& controls = frame.controls;
    const VelocityBlurSetting setting{std::max(controls.taps, 1), std::max(controls.tileSize, 1),
                                      Shutter::EndsAtRendering};
    const Matrix4 now = frame.modelViewAt(0.0);
    blur.takeColour();
    blur.drawVelocities([&frame] { frame.drawModelAt(0.0); }, now,
                        frame.modelViewAt(std::max(controls.exposure, 0.0)), now, setting.tileSize);
    blur.reconstruct(setting);
}
