#include "image/bmp_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "image/image.h"
#include "tests/common/process_memory.h"
#include "tests/common/bmp_file.h"

namespace {

const std::filesystem::path suiteDir = std::filesystem::path(GHOSTTRAIL_SOURCE_DIR) / "tests/data/bmp";

std::vector<uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file reader (through decodeBmpBuffer, which converts some layouts in
// place) and the plain memory decoder give the same picture.
void expectFileAndMemoryAgree(const std::filesystem::path& path, const ImageRGB* fromFile)
{
    const std::vector<uint8_t> bytes = readBytes(path);
    const auto fromMemory = decodeBmp(bytes.data(), bytes.size());
    ASSERT_EQ(fromMemory != nullptr, fromFile != nullptr);
    if (fromFile) {
        EXPECT_EQ(fromMemory->width, fromFile->width);
        EXPECT_EQ(fromMemory->height, fromFile->height);
        EXPECT_EQ(fromMemory->pixels, fromFile->pixels);
    }
}

// A binary PPM (P6, 8-bit) as an ImageRGB, its rows turned to bottom first.
bool readPpm(const std::filesystem::path& path, ImageRGB& image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0)
        return false;
    const size_t row = static_cast<size_t>(image.width) * 3;
    image.pixels.resize(row * static_cast<size_t>(image.height));
    for (int32_t y = image.height - 1; y >= 0; --y)
        in.read(reinterpret_cast<char*>(image.pixels.data() + static_cast<size_t>(y) * row),
                static_cast<std::streamsize>(row));
    return static_cast<bool>(in);
}

int largestChannelDifference(const ImageRGB& a, const ImageRGB& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
    return largest;
}

// ---- Small bitmaps built in memory -------------------------------------

std::unique_ptr<ImageRGB> decode(const std::vector<uint8_t>& bytes) { return decodeBmp(bytes.data(), bytes.size()); }

// 5 x 2, 24 bits: rows of 15 bytes padded to 16. Stored bottom row first
// (blue, green, red); pixel n of the bottom row is (n, 10 + n, 20 + n), of the
// top row (100 + n, 110 + n, 120 + n).
BmpFields fiveWide()
{
    BmpFields fields;
    fields.width = 5;
    fields.height = 2;
    for (int base : {0, 100}) {
        for (int n = 0; n < 5; ++n)
            fields.pixels.insert(fields.pixels.end(), {uint8_t(base + 20 + n), uint8_t(base + 10 + n), uint8_t(base + n)});
        fields.pixels.push_back(0xEE); // padding, must not show up
    }
    return fields;
}

std::vector<uint8_t> fiveWidePixels()
{
    std::vector<uint8_t> rgb;
    for (int base : {0, 100})
        for (int n = 0; n < 5; ++n)
            rgb.insert(rgb.end(), {uint8_t(base + n), uint8_t(base + 10 + n), uint8_t(base + 20 + n)});
    return rgb;
}

// Runs `work` in a fresh process and tells whether it stayed below
// `limitBytes` of extra peak memory: shows that a refusal happens before the
// picture is allocated, not after.
void expectPeakGrowthBelow(const std::function<bool()>& work, long limitBytes)
{
    // A fresh process starts from a small peak, whatever ran before.
    const std::string savedStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const long long before = peakMemoryBytes();
            const bool refused = work();
            const long long grewBytes = peakMemoryBytes() - before;
            std::_Exit(refused && grewBytes < limitBytes ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, savedStyle);
}

// ---- The bitmap suite ---------------------------------------------------

TEST(BmpSuite, EveryGoodFileDecodesToItsReference)
{
    std::ifstream map(suiteDir / "reference-map.txt");
    ASSERT_TRUE(map.is_open());
    int checked = 0;
    for (std::string line; std::getline(map, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string bitmap, reference;
        fields >> bitmap >> reference;
        SCOPED_TRACE(bitmap);
        ImageRGB expected;
        ASSERT_TRUE(readPpm(suiteDir / reference, expected));
        const auto image = readBmpFile((suiteDir / bitmap).string().c_str());
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, expected.width);
        ASSERT_EQ(image->height, expected.height);
        ASSERT_EQ(image->pixels.size(), expected.pixels.size());
        EXPECT_LE(largestChannelDifference(*image, expected), 2);
        expectFileAndMemoryAgree(suiteDir / bitmap, image.get());
        ++checked;
    }
    EXPECT_EQ(checked, 23) << "every file of g/ has a reference";
}

// The bad files are refused, or, where the damage leaves a readable picture
// (a wrong file size, density or image size field, an oversized palette
// count, palette indices past the palette, RLE runs past the row's end),
// decoded without reading outside the data.
TEST(BmpSuite, BadFilesAreRefusedOrDecodedSafely)
{
    const std::vector<std::pair<const char*, bool>> files = {
        {"badbitcount.bmp", false},   {"badbitssize.bmp", true}, {"baddens1.bmp", true},
        {"baddens2.bmp", true},       {"badfilesize.bmp", true}, {"badheadersize.bmp", false},
        {"badpalettesize.bmp", true}, {"badplanes.bmp", false},  {"badrle.bmp", true},
        {"badwidth.bmp", false},      {"pal8badindex.bmp", true}, {"reallybig.bmp", false},
        {"rletopdown.bmp", false},    {"shortfile.bmp", false},
    };
    for (const auto& [name, decodes] : files) {
        SCOPED_TRACE(name);
        const auto image = readBmpFile((suiteDir / "b" / name).string().c_str());
        expectFileAndMemoryAgree(suiteDir / "b" / name, image.get());
        ASSERT_EQ(image != nullptr, decodes);
        if (image) {
            EXPECT_EQ(image->pixels.size(), static_cast<size_t>(image->width) * image->height * 3);
        }
    }
}

TEST(BmpSuite, QuestionableFilesDecodeOrAreRefusedCleanly)
{
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suiteDir / "q")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto image = readBmpFile(entry.path().string().c_str());
        expectFileAndMemoryAgree(entry.path(), image.get());
        ++seen;
        // A BMP wrapping a JPEG or PNG stream is not ours to decode.
        if (name == "rgb24jpeg.bmp" || name == "rgb24png.bmp") {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 127);
        EXPECT_EQ(image->height, 64);
        EXPECT_EQ(image->pixels.size(), size_t{127 * 64 * 3});
    }
    EXPECT_EQ(seen, 23);
}

// The OS/2 and odd-header variants of the 8-bit picture show the same
// picture as the plain one.
TEST(BmpSuite, HeaderVariantsMatchThePlainPicture)
{
    ImageRGB expected;
    ASSERT_TRUE(readPpm(suiteDir / "ref/pal8.ppm", expected));
    for (const char* name : {"q/pal8os2sp.bmp", "q/pal8os2v2.bmp", "q/pal8os2v2-16.bmp", "q/pal8offs.bmp",
                             "q/pal8oversizepal.bmp"}) {
        SCOPED_TRACE(name);
        const auto image = readBmpFile((suiteDir / name).string().c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_LE(largestChannelDifference(*image, expected), 2);
    }
}

// ---- Layouts that matter ------------------------------------------------

TEST(BmpReader, PaddedRowsArePackedBottomRowFirst)
{
    const auto image = decode(makeBmp(fiveWide()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, fiveWidePixels());
}

TEST(BmpReader, TopDownRowsAreTurnedBottomRowFirst)
{
    BmpFields fields = fiveWide();
    fields.height = -2;
    // Stored top row first now, so the stored first row is the picture's top.
    std::vector<uint8_t> expected = fiveWidePixels();
    std::rotate(expected.begin(), expected.begin() + 15, expected.end());
    const auto image = decode(makeBmp(fields));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, expected);
}

TEST(BmpReader, BareDibWithoutFileHeaderDecodesAlike)
{
    BmpFields fields = fiveWide();
    fields.fileHeader = false;
    const auto image = decode(makeBmp(fields));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels, fiveWidePixels());
}

TEST(BmpReader, LastRowMayLackItsPadding)
{
    std::vector<uint8_t> bytes = makeBmp(fiveWide());
    bytes.pop_back(); // the last row's fill byte
    ASSERT_NE(decode(bytes), nullptr);
    bytes.pop_back(); // now a pixel byte is missing
    EXPECT_EQ(decode(bytes), nullptr);
}

TEST(BmpReader, OneBitPaletteAcrossByteBoundary)
{
    BmpFields fields;
    fields.width = 10;
    fields.bitCount = 1;
    fields.palette = {0, 0, 0, 0, 0x30, 0x20, 0x10, 0};
    fields.pixels = {0b10110000, 0b01000000, 0, 0}; // 1 0 1 1 0 0 0 0 | 0 1
    const auto image = decode(makeBmp(fields));
    ASSERT_NE(image, nullptr);
    const std::vector<int> bits = {1, 0, 1, 1, 0, 0, 0, 0, 0, 1};
    for (size_t x = 0; x < bits.size(); ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(image->pixels[x * 3], bits[x] ? 0x10 : 0);
        EXPECT_EQ(image->pixels[x * 3 + 1], bits[x] ? 0x20 : 0);
        EXPECT_EQ(image->pixels[x * 3 + 2], bits[x] ? 0x30 : 0);
    }
}

TEST(BmpReader, IndicesPastAShortPaletteAreBlack)
{
    BmpFields fields;
    fields.width = 3;
    fields.bitCount = 8;
    fields.palette = {1, 2, 3, 0, 4, 5, 6, 0}; // two entries
    fields.pixels = {1, 2, 255, 0};
    const auto image = decode(makeBmp(fields));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels, (std::vector<uint8_t>{6, 5, 4, 0, 0, 0, 0, 0, 0}));
}

TEST(BmpReader, OddBitFieldsKeepTheirHighestBits)
{
    // 10 bits per channel, red lowest; red full, green 0, blue half.
    BmpFields fields;
    fields.bitCount = 32;
    fields.compression = 3;
    putLittleEndian(fields.masks, 0x000003FF, 4);
    putLittleEndian(fields.masks, 0x000FFC00, 4);
    putLittleEndian(fields.masks, 0x3FF00000, 4);
    putLittleEndian(fields.pixels, 0x3FFu | 512u << 20, 4);
    const auto image = decode(makeBmp(fields));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels, (std::vector<uint8_t>{255, 0, 128}));

    fields.masks.clear();
    putLittleEndian(fields.masks, 0x00FF00FF, 4); // not one run of bits
    putLittleEndian(fields.masks, 0x0000FF00, 4);
    putLittleEndian(fields.masks, 0, 4);
    EXPECT_EQ(decode(makeBmp(fields)), nullptr);
}

// RLE8, 4 x 3, palette entry 0 white so that skipped pixels show black, not
// entry 0. Row 0: a run of 1, then a delta 1 right and 1 up to row 1, x 2;
// there an absolute run of 3 that goes one past the row's end, end of line;
// row 2: a run of 1, end of bitmap.
BmpFields rleSample()
{
    BmpFields fields;
    fields.width = 4;
    fields.height = 3;
    fields.bitCount = 8;
    fields.compression = 1;
    fields.palette = {255, 255, 255, 0, 10, 20, 30, 0, 40, 50, 60, 0};
    fields.pixels = {1, 1, 0, 2, 1, 1, 0, 3, 2, 1, 2, 0, 0, 0, 1, 2, 0, 1};
    return fields;
}

TEST(BmpReader, RleSkippedPixelsStayBlackAndRunsStopAtTheRowEnd)
{
    const auto image = decode(makeBmp(rleSample()));
    ASSERT_NE(image, nullptr);
    const std::vector<uint8_t> a = {30, 20, 10}, b = {60, 50, 40}, k = {0, 0, 0};
    std::vector<uint8_t> expected;
    for (const auto* pixel : {&a, &k, &k, &k, &k, &k, &b, &a, &b, &k, &k, &k})
        expected.insert(expected.end(), pixel->begin(), pixel->end());
    EXPECT_EQ(image->pixels, expected);
}

TEST(BmpReader, RleStreamEndingWhileRowsRemainIsRefused)
{
    BmpFields fields = rleSample();
    fields.pixels.resize(fields.pixels.size() - 2); // no end of bitmap
    EXPECT_EQ(decode(makeBmp(fields)), nullptr);
}

// One field of the 5 x 2 picture changed at a time.
TEST(BmpReader, MalformedHeadersAreRefused)
{
    struct Patch {
        const char* what;
        size_t offset;
        uint32_t value;
        size_t bytes;
    };
    const Patch patches[] = {
        {"header size 41", 14, 41, 4},          {"header size 0", 14, 0, 4},
        {"width 0", 18, 0, 4},                  {"negative width", 18, 0xFFFFFFFB, 4},
        {"height 0", 22, 0, 4},                 {"most negative height", 22, 0x80000000, 4},
        {"planes 0", 26, 0, 2},                 {"planes 2", 26, 2, 2},
        {"bit count 0", 28, 0, 2},              {"bit count 3", 28, 3, 2},
        {"bit count 48", 28, 48, 2},            {"RLE8 on 24 bits", 30, 1, 4},
        {"JPEG", 30, 4, 4},                     {"PNG", 30, 5, 4},
        {"unknown compression", 30, 9, 4},      {"pixels past the end", 10, 1000, 4},
        {"pixels inside the header", 10, 20, 4},
    };
    const std::vector<uint8_t> good = makeBmp(fiveWide());
    ASSERT_NE(decode(good), nullptr);
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.what);
        std::vector<uint8_t> bytes = good;
        for (size_t i = 0; i < patch.bytes; ++i)
            bytes[patch.offset + i] = static_cast<uint8_t>(patch.value >> (8 * i));
        EXPECT_EQ(decode(bytes), nullptr);
    }
}

TEST(BmpReader, TooShortDataIsRefused)
{
    const std::vector<uint8_t> good = makeBmp(fiveWide());
    EXPECT_EQ(decodeBmp(nullptr, 0), nullptr);
    for (size_t size : {size_t{0}, size_t{2}, size_t{17}, size_t{40}, size_t{53}}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(decodeBmp(good.data(), size), nullptr);
    }
}

// ---- Lying headers: refused before the picture is allocated -------------

TEST(BmpReader, PicturesTheDataCannotHoldAreRefusedBeforeAllocation)
{
    struct Claim {
        const char* what;
        int32_t width;
        int32_t height;
        uint16_t bitCount;
        uint32_t compression;
    };
    // 8000 x 8000 stays below the size cap, so only the check against the
    // data's length keeps its 192 MB from being allocated.
    const Claim claims[] = {
        {"60000 x 60000, 24 bits", 60000, 60000, 24, 0},
        {"8000 x 8000, 24 bits", 8000, 8000, 24, 0},
        {"8000 x 8000, 24 bits, top down", 8000, -8000, 24, 0},
        {"8000 x 8000, RLE8", 8000, 8000, 8, 1},
    };
    for (const Claim& claim : claims) {
        SCOPED_TRACE(claim.what);
        BmpFields fields;
        fields.width = claim.width;
        fields.height = claim.height;
        fields.bitCount = claim.bitCount;
        fields.compression = claim.compression;
        fields.pixels.assign(46, 0); // a file of 100 bytes
        const std::vector<uint8_t> bytes = makeBmp(fields);
        ASSERT_EQ(bytes.size(), 100u);
        expectPeakGrowthBelow([&bytes] { return decode(bytes) == nullptr; }, 32 << 20);
    }
}

TEST(BmpReader, FilesPastTheSizeLimitAreNotRead)
{
    // The file is made and removed inside the measured process (a re-run of
    // this test), so that nothing is left behind.
    expectPeakGrowthBelow(
        [] {
            const auto path = std::filesystem::temp_directory_path() /
                              ("ghosttrail-bmp-huge-" + std::to_string(::getpid()) + ".bmp");
            {
                const std::vector<uint8_t> start = makeBmp(fiveWide());
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(start.data()), static_cast<std::streamsize>(start.size()));
            }
            std::filesystem::resize_file(path, maxBmpFileBytes + 1); // sparse: costs no disk
            const bool refused = readBmpFile(path.string().c_str()) == nullptr;
            std::filesystem::remove(path);
            return refused;
        },
        32 << 20);
}

// ---- loadBmpImage -------------------------------------------------------

TEST(LoadBmpImage, NullPathAndMissingFileGiveNothing)
{
    EXPECT_EQ(loadBmpImage(nullptr), nullptr);
    EXPECT_EQ(loadBmpImage((suiteDir / "no-such-file.bmp").string().c_str()), nullptr);
    EXPECT_EQ(loadBmpImage((suiteDir / "b/badplanes.bmp").string().c_str()), nullptr);
}

TEST(LoadBmpImage, ReadsABitmapFile)
{
    const auto image = loadBmpImage((suiteDir / "g/rgb24.bmp").string().c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 127);
    EXPECT_EQ(image->height, 64);
    EXPECT_EQ(image->pixels.size(), size_t{127 * 64 * 3});
}

} // namespace
