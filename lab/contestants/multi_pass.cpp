/*
 * Sweeps the pass counts and blur rates of the program's multi-pass mode. Each setting is drawn,
 * timed on a kept scene, paired with a triangle-shaped ideal target and handed to the contest. A
 * setting that cannot be drawn or built ends the sweep with false, leaving those already added in
 * place.
 */
#include "lab/contestants/multi_pass.h"

#include <cstdio>
#include <string>

bool MultiPassContestant::enter(Contest& contest)
{
    const LabRun& run = contest.scenario();
    for (int32_t passes : run.sweep.passCounts) {
        for (float rate : run.sweep.passBlurRates) {
            const TechniqueSetting setting{BlurMode::MultiPass, 256, 0.8f, passes, rate};
            ContestantFrame frame;
            // Its frames are all alike: scored over every age of the longest period.
            if (!runTechnique(contest.scene(), setting, run.motion, run.framesPerSecond, historyFreeFrames,
                              contest.oldestAge() + 1, frame.frames))
                return false;
            // A period of 1 is enough because no frame does more work than another.
            frame.timed = timeProgramTechnique(contest, setting, 1);
            if (frame.timed < 0)
                return false;
            frame.columns.passes = std::to_string(passes);
            frame.columns.blurRate = formatted("%g", static_cast<double>(rate));
            frame.file = "_passes" + std::to_string(passes) + formatted("_rate%g", static_cast<double>(rate));
            // The passes lie one blur interval apart, the weights falling to
            // zero one interval beyond the oldest.
            const ReferenceWeights triangle{WeightShape::Triangle, passes / static_cast<double>(rate), 0.0, 1.0};
            // The contest makes one target per name, so settings with the same span share it: 4
            // passes at rate 30 and 8 at rate 60 both give 133.33 ms.
            frame.targets.push_back(contest.idealTarget(
                std::string(id) + formatted("_ideal_span%.2fms", 1e3 * triangle.length), triangle));
            std::printf("%s passes %d rate %g\n", id, passes, static_cast<double>(rate));
            contest.add(std::move(frame));
        }
    }
    return true;
}

bool MultiPassContestant::startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop)
{
    return startProgramLoop(lab, BlurMode::MultiPass, motion, framesPerSecond, loop);
}
