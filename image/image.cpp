#include "image/image.h"

#include "image/bmp_reader.h"
#include "platform/files.h"

std::unique_ptr<ImageRGB> loadBmpImage(const char* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    // A file that cannot be opened never reaches the reader.
    std::FILE* file = openFileForReading(path);
    if (file == nullptr) {
        return nullptr;
    }
    std::fclose(file);
    return readBmpFile(path);
}
