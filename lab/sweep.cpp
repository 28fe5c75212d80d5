#include "lab/sweep.h"

namespace {

const CameraExposure halfFrame{"half a frame", 0.5};
const CameraExposure oneFrame{"one frame", 1.0};
const CameraExposure fifteenth{"1/15 s", 0.0, 1.0 / 15.0};
const CameraExposure quarter{"1/4 s", 0.0, 0.25};
const CameraExposure half{"1/2 s", 0.0, 0.5};

} // namespace

Sweep quickSweep()
{
    return {{fifteenth, quarter}, {32, 256}, {0.8f}, {25.0f}, {1, 10}, {25.0f}, {2, 8}, {15}, {20}, {2}, {5}, {10}};
}

Sweep fullSweep()
{
    return {{halfFrame, oneFrame, fifteenth, quarter, half},
            {16, 32, 64, 128, 256, 512},
            {0.5f, 0.8f, 0.9f},
            {15.0f, 25.0f, 60.0f},
            {1, 2, 3, 5, 10, 20, 40},
            {10.0f, 25.0f, 60.0f},
            {2, 4, 8, 16, 32, 64},
            // The paper's 15 taps and 20-pixel tiles, and a step either side;
            // 40-pixel tiles reach the longest motions of the scenarios'
            // half-second exposures.
            {5, 15, 31},
            {10, 20, 40},
            // A frame's own motion is a few pixels at most: 10-pixel tiles
            // hold it, 5 taps and the paper's 15 span it.
            {2, 4},
            {5, 15},
            {10, 20}};
}
