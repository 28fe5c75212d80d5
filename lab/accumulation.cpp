#include "lab/accumulation.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/gl.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames timed for the figure; the last one is kept.
constexpr int timedRepeats = 3;

double ageOf(int rendering, int renderings, double exposure)
{
    return (rendering + 0.5) * exposure / renderings;
}

void accumulateInBuffer(LabScene& lab, const Motion& motion, double exposure, int renderings)
{
    const float share = 1.0f / static_cast<float>(renderings);
    for (int rendering = 0; rendering < renderings; ++rendering) {
        lab.drawStill(anglesAt(motion, ageOf(rendering, renderings, exposure)));
        glAccum(rendering == 0 ? GL_LOAD : GL_ACCUM, share);
    }
    glAccum(GL_RETURN, 1.0f);
}

void accumulateOnCpu(LabScene& lab, const Motion& motion, double exposure, int renderings)
{
    const size_t values = static_cast<size_t>(frameWidth) * frameHeight * 3;
    std::vector<uint32_t> sum(values, 0);
    std::vector<uint8_t> rendered(values);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    for (int rendering = 0; rendering < renderings; ++rendering) {
        lab.drawStill(anglesAt(motion, ageOf(rendering, renderings, exposure)));
        glReadPixels(0, 0, frameWidth, frameHeight, GL_RGB, GL_UNSIGNED_BYTE, rendered.data());
        for (size_t i = 0; i < values; ++i)
            sum[i] += rendered[i];
    }
    const auto count = static_cast<uint32_t>(renderings);
    for (size_t i = 0; i < values; ++i)
        rendered[i] = static_cast<uint8_t>((sum[i] + count / 2) / count);
    // The frame ends in the overlay's projection, with the depth test off;
    // drawn pixels would be textured and blended like any fragment.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glRasterPos2i(0, 0);
    glDrawPixels(frameWidth, frameHeight, GL_RGB, GL_UNSIGNED_BYTE, rendered.data());
    glEnable(GL_TEXTURE_2D);
}

void accumulateOnCpuOrInBuffer(LabScene& lab, const Motion& motion, double exposure, int renderings, bool inBuffer)
{
    if (inBuffer)
        accumulateInBuffer(lab, motion, exposure, renderings);
    else
        accumulateOnCpu(lab, motion, exposure, renderings);
}

} // namespace

bool accumulationBufferAddsExactly()
{
    GLint redBits = 0;
    glGetIntegerv(GL_ACCUM_RED_BITS, &redBits);
    if (redBits <= 0)
        return false;
    // Half of a dark and half of a light picture must give the middle grey.
    // Mesa's llvmpipe offers a buffer whose loads and returns are exact but
    // whose sums are not (0.5 x 0.1 + 0.5 x 0.9 comes back as 0.67); a
    // method measured against exact references cannot use such a buffer.
    glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glAccum(GL_LOAD, 0.5f);
    glClearColor(0.9f, 0.9f, 0.9f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glAccum(GL_ACCUM, 0.5f);
    glAccum(GL_RETURN, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    uint8_t grey[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, grey);
    return grey[0] >= 127 && grey[0] <= 128 && grey[1] >= 127 && grey[1] <= 128 && grey[2] >= 127 && grey[2] <= 128;
}

AccumulationFrame renderAccumulation(LabScene& lab, const Motion& motion, double exposure, int renderings,
                                     bool inBuffer)
{
    AccumulationFrame result;
    result.usedAccumulationBuffer = inBuffer;
    // One frame first, untimed, so the timed ones find the pictures' memory
    // and the model's textures warm.
    accumulateOnCpuOrInBuffer(lab, motion, exposure, renderings, result.usedAccumulationBuffer);
    lab.present();
    double seconds = 0.0;
    for (int repeat = 0; repeat < timedRepeats; ++repeat) {
        const Clock::time_point begin = Clock::now();
        accumulateOnCpuOrInBuffer(lab, motion, exposure, renderings, result.usedAccumulationBuffer);
        // The lab's read-back of the last frame is no part of its cost.
        const Clock::time_point drawn = Clock::now();
        if (repeat == timedRepeats - 1)
            result.picture = readComparedPicture();
        const Clock::time_point read = Clock::now();
        lab.present();
        seconds += std::chrono::duration<double>(Clock::now() - begin - (read - drawn)).count();
    }
    result.msPerFrame = 1e3 * seconds / timedRepeats;
    return result;
}
