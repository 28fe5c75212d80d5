// The second set's techniques in the page's WebGL (the context
// gl_fixes_test.cpp's main opens): each makes its buffers and programs,
// and draws a square moving to the right without a GL error; the float sum
// smears it over the exposure.

#include "platform/gl2.h"

#include <gtest/gtest.h>

#include <array>

#include "scene/technique.h"

namespace {

constexpr int side = 64;
// The square's speed in pixels a second and where its left edge is now.
constexpr double speed = 400.0;
constexpr float now = 32.0f;

Matrix4 movedBack(double age)
{
    Matrix4 matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    matrix[12] = now - static_cast<float>(speed * age);
    return matrix;
}

void drawSquareAt(double age)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, side, 0, side, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    const Matrix4 matrix = movedBack(age);
    glLoadMatrixf(matrix.data());
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 16);
    glVertex2f(16, 16);
    glVertex2f(16, 48);
    glVertex2f(0, 48);
    glEnd();
    glLoadIdentity();
}

int redAt(int x, int y)
{
    GLubyte bytes[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    return bytes[0];
}

TEST(TechniquesInWebGL, EachMakesItselfAndDrawsAndTheFloatSumSmears)
{
    ASSERT_EQ(loadGL2(), "");
    for (const TechniqueEntry& entry : techniqueTable()) {
        SCOPED_TRACE(entry.id);
        const auto technique = entry.make();
        ASSERT_EQ(technique->create(side, side), "");
        TechniqueFrame frame;
        frame.width = side;
        frame.height = side;
        frame.controls.exposure = 0.02; // 8 pixels of motion
        frame.controls.renderings = 8;
        frame.controls.tileSize = 8;
        frame.drawModelAt = drawSquareAt;
        frame.modelViewAt = movedBack;
        glViewport(0, 0, side, side);
        for (double seconds : {0.0, 0.02, 0.02, 0.02}) {
            frame.seconds = seconds;
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            technique->draw(frame);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(redAt(40, 32), 255) << "the square's middle, covered all through";
        EXPECT_EQ(redAt(10, 32), 0) << "left of the motion";
        if (entry.id == std::string("float-accumulation")) {
            // Behind the square's left edge, covered for part of the exposure.
            const int smeared = redAt(28, 32);
            EXPECT_GT(smeared, 40);
            EXPECT_LT(smeared, 230);
        }
    }
}

} // namespace
