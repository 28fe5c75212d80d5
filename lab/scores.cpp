/*
 * Measures how far rendered frames lie from their references, as squared differences of channel
 * values. score walks the compared ages and gathers sums over the whole picture, over the model's
 * pixels and over the change between neighbouring frames. Its results stay mean squares; psnrOf
 * turns such a value into decibels separately.
 */
#include "lab/scores.h"

#include <algorithm>
#include <cmath>

double psnrOf(double meanSquare)
{
    // The negated test catches NaN as well as zero, before the division.
    if (!(meanSquare > 0.0))
        return identicalDb;
    // A mean square of 1 gives about 48.13 dB.
    return std::min(identicalDb, 10.0 * std::log10(255.0 * 255.0 / meanSquare));
}

double meanSquare(const Picture& picture, const std::vector<float>& reference)
{
    double squares = 0.0;
    for (size_t i = 0; i < comparedValues; ++i) {
        const double difference = picture[i] - static_cast<double>(reference[i]);
        squares += difference * difference;
    }
    return squares / static_cast<double>(comparedValues);
}

namespace {

// Half a level: a reference value that rounds to the background's 0 below it.
constexpr float backgroundLevel = 0.5f;

struct RegionSquares {
    double squares = 0.0;
    size_t values = 0;
};

// A pixel counts whole once one channel is lit in any of the three pictures, so blur the frame
// lacks is scored as well as blur it has in excess.
RegionSquares modelRegion(const Picture& frame, const std::vector<float>& reference, const Picture& sharp)
{
    RegionSquares region;
    for (size_t pixel = 0; pixel < comparedValues; pixel += 3) {
        bool inside = false;
        for (size_t i = pixel; i < pixel + 3; ++i)
            inside = inside || frame[i] != 0 || sharp[i] != 0 || reference[i] >= backgroundLevel;
        if (!inside)
            continue;
        for (size_t i = pixel; i < pixel + 3; ++i) {
            const double difference = frame[i] - static_cast<double>(reference[i]);
            region.squares += difference * difference;
        }
        region.values += 3;
    }
    return region;
}

double changeSquare(const Picture& older, const Picture& newer, const std::vector<float>& olderReference,
                    const std::vector<float>& newerReference)
{
    double squares = 0.0;
    for (size_t i = 0; i < comparedValues; ++i) {
        // Signed changes are compared, so a constant offset costs nothing: 10 to 14 against a
        // reference going 20 to 24 adds 0.
        const double frameChange = static_cast<double>(newer[i]) - older[i];
        const double referenceChange = static_cast<double>(newerReference[i]) - olderReference[i];
        squares += (frameChange - referenceChange) * (frameChange - referenceChange);
    }
    return squares / static_cast<double>(comparedValues);
}

} // namespace

Score score(const FramesAgainstTarget& frames)
{
    Score result;
    RegionSquares model;
    double judder = 0.0;
    for (int age : frames.compared) {
        const auto k = static_cast<size_t>(age);
        const double square = meanSquare(*frames.frames[k], *frames.references[k]);
        result.mean += square / static_cast<double>(frames.compared.size());
        result.worst = std::max(result.worst, square);
        const RegionSquares region = modelRegion(*frames.frames[k], *frames.references[k], *frames.sharp[k]);
        model.squares += region.squares;
        model.values += region.values;
        // Reads age k - 1, so with changes set every compared age must be at least 1.
        if (frames.changes)
            judder += changeSquare(*frames.frames[k], *frames.frames[k - 1], *frames.references[k],
                                   *frames.references[k - 1]) /
                      static_cast<double>(frames.compared.size());
    }
    // Squares are pooled over the frames before dividing, so frames with a larger region weigh
    // more here than in the mean.
    result.model = model.values > 0 ? model.squares / static_cast<double>(model.values) : 0.0;
    result.judder = frames.changes ? judder : -1.0;
    return result;
}
