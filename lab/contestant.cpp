/*
 * Supplies what the compared techniques share: fallback answers, the ages of loop frames, and the
 * timing and looping of techniques set up in a LabScene.
 */
#include "lab/contestant.h"

#include <chrono>
#include <cstdio>

bool Contestant::startLoop(LabScene& /*lab*/, const Motion& /*motion*/, int /*framesPerSecond*/, MovingLoop& /*loop*/)
{
    std::fprintf(stderr, "ghosttrail-lab: %s has no moving picture\n", id);
    return false;
}

// At 25 frames a second, frame 0 has age -0.04 and frame 24 has age -1.
double loopFrameAge(int frame, int framesPerSecond) { return -(frame + 1.0) / framesPerSecond; }

void sayNotAvailable(const char* id, const std::string& lacks)
{
    std::printf("%s: not available: the context has no %s\n", id, lacks.c_str());
}

int timeProgramTechnique(Contest& contest, const TechniqueSetting& setting, int period)
{
    LabScene& scene = contest.keptScene();
    if (!buildTechnique(scene, setting, contest.scenario().motion, contest.scenario().framesPerSecond))
        return -1;
    return contest.time([&scene, period] { return framesTimed(scene, period); });
}

bool startProgramLoop(LabScene& lab, BlurMode mode, const Motion& motion, int framesPerSecond, MovingLoop& loop)
{
    // Long enough for the start settings' trail (blend factor 0.8 at 25
    // updates a second) to settle.
    constexpr double settlingSeconds = 4.0;
    TechniqueFrames first;
    if (!runTechnique(lab, {mode, 256, 0.8f, 10, 25.0f}, motion, framesPerSecond,
                      static_cast<int>(settlingSeconds * framesPerSecond), 1, first))
        return false;
    loop.whole = true;
    // The frame number is ignored: each call carries on from the state the settling run left in
    // the scene, so `lab` must outlive `loop.draw`.
    loop.draw = [&lab](int /*frame*/) { lab.drawFrame(); };
    return true;
}

AccumulationTimes framesTimed(LabScene& scene, int frames)
{
    AccumulationTimes times;
    for (int frame = 0; frame < frames; ++frame) {
        const auto begin = std::chrono::steady_clock::now();
        scene.drawFrame();
        times.renderings += secondsToFinish(begin);
        // Presenting stays outside the timed span, so a wait for the display is not counted.
        scene.present();
    }
    // Gives the mean seconds per frame, so `frames` must be above 0.
    times.renderings /= frames;
    return times;
}

std::string formatted(const char* pattern, double value)
{
    char text[48];
    // Text beyond 47 characters is cut off; `pattern` must take exactly one double.
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}
