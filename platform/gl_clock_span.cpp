// The native GLs' spans on the GPU's own clock (platform/gl_clock_span.h):
// a few timer queries in turn, each read once the GPU has answered it, so
// that no frame waits for one.

#include "platform/gl2.h"
#include "platform/gl_clock_span.h"

#include <cmath>

GLClockSpans::~GLClockSpans()
{
    if (made && timedByTheGL)
        glDeleteQueries(static_cast<GLsizei>(inTurn), queries.data());
}

void GLClockSpans::take(size_t index)
{
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(queries[index], GL_QUERY_RESULT, &nanoseconds);
    lastAnswer = static_cast<float>(static_cast<double>(nanoseconds) * 1e-9);
    asked[index] = false;
}

void GLClockSpans::begin()
{
    if (!made) {
        made = true;
        timedByTheGL = GLAD_GL_ARB_timer_query != 0;
        if (timedByTheGL)
            glGenQueries(static_cast<GLsizei>(inTurn), queries.data());
        lastAnswer = NAN;
    }
    if (!timedByTheGL) {
        beginGLSpan();
        return;
    }
    // The query about to be asked again gives its answer first.
    if (asked[next])
        take(next);
    glBeginQuery(GL_TIME_ELAPSED, queries[next]);
}

GLSpanTime GLClockSpans::end()
{
    if (!timedByTheGL)
        return endGLSpan();
    glEndQuery(GL_TIME_ELAPSED);
    asked[next] = true;
    next = (next + 1) % inTurn;
    // Oldest first, up to the first the GPU has not answered yet.
    for (size_t step = 0; step < inTurn; ++step) {
        const size_t index = (next + step) % inTurn;
        if (!asked[index])
            continue;
        GLint available = 0;
        glGetQueryObjectiv(queries[index], GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available)
            break;
        take(index);
    }
    return {true, lastAnswer};
}
