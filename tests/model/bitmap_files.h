#pragma once

// Bitmaps that tests write into data/, where layer textures are looked for,
// under names unique to the test process; removed again afterwards.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using Rgb = std::array<uint8_t, 3>;

// A 24-bit Windows bitmap; pixel(x, y) gives the colour, y = 0 the bottom row.
inline std::string bmp24(int width, int height, const std::function<Rgb(int x, int y)>& pixel)
{
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
    std::string file;
    auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    file += "BM";
    put(54 + pixelBytes, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixelBytes, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            file += static_cast<char>(c[2]);
            file += static_cast<char>(c[1]);
            file += static_cast<char>(c[0]);
        }
        file.append(rowBytes - static_cast<uint32_t>(width) * 3, '\0');
    }
    return file;
}

// A file at the path for the life of the object.
class ScratchFile {
public:
    ScratchFile(std::string filePath, const std::string& contents) : path(std::move(filePath))
    {
        std::ofstream(path, std::ios::binary) << contents;
    }
    ~ScratchFile() { std::remove(path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string path;
};

// A name no other test process uses: the prefix and this process's id.
inline std::string uniqueName(const std::string& prefix) { return prefix + std::to_string(getpid()); }
