#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A decoded picture: red, green, blue bytes per pixel; rows from the bottom
// of the picture to the top, each left to right, packed without fill bytes.
// Anything uploading one to OpenGL sets the unpack alignment to 1.
struct ImageRGB {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Null when the path is null, the file cannot be opened, or it is not a
// bitmap the reader accepts.
std::unique_ptr<ImageRGB> loadBmpImage(const char* path);
