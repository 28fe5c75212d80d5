#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lab/picture.h"
#include "lab/reference_weights.h"

// An exact reference picture, in double on the 0 to 255 scale, bottom row
// first like a Picture: the integral over age of the weights times the
// full-resolution rendering of that age. The integral runs over stills
// rendered `step` seconds apart, each standing for the ages nearest to it,
// weighted by the exact integral of the weights over those ages. `coarse`
// is the same integral from every second still only, at twice the step:
// how far the two lie apart shows whether the step is fine enough.
struct Reference {
    std::string name;
    ReferenceWeights weights;
    std::vector<double> fine;
    std::vector<double> coarse;
    // The still step and the number of stills of the last integration.
    double step = 0.0;
    int stills = 0;
};

// The stills of one run, rendered at ages 0, step, 2 step, ... until every
// reference's support is covered; the returned picture is valid until the
// next call.
using StillAtAge = std::function<Picture(double age)>;

// Integrates each of the references anew over stills `step` apart.
void integrateReferences(const std::vector<Reference*>& references, double step, const StillAtAge& stillAt);

// 10 log10(255^2 / mean squared difference), 99 for identical pictures.
double psnr(const Picture& picture, const std::vector<double>& reference);
