#pragma once

#include "lab/contestant.h"

// The frame without blur: the program's model alone, as mode 1 draws it at
// a blend factor of 0 and no updates, with as many frames as the longest
// update period needs, and its scene for the cost rounds' spans beside
// every contestant. The runner also draws it along the motion made older
// by each latency another contestant has.
class SharpFrameContestant final : public Contestant {
public:
    using Contestant::Contestant;
    ContestantStage stage() const override { return ContestantStage::AtFrameAges; }
    bool enter(Contest& contest) override;
};

// Its frames at the ages 0 to `oldestAge` along `motion`, on `scene`.
bool drawSharpFrames(LabScene& scene, const Motion& motion, int framesPerSecond, int oldestAge,
                     TechniqueFrames& frames);
