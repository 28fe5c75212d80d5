// Browser build: glBegin to glEnd. The emulation takes a normal, texture
// coordinate or colour only inside glBegin and only for the vertex it is
// given before, so one normal for a whole strip lights just its first
// corner, and a normal before glBegin fails. The vertices are gathered with
// the current attributes and handed over whole at glEnd.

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

void emitVertex(const GatheredVertex& vertex, bool withColor)
{
    glNormal3fv(vertex.normal);
    glTexCoord2fv(vertex.texCoord);
    if (withColor)
        glColor4fv(vertex.color);
    glVertex3fv(vertex.position);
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
    if (browserGL.vertices.empty())
        return;
    if (browserGL.polygonMode != GL_FILL && isPolygon(browserGL.primitive)) {
        drawEdges(browserGL.primitive, browserGL.vertices);
        return;
    }
    glBegin(browserGL.primitive);
    for (const GatheredVertex& vertex : browserGL.vertices)
        emitVertex(vertex, browserGL.colorPerVertex);
    glEnd();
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

// Outside a primitive the emulation keeps the colour itself.
void webColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    if (recordInsteadOfRunning({ListCall::Kind::Color, 0, {r, g, b, a}}))
        return;
    browserGL.color[0] = r;
    browserGL.color[1] = g;
    browserGL.color[2] = b;
    browserGL.color[3] = a;
    if (browserGL.inPrimitive)
        browserGL.colorPerVertex = true;
    else
        glColor4f(r, g, b, a);
}

void webColor3f(GLfloat r, GLfloat g, GLfloat b) { webColor4f(r, g, b, 1.0f); }
