#pragma once

#include <optional>
#include <string>

#include "lab/contestant.h"
#include "lab/history_frames.h"

// The frame histories (history_frames.h) over each camera exposure, at
// every setting of their fill: the frames as drawn, velocity-blurred over
// each frame's motion, or float sums of renderings over each frame.
class FrameHistoryContestant final : public Contestant {
public:
    FrameHistoryContestant(const char* technique, HistoryFill filledWith) : Contestant(technique), fill(filledWith) {}
    ContestantStage stage() const override { return ContestantStage::OverTargets; }
    std::string create(int framesPerSecond) override;
    bool enter(Contest& contest) override;
    bool startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop) override;

private:
    HistoryFill fill;
    std::optional<HistoryFrames> history;
};
