#pragma once

#include "lab/contestant.h"

// The program's mode 2: the model drawn at earlier angles, at every pass
// count and blur rate, scored also against its own ideal, weights falling
// to zero one blur interval beyond the oldest pass.
class MultiPassContestant final : public Contestant {
public:
    using Contestant::Contestant;
    ContestantStage stage() const override { return ContestantStage::AtFrameAges; }
    bool enter(Contest& contest) override;
    bool startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop) override;
};
