/*
 * Resamples packed RGB pictures by area averaging and picks power-of-two sides for them. The
 * scaling is separable: one list of weighted spans is built for the columns and one for the rows,
 * then each target row blends source rows that were first scaled across. The sums stay in float
 * until the row is complete, so rounding happens once.
 */
#include "image/image_scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Which source pixels one pixel of the scaled side covers, and how much.
struct Span {
    int first = 0;
    std::vector<float> weights;  // for first, first + 1, ...; adding up to 1
};

// Cuts `from` source pixels into `to` equal stretches and weights each pixel by its share of the
// stretch. From 5 to 4 the step is 1.25, so stretch 1 runs from 1.25 to 2.5 and takes pixels 1 and
// 2 at 0.6 and 0.4. When enlarging, neighbouring spans can share a pixel.
std::vector<Span> boxSpans(int from, int to)
{
    std::vector<Span> spans(static_cast<size_t>(to));
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double low = i * step;
        const double high = std::min(double(from), (i + 1) * step);
        Span& span = spans[static_cast<size_t>(i)];
        span.first = std::min(from - 1, static_cast<int>(low));
        for (int s = span.first; s < from && s < high; ++s) {
            const double covered = std::min(high, s + 1.0) - std::max(low, double(s));
            span.weights.push_back(static_cast<float>(covered / (high - low)));
        }
    }
    return spans;
}

} // namespace

int nearestPowerOfTwo(int side)
{
    int power = 1;
    // The bound stops the doubling at 2^30, as another would overflow int.
    while (power < side && power <= (1 << 29))
        power *= 2;
    // side lies in (power / 2, power]: take the lower one below the middle.
    return power > 1 && side < power / 2 + power / 4 ? power / 2 : power;
}

ImageRGB scaleImage(const ImageRGB& image, int width, int height)
{
    ImageRGB scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    const std::vector<Span> columns = boxSpans(image.width, width);
    const std::vector<Span> rows = boxSpans(image.height, height);
    const size_t rowValues = static_cast<size_t>(width) * 3;

    std::vector<float> sourceRow(rowValues);  // one row of the picture, scaled across
    std::vector<float> sum(rowValues);
    for (int y = 0; y < height; ++y) {
        const Span& rowSpan = rows[static_cast<size_t>(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (size_t r = 0; r < rowSpan.weights.size(); ++r) {
            const uint8_t* source =
                &image.pixels[static_cast<size_t>(rowSpan.first + int(r)) * static_cast<size_t>(image.width) * 3];
            for (int x = 0; x < width; ++x) {
                const Span& columnSpan = columns[static_cast<size_t>(x)];
                float rgb[3] = {0, 0, 0};
                for (size_t c = 0; c < columnSpan.weights.size(); ++c) {
                    const uint8_t* pixel = source + static_cast<size_t>(columnSpan.first + int(c)) * 3;
                    for (int k = 0; k < 3; ++k)
                        rgb[k] += columnSpan.weights[c] * pixel[k];
                }
                for (int k = 0; k < 3; ++k)
                    sourceRow[static_cast<size_t>(x) * 3 + static_cast<size_t>(k)] = rgb[k];
            }
            for (size_t i = 0; i < rowValues; ++i)
                sum[i] += rowSpan.weights[r] * sourceRow[i];
        }
        // Float weights may add up to slightly more than 1, so the clamp keeps white from wrapping
        // round to black.
        uint8_t* target = &scaled.pixels[static_cast<size_t>(y) * rowValues];
        for (size_t i = 0; i < rowValues; ++i)
            target[i] = static_cast<uint8_t>(std::clamp(std::lround(sum[i]), 0l, 255l));
    }
    return scaled;
}
