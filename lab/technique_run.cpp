#include "lab/technique_run.h"

#include <chrono>
#include <vector>

namespace {

// The frames timed before the compared one, at most.
constexpr int timedFrames = 120;

using Clock = std::chrono::steady_clock;

} // namespace

bool runTechnique(LabScene& lab, const TechniqueSetting& setting, const Motion& motion, int frames,
                  int framesPerSecond, TechniqueFrame& result)
{
    const double step = 1.0 / framesPerSecond;
    BlurState controls;
    controls.mode = setting.mode;
    controls.textureSize = setting.textureSize;
    controls.alpha = setting.alpha;
    controls.passCount = setting.passCount;
    controls.speedX = static_cast<float>(motion.speed[0]);
    controls.speedY = static_cast<float>(motion.speed[1]);
    controls.speedZ = static_cast<float>(motion.speed[2]);
    // Each frame turns the model by one step before drawing it, so the last
    // of the frames lands on the compared angles.
    const Angles start = anglesAt(motion, frames * step);
    controls.angleX = start.x;
    controls.angleY = start.y;
    controls.angleZ = start.z;
    if (!lab.build(controls, setting.blurRate, framesPerSecond))
        return false;

    std::vector<int> updateFrames;
    double timedSeconds = 0.0;
    int timed = 0;
    for (int frame = 1; frame < frames; ++frame) {
        const Clock::time_point begin = Clock::now();
        lab.drawFrame();
        lab.present();
        if (frame >= frames - timedFrames) {
            timedSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
            ++timed;
        }
        if (lab.updatedBlurTexture())
            updateFrames.push_back(frame);
    }
    lab.drawFrame();
    if (lab.updatedBlurTexture())
        updateFrames.push_back(frames);
    result.picture = readComparedPicture();
    lab.present();

    result.msPerFrame = timed > 0 ? 1e3 * timedSeconds / timed : 0.0;
    result.updateInterval = 0.0;
    result.lastUpdateAge = 0.0;
    if (updateFrames.size() >= 2) {
        const size_t last = updateFrames.size() - 1;
        result.updateInterval = (updateFrames[last] - updateFrames[last - 1]) * step;
        result.lastUpdateAge = (frames - updateFrames[last]) * step;
    }
    return true;
}
