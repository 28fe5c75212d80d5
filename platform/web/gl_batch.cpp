// Browser build: primitives drawn together. Each glEnd of the emulation is
// a draw of its own, hundreds of microseconds with the buffer it fills, and
// the model is hundreds of strips; so finished primitives wait as triangles
// (or lines) and go in one draw when any other GL call comes, which could
// change what they look like.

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
}

void drawLater(GLenum primitive, const std::vector<GatheredVertex>& vertices, bool colorPerVertex)
{
    if (primitive != browserGL.batchPrimitive || colorPerVertex != browserGL.batchColorPerVertex ||
        browserGL.batch.size() + vertices.size() > largestBatch) {
        webFlush();
        browserGL.batchPrimitive = primitive;
        browserGL.batchColorPerVertex = colorPerVertex;
    }
    browserGL.batch.insert(browserGL.batch.end(), vertices.begin(), vertices.end());
}
