#include "image/image.h"

#include <fstream>

#include "image/bmp_reader.h"

std::unique_ptr<ImageRGB> loadBmpImage(const char* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    // A file that cannot be opened never reaches the reader.
    if (!std::ifstream(path).is_open()) {
        return nullptr;
    }
    return readBmpFile(path);
}
