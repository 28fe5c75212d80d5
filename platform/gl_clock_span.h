#pragma once

#include <array>
#include <cstddef>

#include "platform/gl_span.h"

// A span of GL work timed without waiting, for a figure that must not slow
// the frame it measures: where the GL has a clock of its own for it (a
// timer query, GL_ARB_timer_query), the GPU times the span
// and the figure is the last span it has answered for, a frame or more
// late; where it has none, the span is timed as beginGLSpan and endGLSpan
// time it. Made, used and destroyed with one context current, its GL 2.1
// calls loaded (platform/gl2.h).
class GLClockSpans {
public:
    GLClockSpans() = default;
    GLClockSpans(const GLClockSpans&) = delete;
    GLClockSpans& operator=(const GLClockSpans&) = delete;
    ~GLClockSpans();

    void begin();
    GLSpanTime end();

private:
    // Spans in flight before the oldest must have been answered: a GPU a
    // few frames behind still gives a figure every frame.
    static constexpr size_t inTurn = 4;
    void take(size_t index);

    bool made = false;
    bool timedByTheGL = false;
    std::array<unsigned, inTurn> queries{};
    std::array<bool, inTurn> asked{};
    size_t next = 0;
    float lastAnswer = 0.0f;
};
