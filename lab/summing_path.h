#pragma once

#include <string>

#include "lab/accumulation.h"
#include "lab/techniques.h"
#include "scene/float_accumulation.h"

// The way an accumulating technique sums, and the path results.csv names.
struct SummingPath {
    Accumulate accumulate;
    std::string name;
};

// The classic method sums in the accumulation buffer where it adds exactly,
// on the CPU otherwise; the framebuffer sums in `framebuffers`, made here.
// An empty path after saying why where the context has no way.
SummingPath summingPathOf(const LabTechnique& technique, FramebufferAccumulator& framebuffers);
