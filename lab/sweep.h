#pragma once

#include <cstdint>
#include <vector>

// A camera exposure the lab scores every contestant against: a number of
// display frames, or else a time in seconds.
struct CameraExposure {
    const char* name;
    double displayFrames = 0.0;
    double seconds = 0.0;
};

// The settings the lab renders in one scenario. The texture techniques
// (modes 0 and 1) run at every texture size, blend factor and blur rate;
// the multi-pass technique at every pass count and blur rate; the
// accumulation method with every number of renderings, over each exposure
// and along each technique's own weighting; velocity blur with every number
// of taps and tile size, over each exposure; the frame histories with each
// fill's settings, over each exposure.
struct Sweep {
    std::vector<CameraExposure> exposures;
    std::vector<int32_t> textureSizes;
    std::vector<float> alphas;
    std::vector<float> textureBlurRates;
    std::vector<int32_t> passCounts;
    std::vector<float> passBlurRates;
    std::vector<int> accumulationRenderings;
    std::vector<int> velocitySamples;
    std::vector<int> velocityTileSizes;
    // The frame histories' fills: renderings a frame, and velocity blur's
    // taps and tile sizes over one frame's motion.
    std::vector<int> historySubFrames;
    std::vector<int> historyVelocitySamples;
    std::vector<int> historyVelocityTileSizes;
};

// A few settings, for a run of a minute or two.
Sweep quickSweep();
Sweep fullSweep();
