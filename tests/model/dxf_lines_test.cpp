#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/dxf_numbers.h"
#include "model/line_reader.h"
#include "tests/common/scratch_folder.h"
#include "tests/model/dxf_fixture.h"

namespace {

// What fgets(buffer, room + 1, file) hands out, line after line, over a file
// opened in text mode on a system that ends lines with CR LF: there the C
// library turns every CR LF into LF before fgets sees it.
std::vector<std::string> fgetsLines(const std::string& text, const std::vector<size_t>& rooms)
{
    std::string translated;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            translated += text[i];
    FILE* f = std::fopen(ScratchFolder::write("translated.txt", translated).c_str(), "rb");
    std::vector<std::string> lines;
    char buffer[LineReader::maxRoom + 1];
    for (size_t i = 0; f != nullptr; ++i) {
        if (!std::fgets(buffer, static_cast<int>(rooms[i % rooms.size()] + 1), f))
            break;
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    if (f != nullptr)
        std::fclose(f);
    return lines;
}

std::vector<std::string> readerLines(LineReader& reader, const std::vector<size_t>& rooms)
{
    std::vector<std::string> lines;
    TextLine line;
    for (size_t i = 0; reader.readLine(rooms[i % rooms.size()], line); ++i)
        lines.emplace_back(line.text, line.length);
    return lines;
}

// Random text of short lines, long lines, spaces, CRs alone and before LF.
std::string randomText(std::mt19937& random, size_t size)
{
    static const char* const pieces[] = {"a", "0", " ", "\r", "\n", "\r\n", "\n\n", "12.5", "3DFACE"};
    std::uniform_int_distribution<int> pick(0, 8);
    std::uniform_int_distribution<int> longRun(0, 60);
    std::string text;
    while (text.size() < size) {
        if (longRun(random) == 0)
            text += std::string(static_cast<size_t>(longRun(random) * 3), 'x');
        else
            text += pieces[pick(random)];
    }
    return text;
}

TEST(LineReaderTest, SplitsLinesLikeFgetsInTextMode)
{
    const ScratchFolder folder(ScratchFolder::Contents::Nothing);
    std::mt19937 random(20240611);
    const std::vector<std::vector<size_t>> roomPatterns = {
        {99}, {29}, {9}, {1}, {2}, {9, 99}, {99, 29, 99, 29, 29}, {29, 99, 3}};
    for (size_t size : {size_t{0}, size_t{1}, size_t{200}, size_t{5000}, size_t{300000}}) {
        const std::string text = randomText(random, size);
        for (const std::vector<size_t>& rooms : roomPatterns) {
            SCOPED_TRACE("size " + std::to_string(size) + ", first room " + std::to_string(rooms[0]));
            const std::vector<std::string> expected = fgetsLines(text, rooms);

            LineReader fromMemory;
            fromMemory.openMemory(text);
            EXPECT_EQ(readerLines(fromMemory, rooms), expected);

            // Files go through the block buffer: lines cross block borders.
            LineReader fromFile;
            ASSERT_TRUE(fromFile.openFile(ScratchFolder::write("lines.txt", text).c_str()));
            EXPECT_EQ(readerLines(fromFile, rooms), expected);
            fromFile.close();
            EXPECT_FALSE(fromFile.isOpen());
            TextLine line;
            EXPECT_FALSE(fromFile.readLine(99, line));
        }
    }
}

TEST(LineReaderTest, CrLfAcrossABlockBorder)
{
    const ScratchFolder folder(ScratchFolder::Contents::Nothing);
    // The CR of a CR LF ends one 64 KiB block, its LF starts the next.
    for (size_t before : {size_t{65534}, size_t{65535}, size_t{65536}}) {
        std::string text(before, 'x');
        for (size_t i = 50; i < before; i += 51)
            text[i] = '\n';
        text += "\r\nab\r\n";
        LineReader reader;
        ASSERT_TRUE(reader.openFile(ScratchFolder::write("lines.txt", text).c_str()));
        EXPECT_EQ(readerLines(reader, {99}), fgetsLines(text, {99}));
    }
}

TEST(LineReaderTest, MissingFile)
{
    LineReader reader;
    EXPECT_FALSE(reader.openFile("tests/no/such/file.dxf"));
    EXPECT_FALSE(reader.isOpen());
}

struct RealCase {
    const char* text;
    float value;
};

TEST(DxfNumbersTest, RealsInTheUsualNotation)
{
    const float inf = INFINITY;
    const RealCase cases[] = {
        {"1.5", 1.5f},         {"  -2.25", -2.25f},  {"\t+3", 3.0f},      {"1e3", 1000.0f},  {"1.E2", 100.0f},
        {".5", 0.5f},          {"-.5", -0.5f},       {"5.", 5.0f},        {"1e", 1.0f},      {"1e+", 1.0f},
        {"2E-2x", 0.02f},      {"1.5e3.2", 1500.0f}, {"1,5", 1.0f},       {"", 0.0f},        {"abc", 0.0f},
        {"-", 0.0f},           {".", 0.0f},          {"+-1", 0.0f},       {"inf", 0.0f},     {"nan", 0.0f},
        {"0x10", 0.0f},        {"0.1", 0.1f},        {"1e400", inf},      {"-1e400", -inf},  {"1e-400", 0.0f},
        {"1e39", inf},         {"1e-50", 0.0f},      {"3.4e38", 3.4e38f}, {"0.000e999", 0.0f},
        {"100000000000000000000000000000000000000000", inf},
        {"0.00000000000000000000000000000000000000000000000001", 0.0f},
        {"1e99999999999999999999", inf},
    };
    for (const RealCase& c : cases)
        EXPECT_EQ(parseDxfReal(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(std::signbit(parseDxfReal("-0")));
    EXPECT_TRUE(std::signbit(parseDxfReal("-1e-400")));
    // Only the given characters are read: no terminator is needed.
    EXPECT_EQ(parseDxfReal(std::string_view("12345", 2)), 12.0f);
}

TEST(DxfNumbersTest, RealsRoundLikeFromChars)
{
    // Short numbers, the most common in files, with any digits.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> count(0, 12);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        for (int n = count(random) % 9; n >= 0; --n)
            text += static_cast<char>('0' + digit(random));
        if (i % 3 != 0) {
            text += '.';
            for (int n = count(random); n > 0; --n)
                text += static_cast<char>('0' + digit(random));
        }
        float expected = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(parseDxfReal(text), expected) << text;
        ASSERT_EQ(parseDxfReal("-" + text), -expected) << text;
    }
}

// The decimal number mantissa * 10^exponent, written as CAD programs write
// it: plain up to 17 digits after the point, in exponent notation beyond.
std::string decimalText(uint64_t mantissa, int exponent)
{
    std::string digits = std::to_string(mantissa);
    const int pointAt = static_cast<int>(digits.size()) + exponent;
    if (exponent >= 0 && pointAt <= 17)
        return digits + std::string(static_cast<size_t>(exponent), '0');
    if (pointAt > 0 && exponent < 0)
        return digits.insert(static_cast<size_t>(pointAt), ".");
    if (pointAt <= 0 && pointAt > -17)
        return "0." + std::string(static_cast<size_t>(-pointAt), '0') + digits;
    return digits.insert(1, ".") + "e" + std::to_string(pointAt - 1);
}

// The decimals of `digits` significant digits nearest to the value: the
// nearest one and one unit of its last digit either side.
std::vector<std::string> decimalsAround(double value, int digits)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    std::string mantissa = text;
    const size_t e = mantissa.find('e');
    const int exponent = std::stoi(mantissa.substr(e + 1)) - (digits - 1);
    mantissa.erase(e);
    mantissa.erase(1, 1);  // the point
    const uint64_t nearest = std::stoull(mantissa);
    return {decimalText(nearest - 1, exponent), decimalText(nearest, exponent), decimalText(nearest + 1, exponent)};
}

TEST(DxfNumbersTest, LongRealsRoundExactly)
{
    // CAD programs write 9 and 17 significant digits; 19 are the most that a
    // real without an exponent may have to be rounded through a double. The
    // hard cases lie at and right beside the points halfway between two
    // floats: there, going through a double can round twice and land on the
    // wrong float. Random floats of every size, subnormal to the largest,
    // and the overflow edge; glibc's strtof rounds exactly and is the
    // reference.
    std::mt19937 random(20240620);
    std::uniform_int_distribution<uint32_t> finiteBits(0, std::bit_cast<uint32_t>(FLT_MAX));
    std::vector<double> halfways;
    for (int i = 0; i < 100000; ++i) {
        const float below = std::bit_cast<float>(finiteBits(random));
        halfways.push_back((double{below} + double{std::nextafter(below, INFINITY)}) / 2);
    }
    // Past the largest float, what rounds to infinity starts halfway to 2^128.
    halfways.push_back(0x1.ffffffp127);
    for (double halfway : halfways) {
        for (int digits : {9, 17, 19}) {
            for (const std::string& text : decimalsAround(halfway, digits)) {
                const float expected = std::strtof(text.c_str(), nullptr);
                ASSERT_EQ(std::bit_cast<uint32_t>(parseDxfReal(text)), std::bit_cast<uint32_t>(expected)) << text;
                ASSERT_EQ(std::bit_cast<uint32_t>(parseDxfReal("-" + text)), std::bit_cast<uint32_t>(-expected))
                    << text;
            }
        }
    }
}

TEST(DxfNumbersTest, IntegersOfTheFirstLine)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0},     {"  0", 0},   {"+0", 0},      {"-0", 0},       {"12x", 12},
        {"x", 0},     {"", 0},      {"-7", -7},     {"0.9", 0},      {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},           {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},          {"2147483648", 2147483647},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseDxfInteger(text), value) << '"' << text << '"';
}

} // namespace
