#pragma once

#include <span>
#include <string>

#include "records/blur_state.h"

// The contestants the lab compares, in the order it renders, writes and
// plots them. A new technique is one more row here and a renderer of its
// kind in lab_run.cpp; everything else (results.csv, the plot, the summary,
// the moving pictures) takes its identifier and label from this table.
enum class TechniqueKind {
    // The frame without blur: the program's model alone, as mode 1 draws it
    // at a blend factor of 0.
    Sharp,
    // The program's own modes, swept over their settings.
    TextureFeedback,
    MultiPass,
    // The classic exact method, spread over each target's exposure.
    Accumulation,
    // The same renderings summed in framebuffer objects: in float, in
    // linear light, and blended into the 8-bit framebuffer.
    FloatAccumulation,
    BlendAccumulation,
    // One rendering blurred along each pixel's screen-space velocity, as
    // engines do it after drawing.
    VelocityBlur,
    // The average in light of the frames drawn already, over the exposure
    // ending at the frame, each frame's time filled in one way or another.
    FrameHistory,
};

// How a frame history's frames fill the time since the frame before them
// before they enter it: not at all (each frame the sharp frame), with
// velocity blur along each pixel's motion over that time, or with several
// renderings spread over it and summed in light.
enum class HistoryFill { SharpFrames, VelocityBlur, SubFrames };

struct LabTechnique {
    // As results.csv writes it.
    const char* id;
    // The status row's label for the program's modes, the lab's own otherwise.
    const char* label;
    TechniqueKind kind;
    // The program's mode it runs, where it runs one.
    BlurMode mode;
    // A frame history's fill.
    HistoryFill fill = HistoryFill::SharpFrames;
};

std::span<const LabTechnique> labTechniques();

// Whether it is one of the program's own techniques, swept over its settings.
bool isProgramTechnique(const LabTechnique& technique);
// Whether it sums full renderings, its setting their number.
bool isAccumulation(const LabTechnique& technique);
// Whether the README shows it moving: the program's techniques and three
// of the lab's: the float sum, velocity blur and the frame history of the
// frames as drawn.
bool hasMovingLoop(const LabTechnique& technique);
// Whether the context lacks nothing the technique needs (`lacks` empty);
// says so on standard output otherwise.
bool availableOrSaid(const LabTechnique& technique, const std::string& lacks);
