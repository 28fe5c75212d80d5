#pragma once

#include "records/blur_state.h"

// The names of the three blur techniques: the identifier the lab and the
// benchmarks write, and the label the status row shows in each language.
struct BlurModeName {
    const char* id;
    const char* english;
    const char* slovak;
};

const BlurModeName& blurModeName(BlurMode mode);
