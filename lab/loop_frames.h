#pragma once

#include <string>

#include "lab/motion.h"

// The moving pictures: each of the program's techniques at its start
// settings, once its trail has settled, for `frames` consecutive frames of
// the fixed clock, whole (the status rows included), and the float sum,
// velocity blur and the frame history over 1/15 s ending at the same
// frames (the status rows black), written raw as `folder`/ID_NNNN.raw with the technique's
// identifier (800 x 600, RGB, top row first). The first frame written
// follows the motion's compared angles by one frame. A technique the
// context cannot run is said and left out. Needs the render window open with its context current, on
// the fixed clock.
bool writeLoopFrames(const std::string& folder, const Motion& motion, int framesPerSecond, int frames);
