// Browser build: primitives drawn together. Each glEnd of the emulation is
// a draw of its own, hundreds of microseconds with the buffer it fills, and
// the model is hundreds of strips; so finished primitives wait as triangles
// (or lines) and go in one draw when any other GL call comes, which could
// change what they look like. A translation of the model-view matrix is
// the one change that waits with them, made on their vertices.

#include "platform/web/gl_fixes.h"
#include "platform/web/gl_state.h"

// The emulation's buffer for one draw holds 2 MiB; a vertex takes 48 bytes.
constexpr size_t largestBatch = 30000;

void drawNow(GLenum primitive, const std::vector<GatheredVertex>& vertices, bool colorPerVertex)
{
    if (vertices.empty())
        return;
    glBegin(primitive);
    for (const GatheredVertex& vertex : vertices) {
        glNormal3fv(vertex.normal);
        glTexCoord2fv(vertex.texCoord);
        if (colorPerVertex)
            glColor4fv(vertex.color);
        glVertex3fv(vertex.position);
    }
    glEnd();
}

void webFlush()
{
    drawNow(browserGL.batchPrimitive, browserGL.batch, browserGL.batchColorPerVertex);
    browserGL.batch.clear();
    GLfloat* shift = browserGL.batchShift;
    if (shift[0] != 0.0f || shift[1] != 0.0f || shift[2] != 0.0f)
        glTranslatef(shift[0], shift[1], shift[2]);
    shift[0] = shift[1] = shift[2] = 0.0f;
}

void webMatrixMode(GLenum mode)
{
    webFlush();
    browserGL.matrixMode = mode;
    glMatrixMode(mode);
}

void webTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    if (recordInsteadOfRunning({ListCall::Kind::Translate, 0, {x, y, z}}))
        return;
    if (browserGL.matrixMode != GL_MODELVIEW) {
        webFlush();
        glTranslatef(x, y, z);
        return;
    }
    browserGL.batchShift[0] += x;
    browserGL.batchShift[1] += y;
    browserGL.batchShift[2] += z;
}

void drawLater(GLenum primitive, const std::vector<GatheredVertex>& vertices, bool colorPerVertex)
{
    if (primitive != browserGL.batchPrimitive || colorPerVertex != browserGL.batchColorPerVertex ||
        browserGL.batch.size() + vertices.size() > largestBatch) {
        webFlush();
        browserGL.batchPrimitive = primitive;
        browserGL.batchColorPerVertex = colorPerVertex;
    }
    const GLfloat* shift = browserGL.batchShift;
    for (GatheredVertex vertex : vertices) {
        for (int axis = 0; axis < 3; ++axis)
            vertex.position[axis] += shift[axis];
        browserGL.batch.push_back(vertex);
    }
}
