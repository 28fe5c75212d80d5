#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gl_window.h"

// A real window with an OpenGL compatibility context for tests that render
// and read pixels back. Under CI there is always a display (Xvfb with Mesa's
// software rasterizer); a test that cannot get a context fails, it never
// skips: write ASSERT_TRUE(openGLTestContext(w, h)) << glTestContextError().

// Opens the window (client area width x height, double-buffered, 16 depth
// bits, 24-bit colour) and makes its context current. Opening again with
// another size closes the old one first; the same size reuses it.
bool openGLTestContext(int width, int height);
const std::string& glTestContextError();
// The test window while one is open, else all null.
const GLWindow& glTestWindow();
void closeGLTestContext();

// Reads the rectangle from the back buffer as packed RGB, bottom row first.
std::vector<uint8_t> readBackBufferRGB(int x, int y, int width, int height);

// One pixel of a picture read back, each channel from 0 to 255.
struct Pixel {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << '(' << p.red << ", " << p.green << ", " << p.blue << ')';
}
