#pragma once

#include "lab/contestant.h"
#include "records/blur_state.h"

// The program's modes 0 and 1: the picture fed back through the blur
// texture, each at every texture size, blend factor and blur rate, scored
// also against its own ideal, weights falling by the blend factor at each
// update (mode 1's model drawn on top of the fading trail).
class TextureFeedbackContestant final : public Contestant {
public:
    TextureFeedbackContestant(const char* technique, BlurMode drawn) : Contestant(technique), mode(drawn) {}
    ContestantStage stage() const override { return ContestantStage::SetsFrameAges; }
    bool enter(Contest& contest) override;
    bool startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop) override;

private:
    BlurMode mode;
};
