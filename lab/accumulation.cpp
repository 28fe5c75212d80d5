/*
 * Averages full renderings of the scene into one frame and splits the time taken into drawing and
 * summing. Each way of summing draws through a callback and leaves its result in the back buffer.
 * renderAccumulation hands stillsOf to the chosen way, reads the picture back and only then
 * presents it.
 */
#include "lab/accumulation.h"

#include <chrono>
#include <cstdint>

#include "platform/gl.h"

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

// GL calls can return before the GPU has done their work; without glFinish ahead of the clock
// reading, that work would count towards the next span.
double secondsToFinish(Clock::time_point begin)
{
    glFinish();
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

AccumulationTimes timedRenderings(const std::function<void(const DrawRendering&)>& work, const DrawRendering& draw)
{
    AccumulationTimes times;
    Clock::time_point summingFrom = Clock::now();
    // Each call closes the open summing span, times the rendering and opens a new span, so two
    // renderings give three summing spans. The callback refers to locals here, so `work` must not
    // keep it.
    work([&](double age) {
        times.summing += secondsToFinish(summingFrom);
        const Clock::time_point begin = Clock::now();
        draw(age);
        times.renderings += secondsToFinish(begin);
        summingFrom = Clock::now();
    });
    times.summing += secondsToFinish(summingFrom);
    return times;
}

AccumulationTimes accumulateIn(FramebufferAccumulator& framebuffers, FramebufferSum sum,
                               const std::vector<double>& ages, double scale, const DrawRendering& draw)
{
    return timedRenderings(
        [&](const DrawRendering& timed) { framebuffers.accumulate(sum, ages, scale, timed); }, draw);
}

AccumulationTimes accumulateInBuffer(const std::vector<double>& ages, double scale, const DrawRendering& draw)
{
    AccumulationTimes times;
    const auto share = static_cast<float>(scale / static_cast<double>(ages.size()));
    for (size_t rendering = 0; rendering < ages.size(); ++rendering) {
        Clock::time_point begin = Clock::now();
        draw(ages[rendering]);
        times.renderings += secondsToFinish(begin);
        begin = Clock::now();
        glAccum(rendering == 0 ? GL_LOAD : GL_ACCUM, share);
        times.summing += secondsToFinish(begin);
    }
    const Clock::time_point begin = Clock::now();
    glAccum(GL_RETURN, 1.0f);
    times.summing += secondsToFinish(begin);
    return times;
}

AccumulationTimes accumulateOnCpu(const std::vector<double>& ages, double scale, const DrawRendering& draw)
{
    AccumulationTimes times;
    const size_t values = static_cast<size_t>(frameWidth) * frameHeight * 3;
    // Whole-number sums are rounded only once, at the end; 32 bits hold 16,843,009 renderings of
    // value 255.
    std::vector<uint32_t> sum(values, 0);
    std::vector<uint8_t> rendered(values);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    for (double age : ages) {
        Clock::time_point begin = Clock::now();
        draw(age);
        times.renderings += secondsToFinish(begin);
        begin = Clock::now();
        glReadPixels(0, 0, frameWidth, frameHeight, GL_RGB, GL_UNSIGNED_BYTE, rendered.data());
        for (size_t i = 0; i < values; ++i)
            sum[i] += rendered[i];
        // No glFinish here: glReadPixels into client memory returns once the pixels are there, and
        // the adding runs on the CPU.
        times.summing += std::chrono::duration<double>(Clock::now() - begin).count();
    }
    const Clock::time_point begin = Clock::now();
    // Adding 0.5 makes the cast round: a sum of 510 over four ages at scale 1 gives 127.5, stored
    // as 128. Scales up to 1 stay within a byte.
    const double share = scale / static_cast<double>(ages.size());
    for (size_t i = 0; i < values; ++i)
        rendered[i] = static_cast<uint8_t>(sum[i] * share + 0.5);
    // The frame ends in the overlay's projection, with the depth test off;
    // drawn pixels would be textured and blended like any fragment.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // The current matrices transform this position, and glDrawPixels fills upwards and to the
    // right from it, so the origin must be the frame's lower left corner.
    glRasterPos2i(0, 0);
    glDrawPixels(frameWidth, frameHeight, GL_RGB, GL_UNSIGNED_BYTE, rendered.data());
    glEnable(GL_TEXTURE_2D);
    times.summing += secondsToFinish(begin);
    return times;
}

bool accumulationBufferAddsExactly()
{
    GLint redBits = 0;
    glGetIntegerv(GL_ACCUM_RED_BITS, &redBits);
    if (redBits <= 0)
        return false;
    // Half of a dark and half of a light picture must give the middle grey.
    // Mesa's llvmpipe offers a buffer that decodes the framebuffer's values
    // as sRGB on GL_LOAD, GL_ACCUM and GL_MULT and encodes them again on
    // GL_RETURN, although the framebuffer is not sRGB: 0.1 and 0.9 averaged
    // come back as 170 / 255, not 128. Its sums are averages of light, not
    // of the values the other techniques blend.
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
    // 0.1 and 0.9 are 25.5 and 229.5 of 255, whose halves add up to 127.5; either rounding passes.
    return grey[0] >= 127 && grey[0] <= 128 && grey[1] >= 127 && grey[1] <= 128 && grey[2] >= 127 && grey[2] <= 128;
}

// The callback keeps both references, so `lab` and `motion` must outlive it.
DrawRendering stillsOf(LabScene& lab, const Motion& motion)
{
    return [&lab, &motion](double age) { lab.drawStill(anglesAt(motion, age)); };
}

Picture renderAccumulation(LabScene& lab, const Motion& motion, const std::vector<double>& ages, double scale,
                           const Accumulate& accumulate)
{
    accumulate(ages, scale, stillsOf(lab, motion));
    Picture picture = readComparedPicture();
    lab.present();
    return picture;
}
