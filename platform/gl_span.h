#pragma once

// A span of GL work timed honestly. A native GL finishes the work before
// the span and again after it, and the caller's stopwatch times what lies
// between; a browser's WebGL waits for nothing, so the GPU times the span
// itself where the browser offers a timer query, and the figure is the last
// span it has answered for (an answer takes a frame or more).

struct GLSpanTime {
    bool timedByTheGL = false; // false: the caller's stopwatch has the time
    float seconds = 0.0f;      // when timed by the GL; NaN while it cannot tell
};

// Call before the span's first GL command, and start the stopwatch after.
void beginGLSpan();
// Call after the span's last GL command, before reading the stopwatch.
GLSpanTime endGLSpan();

