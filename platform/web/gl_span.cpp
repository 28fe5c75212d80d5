// Browser backend: the timed span of platform/gl_span.h, on the GPU's own
// clock through the page's timer query (page.js). A browser without one
// cannot tell: its finish() does not wait, and waiting for the GPU process
// (a read-back) before and after every copy made Chromium's frames a third
// longer (17 to 22 ms a frame at 800 x 600).

#include <emscripten.h>

#include <cmath>

#include "platform/gl_span.h"
#include "platform/web/gl_fixes.h"

EM_JS(void, beginPageTimer, (), { Module.ghosttrail.beginTimedSpan(); });
EM_JS(double, endPageTimer, (), { return Module.ghosttrail.endTimedSpan(); });

void beginGLSpan()
{
    // What waits to be drawn is drawn before, not inside, the span.
    webFlush();
    beginPageTimer();
}

GLSpanTime endGLSpan()
{
    webFlush();
    return {true, static_cast<float>(endPageTimer())};
}
