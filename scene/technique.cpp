/*
 * Clears colour and depth first, because the frame's drawModelAt leaves clearing to its caller.
 */
#include "scene/technique.h"

#include "platform/gl.h"

void drawRendering(const TechniqueFrame& frame, double age)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame.drawModelAt(age);
}
