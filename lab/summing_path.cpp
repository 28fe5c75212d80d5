/*
 * Chooses how an accumulating technique sums its renderings and returns the summing function with
 * the name of its path, which is empty where the framebuffers cannot be created.
 */
#include "lab/summing_path.h"

#include <cstdio>
#include <vector>

SummingPath summingPathOf(const LabTechnique& technique, FramebufferAccumulator& framebuffers)
{
    if (technique.kind == TechniqueKind::Accumulation) {
        if (accumulationBufferAddsExactly())
            return {accumulateInBuffer, "glAccum"};
        std::printf("%s: the display has no accumulation buffer that adds exactly; summing on the CPU\n", technique.id);
        return {accumulateOnCpu, "readback"};
    }
    if (!availableOrSaid(technique, framebuffers.create(frameWidth, frameHeight)))
        return {};
    const FramebufferSum sum =
        technique.kind == TechniqueKind::FloatAccumulation ? FramebufferSum::FloatLight : FramebufferSum::EightBitBlend;
    // The lambda holds `framebuffers` by reference, so the accumulator must outlive the returned
    // path; `sum` is copied.
    return {[&framebuffers, sum](const std::vector<double>& ages, double scale, const DrawRendering& draw) {
                return accumulateIn(framebuffers, sum, ages, scale, draw);
            },
            sum == FramebufferSum::FloatLight ? "float32 framebuffer" : "8-bit framebuffer"};
}
