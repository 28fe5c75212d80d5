#include "lab/loop_frames.h"

#include <algorithm>
#include <cstdio>

#include "lab/contestant.h"
#include "lab/lab_scene.h"
#include "lab/picture.h"
#include "lab/techniques.h"

namespace {

bool writeFrame(const std::string& folder, const LabTechnique& technique, int frame, const Picture& picture)
{
    char name[64];
    std::snprintf(name, sizeof name, "/%s_%04d.raw", technique.id, frame);
    if (writePicture(folder + name, picture))
        return true;
    std::fprintf(stderr, "ghosttrail-lab: cannot write %s%s\n", folder.c_str(), name);
    return false;
}

// The rows above the compared part of a lab technique's frame are black,
// as the status rows of its renderings would name the program's mode 1.
bool writeLoop(const std::string& folder, LabScene& lab, const LabTechnique& technique, const Motion& motion,
               int framesPerSecond, int frames)
{
    const std::unique_ptr<Contestant> contestant = technique.make(technique.id);
    const std::string lacks = contestant->create(framesPerSecond);
    if (!lacks.empty()) {
        sayNotAvailable(technique.id, lacks);
        return true;
    }
    MovingLoop loop;
    if (!contestant->startLoop(lab, motion, framesPerSecond, loop))
        return false;
    for (int frame = 0; frame < frames; ++frame) {
        loop.draw(frame);
        Picture picture = readComparedPicture(frameHeight);
        if (!loop.whole)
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
    for (const LabTechnique& technique : labTechniques())
        if (technique.movingLoop && !writeLoop(folder, lab, technique, motion, framesPerSecond, frames))
            return false;
    return true;
}
