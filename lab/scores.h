#pragma once

#include <vector>

#include "lab/picture.h"

// The lab's one measure of closeness, PSNR: 10 log10(255^2 / the mean
// squared difference), on the 0 to 255 scale, at most identicalDb (what it
// says of identical pictures).
constexpr double identicalDb = 99.0;
double psnrOf(double meanSquare);

// The mean squared difference over the compared part.
double meanSquare(const Picture& picture, const std::vector<float>& reference);

// One contestant against one target, over frames given by their age in
// display frames before the lab's last frame: frames[k], references[k] and
// sharp[k] belong to age k (sharp: the frame without blur). `compared` are
// the ages scored; with `changes` also the change from each compared frame
// to the next, one frame younger.
struct FramesAgainstTarget {
    std::vector<const Picture*> frames;
    std::vector<const std::vector<float>*> references;
    std::vector<const Picture*> sharp;
    std::vector<int> compared;
    bool changes = false;
};

struct Score {
    // Mean squared differences: the mean and the worst over the compared
    // frames, the mean over the model's region only (where the frame, the
    // reference or the sharp frame differs from the black background), and
    // the mean over the frame-to-frame changes of the difference between
    // the frame's change and the reference's (judder); -1 without changes.
    double mean = 0.0;
    double worst = 0.0;
    double model = 0.0;
    double judder = -1.0;
};

Score score(const FramesAgainstTarget& frames);
