// Any bytes as a bitmap: refused, or decoded into a picture whose size
// matches its pixels, without reading outside the input; decoding inside the
// input's own buffer gives the same result as decoding into a new one.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto image = decodeBmp(data, size);
    const auto inPlace = decodeBmpBuffer(std::vector<uint8_t>(data, data + size));
    if ((image == nullptr) != (inPlace == nullptr))
        std::abort();
    if (!image)
        return 0;
    if (image->width <= 0 || image->height <= 0 ||
        image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 3 ||
        image->width != inPlace->width || image->height != inPlace->height || image->pixels != inPlace->pixels)
        std::abort();
    return 0;
}
