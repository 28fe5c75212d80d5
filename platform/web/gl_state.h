#pragma once

// Internal to the browser build's GL fixes: what they keep between calls,
// in one plain record.

#include <GL/gl.h>

#include <map>
#include <vector>

struct GatheredVertex {
    GLfloat position[3];
    GLfloat normal[3];
    GLfloat texCoord[2];
    GLfloat color[4];
};

// One recorded call of a display list, with its arguments.
struct ListCall {
    enum class Kind { Begin, End, Vertex, Normal, TexCoord, Color, Translate, Rotate, Scale } kind;
    GLenum mode;
    GLfloat values[4];
};

struct BrowserGLState {
    // Current vertex attributes, as GL keeps them.
    GLfloat normal[3] = {0.0f, 0.0f, 1.0f};
    GLfloat texCoord[2] = {0.0f, 0.0f};
    GLfloat color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The primitive between glBegin and glEnd.
    bool inPrimitive = false;
    GLenum primitive = GL_POINTS;
    bool colorPerVertex = false; // glColor came inside it
    std::vector<GatheredVertex> vertices;

    GLenum polygonMode = GL_FILL;

    std::map<GLuint, std::vector<ListCall>> lists;
    GLuint nextList = 1;
    std::vector<ListCall>* compiling = nullptr; // the list glNewList opened
    bool executeWhileCompiling = false;
    GLuint listBase = 0;
};

extern BrowserGLState browserGL;

// Records the call into the list being compiled. True when that is all the
// call does (GL_COMPILE); false when it is to run as well.
bool recordInsteadOfRunning(const ListCall& call);

// Draws a finished polygon primitive's edges as lines (gl_wireframe.cpp).
void drawEdges(GLenum primitive, const std::vector<GatheredVertex>& vertices);
// Hands one gathered vertex to the emulation, inside its glBegin.
void emitVertex(const GatheredVertex& vertex, bool withColor);
