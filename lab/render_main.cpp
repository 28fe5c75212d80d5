// The lab's renderer: one scenario's frames and references, raw, for the
// ghosttrail-lab command to measure. It runs in the folder holding data/.
//   ghosttrail-lab-render --out DIR [--speeds X,Y,Z] [--display-rate N]
//                         [--still-step DEGREES] [--quick] [--loops FRAMES]
//   ghosttrail-lab-render --techniques
// With --loops FRAMES it writes that many consecutive whole frames of the
// techniques shown moving into DIR instead (loop_frames.h).
// --techniques lists the lab's techniques, one "id,label,program,loop" line
// each (program: 1 for the program's own; loop: 1 where --loops writes its
// frames), for the lab's scripts. It ends with 3 where there is no display.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lab/fixed_clock.h"
#include "lab/lab_run.h"
#include "lab/loop_frames.h"
#include "lab/techniques.h"
#include "platform/gl_window.h"
#include "records/render_window.h"
#include "records/settings.h"

namespace {

// The compared frame comes this long after the program's start pose.
constexpr double secondsToComparedFrame = 10.0;
// The exit status without a display to open a window on.
constexpr int noDisplay = 3;

bool parseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

bool parseSpeeds(const char* text, double speeds[3])
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    char tail = 0;
    if (std::sscanf(text, "%lf,%lf,%lf%c", &x, &y, &z, &tail) != 3)
        return false;
    speeds[0] = x;
    speeds[1] = y;
    speeds[2] = z;
    return true;
}

int usage(const char* why)
{
    std::fprintf(stderr, "ghosttrail-lab-render: %s\n"
                         "usage: ghosttrail-lab-render --out DIR [--speeds X,Y,Z] [--display-rate N] "
                         "[--still-step DEGREES] [--quick] [--loops FRAMES]\n"
                         "       ghosttrail-lab-render --techniques\n",
                 why);
    return 2;
}

int listTechniques()
{
    for (const LabTechnique& technique : labTechniques())
        std::printf("%s,%s,%d,%d\n", technique.id, technique.label, technique.program ? 1 : 0,
                    technique.movingLoop ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Progress lines reach a log as they are printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    LabRun run;
    double speeds[3] = {0.0, 0.0, 20.0};
    bool quick = false;
    int loopFrames = 0;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        double number = 0.0;
        if (std::strcmp(option, "--quick") == 0) {
            quick = true;
            continue;
        }
        if (std::strcmp(option, "--techniques") == 0)
            return listTechniques();
        if (!value)
            return usage((std::string(option) + " needs a value or is unknown").c_str());
        ++i;
        if (std::strcmp(option, "--out") == 0) {
            run.folder = value;
        } else if (std::strcmp(option, "--speeds") == 0) {
            if (!parseSpeeds(value, speeds))
                return usage("--speeds takes three numbers, X,Y,Z");
        } else if (std::strcmp(option, "--display-rate") == 0) {
            if (!parseNumber(value, number) || number < 1.0 || number > 1000.0 || number != static_cast<int>(number))
                return usage("--display-rate takes a whole number of frames a second, 1 to 1000");
            run.framesPerSecond = static_cast<int>(number);
        } else if (std::strcmp(option, "--loops") == 0) {
            if (!parseNumber(value, number) || number < 1.0 || number > 10000.0 || number != static_cast<int>(number))
                return usage("--loops takes a whole number of frames, 1 to 10000");
            loopFrames = static_cast<int>(number);
        } else if (std::strcmp(option, "--still-step") == 0) {
            if (!parseNumber(value, number) || !(number > 0.0) || number > 10.0)
                return usage("--still-step takes degrees above 0, at most 10");
            run.stillStepDegrees = number;
        } else {
            return usage((std::string("unknown option ") + option).c_str());
        }
    }
    if (run.folder.empty())
        return usage("--out is missing");
    run.motion = motionAfter(speeds, secondsToComparedFrame);
    run.sweep = quick ? quickSweep() : fullSweep();

    // The program's 800 x 600 window, whatever data/init.txt asks.
    settings = Settings{};
    settings.width = 800;
    settings.height = 600;
    settings.colorBits = 24;
    settings.fullscreen = false;
    startFixedClock(run.framesPerSecond);
    // The accumulation method sums in the context's accumulation buffer where
    // the display offers one, otherwise on the CPU.
    GLWindowRequest request{"Ghosttrail lab", settings.width, settings.height, settings.colorBits, false, 16};
    GLWindowStep failed = openGLWindow(request, renderWindow.gl);
    if (failed == GLWindowStep::RegisterClass) {
        // No window system to open on: the platform has said why, once.
        std::fprintf(stderr, "ghosttrail-lab: without a display, run it on a private screen of its own, from the "
                             "source tree: tests/on_private_screen.sh ghosttrail-lab ...\n");
        stopFixedClock();
        return noDisplay;
    }
    if (failed != GLWindowStep::None) {
        request.accumulationBits = 0;
        failed = openGLWindow(request, renderWindow.gl);
    }
    bool done = false;
    if (failed == GLWindowStep::None) {
        // Costs are the GPU's work, not a wait for the display's refresh;
        // the timed spans end before the present in any case.
        run.vsyncOff = presentWithoutWaiting();
        done = loopFrames > 0 ? writeLoopFrames(run.folder, run.motion, run.framesPerSecond, loopFrames)
                              : runScenario(run);
        closeGLWindow(renderWindow.gl);
    } else {
        std::fprintf(stderr, "ghosttrail-lab: cannot open an 800 x 600 window with an OpenGL context (step %d)\n",
                     static_cast<int>(failed));
    }
    quitWindowSystem();
    stopFixedClock();
    return done ? 0 : 1;
}
