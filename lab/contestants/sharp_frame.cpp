/*
 * Draws the program's model without blur and prepares the scene whose spans the other costs are
 * compared with. The drawing is a free function, so it can also be called with another scene or
 * motion.
 */
#include "lab/contestants/sharp_frame.h"

namespace {

const TechniqueSetting sharpSetting{BlurMode::TextureWithModel, 256, 0.0f, 1, 0.0f};

} // namespace

bool SharpFrameContestant::enter(Contest& contest)
{
    const LabRun& run = contest.scenario();
    ContestantFrame frame;
    if (!drawSharpFrames(contest.scene(), run.motion, run.framesPerSecond, contest.oldestAge(), frame.frames) ||
        !buildTechnique(contest.sharpScene(), sharpSetting, run.motion, run.framesPerSecond))
        return false;
    // timed stays at -1, which stands for the sharp frame's own cost.
    contest.add(std::move(frame));
    return true;
}

bool drawSharpFrames(LabScene& scene, const Motion& motion, int framesPerSecond, int oldestAge,
                     TechniqueFrames& frames)
{
    return runTechnique(scene, sharpSetting, motion, framesPerSecond, historyFreeFrames, oldestAge + 1, frames);
}
