// Reading a 4096 x 4096 24-bit bitmap file: the bare file read (the floor
// every reader pays), our reader, and stb_image for comparison, all on the
// same file in one run. The summary at the end gives the ratios; the goals
// are at most 2x the floor and no slower than stb_image.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "tests/common/bmp_file.h"

#ifdef HAVE_STB_IMAGE
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb_image.h>
#endif

namespace {

constexpr int32_t side = 4096;

// A bottom-up 24-bit bitmap of noise, so that nothing about the content helps.
std::vector<uint8_t> makeBitmap()
{
    BmpFields fields;
    fields.width = side;
    fields.height = side;
    fields.pixels.resize(size_t{side} * side * 3); // rows need no padding
    // The fixed start gives the same pixels in every run. It must not be zero, since shifts and
    // xors would then yield zero for ever.
    uint32_t state = 0x9E3779B9;
    for (uint8_t& byte : fields.pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    return makeBmp(fields);
}

// The file is written on the first call only; later calls return the same path, so the readers
// share one file and main can remove it at the end. The process id in the name keeps runs at the
// same time apart.
const std::string& bitmapPath()
{
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() /
                          ("ghosttrail-bmp-bench-" + std::to_string(::getpid()) + ".bmp");
        const std::vector<uint8_t> bytes = makeBitmap();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a reader can open the path.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }();
    return path;
}

// Headers plus pixels: 54 + 4096 * 4096 * 3 = 50,331,702 bytes, shown as 50.3 MB in the summary.
constexpr int64_t fileBytes = 54 + int64_t{side} * side * 3;

void readFileBytes(benchmark::State& state)
{
    for (auto _ : state) {
        std::FILE* file = std::fopen(bitmapPath().c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        // Allocating and zero-filling the buffer is inside the timed loop, so the floor includes
        // the cost of fresh memory for each read.
        std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            state.SkipWithError("short read");
        std::fclose(file);
        // Keeps the compiler from dropping work whose result is otherwise unused.
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
}

void ourReader(benchmark::State& state)
{
    for (auto _ : state) {
        const auto image = readBmpFile(bitmapPath().c_str());
        if (!image || image->width != int32_t{side})
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image->pixels.data());
    }
    // Counts the size of the file, as the other benchmarks do, so the throughput figures compare
    // directly.
    state.SetBytesProcessed(state.iterations() * fileBytes);
}

// printSummary looks results up by these names, so a change here must be made there too, or the
// figure becomes NaN.
BENCHMARK(readFileBytes)->Name("floor: read the file")->Unit(benchmark::kMillisecond);
BENCHMARK(ourReader)->Name("ours: readBmpFile")->Unit(benchmark::kMillisecond);

#ifdef HAVE_STB_IMAGE
void stbImage(benchmark::State& state)
{
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        // The final 3 asks for three channels per pixel, matching the 24-bit file.
        stbi_uc* pixels = stbi_load(bitmapPath().c_str(), &width, &height, &channels, 3);
        if (pixels == nullptr || width != int{side})
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
}
BENCHMARK(stbImage)->Name("stb_image: stbi_load")->Unit(benchmark::kMillisecond);
#endif

// The console output, plus the fastest time of each benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, as the library's own console output does.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Aggregates such as means, and runs that reported an error, must not count as a
            // fastest time.
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            // The adjusted time is in the benchmark's own unit, so 25 ms is divided by 1000 to
            // give 0.025 seconds.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // An existing entry is left alone by try_emplace, and only a faster repetition
            // replaces it: 30, 25 and 28 ms leave 25.
            auto [entry, added] = fastest.try_emplace(run.run_name.function_name, seconds);
            if (!added && seconds < entry->second)
                entry->second = seconds;
        }
        // The base class prints the usual table; without this call only the summary would appear.
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() const
    {
        const double floor = find("floor: read the file");
        const double ours = find("ours: readBmpFile");
        const double stb = find("stb_image: stbi_load");
        std::printf("\n4096 x 4096 x 24-bit bitmap, %.1f MB\n", static_cast<double>(fileBytes) / 1e6);
        std::printf("  floor %.2f ms, ours %.2f ms, stb_image %.2f ms\n", floor * 1e3, ours * 1e3, stb * 1e3);
        std::printf("  ours / floor     = %.2f (goal <= 2)\n", ours / floor);
        // Below 1 means our reader is faster: 30 ms against 40 ms gives 0.75.
        std::printf("  ours / stb_image = %.2f (goal <= 1)\n", ours / stb);
    }

private:
    double find(const std::string& name) const
    {
        const auto it = fastest.find(name);
        // A benchmark that was filtered out, failed or not built gives NaN, which carries through
        // to the ratios instead of looking like a real time.
        return it == fastest.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
    }

    std::map<std::string, double> fastest;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Leaves before bitmapPath is first called, so a mistyped option creates no file.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    // The file can go only after the last benchmark has run, since all of them read it.
    std::filesystem::remove(bitmapPath());
    benchmark::Shutdown();
    return 0;
}
