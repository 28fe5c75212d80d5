#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lab/picture.h"
#include "lab/reference_weights.h"

// An exact reference picture on the 0 to 255 scale, bottom row first like a
// Picture: the integral over age of the weights times the full-resolution
// rendering of that age. The integral runs over stills rendered `step`
// seconds apart, each standing for the ages nearest to it, weighted by the
// exact integral of the weights over those ages. `coarse` is the same
// integral from every second still only, at twice the step: how far the two
// lie apart shows whether the step is fine enough.
//
// A reference `inLight` averages the stills' linear light and encodes the
// average (lab/light.h), as a camera does; otherwise it averages display
// values, as 8-bit blending does. It is for the frame `frameAge` seconds
// before the lab's last one: its ages count from there.
struct Reference {
    std::string name;
    ReferenceWeights weights;
    bool inLight = false;
    double frameAge = 0.0;
    std::vector<float> fine;
    std::vector<float> coarse;
    // The still step and the number of stills of the last integration.
    double step = 0.0;
    int stills = 0;
};

// A rendering of the model alone, on black, and where the model covers it:
// its textures have black texels too.
struct Still {
    Picture picture;
    std::vector<bool> covered;
};

// The background stills are drawn on: a colour no lit texel of the model
// takes, so that every other pixel is the model's.
constexpr uint8_t stillBackground[3] = {255, 0, 255};
// The still from a picture drawn on stillBackground.
Still stillFromKeyed(Picture keyed);

// The still at the given age before the lab's last frame.
using StillAtAge = std::function<Still(double age)>;

// Integrates each of the references anew over stills `step` apart, at ages
// 0, step, 2 step, ...; only the stills some reference needs are rendered.
// The references' frame ages should be whole multiples of the step.
void integrateReferences(const std::vector<Reference*>& references, double step, const StillAtAge& stillAt);
