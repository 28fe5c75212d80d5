// Reading large DXF models: our reader against the floor of merely reading
// the file's lines with fgets, and against dxflib, on three generated files
// in one run; then the resident memory the model holds per face.
//
// The files: a million 3DFACEs each on 10 layers, group codes padded to
// three columns, with handles, owner and subclass markers, as real writers
// do. They hold the same surface and differ only in how the coordinates are
// written: short fixed-point numbers, and the 9 and 17 significant digits
// that CAD programs write with printf's "%.9g" and "%.17g" (flat parts come
// out as plain "0"). The layer names have no extension, so building the
// Model makes no texture and needs no rendering context.
#include <benchmark/benchmark.h>

#include <cmath>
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

constexpr int gridSide = 1000;
constexpr int faceCount = gridSide * gridSide;
constexpr int layerCount = 10;

struct NumberStyle {
    const char* name;
    const char* format;
};

constexpr NumberStyle numberStyles[] = {
    {"short", "%.6f"},
    {"9digits", "%.9g"},
    {"17digits", "%.17g"},
};

// A point of the surface over the grid, turned a little so that its
// coordinates use all their digits; every other run of faces lies flat.
void surfacePoint(int face, double gridX, double gridY, double point[3])
{
    const double turn = 0.5;
    point[0] = gridX * std::cos(turn) - gridY * std::sin(turn);
    point[1] = gridX * std::sin(turn) + gridY * std::cos(turn);
    point[2] = (face / 500) % 2 == 0 ? 0.0 : 0.75 * std::sin(gridX * 1.3) * std::cos(gridY * 0.7);
}

void writeModel(FILE* out, const char* numberFormat)
{
    std::fputs("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
               "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n10\n",
               out);
    for (int l = 0; l < layerCount; ++l)
        std::fprintf(out, "  0\nLAYER\n  2\nPART%d\n 70\n0\n 62\n%d\n  6\nCONTINUOUS\n", l, l + 1);
    std::fputs("  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", out);
    constexpr double step = 0.01;
    for (int f = 0; f < faceCount; ++f) {
        // Runs of faces on one layer, as objects drawn one after another.
        const int layer = (f / 500) % layerCount;
        std::fprintf(out, "  0\n3DFACE\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\nPART%d\n100\nAcDbFace\n", f + 0x100,
                     layer);
        const double x = (f % gridSide) * step - 5.0;
        const double y = (f / gridSide) * step - 5.0;
        const double corners[4][2] = {{x, y}, {x + step, y}, {x + step, y + step}, {x, y + step}};
        for (int c = 0; c < 4; ++c) {
            double point[3];
            surfacePoint(f, corners[c][0], corners[c][1], point);
            for (int axis = 0; axis < 3; ++axis) {
                std::fprintf(out, "%3d\n", 10 * (axis + 1) + c);
                std::fprintf(out, numberFormat, point[axis]);
                std::fputc('\n', out);
            }
        }
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", out);
}

// Writes the model in that style to a temporary file; empty when it cannot.
std::string writeBenchFile(const NumberStyle& style)
{
    const std::string name = std::string("ghosttrail_bench_") + std::to_string(getpid()) + "_" + style.name + ".dxf";
    const std::string file = (std::filesystem::temp_directory_path() / name).string();
    FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr)
        return std::string();
    writeModel(out, style.format);
    const bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written ? file : std::string();
}

uint64_t totalFaces(const Model& model)
{
    uint64_t total = 0;
    for (const ModelLayer& layer : model.layers)
        total += layer.faceCount;
    return total;
}

void OurReader(benchmark::State& state, const std::string& path)
{
    PlatformScript script;
    installPlatformScript(&script);
    for (auto _ : state) {
        errorFlag = false;
        const Model model(path.c_str());
        if (errorFlag || totalFaces(model) != faceCount || !script.messageBoxes.empty()) {
            state.SkipWithError("the model did not read");
            break;
        }
    }
    installPlatformScript(nullptr);
}

void FgetsFloor(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "r");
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

void Dxflib(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        DL_Dxf dxf;
        FaceCollector collector;
        if (!dxf.in(path, &collector) || collector.count != faceCount) {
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
void reportMemoryPerFace(const std::string& path)
{
    PlatformScript script;
    installPlatformScript(&script);
    errorFlag = false;
    resetPeakResident();
    const long before = statusBytes("VmRSS:");
    const auto model = std::make_unique<Model>(path.c_str());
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

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> files;
    for (const NumberStyle& style : numberStyles) {
        files.push_back(writeBenchFile(style));
        if (files.back().empty()) {
            std::fprintf(stderr, "cannot write the benchmark's DXF file of %s\n", style.name);
            return 1;
        }
    }
    reportMemoryPerFace(files[0]);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string suffix = std::string("/") + numberStyles[i].name;
        const auto add = [&](const char* reader, void (*function)(benchmark::State&, const std::string&)) {
            benchmark::RegisterBenchmark((reader + suffix).c_str(), function, files[i])
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2.0);
        };
        add("OurReader", OurReader);
        add("FgetsFloor", FgetsFloor);
#ifdef HAVE_DXFLIB
        add("Dxflib", Dxflib);
#endif
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& file : files)
        std::remove(file.c_str());

    const auto time = [&](const std::string& name) {
        const auto found = reporter.seconds.find(name);
        return found == reporter.seconds.end() ? 0.0 : found->second;
    };
    for (const NumberStyle& style : numberStyles) {
        const std::string suffix = std::string("/") + style.name;
        const double ours = time("OurReader" + suffix);
        const double floor = time("FgetsFloor" + suffix);
        const double dxflib = time("Dxflib" + suffix);
        if (ours > 0 && floor > 0)
            std::printf("%-8s ours / fgets floor: %.2f (%.3f s / %.3f s)\n", style.name, ours / floor, ours, floor);
        if (ours > 0 && dxflib > 0)
            std::printf("%-8s dxflib / ours: %.1f (%.3f s / %.3f s)\n", style.name, dxflib / ours, dxflib, ours);
    }
    return 0;
}
