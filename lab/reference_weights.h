#pragma once

// How a reference weighs the pictures of the past, as a density over their
// age in seconds (0: the picture of the frame itself):
// - Box: the camera shutter, the plain average over the ages 0 to `length`;
// - Exponential: the continuous limit of the blend factor's geometric
//   weights, falling by `alpha` per update interval `length`;
// - Triangle: the continuous limit of the passes' weights, falling linearly
//   from age 0 to zero at age `length` (pass count x blur interval);
// - Fade: not an average but the picture on top: at every pixel, the
//   newest picture that covers it, dimmed by alpha per update interval
//   `length` of its age; below the picture of age 0 the whole trail is
//   dimmed once more by `scale`, as the screen shows the texture at the
//   blend factor under the model drawn on top.
// `scale` is otherwise the total weight (1, or the blend factor when the
// technique shows its average dimmed by it).
enum class WeightShape { Box, Exponential, Triangle, Fade };

struct ReferenceWeights {
    WeightShape shape = WeightShape::Box;
    double length = 0.0;
    double alpha = 0.0;
    double scale = 1.0;
};

// Ages beyond this carry less than a ten-thousandth of the weight (Box and
// Triangle: none at all).
double supportSeconds(const ReferenceWeights& weights);
// The share of the total weight on the ages from 0 to `age`, before `scale`
// and before cutting at the support.
double cumulativeWeight(const ReferenceWeights& weights, double age);
// Fade: the dimming of a picture of the given age.
double fadeAt(const ReferenceWeights& weights, double age);

// The age below which the given share (0 to 1) of the weight lies, within
// the support: the accumulation method draws its renderings at the ages of
// equal shares to follow a weighting.
double ageAtShare(const ReferenceWeights& weights, double share);
