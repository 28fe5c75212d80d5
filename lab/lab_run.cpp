#include "lab/lab_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lab/accumulation.h"
#include "lab/cost_rounds.h"
#include "lab/history_frames.h"
#include "lab/lab_scene.h"
#include "lab/picture.h"
#include "lab/references.h"
#include "lab/scores.h"
#include "lab/summing_path.h"
#include "lab/technique_run.h"
#include "lab/techniques.h"
#include "lab/velocity_frames.h"
#include "platform/gl.h"
#include "scene/float_accumulation.h"
#include "scene/frame_history.h"
#include "scene/velocity_blur.h"

namespace {

// What is left of the blur texture's first, black picture when the
// compared frames are taken.
constexpr double settledWeight = 1e-4;
// Frames of the techniques that keep no history before the compared ones.
constexpr int historyFreeFrames = 10;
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
// A reference that still moves too much at 1/256 of its first step, after eight halvings, ends the
// run as failed.
constexpr int maxHalvings = 8;
constexpr double minimumStills = 256.0;
constexpr double fadeStepDivisor = 4.0;

// `pattern` has to take exactly one double. Text beyond 47 characters is cut off.
std::string format(const char* pattern, double value)
{
    char text[48];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A CSV field, quoted where it holds a comma or a quote.
std::string field(const std::string& text)
{
    // Quotes inside are doubled: the text 5" tile, wide becomes "5"" tile, wide" with its outer
    // quotes.
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// glGetString returns null on an error, such as no current context, and a std::string cannot be
// made from null.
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
    // One of "light", "display" and "ideal"; the methods below branch on these words.
    std::string kind;
    // In seconds; 0 for an ideal, which has its length in the weights of its reference.
    double exposure = 0.0;
    // Indices into ScenarioRenderer::references, the position being the frame age. An ideal has
    // the one entry for age 0.
    std::vector<int> references;
};

// One setting of one contestant: its frames, by age, what it is scored
// against, how old its newest rendering is when the frame is shown
// (seconds) and its number in the cost rounds (-1: the sharp frame's).
struct Frame {
    const LabTechnique* technique = nullptr;
    TechniqueSetting setting;
    int renderings = 0;
    VelocityBlurSetting velocity;
    HistorySetting history;
    // Frames with a share in a frame history's picture.
    int historyFrames = 0;
    std::string file;
    TechniqueFrames frames;
    std::string accumulationPath;
    std::vector<int> targets;
    double latency = 0.0;
    int timed = -1;
    FrameCost cost;
};

// One span of `frames` frames of a scene kept for timing, seconds a frame.
AccumulationTimes framesTimed(LabScene& scene, int frames)
{
    AccumulationTimes times;
    for (int frame = 0; frame < frames; ++frame) {
        const auto begin = std::chrono::steady_clock::now();
        scene.drawFrame();
        times.renderings += secondsToFinish(begin);
        scene.present();
    }
    times.renderings /= frames;
    return times;
}

// Frames until the first picture's weight has fallen below settledWeight,
// counting updates at one per blur interval rounded up to whole frames, and
// a whole number of seconds.
int settlingFrames(float alpha, float blurRate, int framesPerSecond)
{
    // Solves alpha^n = settledWeight for n, so alpha has to lie between 0 and 1, both excluded. At
    // alpha 0.8 that is 41.3 updates. With a blur rate of 30 at 60 frames per second an update
    // counts as 2 + 1 = 3 frames, which makes 2.06 seconds, rounded up to 3, or 180 frames.
    const double updates = std::log(settledWeight) / std::log(static_cast<double>(alpha));
    const double framesPerUpdate = std::ceil(framesPerSecond / static_cast<double>(blurRate)) + 1.0;
    const double seconds = std::ceil(updates * framesPerUpdate / framesPerSecond);
    return static_cast<int>(seconds) * framesPerSecond;
}

class ScenarioRenderer {
public:
    explicit ScenarioRenderer(const LabRun& scenario)
        : run(scenario), rounds([this] { return framesTimed(sharpScene, sharpSpanFrames); }),
          historyFrames(scenario.framesPerSecond)
    {
    }

    bool render();

private:
    double frameSeconds() const { return 1.0 / run.framesPerSecond; }
    int addReference(const std::string& name, const ReferenceWeights& weights, bool inLight, double frameAge);
    int idealTarget(const std::string& name, const ReferenceWeights& weights);
    bool renderTextureFrames(const LabTechnique& technique);
    bool renderMultiPassFrames(const LabTechnique& technique);
    bool renderSharpFrames(const LabTechnique& technique);
    bool renderDelayedSharpFrames();
    int timeTechnique(const TechniqueSetting& setting, int period);
    void measureMotion(const Target& target);
    void timeCosts();
    void makeCameraTargets();
    void renderAccumulationFrames(const LabTechnique& technique);
    void renderVelocityBlurFrames(const LabTechnique& technique);
    void renderFrameHistoryFrames(const LabTechnique& technique);
    std::vector<int> comparedAges(const Frame& frame, const Target& target) const;
    double worstChange(int reference) const;
    double stillStep(const Reference& reference) const;
    bool integrate();
    const Frame& sharpFrame() const;
    const Frame* sharpFrameAt(double latency) const;
    bool write() const;

    const LabRun& run;
    LabScene lab;
    std::vector<Frame> frames;
    std::vector<Reference> references;
    // The target and frame age of each reference.
    std::vector<int> referenceTarget;
    std::vector<int> referenceAge;
    std::vector<Target> targets;
    std::map<std::string, int> targetIndex;
    int oldestAge = 1;
    // What the costs are timed on: a scene of the sharp frame, one of each
    // setting of the program's techniques, the summing paths' buffers and
    // velocity blur's, all kept until the rounds have run.
    LabScene sharpScene;
    std::list<LabScene> timedScenes;
    std::list<FramebufferAccumulator> accumulators;
    VelocityBlur velocityBlur;
    CostRounds rounds;
    HistoryFrames historyFrames;
};

int ScenarioRenderer::timeTechnique(const TechniqueSetting& setting, int period)
{
    LabScene& scene = timedScenes.emplace_back();
    if (!buildTechnique(scene, setting, run.motion, run.framesPerSecond))
        return -1;
    return rounds.add([&scene, period] { return framesTimed(scene, period); });
}

// Files the reference under the target added last, so the caller has to push its target first. The
// pictures stay empty until integrate() fills them.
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
    // The age comes in seconds, and multiplying back may land a hair beside the whole number of
    // frames; plain truncation could then give one frame too few.
    referenceAge.push_back(static_cast<int>(std::lround(frameAge * run.framesPerSecond)));
    return static_cast<int>(references.size()) - 1;
}

// The name is the key: settings with the same name share one target, so their reference is
// integrated only once. It therefore has to spell out what the weights depend on.
int ScenarioRenderer::idealTarget(const std::string& name, const ReferenceWeights& weights)
{
    const auto found = targetIndex.find(name);
    if (found != targetIndex.end())
        return found->second;
    targets.push_back({"own ideal", "ideal", 0.0, {}});
    // An ideal is averaged in display values, not in light, and for the last frame only.
    targets.back().references.push_back(addReference(name, weights, false, 0.0));
    return targetIndex[name] = static_cast<int>(targets.size()) - 1;
}

bool ScenarioRenderer::renderTextureFrames(const LabTechnique& technique)
{
    const Sweep& sweep = run.sweep;
    for (int32_t size : sweep.textureSizes) {
        for (float alpha : sweep.alphas) {
            for (float rate : sweep.textureBlurRates) {
                Frame frame;
                frame.technique = &technique;
                frame.setting = {technique.mode, size, alpha, 1, rate};
                if (!runTechnique(lab, frame.setting, run.motion, run.framesPerSecond,
                                  settlingFrames(alpha, rate, run.framesPerSecond), 0, frame.frames))
                    return false;
                frame.timed = timeTechnique(frame.setting, frame.frames.period);
                if (frame.timed < 0)
                    return false;
                oldestAge = std::max(oldestAge, frame.frames.period);
                frame.file = std::string(technique.id) + "_size" + std::to_string(size) + format("_alpha%.2f", alpha) +
                             format("_rate%g", rate);

                // The texture's weights fall by alpha per update interval.
                const double interval = frame.frames.updateInterval;
                const std::string suffix = format("_interval%.2fms", 1e3 * interval) + format("_alpha%.2f", alpha);
                if (technique.mode == BlurMode::Texture) {
                    frame.targets.push_back(idealTarget(std::string(technique.id) + "_ideal" + suffix,
                                                        {WeightShape::Exponential, interval, alpha, alpha}));
                } else {
                    frame.targets.push_back(idealTarget(std::string(technique.id) + "_ideal" + suffix,
                                                        {WeightShape::Fade, interval, alpha, alpha}));
                }
                std::printf("%s size %d alpha %.2f rate %g: updates every %d frames\n", technique.id, size,
                            static_cast<double>(alpha), static_cast<double>(rate), frame.frames.period);
                frames.push_back(std::move(frame));
            }
        }
    }
    return true;
}

bool ScenarioRenderer::renderMultiPassFrames(const LabTechnique& technique)
{
    for (int32_t passes : run.sweep.passCounts) {
        for (float rate : run.sweep.passBlurRates) {
            Frame frame;
            frame.technique = &technique;
            frame.setting = {technique.mode, 256, 0.8f, passes, rate};
            // Its frames are all alike: scored over every age of the longest period.
            if (!runTechnique(lab, frame.setting, run.motion, run.framesPerSecond, historyFreeFrames, oldestAge + 1,
                              frame.frames))
                return false;
            frame.timed = timeTechnique(frame.setting, 1);
            if (frame.timed < 0)
                return false;
            frame.file = std::string(technique.id) + "_passes" + std::to_string(passes) + format("_rate%g", rate);
            // The passes lie one blur interval apart, the weights falling to
            // zero one interval beyond the oldest.
            const ReferenceWeights triangle{WeightShape::Triangle, passes / static_cast<double>(rate), 0.0, 1.0};
            frame.targets.push_back(
                idealTarget(std::string(technique.id) + format("_ideal_span%.2fms", 1e3 * triangle.length), triangle));
            std::printf("%s passes %d rate %g\n", technique.id, passes, static_cast<double>(rate));
            frames.push_back(std::move(frame));
        }
    }
    return true;
}

// The program's model alone, at a blend factor of 0 and no updates, with
// as many frames as the longest update period needs.
bool ScenarioRenderer::renderSharpFrames(const LabTechnique& technique)
{
    Frame frame;
    frame.technique = &technique;
    frame.setting = {technique.mode, 256, 0.0f, 1, 0.0f};
    if (!runTechnique(lab, frame.setting, run.motion, run.framesPerSecond, historyFreeFrames, oldestAge + 1,
                      frame.frames) ||
        !buildTechnique(sharpScene, frame.setting, run.motion, run.framesPerSecond))
        return false;
    frame.file = technique.id;
    frames.push_back(std::move(frame));
    return true;
}

// The sharp frame again at every latency another contestant has, so each
// is also compared with doing nothing as late: the program's own frames
// with the whole motion that much older, scored against the targets of
// the contestants of that latency.
bool ScenarioRenderer::renderDelayedSharpFrames()
{
    const LabTechnique* const sharp = sharpFrame().technique;
    const TechniqueSetting setting = sharpFrame().setting;
    std::vector<Frame> delayed;
    for (const Frame& frame : frames) {
        const bool meetsCamera = std::any_of(frame.targets.begin(), frame.targets.end(), [this](int target) {
            return targets[static_cast<size_t>(target)].kind != "ideal";
        });
        if (frame.latency < sameLatency || frame.technique->kind == TechniqueKind::Sharp || !meetsCamera)
            continue;
        auto same = std::find_if(delayed.begin(), delayed.end(), [&frame](const Frame& other) {
            return std::fabs(other.latency - frame.latency) < sameLatency;
        });
        if (same == delayed.end()) {
            Frame late;
            late.technique = sharp;
            late.setting = setting;
            late.latency = frame.latency;
            late.file = std::string(sharp->id) + format("_latency%.3fms", 1e3 * frame.latency);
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
        if (!runTechnique(scene, late.setting, delayedBy(run.motion, late.latency), run.framesPerSecond,
                          historyFreeFrames, oldestAge + 1, late.frames))
            return false;
        frames.push_back(std::move(late));
    }
    std::printf("%s: at %zu latencies besides 0\n", sharp->id, delayed.size());
    return true;
}

// Every exposure in light and in display values, for each frame age of the
// longest update period and the frame after it.
void ScenarioRenderer::makeCameraTargets()
{
    std::vector<int> camera;
    for (const CameraExposure& exposure : run.sweep.exposures) {
        // An exposure given in display frames wins over one in seconds: half a frame at 60 frames
        // per second is 8.33 ms.
        const double seconds = exposure.displayFrames > 0.0 ? exposure.displayFrames * frameSeconds() : exposure.seconds;
        // The order matters: the display target directly follows its light target, and the
        // accumulation and velocity frames find it at index + 1.
        for (const char* kind : {"light", "display"}) {
            targets.push_back({exposure.name, kind, seconds, {}});
            camera.push_back(static_cast<int>(targets.size()) - 1);
            for (int age = 0; age <= oldestAge; ++age) {
                const std::string name = std::string(kind) + format("_%.2fms", 1e3 * seconds) + "_f" + std::to_string(age);
                // The std::string makes this a comparison of the text; two plain char pointers
                // would be compared by address.
                targets.back().references.push_back(addReference(name, {WeightShape::Box, seconds, 0.0, 1.0},
                                                                 kind == std::string("light"), age * frameSeconds()));
            }
        }
    }
    // Reaches only the frames made so far, those of the texture, multi-pass and sharp techniques;
    // frames added later name their own targets. Put in front, the camera rows come before the
    // ideal in the CSV.
    for (Frame& frame : frames)
        frame.targets.insert(frame.targets.begin(), camera.begin(), camera.end());
}

void ScenarioRenderer::renderAccumulationFrames(const LabTechnique& technique)
{
    const SummingPath path = summingPathOf(technique, accumulators.emplace_back());
    if (path.name.empty())
        return;
    // Timed over a tenth of a second: the same work at any exposure.
    std::map<int, int> timed;
    for (int renderings : run.sweep.accumulationRenderings) {
        timed[renderings] = rounds.add([this, path, renderings] {
            const AccumulationTimes times =
                path.accumulate(agesOver(0.0, 0.1, renderings), 1.0, stillsOf(lab, run.motion));
            lab.present();
            return times;
        });
    }
    const auto add = [&](int renderings, double latency, std::vector<Picture> pictures,
                         std::vector<int> scoredAgainst, const std::string& file) {
        Frame frame;
        frame.technique = &technique;
        frame.renderings = renderings;
        frame.frames.pictures = std::move(pictures);
        frame.timed = timed[renderings];
        frame.latency = latency;
        frame.accumulationPath = path.name;
        frame.targets = std::move(scoredAgainst);
        frame.file = std::string(technique.id) + "_n" + std::to_string(renderings) + "_" + file;
        frames.push_back(std::move(frame));
    };
    // Over each camera exposure (in light and in display values alike), for
    // every frame age of the longest period and the frame after it: the
    // renderings centred on the parts of the exposure, and the same moved
    // half a part on, so that the newest is the frame's own.
    using Placement = std::vector<double> (*)(double, double, int);
    const std::pair<Placement, const char*> placements[] = {{agesOver, "middle"}, {agesFromFrame, "atframe"}};
    for (size_t index = 0; index < targets.size(); ++index) {
        const Target& target = targets[index];
        if (target.kind != "light")
            continue;
        for (const auto& [placed, name] : placements) {
            for (int renderings : run.sweep.accumulationRenderings) {
                std::vector<Picture> pictures;
                for (int age = 0; age <= oldestAge; ++age)
                    pictures.push_back(renderAccumulation(lab, run.motion,
                                                          placed(age * frameSeconds(), target.exposure, renderings),
                                                          1.0, path.accumulate));
                add(renderings, placed(0.0, target.exposure, renderings).front(), std::move(pictures),
                    {static_cast<int>(index), static_cast<int>(index) + 1},
                    format("exposure%.2fms_", 1e3 * target.exposure) + name);
            }
        }
    }
    // The classic method also along each technique's own weighting where it
    // is an average: renderings at the ages of equal shares of its weight.
    if (technique.kind != TechniqueKind::Accumulation)
        return;
    for (size_t index = 0; index < targets.size(); ++index) {
        if (targets[index].kind != "ideal")
            continue;
        const Reference& ideal = references[static_cast<size_t>(targets[index].references[0])];
        if (ideal.weights.shape == WeightShape::Fade)
            continue;
        for (int renderings : run.sweep.accumulationRenderings) {
            std::vector<double> ages;
            for (int rendering = 0; rendering < renderings; ++rendering)
                ages.push_back(ageAtShare(ideal.weights, (rendering + 0.5) / renderings));
            add(renderings, ages.front(),
                {renderAccumulation(lab, run.motion, ages, ideal.weights.scale, path.accumulate)},
                {static_cast<int>(index)}, ideal.name);
        }
    }
}

// Over each camera exposure, for every frame age of the longest period and
// the frame after it, at every number of taps and tile size, the rendering
// at the exposure's middle and at its end; each timed over that exposure,
// as the gather skips the tiles that move less than half a pixel.
void ScenarioRenderer::renderVelocityBlurFrames(const LabTechnique& technique)
{
    if (!availableOrSaid(technique, velocityBlur.create(frameWidth, frameHeight)))
        return;
    for (size_t index = 0; index < targets.size(); ++index) {
        const Target& target = targets[index];
        if (target.kind != "light")
            continue;
        for (Shutter shutter : {Shutter::AroundRendering, Shutter::EndsAtRendering}) {
            for (int tileSize : run.sweep.velocityTileSizes) {
                for (int samples : run.sweep.velocitySamples) {
                    Frame frame;
                    frame.technique = &technique;
                    frame.velocity = {samples, tileSize, shutter};
                    frame.latency = renderingAge(frame.velocity, target.exposure);
                    const double exposure = target.exposure;
                    const VelocityBlurSetting setting = frame.velocity;
                    for (int age = 0; age <= oldestAge; ++age) {
                        renderVelocityBlur(lab, velocityBlur, run.motion, age * frameSeconds(), exposure, setting);
                        frame.frames.pictures.push_back(readComparedPicture());
                        lab.present();
                    }
                    frame.timed = rounds.add([this, exposure, setting] {
                        const AccumulationTimes times =
                            renderVelocityBlur(lab, velocityBlur, run.motion, 0.0, exposure, setting);
                        lab.present();
                        return times;
                    });
                    frame.targets = {static_cast<int>(index), static_cast<int>(index) + 1};
                    frame.file = std::string(technique.id) + "_samples" + std::to_string(samples) + "_tile" +
                                 std::to_string(tileSize) + format("_exposure%.2fms", 1e3 * exposure) +
                                 (shutter == Shutter::EndsAtRendering ? "_atframe" : "_middle");
                    frames.push_back(std::move(frame));
                }
            }
        }
        measureMotion(target);
    }
}

// Over each camera exposure, for every frame age of the longest period and
// the frame after it, at every setting of the fill: drawn as a program
// draws them, frame after frame, the newest rendering at the frame's own
// time; each timed as one frame more of a history over that exposure.
void ScenarioRenderer::renderFrameHistoryFrames(const LabTechnique& technique)
{
    if (!availableOrSaid(technique, historyFrames.create()))
        return;
    for (size_t index = 0; index < targets.size(); ++index) {
        const Target& target = targets[index];
        if (target.kind != "light")
            continue;
        const double exposure = target.exposure;
        for (const HistorySetting& setting : historySettings(technique.fill, run.sweep)) {
            Frame frame;
            frame.technique = &technique;
            frame.history = setting;
            frame.historyFrames = framesInExposure(exposure, frameSeconds());
            frame.frames.pictures = historyFrames.run(lab, run.motion, exposure, setting, oldestAge);
            frame.timed = rounds.add([this, exposure, setting] {
                const AccumulationTimes times = historyFrames.draw(lab, run.motion, 0.0, exposure, setting);
                lab.present();
                return times;
            });
            frame.targets = {static_cast<int>(index), static_cast<int>(index) + 1};
            std::string name = technique.id;
            if (setting.fill == HistoryFill::SubFrames)
                name += "_n" + std::to_string(setting.subFrames);
            if (setting.fill == HistoryFill::VelocityBlur)
                name += "_samples" + std::to_string(setting.velocity.samples) + "_tile" +
                        std::to_string(setting.velocity.tileSize);
            frame.file = name + format("_exposure%.2fms", 1e3 * exposure);
            std::printf("%s over %.2f ms: the last %d frames\n", frame.file.c_str(), 1e3 * exposure,
                        frame.historyFrames);
            frames.push_back(std::move(frame));
        }
    }
}

// The velocity buffer tells how far the model moves: the longest half
// motion over the exposure (clamped to the largest tile swept) and how far
// from the window's centre the model reaches, for the lab's notes.
void ScenarioRenderer::measureMotion(const Target& target)
{
    const int tileSize = *std::max_element(run.sweep.velocityTileSizes.begin(), run.sweep.velocityTileSizes.end());
    lab.drawStill(anglesAt(run.motion, target.exposure / 2.0));
    drawLabVelocities(lab, velocityBlur, run.motion, 0.0, target.exposure, {15, tileSize});
    double longest = 0.0;
    double farthest = 0.0;
    const std::vector<VelocityPixel> velocities = velocityBlur.readVelocities();
    for (size_t pixel = 0; pixel < velocities.size(); ++pixel) {
        const VelocityPixel& v = velocities[pixel];
        if (v.distance >= velocityFarDistance)
            continue;
        longest = std::max(longest, std::hypot(static_cast<double>(v.x), static_cast<double>(v.y)));
        const double dx = static_cast<double>(pixel % frameWidth) + 0.5 - frameWidth / 2.0;
        const double dy = static_cast<double>(pixel / frameWidth) + 0.5 - frameHeight / 2.0;
        farthest = std::max(farthest, std::hypot(dx, dy));
    }
    lab.present();
    std::printf("velocity-blur over %.2f ms: the longest half motion %.1f px (at most %d), the model reaching %.0f px "
                "from the centre\n",
                1e3 * target.exposure, longest, tileSize, farthest);
}

// The frame ages a frame is scored at: its update period's, every age of
// the longest period where all its frames are alike, or the last frame's
// alone against an ideal.
std::vector<int> ScenarioRenderer::comparedAges(const Frame& frame, const Target& target) const
{
    if (target.kind == "ideal")
        return {0};
    std::vector<int> ages;
    for (int age = frame.frames.period > 1 ? frame.frames.period : oldestAge; age >= 1; --age)
        ages.push_back(age);
    return ages;
}

// The largest change of a frame's PSNR against the reference when its
// stills are halved.
double ScenarioRenderer::worstChange(int reference) const
{
    // `fine` and `coarse` are the same average at the full number of stills and at half of it,
    // both filled by the last integration.
    const Reference& exact = references[static_cast<size_t>(reference)];
    const int target = referenceTarget[static_cast<size_t>(reference)];
    const auto age = static_cast<size_t>(referenceAge[static_cast<size_t>(reference)]);
    double worst = 0.0;
    for (const Frame& frame : frames) {
        // Only frames scored against this target and with a picture of this age count. Where there
        // are none the result is 0, and the reference passes as converged.
        if (std::find(frame.targets.begin(), frame.targets.end(), target) == frame.targets.end() ||
            age >= frame.frames.pictures.size())
            continue;
        const Picture& picture = frame.frames.pictures[age];
        // For example, 40.00 dB against the fine average and 40.06 dB against the coarse one is a
        // change of 0.06 dB, which is below convergedDb.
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
    // The smaller limit wins. At 360 degrees per second and 0.5 degrees a still, the turn allows
    // 1.39 ms; an exposure of 16.67 ms in 256 stills allows only 0.065 ms, so that is the step.
    double step = std::min(run.stillStepDegrees / turn, support / minimumStills);
    if (reference.weights.shape == WeightShape::Fade)
        step /= fadeStepDivisor;
    // Shortens the step to a whole fraction of a frame, never lengthens it: with frames of 16.67
    // ms a step of 3 ms gives 5.56, rounded up to 6, and so 2.78 ms.
    if (step < frameSeconds())
        step = frameSeconds() / std::ceil(frameSeconds() / step);
    return step;
}

// Works from the coarsest step down. References with the same step are integrated together over
// one set of stills, and those that still move are halved and wait for their next turn, until all
// have converged or one has used up its halvings.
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
        // 0 stands for nothing left to do, so the steps themselves have to be above 0.
        if (step == 0.0)
            return true;
        std::vector<Reference*> group;
        // Comparing doubles exactly works here: `step` is a copy of one of these values, and
        // halving a double is exact, so references that start with equal steps stay together.
        for (size_t i = 0; i < references.size(); ++i)
            if (!converged[i] && steps[i] == step)
                group.push_back(&references[i]);
        // Draws the still model at the angle it had `age` seconds back and reads it from the
        // window. The lab has to hold the still scene by now, which render() builds beforehand.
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
                // The reference joins whatever group has this step: one that fails at 2 ms is done
                // again at 1 ms, together with those that started there.
                steps[i] = step / 2.0;
            }
        }
    }
}

const Frame* ScenarioRenderer::sharpFrameAt(double latency) const
{
    const auto found = std::find_if(frames.begin(), frames.end(), [latency](const Frame& frame) {
        return frame.technique->kind == TechniqueKind::Sharp && std::fabs(frame.latency - latency) < sameLatency;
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
    const std::span<const LabTechnique> table = labTechniques();
    // The program's techniques first: the longest update period sets how
    // many frames the sharp frame and the targets need. Then a still scene
    // renders the accumulation frames and the references.
    for (const LabTechnique& technique : table) {
        if ((technique.kind == TechniqueKind::TextureFeedback && !renderTextureFrames(technique)) ||
            (technique.kind == TechniqueKind::MultiPass && !renderMultiPassFrames(technique)))
            return false;
    }
    for (const LabTechnique& technique : table)
        if (technique.kind == TechniqueKind::Sharp && !renderSharpFrames(technique))
            return false;
    makeCameraTargets();
    if (!lab.build(BlurState{}, 0.0f, run.framesPerSecond))
        return false;
    for (const LabTechnique& technique : table)
        if (isAccumulation(technique))
            renderAccumulationFrames(technique);
        else if (technique.kind == TechniqueKind::VelocityBlur)
            renderVelocityBlurFrames(technique);
        else if (technique.kind == TechniqueKind::FrameHistory)
            renderFrameHistoryFrames(technique);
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
    std::stable_sort(frames.begin(), frames.end(), [&table](const Frame& a, const Frame& b) {
        return a.technique - table.data() < b.technique - table.data();
    });
    timeCosts();
    lab.drawStill(anglesAt(run.motion, 0.0));
    if (!(readComparedPicture() == before))
        std::printf("ghosttrail-lab: warning: the still scene draws differently after the costs were timed\n");
    return write();
}

// Puts a list into a single CSV field, as in a.raw;b.raw, with no comma that would need quoting.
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
        const TechniqueKind kind = frame.technique->kind;
        const bool texture = kind == TechniqueKind::TextureFeedback;
        const bool accumulation = isAccumulation(*frame.technique);
        const std::string size = texture ? std::to_string(frame.setting.textureSize) : "";
        const std::string alpha = texture ? format("%.2f", static_cast<double>(frame.setting.alpha)) : "";
        const bool history = kind == TechniqueKind::FrameHistory;
        const bool subFrames = history && frame.history.fill == HistoryFill::SubFrames;
        const std::string passes = accumulation                      ? std::to_string(frame.renderings)
                                   : kind == TechniqueKind::MultiPass ? std::to_string(frame.setting.passCount)
                                   : subFrames                        ? std::to_string(frame.history.subFrames)
                                                                      : "";
        const std::string rate = texture || kind == TechniqueKind::MultiPass
                                     ? format("%g", static_cast<double>(frame.setting.blurRate))
                                     : "";
        const bool velocity = kind == TechniqueKind::VelocityBlur;
        const bool velocityFill = history && frame.history.fill == HistoryFill::VelocityBlur;
        const VelocityBlurSetting& blur = velocityFill ? frame.history.velocity : frame.velocity;
        const std::string samples = velocity || velocityFill ? std::to_string(blur.samples) : "";
        const std::string tileSize = velocity || velocityFill ? std::to_string(blur.tileSize) : "";
        const std::string framesAveraged = history ? std::to_string(frame.historyFrames) : "";
        const bool costsApart = accumulation || velocity || history;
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
                sameLatencyDb = format("%.4f", lateDb);
                sameLatencyGain = format("%.4f", db - lateDb);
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
                frame.technique->id, field(frame.technique->label).c_str(), size.c_str(), alpha.c_str(), passes.c_str(),
                rate.c_str(), samples.c_str(), tileSize.c_str(), 1e3 * frame.frames.updateInterval, frame.frames.period,
                1e3 * frame.latency, field(target.name).c_str(), target.kind.c_str(), 1e3 * target.exposure, db,
                psnrOf(own.worst), psnrOf(own.model), sharpDb, db - sharpDb, sameLatencyDb.c_str(),
                sameLatencyGain.c_str(), own.judder < 0.0 ? "" : format("%.4f", psnrOf(own.judder)).c_str(),
                cost.median, cost.low, cost.high, cost.spans, cost.ratio, cost.ratioLow, cost.ratioHigh,
                costsApart ? format("%.4f", cost.renderings).c_str() : "",
                costsApart ? format("%.4f", cost.summing).c_str() : "", frame.accumulationPath.c_str(),
                joined(frameRaws).c_str(), joined(referenceRaws).c_str(), coarsest->stills, 1e3 * coarsest->step,
                std::fabs(db - psnrOf(coarseMean)), renderer.c_str(), version.c_str(), run.vsyncOff ? "yes" : "no",
                comparedWidth, comparedHeight, framesAveraged.c_str());
        }
    }
    if (std::fclose(csv) != 0) {
        std::fprintf(stderr, "ghosttrail-lab: cannot write into %s\n", run.folder.c_str());
        return false;
    }
    return true;
}

} // namespace

// False when a technique cannot run, a reference does not converge or a file cannot be written.
// `run` is needed only for the length of the call.
bool runScenario(const LabRun& run)
{
    const auto renderer = std::make_unique<ScenarioRenderer>(run);
    return renderer->render();
}
