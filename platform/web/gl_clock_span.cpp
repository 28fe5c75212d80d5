// Browser backend: the page's spans are timed on the GPU's clock already
// (gl_span.cpp), without waiting.

#include "platform/gl_clock_span.h"

GLClockSpans::~GLClockSpans() = default;

void GLClockSpans::begin() { beginGLSpan(); }

GLSpanTime GLClockSpans::end() { return endGLSpan(); }
