#pragma once

// What the user sets for the blur techniques beyond the seed's three: one
// record for every technique, each reading its part.
struct TechniqueControls {
    // Seconds the shutter is open, ending at the frame.
    double exposure = 1.0 / 30.0;
    // Renderings of the float sum over the exposure.
    int renderings = 4;
    // Taps of velocity blur's gather (odd) and the side of its tiles in pixels.
    int taps = 15;
    int tileSize = 20;
};
