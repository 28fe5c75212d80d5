/*
 * Runs one technique at one setting so that its last frame has the compared angles and, where the
 * blur texture updates periodically, falls on an update. A short probe run first finds the update
 * frames; the scene is then built again for the real run, which relies on updates falling on the
 * same frame numbers after each build.
 */
#include "lab/technique_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

BlurState controlsOf(const TechniqueSetting& setting, const Motion& motion, const Angles& start)
{
    BlurState controls;
    controls.mode = setting.mode;
    controls.textureSize = setting.textureSize;
    controls.alpha = setting.alpha;
    controls.passCount = setting.passCount;
    controls.speedX = static_cast<float>(motion.speed[0]);
    controls.speedY = static_cast<float>(motion.speed[1]);
    controls.speedZ = static_cast<float>(motion.speed[2]);
    controls.angleX = start.x;
    controls.angleY = start.y;
    controls.angleZ = start.z;
    return controls;
}

// The frames of a short run that update the blur texture, from 1.
bool probeUpdates(LabScene& lab, const TechniqueSetting& setting, const Motion& motion, int framesPerSecond,
                  std::vector<int>& updates)
{
    // With no updates listed, the caller falls back to a period of 1 and reports an update
    // interval of 0.
    if (setting.mode == BlurMode::MultiPass || !(setting.blurRate > 0.0f))
        return true;
    if (!lab.build(controlsOf(setting, motion, {}), setting.blurRate, framesPerSecond))
        return false;
    // Leaves room for the two updates that give the period: at 60 frames and 25 updates a second,
    // 3 * (3 + 2) = 15 frames.
    const int frames = 3 * (static_cast<int>(std::ceil(framesPerSecond / static_cast<double>(setting.blurRate))) + 2);
    for (int frame = 1; frame <= frames; ++frame) {
        lab.drawFrame();
        lab.present();
        if (lab.updatedBlurTexture())
            updates.push_back(frame);
    }
    return true;
}

} // namespace

bool runTechnique(LabScene& lab, const TechniqueSetting& setting, const Motion& motion, int framesPerSecond,
                  int settlingFrames, int keep, TechniqueFrames& result)
{
    std::vector<int> probed;
    if (!probeUpdates(lab, setting, motion, framesPerSecond, probed))
        return false;
    // Updates fall on the frames first, first + period, ...: the run ends on one.
    int first = 1;
    result.period = 1;
    if (probed.size() >= 2) {
        first = probed[0];
        result.period = probed[1] - probed[0];
    }
    const int period = result.period;
    // One frame more than a period, so that the kept frames reach from one update to the next,
    // both included.
    const int kept = std::max(keep, period + 1);
    int frames = std::max(settlingFrames, kept);
    // Rounds up to the next update frame: with first 2, period 3 and 100 frames, 98 % 3 = 2 adds
    // one, giving 101. The outer remainder adds nothing when the run already ends on an update.
    frames += (period - (frames - first) % period) % period;

    const double step = 1.0 / framesPerSecond;
    // Each frame turns the model by one step before drawing it, so the last
    // of the frames lands on the compared angles.
    if (!lab.build(controlsOf(setting, motion, anglesAt(motion, frames * step)), setting.blurRate, framesPerSecond))
        return false;
    std::vector<bool> updated(static_cast<size_t>(frames) + 1, false);
    result.pictures.assign(static_cast<size_t>(kept), {});
    for (int frame = 1; frame <= frames; ++frame) {
        lab.drawFrame();
        updated[static_cast<size_t>(frame)] = lab.updatedBlurTexture();
        if (frame > frames - kept)
            result.pictures[static_cast<size_t>(frames - frame)] = readComparedPicture();
        lab.present();
    }
    if (probed.size() >= 2) {
        for (int frame = frames - kept + 1; frame <= frames; ++frame) {
            // Counting back from the last frame, updates must fall on ages 0, period, 2 * period
            // and so on, and on no others.
            if (updated[static_cast<size_t>(frame)] != ((frames - frame) % period == 0)) {
                std::fprintf(stderr, "ghosttrail-lab: the blur texture's updates keep to no period of %d frames\n",
                             period);
                return false;
            }
        }
    }
    result.updateInterval = probed.size() >= 2 ? period * step : 0.0;
    return true;
}

bool buildTechnique(LabScene& lab, const TechniqueSetting& setting, const Motion& motion, int framesPerSecond)
{
    return lab.build(controlsOf(setting, motion, {}), setting.blurRate, framesPerSecond);
}
