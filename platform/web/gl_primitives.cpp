// Browser build: glBegin to glEnd. The emulation takes a normal, texture
// coordinate or colour only inside glBegin and only for the vertex it is
// given before, so one normal for a whole strip lights just its first
// corner, and a normal before glBegin fails. The vertices are gathered with
// the current attributes; at glEnd a polygon primitive becomes triangles
// (its edges in line mode) drawn with the next batch.

#include <algorithm>

#include "platform/web/gl_fixes.h"
#include "platform/web/gl_state.h"

static bool isPolygon(GLenum primitive)
{
    switch (primitive) {
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
    case GL_QUADS:
    case GL_QUAD_STRIP:
    case GL_POLYGON:
        return true;
    default:
        return false;
    }
}

// The triangles of a polygon primitive, each wound as GL winds it.
static std::vector<GatheredVertex> trianglesOf(GLenum primitive, const std::vector<GatheredVertex>& vertices)
{
    std::vector<GatheredVertex> triangles;
    const size_t count = vertices.size();
    const auto add = [&](size_t a, size_t b, size_t c) {
        triangles.insert(triangles.end(), {vertices[a], vertices[b], vertices[c]});
    };
    switch (primitive) {
    case GL_TRIANGLES:
        for (size_t first = 0; first + 2 < count; first += 3)
            add(first, first + 1, first + 2);
        break;
    case GL_TRIANGLE_STRIP:
        for (size_t first = 0; first + 2 < count; ++first)
            first % 2 == 0 ? add(first, first + 1, first + 2) : add(first + 1, first, first + 2);
        break;
    case GL_QUADS:
        for (size_t first = 0; first + 3 < count; first += 4) {
            add(first, first + 1, first + 2);
            add(first, first + 2, first + 3);
        }
        break;
    case GL_QUAD_STRIP:
        for (size_t first = 0; first + 3 < count; first += 2) {
            add(first, first + 1, first + 3);
            add(first, first + 3, first + 2);
        }
        break;
    default: // a fan or a polygon
        for (size_t corner = 1; corner + 1 < count; ++corner)
            add(0, corner, corner + 1);
        break;
    }
    return triangles;
}

void webBegin(GLenum mode)
{
    if (recordInsteadOfRunning({ListCall::Kind::Begin, mode, {}}))
        return;
    browserGL.inPrimitive = true;
    browserGL.primitive = mode;
    browserGL.colorPerVertex = false;
    browserGL.vertices.clear();
}

void webEnd()
{
    if (recordInsteadOfRunning({ListCall::Kind::End, 0, {}}) || !browserGL.inPrimitive)
        return;
    browserGL.inPrimitive = false;
    const std::vector<GatheredVertex>& vertices = browserGL.vertices;
    if (!isPolygon(browserGL.primitive)) {
        webFlush();
        drawNow(browserGL.primitive, vertices, browserGL.colorPerVertex);
    } else if (browserGL.polygonMode == GL_FILL) {
        drawLater(GL_TRIANGLES, trianglesOf(browserGL.primitive, vertices), browserGL.colorPerVertex);
    } else {
        drawLater(GL_LINES, edgesOf(browserGL.primitive, vertices), browserGL.colorPerVertex);
    }
}

void webVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (recordInsteadOfRunning({ListCall::Kind::Vertex, 0, {x, y, z}}) || !browserGL.inPrimitive)
        return;
    GatheredVertex vertex{{x, y, z}, {}, {}, {}};
    std::copy_n(browserGL.normal, 3, vertex.normal);
    std::copy_n(browserGL.texCoord, 2, vertex.texCoord);
    std::copy_n(browserGL.color, 4, vertex.color);
    browserGL.vertices.push_back(vertex);
}

void webVertex2i(GLint x, GLint y) { webVertex3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), 0.0f); }
void webVertex2f(GLfloat x, GLfloat y) { webVertex3f(x, y, 0.0f); }
void webVertex3fv(const GLfloat* v) { webVertex3f(v[0], v[1], v[2]); }

void webNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (recordInsteadOfRunning({ListCall::Kind::Normal, 0, {x, y, z}}))
        return;
    browserGL.normal[0] = x;
    browserGL.normal[1] = y;
    browserGL.normal[2] = z;
}

void webNormal3fv(const GLfloat* v) { webNormal3f(v[0], v[1], v[2]); }

void webTexCoord2f(GLfloat s, GLfloat t)
{
    if (recordInsteadOfRunning({ListCall::Kind::TexCoord, 0, {s, t}}))
        return;
    browserGL.texCoord[0] = s;
    browserGL.texCoord[1] = t;
}

void webTexCoord2i(GLint s, GLint t) { webTexCoord2f(static_cast<GLfloat>(s), static_cast<GLfloat>(t)); }
void webTexCoord2fv(const GLfloat* v) { webTexCoord2f(v[0], v[1]); }

// Outside a primitive the emulation keeps the colour itself, and what is
// waiting to be drawn takes the colour before.
void webColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    if (recordInsteadOfRunning({ListCall::Kind::Color, 0, {r, g, b, a}}))
        return;
    browserGL.color[0] = r;
    browserGL.color[1] = g;
    browserGL.color[2] = b;
    browserGL.color[3] = a;
    if (browserGL.inPrimitive) {
        browserGL.colorPerVertex = true;
    } else {
        webFlush();
        glColor4f(r, g, b, a);
    }
}

void webColor3f(GLfloat r, GLfloat g, GLfloat b) { webColor4f(r, g, b, 1.0f); }
