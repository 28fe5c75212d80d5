#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lab/accumulation.h"
#include "lab/cost_rounds.h"
#include "lab/lab_run.h"
#include "lab/lab_scene.h"
#include "lab/motion.h"
#include "lab/reference_weights.h"
#include "lab/technique_run.h"

// A kind of contestant is one unit under lab/contestants/ behind this
// interface and one row of the lab's table (techniques.h). The runner
// (lab_run.cpp) chooses the targets, draws the references, times the costs
// in rounds, scores and writes; a contestant sweeps its settings, draws its
// frames at every frame age, says how late its newest rendering is, gives
// the span of work the cost rounds time and names its files and columns.

// The settings columns of results.csv a contestant fills; empty where they
// do not apply to it.
struct SettingColumns {
    std::string textureSize;
    std::string alpha;
    // Passes, renderings or a frame's renderings: what the technique repeats.
    std::string passes;
    std::string blurRate;
    std::string samples;
    std::string tileSize;
    std::string accumulationPath;
    std::string historyFrames;
    // Whether its renderings and its summing are timed apart.
    bool costsApart = false;
};

// One setting of a contestant, drawn.
struct ContestantFrame {
    SettingColumns columns;
    // What follows the technique's identifier in its files' names: "" or
    // "_" and the setting.
    std::string file;
    TechniqueFrames frames;
    // The targets it is scored against (Contest's numbers); the camera's are
    // added to those of the contestants drawn before the targets.
    std::vector<int> targets;
    // How old its newest rendering is when the frame is shown, seconds.
    double latency = 0.0;
    // Its number in the cost rounds (Contest::time); -1: the sharp frame's.
    int timed = -1;
};

// A camera exposure and the targets over it (in light, then in display
// values) that frames drawn over it are scored against.
struct CameraTarget {
    double exposure = 0.0;
    std::vector<int> targets;
};

// A technique's own ideal weighting, a target of its own.
struct IdealTarget {
    int target = -1;
    std::string name;
    ReferenceWeights weights;
};

// What the runner offers a contestant while it draws.
class Contest {
public:
    virtual ~Contest() = default;
    virtual const LabRun& scenario() const = 0;
    double frameSeconds() const { return 1.0 / scenario().framesPerSecond; }
    // Its frames are drawn at the ages 0 to oldestAge (frames before the last).
    virtual int oldestAge() const = 0;
    // Asks for ages back to `age` at least; only before the targets are made.
    virtual void keepAges(int age) = 0;
    // The scene to draw on: before the targets one to build as it needs,
    // then the still scene (built with a blur rate of 0).
    virtual LabScene& scene() = 0;
    // A scene kept until the costs are timed, and the sharp frame's, whose
    // spans are every contestant's neighbours in the rounds.
    virtual LabScene& keptScene() = 0;
    virtual LabScene& sharpScene() = 0;
    // The target of a technique's own weighting, made once for each name.
    virtual int idealTarget(const std::string& name, const ReferenceWeights& weights) = 0;
    virtual std::vector<CameraTarget> cameraTargets() const = 0;
    virtual std::vector<IdealTarget> idealTargets() const = 0;
    // Adds a span to the cost rounds; returns its number.
    virtual int time(CostRounds::Span span) = 0;
    virtual void add(ContestantFrame frame) = 0;
};

// When the runner has a contestant draw; stage by stage, each in the
// table's order.
enum class ContestantStage {
    // On scenes of its own, first: the longest update period sets the frame
    // ages every other contestant and target is drawn at.
    SetsFrameAges,
    // On scenes of its own, at those ages.
    AtFrameAges,
    // On the still scene, over each camera target.
    OverTargets,
};

// A moving picture (loop_frames.h): `draw(k)` draws its frame k into the
// back buffer, whole as the program shows it or only the compared part.
struct MovingLoop {
    std::function<void(int frame)> draw;
    bool whole = false;
};

class Contestant {
public:
    explicit Contestant(const char* technique) : id(technique) {}
    virtual ~Contestant() = default;
    virtual ContestantStage stage() const = 0;
    // Makes what it draws with in the current context, for frames of the
    // fixed clock's rate; returns what the context lacks, empty when it is
    // ready.
    virtual std::string create(int /*framesPerSecond*/) { return {}; }
    // Draws its frames at every setting the sweep holds and adds them;
    // false after saying why when the run cannot go on.
    virtual bool enter(Contest& contest) = 0;
    // Readies its moving picture on `lab`, made: false after saying why
    // when it cannot be drawn.
    virtual bool startLoop(LabScene& lab, const Motion& motion, int framesPerSecond, MovingLoop& loop);

protected:
    // As results.csv writes it.
    const char* id;
};

// Frames of the techniques that keep no history before the compared ones.
constexpr int historyFreeFrames = 10;
// The lab's own techniques in the moving pictures: an exposure of 1/15 s
// ending at each frame.
constexpr double loopExposure = 1.0 / 15.0;

// The age (seconds before the lab's last frame) at which a lab technique's
// moving picture ends its frame k: where the program's loops show their
// frame k, one frame after another past the compared angles.
double loopFrameAge(int frame, int framesPerSecond);

// Says on standard output that the technique `id` is left out, and why.
void sayNotAvailable(const char* id, const std::string& lacks);

// Times `setting` of one of the program's techniques over spans of
// `period` frames on a kept scene; its number in the rounds, or -1 after
// the scene's own messages when it cannot be built.
int timeProgramTechnique(Contest& contest, const TechniqueSetting& setting, int period);

// The moving picture of one of the program's techniques in `mode`: at its
// start settings, once its trail has settled, the program's whole frames
// one after another. False after saying why when it cannot be built.
bool startProgramLoop(LabScene& lab, BlurMode mode, const Motion& motion, int framesPerSecond, MovingLoop& loop);

// One span of `frames` frames of a scene kept for timing, seconds a frame.
AccumulationTimes framesTimed(LabScene& scene, int frames);

// `value` as printf's `pattern` writes it.
std::string formatted(const char* pattern, double value);
