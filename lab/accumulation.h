#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "lab/lab_scene.h"
#include "lab/motion.h"
#include "lab/picture.h"
#include "scene/float_accumulation.h"

// The accumulation method: full renderings of the model at the given ages,
// each added with an equal share of `scale`. The classic paths sum in the
// context's accumulation buffer (glAccum) or, where it has none that adds
// exactly, on the CPU from the read-back renderings, the sum drawn back;
// scene/float_accumulation.h sums in framebuffer objects.

// Seconds of a frame's renderings and of its summing, each up to the end of
// the GPU's work.
struct AccumulationTimes {
    double renderings = 0.0;
    double summing = 0.0;
};

// Seconds from `begin` to the end of the GPU's work so far (glFinish).
double secondsToFinish(std::chrono::steady_clock::time_point begin);

// Draws the rendering of age `age` into the framebuffer bound.
using DrawRendering = std::function<void(double age)>;
// Times `work`, which draws its renderings with the callback it is handed:
// each rendering by `draw`, and the rest of the work, the summing, each
// part up to the end of the GPU's work.
AccumulationTimes timedRenderings(const std::function<void(const DrawRendering&)>& work, const DrawRendering& draw);
// The framebuffer sums of `framebuffers` so timed.
AccumulationTimes accumulateIn(FramebufferAccumulator& framebuffers, FramebufferSum sum,
                               const std::vector<double>& ages, double scale, const DrawRendering& draw);
// One way of summing: the renderings of `ages`, each at an equal share of
// `scale`, the sum left in the back buffer.
using Accumulate =
    std::function<AccumulationTimes(const std::vector<double>& ages, double scale, const DrawRendering& draw)>;

AccumulationTimes accumulateInBuffer(const std::vector<double>& ages, double scale, const DrawRendering& draw);
AccumulationTimes accumulateOnCpu(const std::vector<double>& ages, double scale, const DrawRendering& draw);

// Whether the current context has an accumulation buffer and its sums are
// exact to a level of colour. Draws into the back buffer.
bool accumulationBufferAddsExactly();

// The stills of `lab` on black, at the ages asked for.
DrawRendering stillsOf(LabScene& lab, const Motion& motion);

// `lab` holds a scene built with a blur rate of 0; the renderings are its
// stills on black. Returns the compared part of the frame.
Picture renderAccumulation(LabScene& lab, const Motion& motion, const std::vector<double>& ages, double scale,
                           const Accumulate& accumulate);
