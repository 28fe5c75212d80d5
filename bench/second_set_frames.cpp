// Before any header that brings the system's GL 1.1 declarations.
#include "platform/gl2.h"

#include "bench/second_set_frames.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/render_window.h"
#include "bench/frame_window.h"
#include "lab/accumulation.h"
#include "lab/cost_rounds.h"
#include "lab/history_frames.h"
#include "lab/lab_scene.h"
#include "lab/motion.h"
#include "lab/picture.h"
#include "lab/velocity_frames.h"
#include "platform/clock.h"
#include "records/blur_state.h"
#include "records/key_table.h"
#include "records/second_set.h"
#include "records/settings.h"
#include "scene/float_accumulation.h"
#include "scene/frame_motion.h"
#include "scene/technique.h"
#include "scene/velocity_blur.h"

namespace {

// The lab's display rate: the step of the clock the program's frames run
// on, and of the lab's own frames.
constexpr int framesPerSecond = 60;
// Frames of each way before the timed ones, so that a history is full and
// every buffer warm.
constexpr int warmUpFrames = 40;
// Rounds of the three ways, each way one frame a round.
constexpr int timedRounds = 401;
// Frames compared by the check, from a restart.
constexpr int checkedFrames = 6;

struct SecondSetCase {
    const char* name;
    // As techniqueTable() has it.
    const char* technique;
    TechniqueControls controls;
};

// The program's controls, then a heavier setting of each.
const SecondSetCase secondSetCases[] = {
    {"float_accumulation", "float-accumulation", {}},
    {"float_accumulation_8_renderings", "float-accumulation", {.renderings = 8}},
    {"velocity_blur", "velocity-blur", {}},
    {"velocity_blur_31_taps_quarter_second", "velocity-blur", {.exposure = 0.25, .taps = 31}},
    {"frame_history", "frame-history", {}},
    {"frame_history_quarter_second", "frame-history", {.exposure = 0.25}},
};

const TechniqueEntry* entryOf(std::span<const TechniqueEntry> table, const char* id)
{
    for (const TechniqueEntry& entry : table)
        if (std::string(entry.id) == id)
            return &entry;
    return nullptr;
}

// The clock of the program's frames (and so of the seconds the bare loop
// is handed): moved on one lab frame before each, from the machine's
// reading when handed in, at the machine's rate, so the scene's stopwatches
// read it as they read the machine's.
class SteppedClock {
public:
    SteppedClock()
    {
        queryPerformanceFrequency(clocks.ticksPerSecond);
        clocks.counter = queryPerformanceCounter();
        clocks.milliseconds = readMillisecondClock();
        handInClocks(&clocks);
    }
    ~SteppedClock() { handInClocks(nullptr); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    void step()
    {
        clocks.counter += clocks.ticksPerSecond / framesPerSecond;
        clocks.milliseconds += 1000 / framesPerSecond;
    }

private:
    HandSetClocks clocks;
};

// One frame of a way into the back buffer, not presented; the seconds it
// is timed at.
using TimedFrame = std::function<double()>;

double finishedSecondsOf(const std::function<void()>& draw)
{
    return secondsOf([&draw] {
        draw();
        glFinish();
    });
}

// A unit of the technique driven directly, in the scene's context: its
// frame (it clears for itself, as in the program's frame) with the model
// drawn at the moments it asks for, from the moment the program's frames
// have reached; no keys, no camera, no status rows, no timing of its own.
class BareLoop {
public:
    explicit BareLoop(const TechniqueEntry& entry) : unit(entry.make()) {}

    std::string create() { return unit->create(settings.width, settings.height); }
    void restart()
    {
        unit->restart();
        restarted = true;
    }
    void draw(const TechniqueControls& controls);

private:
    void drawModelAt(double age);

    std::unique_ptr<Technique> unit;
    FrameMotion motion;
    bool restarted = true;
};

void BareLoop::draw(const TechniqueControls& controls)
{
    // The moment the program's frames have reached: their rotation, the
    // camera, the seconds of the last.
    motion = scene->motion;
    if (restarted)
        motion.seconds = 0.0;
    TechniqueFrame frame;
    frame.width = settings.width;
    frame.height = settings.height;
    frame.seconds = motion.seconds;
    frame.controls = controls;
    frame.drawModelAt = [this](double age) { drawModelAt(age); };
    frame.modelViewAt = [this](double age) { return modelViewAt(motion, age); };
    unit->draw(frame);
    // As the program's overlay leaves it for the next frame.
    glDisable(GL_LIGHTING);
    restarted = false;
}

void BareLoop::drawModelAt(double age)
{
    scene->setPerspective();
    glLoadMatrixf(modelViewAt(motion, age).data());
    glEnable(GL_LIGHTING);
    scene->model->drawModel(true);
}

// The program's rotation, blur controls and second set, which the lab's
// scene takes over while it draws; put back when this goes.
class ProgramRecordsKept {
public:
    ProgramRecordsKept() : blur(blurState), second(secondSet) { secondSet.active = false; }
    ~ProgramRecordsKept()
    {
        blurState = blur;
        secondSet = second;
    }
    ProgramRecordsKept(const ProgramRecordsKept&) = delete;
    ProgramRecordsKept& operator=(const ProgramRecordsKept&) = delete;

private:
    BlurState blur;
    SecondSet second;
};

// The lab's own span of the same contestant, on a scene and buffers of the
// lab's, as its cost rounds time it: the seconds the lab counts (its
// renderings and its summing, each to the end of the GPU's work). The
// program's rotation and blur controls are the program's again after it.
class LabWay {
public:
    std::string create(const SecondSetCase& setting);
    double span();

private:
    LabScene lab;
    Motion motion;
    std::function<AccumulationTimes()> labSpan;
    FramebufferAccumulator accumulator;
    VelocityBlur velocityBlur;
    HistoryFrames history{framesPerSecond};
};

std::string LabWay::create(const SecondSetCase& setting)
{
    motion.speed[0] = blurState.speedX;
    motion.speed[1] = blurState.speedY;
    motion.speed[2] = blurState.speedZ;
    const ProgramRecordsKept program;
    if (!lab.build(BlurState{}, 0.0f, framesPerSecond))
        return "the lab's scene";
    const TechniqueControls controls = setting.controls;
    const std::string id = setting.technique;
    if (id == "float-accumulation") {
        labSpan = [this, controls] {
            return accumulateIn(accumulator, FramebufferSum::FloatLight,
                                agesFromFrame(0.0, controls.exposure, controls.renderings), 1.0, stillsOf(lab, motion));
        };
        return accumulator.create(frameWidth, frameHeight);
    }
    if (id == "velocity-blur") {
        const VelocityBlurSetting blur{controls.taps, controls.tileSize, Shutter::EndsAtRendering};
        labSpan = [this, controls, blur] {
            return renderVelocityBlur(lab, velocityBlur, motion, 0.0, controls.exposure, blur);
        };
        return velocityBlur.create(frameWidth, frameHeight);
    }
    if (id == "frame-history") {
        labSpan = [this, controls] { return history.draw(lab, motion, 0.0, controls.exposure, {}); };
        return history.create();
    }
    return "a span of the lab's for " + id;
}

double LabWay::span()
{
    const ProgramRecordsKept program;
    const AccumulationTimes times = labSpan();
    return times.renderings + times.summing;
}

// The program's frame with the technique on at the case's controls, as
// the second set's key and the controls' keys leave the program-wide
// record.
class ProgramWay {
public:
    ~ProgramWay() { secondSet = SecondSet{}; }

    std::string create(const SecondSetCase& setting);
    // Through a frame of the seed's technique between, as Space and B do it.
    void restart();
    void draw()
    {
        clock.step();
        scene->drawFrame();
    }

private:
    SteppedClock clock;
};

std::string ProgramWay::create(const SecondSetCase& setting)
{
    const std::span<const TechniqueEntry> table = scene->secondSetTable;
    const TechniqueEntry* found = entryOf(table, setting.technique);
    if (!found)
        return std::string("the program's ") + setting.technique;
    secondSet = SecondSet{};
    secondSet.active = true;
    secondSet.technique = static_cast<int32_t>(found - table.data());
    secondSet.controls = setting.controls;
    // The scene makes the technique in its first frame.
    draw();
    present();
    return scene->liveTechniques[static_cast<size_t>(secondSet.technique)].lacks;
}

void ProgramWay::restart()
{
    secondSet.active = false;
    draw();
    present();
    secondSet.active = true;
}

// Every way of one case, made in the window's context.
struct Ways {
    explicit Ways(const TechniqueEntry& entry) : bare(entry) {}

    // What the program's frame or the bare loop lacks, empty when both are
    // ready; then the same of the lab's way.
    std::string create(const SecondSetCase& setting)
    {
        const std::string programLacks = program.create(setting);
        return programLacks.empty() ? bare.create() : programLacks;
    }

    ProgramWay program;
    BareLoop bare;
    LabWay lab;
};

// From the program's start: its rotation, no key held.
void startProgram()
{
    keyTable = KeyTable{};
    blurState = BlurState{};
}

void setCostCounters(benchmark::State& state, const std::string& name, const std::vector<double>& values, double scale)
{
    std::vector<double> scaled;
    for (double value : values)
        scaled.push_back(scale * value);
    const FrameCost cost = costOf(scaled);
    state.counters[name] = cost.median;
    state.counters[name + "_p10"] = cost.low;
    state.counters[name + "_p90"] = cost.high;
}

// Reported time: the program's frame.
void SecondSetBesideBareAndLab(benchmark::State& state, const SecondSetCase& setting)
{
    if (!frameWindowOpen(state))
        return;
    const TechniqueEntry* entry = entryOf(techniqueTable(), setting.technique);
    if (!entry) {
        state.SkipWithError("no such technique in the table");
        return;
    }
    startProgram();
    Ways ways(*entry);
    std::string lacks = ways.create(setting);
    if (lacks.empty())
        lacks = ways.lab.create(setting);
    if (!lacks.empty()) {
        state.SkipWithError(("not available: the context lacks " + lacks).c_str());
        return;
    }
    const TimedFrame timed[] = {
        [&ways] { return finishedSecondsOf([&ways] { ways.program.draw(); }); },
        [&ways, &setting] { return finishedSecondsOf([&ways, &setting] { ways.bare.draw(setting.controls); }); },
        [&ways] { return ways.lab.span(); },
    };
    constexpr size_t wayCount = std::size(timed);
    for (int frame = 0; frame < warmUpFrames; ++frame) {
        for (const TimedFrame& way : timed) {
            way();
            present();
        }
    }

    std::vector<double> seconds[wayCount];
    std::vector<double> toBare;
    std::vector<double> toLab;
    size_t round = 0;
    for (auto _ : state) {
        // Each way first in every third round.
        double taken[wayCount] = {};
        for (size_t turn = 0; turn < wayCount; ++turn) {
            const size_t way = (turn + round) % wayCount;
            taken[way] = timed[way]();
            present();
        }
        for (size_t way = 0; way < wayCount; ++way)
            seconds[way].push_back(taken[way]);
        toBare.push_back(taken[0] / taken[1]);
        toLab.push_back(taken[0] / taken[2]);
        state.SetIterationTime(taken[0]);
        ++round;
    }
    setCostCounters(state, "program_ms", seconds[0], 1e3);
    setCostCounters(state, "bare_ms", seconds[1], 1e3);
    setCostCounters(state, "lab_ms", seconds[2], 1e3);
    setCostCounters(state, "program/bare", toBare, 1.0);
    setCostCounters(state, "program/lab", toLab, 1.0);
    state.SetLabel(std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", " +
                   reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

} // namespace

void registerSecondSetBenchmarks()
{
    for (const SecondSetCase& setting : secondSetCases)
        benchmark::RegisterBenchmark((std::string("SecondSetBesideBareAndLab/") + setting.name).c_str(),
                                     SecondSetBesideBareAndLab, setting)
            ->UseManualTime()
            ->Iterations(timedRounds)
            ->Unit(benchmark::kMillisecond);
}

int checkSecondSetBareLoops()
{
    int failed = 0;
    for (const TechniqueEntry& entry : techniqueTable()) {
        startProgram();
        const SecondSetCase setting{entry.id, entry.id, {}};
        Ways ways(entry);
        const std::string lacks = ways.create(setting);
        bool same = lacks.empty();
        ways.program.restart();
        ways.bare.restart();
        for (int frame = 0; same && frame < checkedFrames; ++frame) {
            ways.program.draw();
            const Picture programPicture = readComparedPicture();
            present();
            ways.bare.draw(setting.controls);
            same = readComparedPicture() == programPicture;
            present();
        }
        if (!lacks.empty())
            std::printf("%s: FAILED: not available: the context lacks %s\n", entry.id, lacks.c_str());
        else
            std::printf("%s: %s\n", entry.id,
                        same ? "the bare loop draws the program's picture" : "FAILED: another picture");
        failed += same ? 0 : 1;
    }
    return failed;
}
