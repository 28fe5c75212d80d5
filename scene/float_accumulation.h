#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/technique.h"

// The accumulation method as a GPU does it now: each rendering, drawn in
// the back buffer as the program draws it, copied on the GPU into a texture
// and added at an equal share into a framebuffer object of 32-bit floats in
// linear light (its values decoded as sRGB), the sum encoded once into the
// back buffer; no read-back, no rounding on the way. And the same
// renderings blended at an equal share into an 8-bit framebuffer object, in
// display values, as an 8-bit framebuffer can: every share is rounded to a
// level. (The renderings are copied rather than drawn into a framebuffer
// object of their own: on llvmpipe the model drawn there differs from the
// window's picture at some hundred pixels.)
enum class FramebufferSum { FloatLight, EightBitBlend };

// Its framebuffers, textures and shaders, in the current context.
class FramebufferAccumulator {
public:
    FramebufferAccumulator() = default;
    FramebufferAccumulator(const FramebufferAccumulator&) = delete;
    FramebufferAccumulator& operator=(const FramebufferAccumulator&) = delete;
    ~FramebufferAccumulator();

    // Makes them for frames of `width` x `height` pixels from the back
    // buffer's lower left, again for a new size; returns what the context
    // lacks, empty when they are ready.
    std::string create(int width, int height);
    // Draws each rendering of `ages` with `draw` into the back buffer and
    // adds it at an equal share of `scale`; the sum is left in the back
    // buffer.
    void accumulate(FramebufferSum sum, const std::vector<double>& ages, double scale,
                    const std::function<void(double age)>& draw);

private:
    void release();
    void setAdding(double share, bool inLight);

    int width = 0;
    int height = 0;
    // GL names; 0 for none.
    unsigned renderingTexture = 0;
    unsigned floatTexture = 0;
    unsigned floatFramebuffer = 0;
    unsigned eightBitTexture = 0;
    unsigned eightBitFramebuffer = 0;
    unsigned addProgram = 0;
    unsigned resolveProgram = 0;
    // Whether the context has the shader passes' calls at all.
    bool contextHasPasses = false;
};

// The float sum as the program shows it: `controls.renderings` renderings
// spread evenly over the exposure ending at the frame, the newest at the
// frame's own time (ages 0, E / N, ... (N - 1) E / N), summed in light.
class FloatAccumulationTechnique final : public Technique {
public:
    std::string create(int width, int height) override;
    void restart() override {}
    void draw(const TechniqueFrame& frame) override;

private:
    FramebufferAccumulator sums;
    bool ready = false;
};

// The ages of `renderings` renderings spread over an exposure, counted from
// `from`: the middle of each of as many equal parts (the exposure's own
// centre for one), or the start of each, so that the newest is at `from`,
// the frame's own time (the same spacing, half a part sooner).
std::vector<double> agesOver(double from, double exposure, int renderings);
std::vector<double> agesFromFrame(double from, double exposure, int renderings);
