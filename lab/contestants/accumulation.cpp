#include "lab/contestants/accumulation.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// The moving picture's renderings over the loops' exposure.
constexpr int loopRenderings = 8;

} // namespace

std::string AccumulationContestant::create(int /*framesPerSecond*/)
{
    if (summing == Summing::Classic) {
        if (accumulationBufferAddsExactly()) {
            accumulate = accumulateInBuffer;
            path = "glAccum";
        } else {
            std::printf("%s: the display has no accumulation buffer that adds exactly; summing on the CPU\n", id);
            accumulate = accumulateOnCpu;
            path = "readback";
        }
        return {};
    }
    const std::string lacks = framebuffers.create(frameWidth, frameHeight);
    const FramebufferSum sum =
        summing == Summing::FloatLight ? FramebufferSum::FloatLight : FramebufferSum::EightBitBlend;
    accumulate = [this, sum](const std::vector<double>& ages, double scale, const DrawRendering& draw) {
        return accumulateIn(framebuffers, sum, ages, scale, draw);
    };
    path = sum == FramebufferSum::FloatLight ? "float32 framebuffer" : "8-bit framebuffer";
    return lacks;
}

void AccumulationContestant::add(Contest& contest, int renderings, double latency, std::vector<Picture> pictures,
                       std::vector<int> targets, const std::string& file)
{
    ContestantFrame frame;
    frame.columns.passes = std::to_string(renderings);
    frame.columns.accumulationPath = path;
    frame.columns.costsApart = true;
    frame.frames.pictures = std::move(pictures);
    frame.timed = timed[renderings];
    frame.latency = latency;
    frame.targets = std::move(targets);
    frame.file = "_n" + std::to_string(renderings) + "_" + file;
    contest.add(std::move(frame));
}

bool AccumulationContestant::enter(Contest& contest)
{
    const LabRun& run = contest.scenario();
    LabScene& lab = contest.scene();
    // Timed over a tenth of a second: the same work at any exposure.
    for (int renderings : run.sweep.accumulationRenderings) {
        timed[renderings] = contest.time([this, &lab, &run, renderings] {
            const AccumulationTimes times = accumulate(agesOver(0.0, 0.1, renderings), 1.0, stillsOf(lab, run.motion));
            lab.present();
            return times;
        });
    }
    // Over each camera exposure, for every frame age: the renderings centred
    // on the parts of the exposure, and the same moved half a part on, so
    // that the newest is the frame's own.
    using Placement = std::vector<double> (*)(double, double, int);
    const std::pair<Placement, const char*> placements[] = {{agesOver, "middle"}, {agesFromFrame, "atframe"}};
    for (const CameraTarget& target : contest.cameraTargets()) {
        for (const auto& [placed, name] : placements) {
            for (int renderings : run.sweep.accumulationRenderings) {
                std::vector<Picture> pictures;
                for (int age = 0; age <= contest.oldestAge(); ++age)
                    pictures.push_back(renderAccumulation(
                        lab, run.motion, placed(age * contest.frameSeconds(), target.exposure, renderings), 1.0,
                        accumulate));
                add(contest, renderings, placed(0.0, target.exposure, renderings).front(), std::move(pictures),
                    target.targets, formatted("exposure%.2fms_", 1e3 * target.exposure) + name);
            }
        }
    }
    // The classic method also along each technique's own weighting where it
    // is an average: renderings at the ages of equal shares of its weight.
    if (summing != Summing::Classic)
        return true;
    for (const IdealTarget& ideal : contest.idealTargets()) {
        if (ideal.weights.shape == WeightShape::Fade)
            continue;
        for (int renderings : run.sweep.accumulationRenderings) {
            std::vector<double> ages;
            for (int rendering = 0; rendering < renderings; ++rendering)
                ages.push_back(ageAtShare(ideal.weights, (rendering + 0.5) / renderings));
            add(contest, renderings, ages.front(),
                {renderAccumulation(lab, run.motion, ages, ideal.weights.scale, accumulate)}, {ideal.target},
                ideal.name);
        }
    }
    return true;
}

// Frame k: the renderings centred on the parts of the exposure ending at it.
bool AccumulationContestant::startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop)
{
    if (!lab.build(BlurState{}, 0.0f, framesPerSecond))
        return false;
    loop.draw = [this, &lab, &motion, framesPerSecond](int frame) {
        accumulate(agesOver(loopFrameAge(frame, framesPerSecond), loopExposure, loopRenderings), 1.0,
                   stillsOf(lab, motion));
    };
    return true;
}
