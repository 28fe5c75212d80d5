#include "lab/contestants/sharp_frame.h"

namespace {

const TechniqueSetting sharpSetting{BlurMode::TextureWithModel, 256, 0.0f, 1, 0.0f};

class SharpFrame final : public Contestant {
public:
    using Contestant::Contestant;
    ContestantStage stage() const override { return ContestantStage::AtFrameAges; }

    // With as many frames as the longest update period needs; its scene
    // for the cost rounds' spans beside every contestant.
    bool enter(Contest& contest) override
    {
        const LabRun& run = contest.scenario();
        ContestantFrame frame;
        if (!drawSharpFrames(contest.scene(), run.motion, run.framesPerSecond, contest.oldestAge(), frame.frames) ||
            !buildTechnique(contest.sharpScene(), sharpSetting, run.motion, run.framesPerSecond))
            return false;
        contest.add(std::move(frame));
        return true;
    }
};

} // namespace

std::unique_ptr<Contestant> makeSharpFrame(const char* id) { return std::make_unique<SharpFrame>(id); }

bool drawSharpFrames(LabScene& scene, const Motion& motion, int framesPerSecond, int oldestAge,
                     TechniqueFrames& frames)
{
    return runTechnique(scene, sharpSetting, motion, framesPerSecond, historyFreeFrames, oldestAge + 1, frames);
}
