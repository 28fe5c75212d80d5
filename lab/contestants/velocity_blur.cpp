/*
 * Blurs a single rendering along the model's motion, using a velocity buffer and a tiled gather.
 * create readies the blur for the frame size, and the sweep, the motion measurement and the moving
 * picture all draw through that one object. enter goes through exposures, shutter placements, tile
 * sizes and sample counts, collecting one picture per frame age and one timed span per setting.
 * After the settings of an exposure it measures how far the model moves over it.
 */
#include "lab/contestants/velocity_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lab/velocity_frames.h"

namespace {

// The moving picture's: the paper's 15 taps and 20-pixel tiles.
constexpr VelocityBlurSetting loopSetting{15, 20};

} // namespace

std::string VelocityBlurContestant::create(int /*framesPerSecond*/) { return blur.create(frameWidth, frameHeight); }

// For every frame age; each timed over that exposure, as the gather skips
// the tiles that move less than half a pixel.
bool VelocityBlurContestant::enter(Contest& contest)
{
    const LabRun& run = contest.scenario();
    LabScene& lab = contest.scene();
    for (const CameraTarget& target : contest.cameraTargets()) {
        const double exposure = target.exposure;
        for (Shutter shutter : {Shutter::AroundRendering, Shutter::EndsAtRendering}) {
            for (int tileSize : run.sweep.velocityTileSizes) {
                for (int samples : run.sweep.velocitySamples) {
                    const VelocityBlurSetting setting{samples, tileSize, shutter};
                    ContestantFrame frame;
                    frame.columns.samples = std::to_string(samples);
                    frame.columns.tileSize = std::to_string(tileSize);
                    frame.columns.costsApart = true;
                    // How late the rendering is depends on the shutter: one placed at the middle
                    // of the exposure is older than one at its end.
                    frame.latency = renderingAge(setting, exposure);
                    for (int age = 0; age <= contest.oldestAge(); ++age) {
                        renderVelocityBlur(lab, blur, run.motion, age * contest.frameSeconds(), exposure, setting);
                        // Read back before present, since swapping buffers may leave the back
                        // buffer's contents undefined.
                        frame.frames.pictures.push_back(readComparedPicture());
                        lab.present();
                    }
                    // Run later by the cost rounds, so exposure and setting are copied, while the
                    // scene, the run and this contestant must still exist then.
                    frame.timed = contest.time([this, &lab, &run, exposure, setting] {
                        const AccumulationTimes times =
                            renderVelocityBlur(lab, blur, run.motion, 0.0, exposure, setting);
                        lab.present();
                        return times;
                    });
                    frame.targets = target.targets;
                    // Carries all four swept values, so that no two settings of the sweep write to
                    // the same name.
                    frame.file = "_samples" + std::to_string(samples) + "_tile" + std::to_string(tileSize) +
                                 formatted("_exposure%.2fms", 1e3 * exposure) +
                                 (shutter == Shutter::EndsAtRendering ? "_atframe" : "_middle");
                    contest.add(std::move(frame));
                }
            }
        }
        // Once per exposure, as the motion does not depend on the sample count or the shutter
        // swept above.
        measureMotion(contest, exposure);
    }
    return true;
}

// The velocity buffer tells how far the model moves: the longest half
// motion over the exposure (clamped to the largest tile swept) and how far
// from the window's centre the model reaches, for the lab's notes.
void VelocityBlurContestant::measureMotion(Contest& contest, double exposure)
{
    const LabRun& run = contest.scenario();
    LabScene& lab = contest.scene();
    // Needs at least one tile size in the sweep, since the result of max_element is dereferenced.
    // The largest is used because the tile size limits the motion the buffer can hold, and a
    // smaller one would cut the measurement shorter.
    const int tileSize = *std::max_element(run.sweep.velocityTileSizes.begin(), run.sweep.velocityTileSizes.end());
    // Half an exposure before the last frame, the middle of an exposure that ends at it.
    lab.drawStill(anglesAt(run.motion, exposure / 2.0));
    drawLabVelocities(lab, blur, run.motion, 0.0, exposure, {15, tileSize});
    // Both stay 0 when no pixel belongs to the model.
    double longest = 0.0;
    double farthest = 0.0;
    const std::vector<VelocityPixel> velocities = blur.readVelocities();
    for (size_t pixel = 0; pixel < velocities.size(); ++pixel) {
        const VelocityPixel& v = velocities[pixel];
        // Pixels at the far distance show no model; counting them would make the reach that of the
        // whole window.
        if (v.distance >= velocityFarDistance)
            continue;
        longest = std::max(longest, std::hypot(static_cast<double>(v.x), static_cast<double>(v.y)));
        // The index runs row by row, so index frameWidth + 2 is column 2 of row 1, with its centre
        // at (2.5, 1.5). Whether rows count from the top or the bottom makes no difference to the
        // distance from the centre.
        const double dx = static_cast<double>(pixel % frameWidth) + 0.5 - frameWidth / 2.0;
        const double dy = static_cast<double>(pixel / frameWidth) + 0.5 - frameHeight / 2.0;
        farthest = std::max(farthest, std::hypot(dx, dy));
    }
    lab.present();
    std::printf("%s over %.2f ms: the longest half motion %.1f px (at most %d), the model reaching %.0f px "
                "from the centre\n",
                id, 1e3 * exposure, longest, tileSize, farthest);
}

bool VelocityBlurContestant::startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop)
{
    if (!lab.build(BlurState{}, 0.0f, framesPerSecond))
        return false;
    // lab and motion are captured by reference and must outlive the moving picture. The callback
    // leaves its frame in the back buffer without presenting it.
    loop.draw = [this, &lab, &motion, framesPerSecond](int frame) {
        renderVelocityBlur(lab, blur, motion, loopFrameAge(frame, framesPerSecond), loopExposure, loopSetting);
    };
    return true;
}
