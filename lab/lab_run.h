#pragma once

#include <string>

#include "lab/motion.h"
#include "lab/sweep.h"

// One scenario: its motion, the display rate the fixed clock steps at and
// the sweep. `stillStepDegrees` is the first turn between two stills of the
// references; it is halved until the references have converged.
struct LabRun {
    std::string folder;
    Motion motion;
    int framesPerSecond = 60;
    Sweep sweep;
    double stillStepDegrees = 0.1;
    // Whether presents return without waiting for the display (results.csv says).
    bool vsyncOff = false;
};

// Renders every frame and reference of the scenario into `folder`: raw
// pictures under frames/ and references/, and renders.csv, one row per
// frame and reference compared. Needs the render window open with its
// context current, on the fixed clock. Returns false after saying why on
// standard error.
bool runScenario(const LabRun& run);
