#include "lab/loop_frames.h"

#include <cstdio>

#include "lab/lab_scene.h"
#include "lab/picture.h"
#include "lab/technique_run.h"
#include "lab/techniques.h"

namespace {

// Long enough for the start settings' trail (blend factor 0.8 at 25
// updates a second) to settle.
constexpr double settlingSeconds = 4.0;

} // namespace

bool writeLoopFrames(const std::string& folder, const Motion& motion, int framesPerSecond, int frames)
{
    const int settling = static_cast<int>(settlingSeconds * framesPerSecond);
    LabScene lab;
    for (const LabTechnique& technique : labTechniques()) {
        if (!isProgramTechnique(technique))
            continue;
        TechniqueFrames first;
        if (!runTechnique(lab, {technique.mode, 256, 0.8f, 10, 25.0f}, motion, framesPerSecond, settling, 1, first))
            return false;
        for (int frame = 0; frame < frames; ++frame) {
            lab.drawFrame();
            char name[64];
            std::snprintf(name, sizeof name, "/%s_%04d.raw", technique.id, frame);
            if (!writePicture(folder + name, readComparedPicture(frameHeight))) {
                std::fprintf(stderr, "ghosttrail-lab: cannot write %s%s\n", folder.c_str(), name);
                return false;
            }
            lab.present();
        }
    }
    return true;
}
