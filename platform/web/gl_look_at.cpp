// Browser build: gluLookAt. The emulation's own receives its arguments
// shifted and leaves the matrix as it was; this one multiplies the current
// matrix by the viewing transform GLU defines.

#include <cmath>

#include "platform/web/gl_fixes.h"

namespace {
struct Direction {
    double x, y, z;
};

Direction cross(Direction a, Direction b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Direction normalised(Direction d)
{
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return length > 0.0 ? Direction{d.x / length, d.y / length, d.z / length} : d;
}
} // namespace

void webLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY, GLdouble centreZ,
               GLdouble upX, GLdouble upY, GLdouble upZ)
{
    webFlush();
    const Direction forward = normalised({centreX - eyeX, centreY - eyeY, centreZ - eyeZ});
    const Direction side = normalised(cross(forward, {upX, upY, upZ}));
    const Direction up = cross(side, forward);
    // Column-major: the rows are side, up and the view direction reversed.
    const GLfloat matrix[16] = {
        static_cast<GLfloat>(side.x), static_cast<GLfloat>(up.x), static_cast<GLfloat>(-forward.x), 0.0f,
        static_cast<GLfloat>(side.y), static_cast<GLfloat>(up.y), static_cast<GLfloat>(-forward.y), 0.0f,
        static_cast<GLfloat>(side.z), static_cast<GLfloat>(up.z), static_cast<GLfloat>(-forward.z), 0.0f,
        0.0f,                         0.0f,                       0.0f,                             1.0f,
    };
    glMultMatrixf(matrix);
    glTranslatef(static_cast<GLfloat>(-eyeX), static_cast<GLfloat>(-eyeY), static_cast<GLfloat>(-eyeZ));
}
