// The contestants over the targets as the runner drives them, through a
// contest of one camera exposure and one ideal: each draws its frames at
// every frame age (one for the ideal), is scored against the targets it was
// handed, names its files apart, is no later than its exposure, and leaves
// a span in the cost rounds that does its work.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lab/contestant.h"
#include "lab/techniques.h"
#include "lab_window.h"

namespace {

class RecordingContest final : public Contest {
public:
    explicit RecordingContest(const LabRun& scenario) : run(scenario) {}

    const LabRun& scenario() const override { return run; }
    int oldestAge() const override { return 2; }
    void keepAges(int /*age*/) override {}
    LabScene& scene() override { return still; }
    LabScene& keptScene() override { return kept; }
    LabScene& sharpScene() override { return kept; }
    int idealTarget(const std::string& /*name*/, const ReferenceWeights& /*weights*/) override { return ideal.target; }
    std::vector<CameraTarget> cameraTargets() const override { return {camera}; }
    std::vector<IdealTarget> idealTargets() const override { return {ideal}; }
    int time(CostRounds::Span span) override
    {
        spans.push_back(std::move(span));
        return static_cast<int>(spans.size()) - 1;
    }
    void add(ContestantFrame frame) override { frames.push_back(std::move(frame)); }

    const LabRun& run;
    LabScene still;
    LabScene kept;
    const CameraTarget camera{1.0 / 15.0, {0, 1}};
    const IdealTarget ideal{2, "mode0_ideal", {WeightShape::Exponential, 0.05, 0.8, 0.8}};
    std::vector<CostRounds::Span> spans;
    std::vector<ContestantFrame> frames;
};

class Contestants : public LabWindow {};

TEST_F(Contestants, OverTheTargetsEachDrawsEveryAgeAndTimesItsWork)
{
    LabRun run;
    const double speeds[3] = {0.0, 0.0, 20.0};
    run.motion = motionAfter(speeds, 10.0);
    run.sweep = quickSweep();
    run.sweep.accumulationRenderings = {2};
    for (const LabTechnique& technique : labTechniques()) {
        const std::unique_ptr<Contestant> contestant = technique.make(technique.id);
        if (contestant->stage() != ContestantStage::OverTargets)
            continue;
        SCOPED_TRACE(technique.id);
        RecordingContest contest(run);
        ASSERT_TRUE(contest.still.build(BlurState{}, 0.0f, run.framesPerSecond));
        ASSERT_EQ(contestant->create(run.framesPerSecond), "");
        ASSERT_TRUE(contestant->enter(contest));
        ASSERT_FALSE(contest.frames.empty());
        std::set<std::string> files;
        for (const ContestantFrame& frame : contest.frames) {
            const bool overIdeal = frame.targets == std::vector<int>{contest.ideal.target};
            EXPECT_TRUE(overIdeal || frame.targets == contest.camera.targets) << frame.file;
            EXPECT_EQ(frame.frames.pictures.size(), overIdeal ? 1u : 3u) << frame.file;
            EXPECT_TRUE(files.insert(frame.file).second) << frame.file << " twice";
            EXPECT_GE(frame.latency, 0.0) << frame.file;
            EXPECT_LE(frame.latency, overIdeal ? supportSeconds(contest.ideal.weights) : contest.camera.exposure)
                << frame.file;
            ASSERT_GE(frame.timed, 0) << frame.file;
            ASSERT_LT(frame.timed, static_cast<int>(contest.spans.size())) << frame.file;
        }
        for (const CostRounds::Span& span : contest.spans)
            EXPECT_GT(span().renderings, 0.0);
    }
}

} // namespace
