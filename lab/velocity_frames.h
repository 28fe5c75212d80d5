#pragma once

#include "lab/accumulation.h"
#include "lab/lab_scene.h"
#include "lab/motion.h"
#include "scene/velocity_blur.h"

// Velocity blur (scene/velocity_blur.h) of the lab's scene on its motion.

// The velocities of the model for the exposure from `from` to `from +
// exposure` seconds before the lab's last frame, drawn at renderingAge
// after `from`, from its angles at the exposure's start and end.
void drawLabVelocities(LabScene& lab, VelocityBlur& blur, const Motion& motion, double from, double exposure,
                       const VelocityBlurSetting& setting);

// The frame of that exposure: the model rendered on black at renderingAge
// after `from`, its velocities, blurred into the back buffer. Renderings:
// the rendering and its velocities; summing: the three passes.
AccumulationTimes renderVelocityBlur(LabScene& lab, VelocityBlur& blur, const Motion& motion, double from,
                                     double exposure, const VelocityBlurSetting& setting);
