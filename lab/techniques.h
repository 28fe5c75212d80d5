#pragma once

#include <memory>
#include <span>

#include "lab/contestant.h"

// The contestants the lab compares, in the order it renders, writes and
// plots them. A new technique is its unit under contestants/ and one more
// row here; everything else (results.csv, the plot, the summary, the moving
// pictures) takes its identifier and label from this table.
struct LabTechnique {
    // As results.csv writes it.
    const char* id;
    // The status row's label for the program's modes, the lab's own otherwise.
    const char* label;
    // Whether it is one of the program's own techniques, swept over its settings.
    bool program;
    // Whether the README shows it moving (loop_frames.h).
    bool movingLoop;
    std::unique_ptr<Contestant> (*make)(const char* id);
};

// The first row is the sharp frame: every contestant's neighbour in the
// cost rounds, and scored beside each at its latency.
std::span<const LabTechnique> labTechniques();
