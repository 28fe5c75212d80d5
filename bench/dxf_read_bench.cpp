// Reading a large DXF model: our reader against the floor of merely reading
// the file's lines with fgets, and against dxflib, all on the same generated
// file in one run; then the resident memory the model holds per face.
//
// The file: 200,000 3DFACEs on 10 layers, group codes padded to three
// columns, with handles, owner and subclass markers, as real writers do.
// Its layer names have no extension, so building the Model makes no texture
// and needs no rendering context.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/model.h"
#include "platform/script.h"
#include "records/error_flag.h"

#ifdef HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

namespace {

constexpr int faceCount = 200000;
constexpr int layerCount = 10;

const std::string& benchFile()
{
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / ("ghosttrail_bench_" + std::to_string(getpid()) + ".dxf"))
                .string();
        FILE* out = std::fopen(file.c_str(), "w");
        if (out == nullptr)
            return std::string();
        std::fputs("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                   "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n10\n",
                   out);
        for (int l = 0; l < layerCount; ++l)
            std::fprintf(out, "  0\nLAYER\n  2\nPART%d\n 70\n0\n 62\n%d\n  6\nCONTINUOUS\n", l, l + 1);
        std::fputs("  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", out);
        for (int f = 0; f < faceCount; ++f) {
            // Runs of faces on one layer, as objects drawn one after another.
            const int layer = (f / 500) % layerCount;
            const double x = (f % 1000) * 0.001 - 0.5;
            const double y = (f / 1000) * 0.005 - 0.5;
            std::fprintf(out, "  0\n3DFACE\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\nPART%d\n100\nAcDbFace\n", f + 0x100,
                         layer);
            const double corners[4][3] = {{x, y, 0.25}, {x + 0.001, y, 0.25}, {x + 0.001, y + 0.005, 0.2}, {x, y + 0.005, 0.2}};
            for (int c = 0; c < 4; ++c)
                std::fprintf(out, " 1%d\n%.6f\n 2%d\n%.6f\n 3%d\n%.6f\n", c, corners[c][0], c, corners[c][1], c,
                             corners[c][2]);
        }
        std::fputs("  0\nENDSEC\n  0\nEOF\n", out);
        std::fclose(out);
        return file;
    }();
    return path;
}

uint64_t totalFaces(const Model& model)
{
    uint64_t total = 0;
    for (const ModelLayer& layer : model.layers)
        total += layer.faceCount;
    return total;
}

void OurReader(benchmark::State& state)
{
    PlatformScript script;
    installPlatformScript(&script);
    for (auto _ : state) {
        errorFlag = false;
        const Model model(benchFile().c_str());
        if (errorFlag || totalFaces(model) != faceCount || !script.messageBoxes.empty()) {
            state.SkipWithError("the model did not read");
            break;
        }
    }
    installPlatformScript(nullptr);
}

void FgetsFloor(benchmark::State& state)
{
    for (auto _ : state) {
        FILE* file = std::fopen(benchFile().c_str(), "r");
        char line[100];
        size_t lines = 0;
        while (std::fgets(line, sizeof line, file) != nullptr)
            ++lines;
        std::fclose(file);
        benchmark::DoNotOptimize(lines);
    }
}

#ifdef HAVE_DXFLIB
// Collects the same faces, per layer, as our reader keeps them.
class FaceCollector : public DL_CreationAdapter {
public:
    void add3dFace(const DL_3dFaceData& data) override
    {
        Face face{};
        for (int c = 0; c < 4; ++c) {
            face.vertices[c][0] = static_cast<float>(data.x[c]);
            face.vertices[c][1] = static_cast<float>(data.y[c]);
            face.vertices[c][2] = static_cast<float>(data.z[c]);
        }
        layers[getAttributes().getLayer()].push_back(face);
        ++count;
    }

    std::map<std::string, std::vector<Face>> layers;
    size_t count = 0;
};

void Dxflib(benchmark::State& state)
{
    for (auto _ : state) {
        DL_Dxf dxf;
        FaceCollector collector;
        if (!dxf.in(benchFile(), &collector) || collector.count != faceCount) {
            state.SkipWithError("dxflib did not read the faces");
            break;
        }
    }
}
#endif

// Resident set size and its peak since the last reset, in bytes.
long statusBytes(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kib = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, field, length) == 0)
            kib = std::strtol(line + length, nullptr, 10);
    std::fclose(status);
    return kib * 1024;
}

void resetPeakResident()
{
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

// Built first, on a fresh heap, so the figures are the model's own.
void reportMemoryPerFace()
{
    PlatformScript script;
    installPlatformScript(&script);
    errorFlag = false;
    resetPeakResident();
    const long before = statusBytes("VmRSS:");
    const auto model = std::make_unique<Model>(benchFile().c_str());
    const long after = statusBytes("VmRSS:");
    const long peak = statusBytes("VmHWM:");
    size_t held = 0;
    for (const ModelLayer& layer : model->layers)
        held += layer.faces.capacity() * sizeof(Face);
    const double faces = double(totalFaces(*model));
    std::printf("Memory per face (%.0f faces, sizeof(Face) %zu): resident %.1f bytes, held by the face arrays %.1f "
                "bytes, peak resident while reading %.1f bytes\n",
                faces, sizeof(Face), double(after - before) / faces, double(held) / faces,
                double(peak - before) / faces);
    installPlatformScript(nullptr);
}

// Keeps each benchmark's time so the ratios come from this same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred)
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

} // namespace

BENCHMARK(OurReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FgetsFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#ifdef HAVE_DXFLIB
BENCHMARK(Dxflib)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchFile().empty()) {
        std::fprintf(stderr, "cannot write the benchmark's DXF file\n");
        return 1;
    }
    reportMemoryPerFace();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::remove(benchFile().c_str());

    const auto time = [&](const char* name) {
        const auto found = reporter.seconds.find(name);
        return found == reporter.seconds.end() ? 0.0 : found->second;
    };
    const double ours = time("OurReader");
    const double floor = time("FgetsFloor");
    const double dxflib = time("Dxflib");
    if (ours > 0 && floor > 0)
        std::printf("ours / fgets floor: %.2f (%.3f s / %.3f s)\n", ours / floor, ours, floor);
    if (ours > 0 && dxflib > 0)
        std::printf("dxflib / ours: %.1f (%.3f s / %.3f s)\n", dxflib / ours, dxflib, ours);
    return 0;
}
