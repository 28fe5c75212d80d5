#include "lab/loop_frames.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "lab/accumulation.h"
#include "lab/history_frames.h"
#include "lab/lab_scene.h"
#include "lab/picture.h"
#include "lab/summing_path.h"
#include "lab/technique_run.h"
#include "lab/techniques.h"
#include "lab/velocity_frames.h"
#include "scene/float_accumulation.h"
#include "scene/frame_history.h"
#include "scene/velocity_blur.h"

namespace {

// Long enough for the start settings' trail (blend factor 0.8 at 25
// updates a second) to settle.
constexpr double settlingSeconds = 4.0;
// The lab's own techniques over an exposure of 1/15 s ending at each frame:
// 8 renderings, the paper's 15 taps and 20-pixel tiles, or the frames
// drawn already.
constexpr double loopExposure = 1.0 / 15.0;
constexpr int loopRenderings = 8;
constexpr VelocityBlurSetting loopVelocityBlur{15, 20};

bool writeFrame(const std::string& folder, const LabTechnique& technique, int frame, const Picture& picture)
{
    char name[64];
    std::snprintf(name, sizeof name, "/%s_%04d.raw", technique.id, frame);
    if (writePicture(folder + name, picture))
        return true;
    std::fprintf(stderr, "ghosttrail-lab: cannot write %s%s\n", folder.c_str(), name);
    return false;
}

// The whole frame, as the program shows it.
bool writeProgramLoop(const std::string& folder, LabScene& lab, const LabTechnique& technique, const Motion& motion,
                      int framesPerSecond, int frames)
{
    TechniqueFrames first;
    if (!runTechnique(lab, {technique.mode, 256, 0.8f, 10, 25.0f}, motion, framesPerSecond,
                      static_cast<int>(settlingSeconds * framesPerSecond), 1, first))
        return false;
    for (int frame = 0; frame < frames; ++frame) {
        lab.drawFrame();
        if (!writeFrame(folder, technique, frame, readComparedPicture(frameHeight)))
            return false;
        lab.present();
    }
    return true;
}

// Frame k shows the exposure that ends where the program's loops show
// their frame k; the rows above the compared part are black, as the status
// rows of the renderings would name the program's mode 1.
bool writeLabLoop(const std::string& folder, LabScene& lab, const LabTechnique& technique, const Motion& motion,
                  int framesPerSecond, int frames)
{
    if (!lab.build(BlurState{}, 0.0f, framesPerSecond))
        return false;
    FramebufferAccumulator framebuffers;
    VelocityBlur blur;
    HistoryFrames history(framesPerSecond);
    std::function<void(double from)> draw;
    if (technique.kind == TechniqueKind::VelocityBlur) {
        if (!availableOrSaid(technique, blur.create(frameWidth, frameHeight)))
            return true;
        draw = [&](double from) { renderVelocityBlur(lab, blur, motion, from, loopExposure, loopVelocityBlur); };
    } else if (technique.kind == TechniqueKind::FrameHistory) {
        if (!availableOrSaid(technique, history.create()))
            return true;
        const HistorySetting setting{technique.fill, 1, {}};
        draw = [&lab, &motion, &history, setting](double from) {
            history.draw(lab, motion, from, loopExposure, setting);
        };
        // The frames before the first, so that its history is full.
        for (int before = framesInExposure(loopExposure, 1.0 / framesPerSecond); before > 0; --before) {
            draw((before - 1.0) / framesPerSecond);
            lab.present();
        }
    } else {
        const SummingPath path = summingPathOf(technique, framebuffers);
        if (path.name.empty())
            return true;
        draw = [&lab, &motion, path](double from) {
            path.accumulate(agesOver(from, loopExposure, loopRenderings), 1.0,
                            [&lab, &motion](double age) { lab.drawStill(anglesAt(motion, age)); });
        };
    }
    for (int frame = 0; frame < frames; ++frame) {
        draw(-(frame + 1.0) / framesPerSecond);
        Picture picture = readComparedPicture(frameHeight);
        std::fill(picture.begin() + static_cast<std::ptrdiff_t>(comparedValues), picture.end(), 0);
        if (!writeFrame(folder, technique, frame, picture))
            return false;
        lab.present();
    }
    return true;
}

} // namespace

bool writeLoopFrames(const std::string& folder, const Motion& motion, int framesPerSecond, int frames)
{
    LabScene lab;
    for (const LabTechnique& technique : labTechniques()) {
        if (!hasMovingLoop(technique))
            continue;
        const bool written = isProgramTechnique(technique)
                                 ? writeProgramLoop(folder, lab, technique, motion, framesPerSecond, frames)
                                 : writeLabLoop(folder, lab, technique, motion, framesPerSecond, frames);
        if (!written)
            return false;
    }
    return true;
}
