/*
 * Sweeps texture size, blend factor and blur rate for the modes that feed the picture back through
 * a texture. Each setting first runs long enough for the starting picture to fade, and the drawn
 * frames then tell the update period and interval. From these follow the span to time, the frame
 * ages the contest must keep and the ideal target, so the drawing has to come first.
 */
#include "lab/contestants/texture_feedback.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// What is left of the blur texture's first, black picture when the
// compared frames are taken.
constexpr double settledWeight = 1e-4;

// Frames until the first picture's weight has fallen below settledWeight,
// counting updates at one per blur interval rounded up to whole frames, and
// a whole number of seconds.
int settlingFrames(float alpha, float blurRate, int framesPerSecond)
{
    // Solves alpha^n = settledWeight for n: an alpha of 0.8 gives about 41.3 updates. Alpha must
    // lie strictly between 0 and 1, as the logarithm is 0 at 1.
    const double updates = std::log(settledWeight) / std::log(static_cast<double>(alpha));
    // At 60 frames a second and a rate of 30 this is 2 + 1 = 3 frames per update, so 41.3 updates
    // take about 2.06 s, rounded up to 3 s or 180 frames.
    const double framesPerUpdate = std::ceil(framesPerSecond / static_cast<double>(blurRate)) + 1.0;
    const double seconds = std::ceil(updates * framesPerUpdate / framesPerSecond);
    return static_cast<int>(seconds) * framesPerSecond;
}

} // namespace

bool TextureFeedbackContestant::enter(Contest& contest)
{
    const LabRun& run = contest.scenario();
    const Sweep& sweep = run.sweep;
    for (int32_t size : sweep.textureSizes) {
        for (float alpha : sweep.alphas) {
            for (float rate : sweep.textureBlurRates) {
                const TechniqueSetting setting{mode, size, alpha, 1, rate};
                ContestantFrame frame;
                if (!runTechnique(contest.scene(), setting, run.motion, run.framesPerSecond,
                                  settlingFrames(alpha, rate, run.framesPerSecond), 0, frame.frames))
                    return false;
                // Timing over whole update periods spreads the cost of an update over the frames
                // between updates.
                frame.timed = timeProgramTechnique(contest, setting, frame.frames.period);
                if (frame.timed < 0)
                    return false;
                // Makes the contest's frame ages reach back at least this setting's period, for
                // the contestants drawn in later stages.
                contest.keepAges(frame.frames.period);
                frame.columns.textureSize = std::to_string(size);
                frame.columns.alpha = formatted("%.2f", static_cast<double>(alpha));
                frame.columns.blurRate = formatted("%g", static_cast<double>(rate));
                frame.file = "_size" + std::to_string(size) + formatted("_alpha%.2f", static_cast<double>(alpha)) +
                             formatted("_rate%g", static_cast<double>(rate));

                // The texture's weights fall by alpha per update interval.
                const double interval = frame.frames.updateInterval;
                // The name leaves out the texture size, which does not enter the weights, so
                // settings that differ only in size share one target.
                const std::string name = std::string(id) + "_ideal" + formatted("_interval%.2fms", 1e3 * interval) +
                                         formatted("_alpha%.2f", static_cast<double>(alpha));
                // Exponential weights form an average, while Fade is for the mode that draws the
                // model over its trail; the classic accumulation skips Fade targets.
                const WeightShape shape = mode == BlurMode::Texture ? WeightShape::Exponential : WeightShape::Fade;
                frame.targets.push_back(contest.idealTarget(name, {shape, interval, alpha, alpha}));
                std::printf("%s size %d alpha %.2f rate %g: updates every %d frames\n", id, size,
                            static_cast<double>(alpha), static_cast<double>(rate), frame.frames.period);
                contest.add(std::move(frame));
            }
        }
    }
    return true;
}

bool TextureFeedbackContestant::startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop)
{
    return startProgramLoop(lab, mode, motion, framesPerSecond, loop);
}
