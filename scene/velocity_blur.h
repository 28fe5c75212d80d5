#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/technique.h"

// Post-process velocity blur as real-time engines do it, after McGuire,
// Hennessy, Bukowski and Osman, "A Reconstruction Filter for Plausible
// Motion Blur" (I3D 2012): one rendering of the model and, for each pixel,
// half of its screen-space motion over the exposure clamped to the tile
// size; the largest velocity of each tile, the largest of each tile's
// 3 x 3 neighbourhood, then a gather of `samples` taps along the
// neighbourhood's velocity, each weighted by depth and by how far each
// pixel's own motion reaches. The gather averages linear light (the
// framebuffer's values taken as sRGB), as an engine blurs before it maps
// tones for the display. Needs the shader passes (shader_passes.h).
// Where the one rendering lies in the exposure: at its middle, each pixel
// smeared both ways (the paper's filter), or at its end, the frame's own
// time, each pixel smeared back along the way it came.
enum class Shutter { AroundRendering, EndsAtRendering };

struct VelocityBlurSetting {
    // Taps of the gather, the pixel's own included; odd.
    int samples = 15;
    // The side of a tile in pixels, and the longest half-motion kept.
    int tileSize = 20;
    Shutter shutter = Shutter::AroundRendering;
};

// A pixel of the velocity buffer: half of its motion over the exposure in
// pixels (x to the right, y up) and its distance from the eye in the
// scene's units; where the model is not, none and the far plane.
struct VelocityPixel {
    float x = 0.0f;
    float y = 0.0f;
    float distance = 0.0f;
};

// Two surfaces this near in depth count as one; a twentieth of the model's
// size (0.9 units), so that the faces meeting at an edge do.
constexpr float velocitySoftDepth = 0.05f;
// What the velocity buffer holds where the model is not.
constexpr float velocityFarDistance = 100.0f;

class VelocityBlur {
public:
    VelocityBlur() = default;
    VelocityBlur(const VelocityBlur&) = delete;
    VelocityBlur& operator=(const VelocityBlur&) = delete;
    ~VelocityBlur();

    // Makes its buffers and shaders for frames of `width` x `height` pixels
    // from the back buffer's lower left, again for a new size; returns what
    // the context lacks, empty when they are ready.
    std::string create(int width, int height);

    // The back buffer, as drawn so far, as the colour to blur.
    void takeColour();
    // Velocities of the model as `drawModel` draws it, its projection and
    // the model-view `now` loaded, for a motion from the model-view `start`
    // to `end` (each a rotation and a translation, as a camera and a turn
    // make), clamped to `tileSize` pixels.
    void drawVelocities(const std::function<void()>& drawModel, const Matrix4& now, const Matrix4& start,
                        const Matrix4& end, int tileSize);
    // A colour (RGB, the whole frame, bottom row first) and velocities of
    // one's own, for synthetic cases.
    void loadColour(const std::vector<uint8_t>& frame);
    void loadVelocities(const std::vector<VelocityPixel>& frame);
    std::vector<VelocityPixel> readVelocities() const;
    // The three passes; the blurred frame into the back buffer.
    void reconstruct(const VelocityBlurSetting& setting);

private:
    void release();
    void makeTiles(int tileSize);

    int width = 0;
    int height = 0;

    // GL names; 0 for none.
    unsigned colourTexture = 0;
    unsigned velocityTexture = 0;
    unsigned depthBuffer = 0;
    unsigned velocityFramebuffer = 0;
    unsigned tileMaxTexture = 0;
    unsigned tileMaxFramebuffer = 0;
    unsigned neighbourMaxTexture = 0;
    unsigned neighbourMaxFramebuffer = 0;
    unsigned velocityProgram = 0;
    unsigned tileMaxProgram = 0;
    unsigned neighbourMaxProgram = 0;
    unsigned gatherProgram = 0;
    int tilesMadeFor = 0;
    // Whether the context has the shader passes' calls at all.
    bool contextHasPasses = false;
};

// The age of the rendering within an exposure: its middle, or 0 where the
// exposure ends at the rendering.
double renderingAge(const VelocityBlurSetting& setting, double exposure);

// Velocity blur as the program shows it, as real-time engines do: the one
// rendering at the frame's own time, each pixel's motion from its place
// `controls.exposure` seconds before (modelViewAt) to its place now, the
// gather behind it (Shutter::EndsAtRendering) with `controls.taps` taps
// over tiles of `controls.tileSize` pixels.
class VelocityBlurTechnique final : public Technique {
public:
    std::string create(int width, int height) override;
    void restart() override {}
    void draw(const TechniqueFrame& frame) override;

    // The buffers of the last frame, its velocities among them.
    const VelocityBlur& buffers() const { return blur; }

private:
    VelocityBlur blur;
    bool ready = false;
};
