/*
 * Makes one motion-blurred frame from a single rendering of the model plus its velocities, timing
 * the drawing apart from the blur.
 */
#include "lab/velocity_frames.h"

#include <chrono>

void drawLabVelocities(LabScene& lab, VelocityBlur& blur, const Motion& motion, double from, double exposure,
                       const VelocityBlurSetting& setting)
{
    // Ages count back from the last frame, so from + exposure is the exposure's start and from its
    // end: 0 and 0.04 run from 0.04 s before it up to it.
    const Angles now = anglesAt(motion, from + renderingAge(setting, exposure));
    blur.drawVelocities([&lab, now] { lab.drawModelAlone(now); }, lab.modelViewAt(now),
                        lab.modelViewAt(anglesAt(motion, from + exposure)), lab.modelViewAt(anglesAt(motion, from)),
                        setting.tileSize);
}

AccumulationTimes renderVelocityBlur(LabScene& lab, VelocityBlur& blur, const Motion& motion, double from,
                                     double exposure, const VelocityBlurSetting& setting)
{
    AccumulationTimes times;
    std::chrono::steady_clock::time_point begin = std::chrono::steady_clock::now();
    lab.drawStill(anglesAt(motion, from + renderingAge(setting, exposure)));
    blur.takeColour();
    drawLabVelocities(lab, blur, motion, from, exposure, setting);
    times.renderings = secondsToFinish(begin);
    // Restarted so that summing leaves out the time already counted in renderings.
    begin = std::chrono::steady_clock::now();
    blur.reconstruct(setting);
    times.summing = secondsToFinish(begin);
    return times;
}
