#pragma once

#include <map>
#include <string>
#include <vector>

#include "lab/contestant.h"
#include "scene/float_accumulation.h"

// The accumulation method: the average of N full renderings spread over
// each camera exposure, centred on its parts and with the newest at the
// frame's own time. The classic one sums in the accumulation buffer where
// it adds exactly, on the CPU otherwise, and is also spread along each
// technique's own weighting where that is an average; the same renderings
// are summed in a float framebuffer in light and blended into an 8-bit one
// (scene/float_accumulation.h).
enum class Summing { Classic, FloatLight, EightBitBlend };

class AccumulationContestant final : public Contestant {
public:
    AccumulationContestant(const char* technique, Summing sums) : Contestant(technique), summing(sums) {}
    ContestantStage stage() const override { return ContestantStage::OverTargets; }
    std::string create(int framesPerSecond) override;
    bool enter(Contest& contest) override;
    bool startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop) override;

private:
    void add(Contest& contest, int renderings, double latency, std::vector<Picture> pictures,
             std::vector<int> targets, const std::string& file);

    Summing summing;
    FramebufferAccumulator framebuffers;
    // How it sums, and the path results.csv names.
    Accumulate accumulate;
    std::string path;
    // Its span in the cost rounds at each number of renderings.
    std::map<int, int> timed;
};
