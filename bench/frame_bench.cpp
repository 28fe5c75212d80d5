// The scene's frames on the shipped model in an 800 x 600 window, the way
// the program draws and presents them, with the real clocks:
// - each kind of frame beside its bare frame (bench/bare_frame.h), first
//   checked to draw the same picture, then the two alternating frame by
//   frame so the machine's other load falls on both alike;
//   ratio = scene frame time / bare frame time, the goal at most 1.1;
// - the copy into the blur texture (BlurState.copyTime) at every size,
//   beside the same copy alone, once the drawing it reads has finished;
// - the multi-pass frame time at several pass counts, all in one round
//   robin, with the least-squares line through them and its worst residual;
// - the start-up to the first presented frame: window and context, scene
//   building, first frame, each the median of a few openings, from a stopped
//   window system (a program start) and from a running one (an F1 rebuild);
//   the goal is scene building below a fifth of the window and context;
// - the second set's techniques beside their bare loops and the lab's
//   timing of the same work (bench/second_set_frames.h), the goal at most
//   1.05 to the lab's.
//
// It needs a display, and changes to the source tree to find data/:
//   tests/on_private_screen.sh build/test/bench/frame_bench
// With --check-bare-frames it only checks the bare frames' and the bare
// loops' pictures (a test of the suite).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "app/render_window.h"
#include "app/settings_file.h"
#include "bench/bare_frame.h"
#include "bench/frame_window.h"
#include "bench/second_set_frames.h"
#include "platform/gl.h"
#include "platform/pointer.h"
#include "platform/script.h"
#include "platform/gl_window.h"
#include "records/blur_state.h"
#include "records/key_table.h"
#include "records/settings.h"

namespace {

// A rate whose interval is shorter than any frame: an update in every frame.
constexpr float everyFrame = std::numeric_limits<float>::max();
// The scene's own blur rate at start, the time step of the multi-pass trail.
constexpr float startBlurRate = 25.0f;

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Takes on the given blur controls with no key held, after one update, so
// the texture holds a picture at its size.
void startFrames(const BlurState& controls, float blurRate)
{
    keyTable = KeyTable{};
    blurState = controls;
    scene->blurFps = everyFrame;
    presentSceneFrame();
    scene->blurFps = blurRate;
}

// A bare frame measures the scene's calls only while it draws the scene's
// picture: one scene frame, then the bare frame from the same blur texture.
bool bareFrameDrawsTheScene(BareFrame bareFrame)
{
    const int32_t side = scene->blurTextureSize;
    const int32_t height = blurTextureHeight(side);
    std::vector<GLubyte> texels(static_cast<size_t>(side) * static_cast<size_t>(height) * 3);
    glBindTexture(GL_TEXTURE_2D, scene->blurTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());

    scene->drawFrame();
    const std::vector<GLubyte> scenePicture = backBufferPixels();
    present();

    glBindTexture(GL_TEXTURE_2D, scene->blurTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, height, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    bareFrame(*scene);
    const bool same = backBufferPixels() == scenePicture;
    present();
    return same;
}

struct FrameKind {
    const char* name;
    BlurMode mode = BlurMode::Texture;
    float blurRate = startBlurRate;
    int32_t passCount = BlurState{}.passCount;
    BareFrame bareFrame = nullptr;
};

const FrameKind frameKinds[] = {
    {"mode0_no_update", BlurMode::Texture, 0.0f, 10, drawBareTextureFrame},
    {"mode0_update_every_frame", BlurMode::Texture, everyFrame, 10, drawBareTextureUpdateFrame},
    {"mode1_no_update", BlurMode::TextureWithModel, 0.0f, 10, drawBareTextureWithModelFrame},
    {"mode1_update_every_frame", BlurMode::TextureWithModel, everyFrame, 10, drawBareTextureWithModelUpdateFrame},
    {"mode2_1_pass", BlurMode::MultiPass, startBlurRate, 1, drawBareMultiPassFrame},
    {"mode2_10_passes", BlurMode::MultiPass, startBlurRate, 10, drawBareMultiPassFrame},
    {"mode2_40_passes", BlurMode::MultiPass, startBlurRate, 40, drawBareMultiPassFrame},
};

// The scene at the kind's controls, then whether its bare frame draws the
// same picture.
bool bareFrameDrawsItsScene(const FrameKind& kind)
{
    BlurState controls;
    controls.mode = kind.mode;
    controls.passCount = kind.passCount;
    startFrames(controls, kind.blurRate);
    return bareFrameDrawsTheScene(kind.bareFrame);
}

// Reported time: the scene's frame.
void SceneBesideBare(benchmark::State& state, FrameKind kind)
{
    if (!frameWindowOpen(state))
        return;
    if (!bareFrameDrawsItsScene(kind)) {
        state.SkipWithError("the bare frame draws another picture than the scene");
        return;
    }

    const auto bareFrame = [&kind] {
        kind.bareFrame(*scene);
        present();
    };
    double sceneSeconds = 0.0;
    double bareSeconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Each side goes first every other time.
        double sceneTime = 0.0;
        if (frames % 2 == 0) {
            sceneTime = secondsOf(presentSceneFrame);
            bareSeconds += secondsOf(bareFrame);
        } else {
            bareSeconds += secondsOf(bareFrame);
            sceneTime = secondsOf(presentSceneFrame);
        }
        state.SetIterationTime(sceneTime);
        sceneSeconds += sceneTime;
        ++frames;
    }
    state.counters["scene_fps"] = static_cast<double>(frames) / sceneSeconds;
    state.counters["bare_fps"] = static_cast<double>(frames) / bareSeconds;
    state.counters["ratio"] = sceneSeconds / bareSeconds;
}

// The same copy with nothing else in flight: finished drawing before it,
// and waited for after it. What copyTime holds beyond this is the wait for
// the drawing that the copy reads.
double secondsOfCopyAlone(int32_t side)
{
    glFinish();
    return secondsOf([side] {
        glBindTexture(GL_TEXTURE_2D, scene->blurTexture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, side, blurTextureHeight(side));
        glFinish();
    });
}

// Mode 0 with an update in every frame, at the texture size of the argument;
// reported time: the frame.
void CopyIntoBlurTexture(benchmark::State& state)
{
    if (!frameWindowOpen(state))
        return;
    BlurState controls;
    controls.textureSize = static_cast<int32_t>(state.range(0));
    startFrames(controls, everyFrame);

    std::vector<double> copySeconds;
    std::vector<double> copyAloneSeconds;
    for (auto _ : state) {
        state.SetIterationTime(secondsOf(presentSceneFrame));
        copySeconds.push_back(blurState.copyTime);
        copyAloneSeconds.push_back(secondsOfCopyAlone(controls.textureSize));
    }
    state.counters["copy_us"] = median(copySeconds) * 1e6;
    state.counters["copy_alone_us"] = median(copyAloneSeconds) * 1e6;
}

constexpr int32_t passCounts[] = {1, 2, 5, 10, 20, 40};

struct Line {
    double fixed = 0.0;
    double slope = 0.0;
};

Line leastSquares(const std::vector<double>& x, const std::vector<double>& y)
{
    const auto count = static_cast<double>(x.size());
    double meanX = 0.0;
    double meanY = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        meanX += x[i] / count;
        meanY += y[i] / count;
    }
    double covariance = 0.0;
    double variance = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        covariance += (x[i] - meanX) * (y[i] - meanY);
        variance += (x[i] - meanX) * (x[i] - meanX);
    }
    const double slope = covariance / variance;
    return {meanY - slope * meanX, slope};
}

// Mode 2 frames at every pass count in turn; the median frame time of each
// count, the line through them and its largest residuals.
void MultiPassLine(benchmark::State& state)
{
    if (!frameWindowOpen(state))
        return;
    BlurState controls;
    controls.mode = BlurMode::MultiPass;
    startFrames(controls, startBlurRate);

    std::vector<std::vector<double>> frameSeconds(std::size(passCounts));
    for (auto _ : state) {
        for (size_t i = 0; i < std::size(passCounts); ++i) {
            blurState.passCount = passCounts[i];
            frameSeconds[i].push_back(secondsOf(presentSceneFrame));
        }
    }

    std::vector<double> passes;
    std::vector<double> milliseconds;
    for (size_t i = 0; i < std::size(passCounts); ++i) {
        passes.push_back(passCounts[i]);
        milliseconds.push_back(median(frameSeconds[i]) * 1e3);
        state.counters["ms_at_" + std::to_string(passCounts[i])] = milliseconds.back();
    }
    const Line line = leastSquares(passes, milliseconds);
    // A line fitted to milliseconds misses the few-pass frames by the most
    // in proportion, so the worst miss is given both ways.
    double worstResidual = 0.0;
    double worstRelativeResidual = 0.0;
    for (size_t i = 0; i < passes.size(); ++i) {
        const double residual = std::abs(milliseconds[i] - (line.fixed + line.slope * passes[i]));
        worstResidual = std::max(worstResidual, residual);
        worstRelativeResidual = std::max(worstRelativeResidual, residual / milliseconds[i]);
    }
    state.counters["per_pass_ms"] = line.slope;
    state.counters["fixed_ms"] = line.fixed;
    state.counters["worst_residual_ms"] = worstResidual;
    state.counters["worst_relative_residual"] = worstRelativeResidual;
}

// Each iteration opens the window, builds the scene, presents the first
// frame and closes again; with argument 0 the window system is stopped
// before each opening, as at a program start.
void StartUp(benchmark::State& state)
{
    // Under random interleaving the frame benchmarks' window may be open.
    if (scene)
        closeWindow();
    const bool windowSystemRunning = state.range(0) != 0;
    std::vector<double> windowSeconds;
    std::vector<double> sceneSeconds;
    std::vector<double> firstFrameSeconds;
    for (auto _ : state) {
        if (windowSystemRunning)
            registerWindowClass();
        else
            quitWindowSystem();
        keyTable = KeyTable{};
        blurState = BlurState{};

        bool opened = false;
        windowSeconds.push_back(secondsOf([&opened] { opened = openWindowAndContext(); }));
        bool built = false;
        if (opened)
            sceneSeconds.push_back(secondsOf([&built] { built = buildScene(); }));
        if (!built) {
            closeWindow();
            state.SkipWithError("cannot open the window or build the scene");
            break;
        }
        firstFrameSeconds.push_back(secondsOf(presentSceneFrame));
        state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        closeWindow();
    }
    if (firstFrameSeconds.empty())
        return;
    const double window = median(windowSeconds);
    const double building = median(sceneSeconds);
    state.counters["window_ms"] = window * 1e3;
    state.counters["scene_ms"] = building * 1e3;
    state.counters["first_frame_ms"] = median(firstFrameSeconds) * 1e3;
    state.counters["scene/window"] = building / window;
}

// The start-up runs first, while no window is open.
BENCHMARK(StartUp)->ArgName("window_system_running")->Arg(0)->Arg(1)->Iterations(7)->Unit(benchmark::kMillisecond);

BENCHMARK(CopyIntoBlurTexture)
    ->ArgName("size")
    ->RangeMultiplier(2)
    ->Range(2, 1024)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(MultiPassLine)->UseRealTime()->MinTime(5.0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::error_code error;
    std::filesystem::current_path(GHOSTTRAIL_SOURCE_DIR, error);
    if (error) {
        std::fprintf(stderr, "cannot change to %s: %s\n", GHOSTTRAIL_SOURCE_DIR, error.message().c_str());
        return 1;
    }
    // The pointer stays put, so the camera does not turn; the clocks are real.
    HandSetPointer pointer;
    handInPointer(&pointer);
    PlatformScript script;
    installPlatformScript(&script);
    readSettings();
    // The figures are for this window whatever data/init.txt asks.
    settings.width = 800;
    settings.height = 600;
    settings.fullscreen = false;

    // --check-bare-frames: only whether each bare frame and bare loop draws
    // its scene's picture, as the suite checks it.
    const bool checkOnly = argc > 1 && std::string(argv[1]) == "--check-bare-frames";
    int failed = 0;
    if (checkOnly) {
        if (!openWindowAndContext() || !buildScene()) {
            std::fprintf(stderr, "cannot open the window or build the scene\n");
            ++failed;
        }
        for (const FrameKind& kind : frameKinds) {
            if (failed > 0 && !scene)
                break;
            const bool same = bareFrameDrawsItsScene(kind);
            std::printf("%s: %s\n", kind.name, same ? "the bare frame draws the scene's picture" : "FAILED: another picture");
            failed += same ? 0 : 1;
        }
        if (scene)
            failed += checkSecondSetBareLoops();
    } else {
        for (const FrameKind& kind : frameKinds)
            benchmark::RegisterBenchmark((std::string("SceneBesideBare/") + kind.name).c_str(), SceneBesideBare, kind)
                ->UseManualTime()
                ->MinTime(2.0)
                ->Unit(benchmark::kMillisecond);
        registerSecondSetBenchmarks();
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    if (scene)
        closeWindow();
    quitWindowSystem();
    installPlatformScript(nullptr);
    handInPointer(nullptr);
    for (const RecordedMessageBox& box : script.messageBoxes)
        std::fprintf(stderr, "message box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
    return script.messageBoxes.empty() && failed == 0 ? 0 : 1;
}
