// The native GLs' timed span (platform/gl_span.h): finished before and
// after, the stopwatch timing what lies between.

#include "platform/gl_span.h"

#include "platform/gl.h"

void beginGLSpan() { glFinish(); }

GLSpanTime endGLSpan()
{
    glFinish();
    return {};
}
