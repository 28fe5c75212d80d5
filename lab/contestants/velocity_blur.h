#pragma once

#include <string>

#include "lab/contestant.h"
#include "scene/velocity_blur.h"

// Velocity blur (scene/velocity_blur.h) over each camera exposure, at every
// number of taps and tile size, the one rendering at the exposure's middle
// and at its end.
class VelocityBlurContestant final : public Contestant {
public:
    using Contestant::Contestant;
    ContestantStage stage() const override { return ContestantStage::OverTargets; }
    std::string create(int framesPerSecond) override;
    bool enter(Contest& contest) override;
    bool startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop) override;

private:
    void measureMotion(Contest& contest, double exposure);

    VelocityBlur blur;
};
