#pragma once

// The techniques beyond the seed's on synthetic models in a real window: a
// flat square drawn in pixel coordinates that slides along x, and pictures
// of one's own drawn into the back buffer; light decoded and encoded on the
// CPU as the shaders do, to say what a sum should show.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gl.h"
#include "scene/technique.h"
#include "tests/common/gl_test_context.h"

// sRGB (IEC 61966-2-1): the linear light of an 8-bit level, and the level,
// unrounded, of linear light.
inline double lightOfLevel(int level)
{
    const double value = level / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}
inline double levelOfLight(double light)
{
    return 255.0 * (light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1.0 / 2.4) - 0.055);
}

// An RGB picture (bottom row first) over the back buffer's lower left.
inline void drawPicture(const std::vector<uint8_t>& rgb, int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

// Every level in every channel, each channel's levels in another order.
inline std::vector<uint8_t> everyLevel(int width, int height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t pixel = 0; pixel * 3 < rgb.size(); ++pixel)
        for (size_t channel = 0; channel < 3; ++channel)
            rgb[pixel * 3 + channel] = static_cast<uint8_t>(pixel * (2 * channel + 1) + 37 * channel);
    return rgb;
}

// A grey square of `side` pixels, its lower left corner at (x, y) in a
// frame of `width` x `height` pixels, moving `speed` pixels a second to the
// right: `age` seconds before the frame it stood speed x age further left.
struct SlidingSquare {
    int width = 0;
    int height = 0;
    double x = 0.0;
    double y = 0.0;
    double side = 0.0;
    double speed = 0.0;
    float grey = 1.0f;

    Matrix4 modelViewAt(double age) const
    {
        Matrix4 matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        matrix[12] = static_cast<float>(x - speed * age);
        matrix[13] = static_cast<float>(y);
        return matrix;
    }

    void drawAt(double age) const
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        const Matrix4 modelView = modelViewAt(age);
        glLoadMatrixf(modelView.data());
        const auto s = static_cast<float>(side);
        glColor3f(grey, grey, grey);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(s, 0.0f);
        glVertex2f(s, s);
        glVertex2f(0.0f, s);
        glEnd();
    }

    // A frame of the square, `seconds` after the one before.
    TechniqueFrame frame(const TechniqueControls& controls, double seconds = 1.0 / 60.0) const
    {
        TechniqueFrame frame;
        frame.width = width;
        frame.height = height;
        frame.seconds = seconds;
        frame.controls = controls;
        frame.drawModelAt = [this](double age) { drawAt(age); };
        frame.modelViewAt = [this](double age) { return modelViewAt(age); };
        return frame;
    }
};
