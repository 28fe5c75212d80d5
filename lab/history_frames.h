#pragma once

#include <map>
#include <string>
#include <vector>

#include "lab/accumulation.h"
#include "lab/lab_scene.h"
#include "lab/motion.h"
#include "lab/picture.h"
#include "lab/sweep.h"
#include "lab/techniques.h"
#include "scene/float_accumulation.h"
#include "scene/frame_history.h"
#include "scene/velocity_blur.h"

// The frame-history contestants drawn as a real-time program at the fixed
// display rate draws them: each frame's own picture, its newest rendering
// at the frame's own time, filling the time since the frame before (at
// most the exposure), then the history's average in light over the
// exposure ending at the frame (scene/frame_history.h). Where the exposure is
// at most one frame the newest frame has the whole share: the picture is
// the frame as drawn, and no history is kept.

// One setting: the fill, its renderings a frame, or its velocity blur
// (always the gather behind the rendering, ending at the frame).
struct HistorySetting {
    HistoryFill fill = HistoryFill::SharpFrames;
    int subFrames = 1;
    VelocityBlurSetting velocity;
};

// Every setting of `fill` that `sweep` holds.
std::vector<HistorySetting> historySettings(HistoryFill fill, const Sweep& sweep);

// What they draw with: velocity blur's buffers, a float sum's and a
// history for each exposure, kept until the costs are timed.
class HistoryFrames {
public:
    explicit HistoryFrames(int framesPerSecond) : frameSeconds(1.0 / framesPerSecond) {}

    // Makes the buffers, once; what the context lacks, empty when ready.
    std::string create();
    // The frame `from` seconds before the lab's last, the newest of the
    // history over `exposure`, into the back buffer. Renderings: the fill's
    // renderings; summing: the fill's passes and the history's.
    AccumulationTimes draw(LabScene& lab, const Motion& motion, double from, double exposure,
                           const HistorySetting& setting);
    // The frames at the ages 0 to `oldestAge` (pictures[k]: k frames before
    // the lab's last) of a history that starts empty and runs long enough
    // before them for its fresh sum to have taken over.
    std::vector<Picture> run(LabScene& lab, const Motion& motion, double exposure, const HistorySetting& setting,
                             int oldestAge);

private:
    // None where the exposure is at most one frame.
    FrameHistory* historyOver(double exposure);

    double frameSeconds;
    VelocityBlur velocityBlur;
    FramebufferAccumulator framebuffers;
    std::map<double, FrameHistory> histories;
    std::string lacks;
    bool created = false;
};
