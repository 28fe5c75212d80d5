#pragma once

#include <cstdint>
#include <vector>

// The settings the lab renders in one scenario. The texture techniques
// (modes 0 and 1) run at every texture size, blend factor and blur rate;
// the multi-pass technique at every pass count and blur rate; the
// accumulation method with every number of renderings, over the exposure of
// each camera-shutter reference the techniques are compared with.
struct Sweep {
    std::vector<int32_t> textureSizes;
    std::vector<float> alphas;
    std::vector<float> textureBlurRates;
    std::vector<int32_t> passCounts;
    std::vector<float> passBlurRates;
    std::vector<int> accumulationRenderings;
};

// A few settings, for a run of a minute or two.
Sweep quickSweep();
Sweep fullSweep();
