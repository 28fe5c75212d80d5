#include "lab/lab_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lab/accumulation.h"
#include "lab/lab_scene.h"
#include "lab/picture.h"
#include "lab/references.h"
#include "lab/technique_run.h"

namespace {

// What is left of the blur texture's first, black picture when the
// compared frame is taken.
constexpr double settledWeight = 1e-4;
// Frames of the multi-pass technique before the compared one: it keeps no
// history, so these only serve to time it.
constexpr int multiPassFrames = 60;
// The references are fine enough once halving the still step moves the
// PSNR of every frame against them by less than this.
constexpr double convergedDb = 0.1;
constexpr int maxHalvings = 8;
constexpr double minimumStills = 256.0;
constexpr double fadeStepDivisor = 4.0;

std::string format(const char* pattern, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

const char* techniqueName(BlurMode mode)
{
    switch (mode) {
    case BlurMode::Texture:
        return "mode0";
    case BlurMode::TextureWithModel:
        return "mode1";
    case BlurMode::MultiPass:
        break;
    }
    return "mode2";
}

// One compared frame with the figures of its row.
struct Frame {
    std::string technique;
    TechniqueSetting setting;
    int renderings = 0;
    std::string file;
    Picture picture;
    double msPerFrame = 0.0;
    double updateInterval = 0.0;
    double lastUpdateAge = 0.0;
    bool usedAccumulationBuffer = false;
    // Indexes into the references: the camera shutter, and the technique's
    // own ideal (-1 for the accumulation method, whose ideal is the shutter).
    int shutter = -1;
    int ideal = -1;
};

class ScenarioRenderer {
public:
    explicit ScenarioRenderer(const LabRun& scenario) : run(scenario) {}

    bool render();

private:
    int referenceFor(const std::string& name, const ReferenceWeights& weights);
    bool renderTextureFrames(BlurMode mode);
    bool renderMultiPassFrames();
    void renderAccumulationFrames();
    double worstChange(int reference) const;
    bool integrate();
    bool write() const;

    const LabRun& run;
    LabScene lab;
    std::vector<Frame> frames;
    std::vector<Reference> references;
    std::map<std::string, int> referenceIndex;
};

int ScenarioRenderer::referenceFor(const std::string& name, const ReferenceWeights& weights)
{
    const auto found = referenceIndex.find(name);
    if (found != referenceIndex.end())
        return found->second;
    references.push_back({name, weights, {}, {}});
    const int index = static_cast<int>(references.size()) - 1;
    referenceIndex[name] = index;
    return index;
}

// Frames until the first picture's weight has fallen below settledWeight,
// counting updates at one per blur interval rounded up to whole frames, and
// a whole number of seconds.
int settlingFrames(float alpha, float blurRate, int framesPerSecond)
{
    const double updates = std::log(settledWeight) / std::log(static_cast<double>(alpha));
    const double framesPerUpdate = std::ceil(framesPerSecond / static_cast<double>(blurRate)) + 1.0;
    const double seconds = std::ceil(updates * framesPerUpdate / framesPerSecond);
    return static_cast<int>(seconds) * framesPerSecond;
}

bool ScenarioRenderer::renderTextureFrames(BlurMode mode)
{
    const Sweep& sweep = run.sweep;
    // One length for all, so every texture frame is taken as long after its
    // start as the slowest one needs.
    int frameCount = 0;
    for (float alpha : sweep.alphas)
        for (float rate : sweep.textureBlurRates)
            frameCount = std::max(frameCount, settlingFrames(alpha, rate, run.framesPerSecond));

    for (int32_t size : sweep.textureSizes) {
        for (float alpha : sweep.alphas) {
            for (float rate : sweep.textureBlurRates) {
                Frame frame;
                frame.technique = techniqueName(mode);
                frame.setting = {mode, size, alpha, 1, rate};
                TechniqueFrame result;
                int count = frameCount;
                if (!runTechnique(lab, frame.setting, run.motion, count, run.framesPerSecond, result))
                    return false;
                // The compared frame is one that updates the texture: when the
                // updates fall on other frames, run again a little longer.
                if (result.lastUpdateAge > 0.0 && result.updateInterval > 0.0) {
                    const int interval = static_cast<int>(std::lround(result.updateInterval * run.framesPerSecond));
                    count = (count + interval - 1) / interval * interval;
                    if (!runTechnique(lab, frame.setting, run.motion, count, run.framesPerSecond, result))
                        return false;
                }
                frame.picture = std::move(result.picture);
                frame.msPerFrame = result.msPerFrame;
                frame.updateInterval = result.updateInterval;
                frame.lastUpdateAge = result.lastUpdateAge;
                frame.file = "frames/" + frame.technique + "_size" + std::to_string(size) + format("_alpha%.2f", alpha) +
                             format("_rate%g", rate) + ".raw";

                // The texture's weights fall by alpha per update interval.
                const ReferenceWeights exponential{WeightShape::Exponential, result.updateInterval, alpha,
                                                   mode == BlurMode::Texture ? alpha : 1.0};
                const std::string suffix = format("_interval%.2fms", 1e3 * result.updateInterval) + format("_alpha%.2f", alpha);
                if (mode == BlurMode::Texture) {
                    frame.ideal = referenceFor("mode0_ideal" + suffix, exponential);
                } else {
                    ReferenceWeights fade = exponential;
                    fade.shape = WeightShape::Fade;
                    frame.ideal = referenceFor("mode1_ideal" + suffix, fade);
                }
                const ReferenceWeights shutter = shutterLike(exponential);
                frame.shutter = referenceFor(format("shutter_%.2fms", 1e3 * shutter.length), shutter);
                std::printf("%s size %d alpha %.2f rate %g: %.2f ms a frame\n", frame.technique.c_str(), size,
                            static_cast<double>(alpha), static_cast<double>(rate), frame.msPerFrame);
                frames.push_back(std::move(frame));
            }
        }
    }
    return true;
}

bool ScenarioRenderer::renderMultiPassFrames()
{
    for (int32_t passes : run.sweep.passCounts) {
        for (float rate : run.sweep.passBlurRates) {
            Frame frame;
            frame.technique = "mode2";
            frame.setting = {BlurMode::MultiPass, 256, 0.8f, passes, rate};
            TechniqueFrame result;
            if (!runTechnique(lab, frame.setting, run.motion, multiPassFrames, run.framesPerSecond, result))
                return false;
            frame.picture = std::move(result.picture);
            frame.msPerFrame = result.msPerFrame;
            frame.file = "frames/mode2_passes" + std::to_string(passes) + format("_rate%g", rate) + ".raw";
            // The passes lie one blur interval apart, the weights falling to
            // zero one interval beyond the oldest.
            const ReferenceWeights triangle{WeightShape::Triangle, passes / static_cast<double>(rate), 0.0, 1.0};
            frame.ideal = referenceFor(format("mode2_ideal_span%.2fms", 1e3 * triangle.length), triangle);
            const ReferenceWeights shutter = shutterLike(triangle);
            frame.shutter = referenceFor(format("shutter_%.2fms", 1e3 * shutter.length), shutter);
            std::printf("mode2 passes %d rate %g: %.2f ms a frame\n", passes, static_cast<double>(rate),
                        frame.msPerFrame);
            frames.push_back(std::move(frame));
        }
    }
    return true;
}

void ScenarioRenderer::renderAccumulationFrames()
{
    // Every shutter the techniques are compared with, by exposure.
    std::vector<int> shutters;
    for (const Frame& frame : frames)
        if (std::find(shutters.begin(), shutters.end(), frame.shutter) == shutters.end())
            shutters.push_back(frame.shutter);
    const bool inBuffer = accumulationBufferAddsExactly();
    if (!inBuffer)
        std::printf("accumulation: the display has no accumulation buffer that adds exactly; summing on the CPU\n");
    for (int shutter : shutters) {
        const double exposure = references[static_cast<size_t>(shutter)].weights.length;
        for (int renderings : run.sweep.accumulationRenderings) {
            const AccumulationFrame result = renderAccumulation(lab, run.motion, exposure, renderings, inBuffer);
            Frame frame;
            frame.technique = "accumulation";
            frame.renderings = renderings;
            frame.picture = result.picture;
            frame.msPerFrame = result.msPerFrame;
            frame.usedAccumulationBuffer = result.usedAccumulationBuffer;
            frame.shutter = shutter;
            frame.file = "frames/accumulation_n" + std::to_string(renderings) + format("_exposure%.2fms", 1e3 * exposure) +
                         ".raw";
            std::printf("accumulation of %d over %.2f ms: %.2f ms a frame\n", renderings, 1e3 * exposure,
                        frame.msPerFrame);
            frames.push_back(std::move(frame));
        }
    }
}

// The largest change of a frame's PSNR against the reference when its
// stills are halved.
double ScenarioRenderer::worstChange(int reference) const
{
    const Reference& exact = references[static_cast<size_t>(reference)];
    double worst = 0.0;
    for (const Frame& frame : frames)
        if (frame.shutter == reference || frame.ideal == reference)
            worst = std::max(worst, std::fabs(psnr(frame.picture, exact.fine) - psnr(frame.picture, exact.coarse)));
    return worst;
}

bool ScenarioRenderer::integrate()
{
    // The first still step turns the fastest point of the model by
    // stillStepDegrees at most; without motion every still is the same.
    // The picture on top is not an average: each pixel takes one still's
    // colour, so it needs finer stills from the start.
    // A short exposure is close to a sharp picture, so small differences
    // count: every reference starts with at least minimumStills stills.
    const double turn = fastestTurn(run.motion);
    std::vector<double> steps;
    for (const Reference& reference : references) {
        const double support = supportSeconds(reference.weights);
        if (turn == 0.0) {
            steps.push_back(support);
            continue;
        }
        const double step = std::min(run.stillStepDegrees / turn, support / minimumStills);
        steps.push_back(reference.weights.shape == WeightShape::Fade ? step / fadeStepDivisor : step);
    }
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

bool ScenarioRenderer::render()
{
    // A still scene renders the references and the accumulation frames;
    // each technique frame builds its own.
    if (!renderTextureFrames(BlurMode::Texture) || !renderTextureFrames(BlurMode::TextureWithModel) ||
        !renderMultiPassFrames())
        return false;
    if (!lab.build(BlurState{}, 0.0f, run.framesPerSecond))
        return false;
    renderAccumulationFrames();
    return integrate() && write();
}

bool ScenarioRenderer::write() const
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(fs::path(run.folder) / "frames", error);
    fs::create_directories(fs::path(run.folder) / "references", error);
    bool written = true;
    for (const Frame& frame : frames)
        written = written && writePicture(run.folder + "/" + frame.file, frame.picture);
    for (const Reference& reference : references) {
        const std::string stem = run.folder + "/references/" + reference.name;
        written = written && writeExactPicture(stem + ".f32", reference.fine) &&
                  writeExactPicture(stem + ".coarse.f32", reference.coarse);
    }

    std::FILE* csv = std::fopen((run.folder + "/renders.csv").c_str(), "w");
    if (!csv || !written) {
        if (csv)
            std::fclose(csv);
        std::fprintf(stderr, "ghosttrail-lab: cannot write into %s\n", run.folder.c_str());
        return false;
    }
    std::fprintf(csv, "technique,reference,texture_size,alpha,passes,blur_rate,update_interval_ms,"
                      "last_update_age_ms,exposure_ms,frame_raw,reference_raw,coarse_raw,reference_stills,"
                      "still_step_ms,ms_per_frame,accumulation_buffer\n");
    for (const Frame& frame : frames) {
        const bool texture = frame.technique == "mode0" || frame.technique == "mode1";
        const bool accumulation = frame.technique == "accumulation";
        for (int index : {frame.shutter, frame.ideal}) {
            if (index < 0)
                continue;
            const Reference& reference = references[static_cast<size_t>(index)];
            const std::string kind = index == frame.shutter ? "shutter" : "ideal";
            const std::string size = texture ? std::to_string(frame.setting.textureSize) : "";
            const std::string alpha = texture ? format("%.2f", static_cast<double>(frame.setting.alpha)) : "";
            const std::string passes = accumulation ? std::to_string(frame.renderings)
                                       : texture    ? ""
                                                    : std::to_string(frame.setting.passCount);
            const std::string rate = accumulation ? "" : format("%g", static_cast<double>(frame.setting.blurRate));
            const double exposure = index == frame.shutter ? reference.weights.length : 0.0;
            std::fprintf(csv, "%s,%s,%s,%s,%s,%s,%.3f,%.3f,%.3f,%s,references/%s.f32,references/%s.coarse.f32,%d,%.4f,%.4f,%s\n",
                         frame.technique.c_str(), kind.c_str(), size.c_str(), alpha.c_str(), passes.c_str(), rate.c_str(),
                         1e3 * frame.updateInterval, 1e3 * frame.lastUpdateAge, 1e3 * exposure, frame.file.c_str(),
                         reference.name.c_str(), reference.name.c_str(), reference.stills, 1e3 * reference.step, frame.msPerFrame,
                         accumulation ? (frame.usedAccumulationBuffer ? "yes" : "no") : "");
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
