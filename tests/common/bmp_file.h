#pragma once

// Windows bitmap files built in memory, for tests and benchmarks that need
// pictures of known content.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Rgb = std::array<uint8_t, 3>;

inline void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The fields of a file with the 40-byte information header.
struct BmpFields {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    std::vector<uint8_t> masks;   // stored after the 40-byte header
    std::vector<uint8_t> palette; // blue, green, red, 0 per entry
    std::vector<uint8_t> pixels;  // as stored, row padding included
    bool fileHeader = true;
};

inline std::vector<uint8_t> makeBmp(const BmpFields& fields)
{
    std::vector<uint8_t> out;
    const auto tables = static_cast<uint32_t>(40 + fields.masks.size() + fields.palette.size());
    if (fields.fileHeader) {
        out = {'B', 'M'};
        putLittleEndian(out, static_cast<uint32_t>(14 + tables + fields.pixels.size()), 4);
        putLittleEndian(out, 0, 4);
        putLittleEndian(out, 14 + tables, 4);
    }
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<uint32_t>(fields.width), 4);
    putLittleEndian(out, static_cast<uint32_t>(fields.height), 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, fields.bitCount, 2);
    putLittleEndian(out, fields.compression, 4);
    putLittleEndian(out, static_cast<uint32_t>(fields.pixels.size()), 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, static_cast<uint32_t>(fields.palette.size() / 4), 4);
    putLittleEndian(out, 0, 4);
    out.insert(out.end(), fields.masks.begin(), fields.masks.end());
    out.insert(out.end(), fields.palette.begin(), fields.palette.end());
    out.insert(out.end(), fields.pixels.begin(), fields.pixels.end());
    return out;
}

// A 24-bit bitmap stored bottom row first; pixel(x, y) gives its colour,
// y = 0 being the bottom row.
inline std::vector<uint8_t> bmp24(int width, int height, const std::function<Rgb(int x, int y)>& pixel)
{
    BmpFields fields;
    fields.width = width;
    fields.height = height;
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    fields.pixels.reserve(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb colour = pixel(x, y);
            fields.pixels.insert(fields.pixels.end(), {colour[2], colour[1], colour[0]});
        }
        fields.pixels.resize(fields.pixels.size() + rowBytes - static_cast<size_t>(width) * 3, 0);
    }
    return makeBmp(fields);
}
