#pragma once

#include "lab/lab_scene.h"
#include "lab/motion.h"
#include "lab/picture.h"

// The classic exact method: the average of `renderings` full renderings of
// the model at ages spread evenly over the exposure (the middle of each of
// `renderings` equal parts), summed in the context's accumulation buffer
// (glAccum) or, where it has none that adds exactly, on the CPU from the
// read-back renderings, the average drawn back.
struct AccumulationFrame {
    Picture picture;
    double msPerFrame = 0.0;
    bool usedAccumulationBuffer = false;
};

// Whether the current context has an accumulation buffer and its sums are
// exact to a level of colour. Draws into the back buffer.
bool accumulationBufferAddsExactly();

// `lab` holds a built scene; it draws the renderings with drawStill, and
// sums them in the accumulation buffer when `inBuffer`.
AccumulationFrame renderAccumulation(LabScene& lab, const Motion& motion, double exposure, int renderings,
                                     bool inBuffer);
