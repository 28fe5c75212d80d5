#pragma once

// Bitmaps that tests write into data/, where layer textures are looked for.
// Such tests run in a ScratchFolder, so data/ is their own copy.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/common/bmp_file.h"

// A file at the path for the life of the object.
class ScratchFile {
public:
    ScratchFile(std::string filePath, std::string_view contents) : path(std::move(filePath))
    {
        std::ofstream(path, std::ios::binary) << contents;
    }
    ScratchFile(std::string filePath, const std::vector<uint8_t>& contents)
        : ScratchFile(std::move(filePath), std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()))
    {
    }
    ~ScratchFile() { std::remove(path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string path;
};
