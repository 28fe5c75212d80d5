/*
 * Blurs by averaging a history of frames over a camera exposure and hands pictures, names and
 * timings to the contest. create makes the history object that enter and startLoop both draw
 * through, so it has to run before either. For each exposure and fill setting, enter draws the
 * compared pictures and then registers a span that draws one more frame when the costs are timed.
 * startLoop fills the same history beforehand and leaves behind a callback that draws one frame
 * per call.
 */
#include "lab/contestants/frame_history.h"

#include <cstdio>
#include <string>

#include "scene/frame_history.h"

std::string FrameHistoryContestant::create(int framesPerSecond) { return history.emplace(framesPerSecond).create(); }

// For every frame age: drawn as a program draws them, frame after frame,
// the newest rendering at the frame's own time; each timed as one frame
// more of a history over that exposure.
bool FrameHistoryContestant::enter(Contest& contest)
{
    const LabRun& run = contest.scenario();
    LabScene& lab = contest.scene();
    for (const CameraTarget& target : contest.cameraTargets()) {
        const double exposure = target.exposure;
        for (const HistorySetting& setting : historySettings(fill, run.sweep)) {
            ContestantFrame frame;
            const int framesAveraged = framesInExposure(exposure, contest.frameSeconds());
            frame.columns.historyFrames = std::to_string(framesAveraged);
            frame.columns.costsApart = true;
            frame.frames.pictures = history->run(lab, run.motion, exposure, setting, contest.oldestAge());
            // The rounds run this span after the loop has moved on, so exposure and setting are
            // captured by copy. The scene, the run and this contestant are only referred to and
            // must outlive the rounds.
            frame.timed = contest.time([this, &lab, &run, exposure, setting] {
                const AccumulationTimes times = history->draw(lab, run.motion, 0.0, exposure, setting);
                lab.present();
                return times;
            });
            frame.targets = target.targets;
            if (fill == HistoryFill::SubFrames) {
                frame.columns.passes = std::to_string(setting.subFrames);
                frame.file = "_n" + std::to_string(setting.subFrames);
            }
            if (fill == HistoryFill::VelocityBlur) {
                frame.columns.samples = std::to_string(setting.velocity.samples);
                frame.columns.tileSize = std::to_string(setting.velocity.tileSize);
                frame.file = "_samples" + frame.columns.samples + "_tile" + frame.columns.tileSize;
            }
            frame.file += formatted("_exposure%.2fms", 1e3 * exposure);
            // Printed before the move below, which may leave frame.file empty.
            std::printf("%s%s over %.2f ms: the last %d frames\n", id, frame.file.c_str(), 1e3 * exposure,
                        framesAveraged);
            contest.add(std::move(frame));
        }
    }
    return true;
}

// Frame k: the history over the loops' exposure ending at it, full from
// the first.
bool FrameHistoryContestant::startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop)
{
    if (!lab.build(BlurState{}, 0.0f, framesPerSecond))
        return false;
    const HistorySetting setting{fill, 1, {}};
    // loop.draw keeps a copy of this, but lab and motion are held by reference and must outlive
    // the moving picture.
    const auto draw = [this, &lab, &motion, setting](double from) {
        history->draw(lab, motion, from, loopExposure, setting);
    };
    // Goes from the oldest age down to 0: with 4 frames in the exposure at 60 frames a second, the
    // ages are 3/60, 2/60, 1/60 and 0 s.
    for (int before = framesInExposure(loopExposure, 1.0 / framesPerSecond); before > 0; --before) {
        draw((before - 1.0) / framesPerSecond);
        lab.present();
    }
    loop.draw = [draw, framesPerSecond](int frame) { draw(loopFrameAge(frame, framesPerSecond)); };
    return true;
}
