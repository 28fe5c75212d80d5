#pragma once

#include <vector>

#include "lab/lab_scene.h"
#include "lab/motion.h"
#include "lab/picture.h"
#include "lab/technique_run.h"

// The classic exact method: full renderings of the model at the given ages,
// each added with an equal share of `scale`, summed in the context's
// accumulation buffer (glAccum) or, where it has none that adds exactly,
// on the CPU from the read-back renderings, the sum drawn back.

// Whether the current context has an accumulation buffer and its sums are
// exact to a level of colour. Draws into the back buffer.
bool accumulationBufferAddsExactly();

// The ages of `renderings` renderings spread over an exposure: the middle
// of each of as many equal parts, counted from `from`.
std::vector<double> agesOver(double from, double exposure, int renderings);

// `lab` holds a scene built with a blur rate of 0; the renderings are its
// stills on black. Returns the compared part of the frame.
Picture renderAccumulation(LabScene& lab, const Motion& motion, const std::vector<double>& ages, double scale,
                           bool inBuffer);

// The cost of a frame of `renderings` renderings, timed over repeats, its
// renderings and its summing apart.
FrameCost accumulationCost(LabScene& lab, const Motion& motion, int renderings, bool inBuffer);
