#pragma once

#include "lab/lab_scene.h"
#include "lab/motion.h"
#include "lab/picture.h"

// The classic exact method: the average of `renderings` full renderings of
// the model at ages spread evenly over the exposure (the middle of each of
// `renderings` equal parts), summed in the context's accumulation buffer
// (glAccum) where it has one. Without one, the lab sums the read-back
// renderings on the CPU and draws the average back, which is what the
// accumulation buffer does in a software rasterizer.
struct AccumulationFrame {
    Picture picture;
    double msPerFrame = 0.0;
    bool usedAccumulationBuffer = false;
};

bool contextHasAccumulationBuffer();

// `lab` holds a built scene; it draws the renderings with drawStill.
AccumulationFrame renderAccumulation(LabScene& lab, const Motion& motion, double exposure, int renderings);
