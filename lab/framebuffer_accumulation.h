#pragma once

#include <string>
#include <vector>

#include "lab/accumulation.h"

// The accumulation method as a GPU does it now: each rendering, drawn in
// the window as the program draws it, copied on the GPU into a texture and
// added at an equal share into a framebuffer object of 32-bit floats in
// linear light (its values decoded as sRGB, light.h), the sum encoded once
// into the back buffer; no read-back, no rounding on the way. And the same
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

    // Makes them for frames of the window's size; returns what the context
    // lacks, empty when they are ready.
    std::string create();
    AccumulationTimes accumulate(FramebufferSum sum, const std::vector<double>& ages, double scale,
                                 const DrawRendering& draw);

private:
    void setAdding(double share, bool inLight);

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
