#include "lab/lab_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "lab/contestant.h"
#include "lab/contestants/sharp_frame.h"
#include "lab/cost_rounds.h"
#include "lab/lab_scene.h"
#include "lab/picture.h"
#include "lab/references.h"
#include "lab/scores.h"
#include "lab/techniques.h"
#include "platform/gl.h"

namespace {

// Rounds of the costs' timing: spans for each contestant. The sharp frame's
// spans beside them are a few frames long, so that a stray moment of the
// machine's weighs little in the ratio.
constexpr int costRounds = 31;
constexpr int sharpSpanFrames = 3;
// Two latencies this close (seconds) are one.
constexpr double sameLatency = 1e-7;
// The references are fine enough once halving the still step moves the
// PSNR of every frame against them by less than this.
constexpr double convergedDb = 0.1;
constexpr int maxHalvings = 8;
constexpr double minimumStills = 256.0;
constexpr double fadeStepDivisor = 4.0;

// A CSV field, quoted where it holds a comma or a quote.
std::string field(const std::string& text)
{
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string glString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "unknown";
}

// What contestants are scored against: a camera exposure averaged in light
// or in display values, with one reference for each frame age, or one
// technique's own ideal, with a reference for the last frame only.
struct Target {
    std::string name;
    std::string kind;
    double exposure = 0.0;
    std::vector<int> references;
};

// One setting of one contestant as drawn (its file named in full) and its
// cost once the rounds have run.
struct Frame : ContestantFrame {
    const LabTechnique* technique = nullptr;
    FrameCost cost;
};

// Has each row of the table draw its frames, stage by stage, then scores
// them all against the same targets and writes them.
class ScenarioRenderer final : private Contest {
public:
    explicit ScenarioRenderer(const LabRun& scenario)
        : run(scenario), table(labTechniques()),
          rounds([this] { return framesTimed(sharpTimedScene, sharpSpanFrames); })
    {
    }

    bool render();

private:
    const LabRun& scenario() const override { return run; }
    int oldestAge() const override { return oldest; }
    void keepAges(int age) override { oldest = std::max(oldest, age); }
    LabScene& scene() override { return lab; }
    LabScene& keptScene() override { return timedScenes.emplace_back(); }
    LabScene& sharpScene() override { return sharpTimedScene; }
    int idealTarget(const std::string& name, const ReferenceWeights& weights) override;
    std::vector<CameraTarget> cameraTargets() const override;
    std::vector<IdealTarget> idealTargets() const override;
    int time(CostRounds::Span span) override { return rounds.add(std::move(span)); }
    void add(ContestantFrame frame) override;

    bool enterStage(ContestantStage stage);
    int addReference(const std::string& name, const ReferenceWeights& weights, bool inLight, double frameAge);
    bool renderDelayedSharpFrames();
    void timeCosts();
    void makeCameraTargets();
    std::vector<int> comparedAges(const Frame& frame, const Target& target) const;
    double worstChange(int reference) const;
    double stillStep(const Reference& reference) const;
    bool integrate();
    const Frame& sharpFrame() const;
    const Frame* sharpFrameAt(double latency) const;
    bool write() const;

    const LabRun& run;
    std::span<const LabTechnique> table;
    // One for each row of the table, kept (with what they draw with) until
    // the costs are timed; the row drawing now.
    std::vector<std::unique_ptr<Contestant>> contestants;
    const LabTechnique* entering = nullptr;
    LabScene lab;
    std::vector<Frame> frames;
    std::vector<Reference> references;
    // The target and frame age of each reference.
    std::vector<int> referenceTarget;
    std::vector<int> referenceAge;
    std::vector<Target> targets;
    std::map<std::string, int> targetIndex;
    int oldest = 1;
    // What the costs are timed on besides the contestants' own: a scene of
    // the sharp frame and one of each setting of the program's techniques,
    // kept until the rounds have run.
    LabScene sharpTimedScene;
    std::list<LabScene> timedScenes;
    CostRounds rounds;
};

void ScenarioRenderer::add(ContestantFrame drawn)
{
    Frame frame{std::move(drawn), entering, {}};
    frame.file = entering->id + frame.file;
    frames.push_back(std::move(frame));
}

bool ScenarioRenderer::enterStage(ContestantStage stage)
{
    for (size_t row = 0; row < table.size(); ++row) {
        Contestant& contestant = *contestants[row];
        if (contestant.stage() != stage)
            continue;
        const std::string lacks = contestant.create(run.framesPerSecond);
        if (!lacks.empty()) {
            sayNotAvailable(table[row].id, lacks);
            continue;
        }
        entering = &table[row];
        if (!contestant.enter(*this))
            return false;
    }
    return true;
}

int ScenarioRenderer::addReference(const std::string& name, const ReferenceWeights& weights, bool inLight,
                                   double frameAge)
{
    Reference reference;
    reference.name = name;
    reference.weights = weights;
    reference.inLight = inLight;
    reference.frameAge = frameAge;
    references.push_back(std::move(reference));
    referenceTarget.push_back(static_cast<int>(targets.size()) - 1);
    referenceAge.push_back(static_cast<int>(std::lround(frameAge * run.framesPerSecond)));
    return static_cast<int>(references.size()) - 1;
}

int ScenarioRenderer::idealTarget(const std::string& name, const ReferenceWeights& weights)
{
    const auto found = targetIndex.find(name);
    if (found != targetIndex.end())
        return found->second;
    targets.push_back({"own ideal", "ideal", 0.0, {}});
    targets.back().references.push_back(addReference(name, weights, false, 0.0));
    return targetIndex[name] = static_cast<int>(targets.size()) - 1;
}

// Each exposure's target in light is followed by the one in display values.
std::vector<CameraTarget> ScenarioRenderer::cameraTargets() const
{
    std::vector<CameraTarget> camera;
    for (size_t index = 0; index < targets.size(); ++index)
        if (targets[index].kind == "light")
            camera.push_back({targets[index].exposure, {static_cast<int>(index), static_cast<int>(index) + 1}});
    return camera;
}

std::vector<IdealTarget> ScenarioRenderer::idealTargets() const
{
    std::vector<IdealTarget> ideals;
    for (size_t index = 0; index < targets.size(); ++index) {
        if (targets[index].kind != "ideal")
            continue;
        const Reference& ideal = references[static_cast<size_t>(targets[index].references[0])];
        ideals.push_back({static_cast<int>(index), ideal.name, ideal.weights});
    }
    return ideals;
}

// The sharp frame again at every latency another contestant has, so each
// is also compared with doing nothing as late: the program's own frames
// with the whole motion that much older, scored against the targets of
// the contestants of that latency.
bool ScenarioRenderer::renderDelayedSharpFrames()
{
    const LabTechnique& sharp = table.front();
    std::vector<Frame> delayed;
    for (const Frame& frame : frames) {
        const bool meetsCamera = std::any_of(frame.targets.begin(), frame.targets.end(), [this](int target) {
            return targets[static_cast<size_t>(target)].kind != "ideal";
        });
        if (frame.latency < sameLatency || frame.technique == &sharp || !meetsCamera)
            continue;
        auto same = std::find_if(delayed.begin(), delayed.end(), [&frame](const Frame& other) {
            return std::fabs(other.latency - frame.latency) < sameLatency;
        });
        if (same == delayed.end()) {
            Frame late;
            late.technique = &sharp;
            late.latency = frame.latency;
            late.file = std::string(sharp.id) + formatted("_latency%.3fms", 1e3 * frame.latency);
            delayed.push_back(std::move(late));
            same = delayed.end() - 1;
        }
        for (int target : frame.targets)
            if (targets[static_cast<size_t>(target)].kind != "ideal" &&
                std::find(same->targets.begin(), same->targets.end(), target) == same->targets.end())
                same->targets.push_back(target);
    }
    LabScene scene;
    for (Frame& late : delayed) {
        std::sort(late.targets.begin(), late.targets.end());
        if (!drawSharpFrames(scene, delayedBy(run.motion, late.latency), run.framesPerSecond, oldest, late.frames))
            return false;
        frames.push_back(std::move(late));
    }
    std::printf("%s: at %zu latencies besides 0\n", sharp.id, delayed.size());
    return true;
}

// Every exposure in light and in display values, for each frame age of the
// longest update period and the frame after it.
void ScenarioRenderer::makeCameraTargets()
{
    std::vector<int> camera;
    for (const CameraExposure& exposure : run.sweep.exposures) {
        const double seconds = exposure.displayFrames > 0.0 ? exposure.displayFrames * frameSeconds() : exposure.seconds;
        for (const char* kind : {"light", "display"}) {
            targets.push_back({exposure.name, kind, seconds, {}});
            camera.push_back(static_cast<int>(targets.size()) - 1);
            for (int age = 0; age <= oldest; ++age) {
                const std::string name =
                    std::string(kind) + formatted("_%.2fms", 1e3 * seconds) + "_f" + std::to_string(age);
                targets.back().references.push_back(addReference(name, {WeightShape::Box, seconds, 0.0, 1.0},
                                                                 kind == std::string("light"), age * frameSeconds()));
            }
        }
    }
    for (Frame& frame : frames)
        frame.targets.insert(frame.targets.begin(), camera.begin(), camera.end());
}

// The frame ages a frame is scored at: its update period's, every age of
// the longest period where all its frames are alike, or the last frame's
// alone against an ideal.
std::vector<int> ScenarioRenderer::comparedAges(const Frame& frame, const Target& target) const
{
    if (target.kind == "ideal")
        return {0};
    std::vector<int> ages;
    for (int age = frame.frames.period > 1 ? frame.frames.period : oldest; age >= 1; --age)
        ages.push_back(age);
    return ages;
}

// The largest change of a frame's PSNR against the reference when its
// stills are halved.
double ScenarioRenderer::worstChange(int reference) const
{
    const Reference& exact = references[static_cast<size_t>(reference)];
    const int target = referenceTarget[static_cast<size_t>(reference)];
    const auto age = static_cast<size_t>(referenceAge[static_cast<size_t>(reference)]);
    double worst = 0.0;
    for (const Frame& frame : frames) {
        if (std::find(frame.targets.begin(), frame.targets.end(), target) == frame.targets.end() ||
            age >= frame.frames.pictures.size())
            continue;
        const Picture& picture = frame.frames.pictures[age];
        worst = std::max(worst, std::fabs(psnrOf(meanSquare(picture, exact.fine)) -
                                          psnrOf(meanSquare(picture, exact.coarse))));
    }
    return worst;
}

// The first still step turns the fastest point of the model by
// stillStepDegrees at most; without motion every still is the same. A short
// exposure is close to a sharp picture, so small differences count: every
// reference starts with at least minimumStills stills. The picture on top
// is not an average: each pixel takes one still's colour, so it needs finer
// stills from the start. A display frame is a whole number of steps, so the
// references of every frame age share their stills.
double ScenarioRenderer::stillStep(const Reference& reference) const
{
    const double support = supportSeconds(reference.weights);
    const double turn = fastestTurn(run.motion);
    if (turn == 0.0)
        return support;
    double step = std::min(run.stillStepDegrees / turn, support / minimumStills);
    if (reference.weights.shape == WeightShape::Fade)
        step /= fadeStepDivisor;
    if (step < frameSeconds())
        step = frameSeconds() / std::ceil(frameSeconds() / step);
    return step;
}

bool ScenarioRenderer::integrate()
{
    std::vector<double> steps;
    for (const Reference& reference : references)
        steps.push_back(stillStep(reference));
    std::vector<int> halvings(references.size(), 0);
    std::vector<bool> converged(references.size(), false);
    for (;;) {
        // The references of the largest step still to do, together.
        double step = 0.0;
        for (size_t i = 0; i < references.size(); ++i)
            if (!converged[i])
                step = std::max(step, steps[i]);
        if (step == 0.0)
            return true;
        std::vector<Reference*> group;
        for (size_t i = 0; i < references.size(); ++i)
            if (!converged[i] && steps[i] == step)
                group.push_back(&references[i]);
        integrateReferences(group, step, [this](double age) {
            lab.drawStill(anglesAt(run.motion, age), stillBackground);
            return stillFromKeyed(readComparedPicture());
        });
        for (size_t i = 0; i < references.size(); ++i) {
            if (converged[i] || steps[i] != step)
                continue;
            const double change = worstChange(static_cast<int>(i));
            std::printf("%s from %d stills %.4f ms apart: halving them moves a PSNR by %.4f dB at most\n",
                        references[i].name.c_str(), references[i].stills, 1e3 * step, change);
            if (change < convergedDb) {
                converged[i] = true;
            } else if (++halvings[i] > maxHalvings) {
                std::fprintf(stderr, "ghosttrail-lab: the reference %s did not converge\n", references[i].name.c_str());
                return false;
            } else {
                steps[i] = step / 2.0;
            }
        }
    }
}

const Frame* ScenarioRenderer::sharpFrameAt(double latency) const
{
    const auto found = std::find_if(frames.begin(), frames.end(), [this, latency](const Frame& frame) {
        return frame.technique == &table.front() && std::fabs(frame.latency - latency) < sameLatency;
    });
    return found == frames.end() ? nullptr : &*found;
}

const Frame& ScenarioRenderer::sharpFrame() const { return *sharpFrameAt(0.0); }

void ScenarioRenderer::timeCosts()
{
    const auto begin = std::chrono::steady_clock::now();
    rounds.run(costRounds);
    for (Frame& frame : frames)
        frame.cost = frame.timed < 0 ? rounds.sharpCost() : rounds.cost(frame.timed);
    std::printf("costs: %d contestants timed in turn, each between two spans of the sharp frame, in %d rounds, "
                "%.0f s\n",
                rounds.contestants(), costRounds,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    timedScenes.clear();
}

bool ScenarioRenderer::render()
{
    for (const LabTechnique& technique : table)
        contestants.push_back(technique.make(technique.id));
    // The contestants on scenes of their own first: the longest update
    // period sets how many frames the sharp frame and the targets need.
    // Then a still scene draws the rest over the targets, and the references.
    if (!enterStage(ContestantStage::SetsFrameAges) || !enterStage(ContestantStage::AtFrameAges))
        return false;
    makeCameraTargets();
    if (!lab.build(BlurState{}, 0.0f, run.framesPerSecond) || !enterStage(ContestantStage::OverTargets))
        return false;
    // The references from the same still scene that drew the sums, before
    // anything else runs in the context; then the sharp frame at the other
    // latencies and the costs, which draw in scenes of their own.
    if (!integrate())
        return false;
    lab.drawStill(anglesAt(run.motion, 0.0));
    const Picture before = readComparedPicture();
    if (!renderDelayedSharpFrames())
        return false;
    // In the table's order.
    std::stable_sort(frames.begin(), frames.end(), [this](const Frame& a, const Frame& b) {
        return a.technique - table.data() < b.technique - table.data();
    });
    timeCosts();
    lab.drawStill(anglesAt(run.motion, 0.0));
    if (!(readComparedPicture() == before))
        std::printf("ghosttrail-lab: warning: the still scene draws differently after the costs were timed\n");
    return write();
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ";") + part;
    return text;
}

bool ScenarioRenderer::write() const
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(fs::path(run.folder) / "frames", error);
    fs::create_directories(fs::path(run.folder) / "references", error);
    bool written = true;
    for (const Frame& frame : frames)
        for (size_t age = 0; age < frame.frames.pictures.size(); ++age)
            written = written && writePicture(run.folder + "/frames/" + frame.file + "_f" + std::to_string(age) + ".raw",
                                              frame.frames.pictures[age]);
    for (const Reference& reference : references)
        written = written && writeExactPicture(run.folder + "/references/" + reference.name + ".f32", reference.fine);

    std::FILE* csv = std::fopen((run.folder + "/renders.csv").c_str(), "w");
    if (!csv || !written) {
        if (csv)
            std::fclose(csv);
        std::fprintf(stderr, "ghosttrail-lab: cannot write into %s\n", run.folder.c_str());
        return false;
    }
    const std::string renderer = field(glString(GL_RENDERER));
    const std::string version = field(glString(GL_VERSION));
    std::fprintf(csv, "technique,technique_label,texture_size,alpha,passes,blur_rate,samples,tile_size,update_interval_ms,"
                      "period_frames,latency_ms,"
                      "target,target_kind,exposure_ms,psnr_db,psnr_worst_db,psnr_model_db,sharp_psnr_db,gain_db,"
                      "sharp_same_latency_psnr_db,gain_same_latency_db,"
                      "judder_db,ms_per_frame,ms_p10,ms_p90,timed_spans,cost_ratio,cost_ratio_p10,cost_ratio_p90,"
                      "renderings_ms,summing_ms,accumulation_path,"
                      "frame_raws,reference_raws,reference_stills,still_step_ms,reference_change_db,gl_renderer,"
                      "gl_version,vsync_off,compared_width,compared_height,history_frames\n");
    const Frame& sharp = sharpFrame();
    for (const Frame& frame : frames) {
        const SettingColumns& columns = frame.columns;
        const Frame* const sameLatencySharp = sharpFrameAt(frame.latency);
        for (int index : frame.targets) {
            const Target& target = targets[static_cast<size_t>(index)];
            FramesAgainstTarget against;
            against.compared = comparedAges(frame, target);
            against.changes = target.kind != "ideal";
            for (size_t age = 0; age < frame.frames.pictures.size() && age < target.references.size(); ++age) {
                const Reference& reference = references[static_cast<size_t>(target.references[age])];
                against.frames.push_back(&frame.frames.pictures[age]);
                against.references.push_back(&reference.fine);
                against.sharp.push_back(&sharp.frames.pictures[age]);
            }
            const Score own = score(against);
            FramesAgainstTarget sharpAgainst = against;
            sharpAgainst.frames = sharpAgainst.sharp;
            const double sharpDb = psnrOf(score(sharpAgainst).mean);
            // Doing nothing as late, over the same frames: against a camera
            // target, where the sharp frame of that latency is scored too.
            std::string sameLatencyDb;
            std::string sameLatencyGain;
            const double db = psnrOf(own.mean);
            if (sameLatencySharp && target.kind != "ideal") {
                for (size_t age = 0; age < against.frames.size(); ++age)
                    sharpAgainst.frames[age] = &sameLatencySharp->frames.pictures[age];
                const double lateDb = psnrOf(score(sharpAgainst).mean);
                sameLatencyDb = formatted("%.4f", lateDb);
                sameLatencyGain = formatted("%.4f", db - lateDb);
            }
            double coarseMean = 0.0;
            std::vector<std::string> frameRaws;
            std::vector<std::string> referenceRaws;
            // The coarsest of the references compared.
            const Reference* coarsest = nullptr;
            for (int age : against.compared) {
                const Reference& reference = references[static_cast<size_t>(target.references[static_cast<size_t>(age)])];
                coarseMean += meanSquare(frame.frames.pictures[static_cast<size_t>(age)], reference.coarse) /
                              static_cast<double>(against.compared.size());
                frameRaws.push_back("frames/" + frame.file + "_f" + std::to_string(age) + ".raw");
                referenceRaws.push_back("references/" + reference.name + ".f32");
                if (!coarsest || reference.step > coarsest->step)
                    coarsest = &reference;
            }
            const FrameCost& cost = frame.cost;
            std::fprintf(
                csv, "%s,%s,%s,%s,%s,%s,%s,%s,%.3f,%d,%.4f,%s,%s,%.3f,%.4f,%.4f,%.4f,%.4f,%.4f,%s,%s,%s,%.4f,%.4f,%.4f,%d,"
                     "%.4f,%.4f,%.4f,%s,%s,%s,%s,%s,%d,%.5f,%.4f,%s,%s,%s,%d,%d,%s\n",
                frame.technique->id, field(frame.technique->label).c_str(), columns.textureSize.c_str(),
                columns.alpha.c_str(), columns.passes.c_str(), columns.blurRate.c_str(), columns.samples.c_str(),
                columns.tileSize.c_str(), 1e3 * frame.frames.updateInterval, frame.frames.period,
                1e3 * frame.latency, field(target.name).c_str(), target.kind.c_str(), 1e3 * target.exposure, db,
                psnrOf(own.worst), psnrOf(own.model), sharpDb, db - sharpDb, sameLatencyDb.c_str(),
                sameLatencyGain.c_str(), own.judder < 0.0 ? "" : formatted("%.4f", psnrOf(own.judder)).c_str(),
                cost.median, cost.low, cost.high, cost.spans, cost.ratio, cost.ratioLow, cost.ratioHigh,
                columns.costsApart ? formatted("%.4f", cost.renderings).c_str() : "",
                columns.costsApart ? formatted("%.4f", cost.summing).c_str() : "", columns.accumulationPath.c_str(),
                joined(frameRaws).c_str(), joined(referenceRaws).c_str(), coarsest->stills, 1e3 * coarsest->step,
                std::fabs(db - psnrOf(coarseMean)), renderer.c_str(), version.c_str(), run.vsyncOff ? "yes" : "no",
                comparedWidth, comparedHeight, columns.historyFrames.c_str());
        }
    }
    if (std::fclose(csv) != 0) {
        std::fprintf(stderr, "ghosttrail-lab: cannot write into %s\n", run.folder.c_str());
        return false;
    }
    return true;
}

} // namespace

bool runScenario(const LabRun& run)
{
    const auto renderer = std::make_unique<ScenarioRenderer>(run);
    return renderer->render();
}
