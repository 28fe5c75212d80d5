// Any bytes as a bitmap: refused, or decoded into a picture whose size
// matches its pixels, without reading outside the input.
#include <cstdint>
#include <cstdlib>

#include "model/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto image = decodeBmp(data, size);
    if (image && (image->width <= 0 || image->height <= 0 ||
                  image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 3))
        std::abort();
    return 0;
}
