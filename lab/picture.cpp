/*
 * Reads the back buffer into RGB bytes and writes such pictures, or floats in the same layout, to
 * files without a header. Memory keeps GL's bottom row first, so the writer walks the rows
 * backwards.
 */
#include "lab/picture.h"

#include <cstdio>

#include "platform/gl.h"

Picture readComparedPicture(int rows)
{
    Picture picture(static_cast<size_t>(comparedWidth) * static_cast<size_t>(rows) * 3);
    // GL pads rows to 4 bytes by default; 1 keeps them at exactly width x 3, as the buffer is
    // sized.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, comparedWidth, rows, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
    return picture;
}

namespace {

constexpr size_t rowValues = static_cast<size_t>(comparedWidth) * 3;

// The rows from the top down, each value as a Value.
template <typename Value, typename Source>
bool writeRowsTopFirst(const std::string& path, const Source& source)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::vector<Value> row(rowValues);
    bool written = true;
    // The size gives the row count: 1,324,800 values / 2400 = 552 rows, from 551 down to 0.
    for (auto y = static_cast<int>(source.size() / rowValues) - 1; y >= 0 && written; --y) {
        const size_t start = static_cast<size_t>(y) * rowValues;
        for (size_t i = 0; i < rowValues; ++i)
            row[i] = static_cast<Value>(source[start + i]);
        written = std::fwrite(row.data(), sizeof(Value), rowValues, file) == rowValues;
    }
    // Closing comes first so that it happens after a failed write too; buffered data may fail only
    // here.
    return std::fclose(file) == 0 && written;
}

} // namespace

bool writePicture(const std::string& path, const Picture& picture)
{
    return writeRowsTopFirst<uint8_t>(path, picture);
}

bool writeExactPicture(const std::string& path, const std::vector<float>& values)
{
    return writeRowsTopFirst<float>(path, values);
}
