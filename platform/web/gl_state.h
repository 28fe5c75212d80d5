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

    // Finished primitives as triangles (or, in line mode, lines) not drawn
    // yet: one draw for all of them once anything else is called.
    GLenum batchPrimitive = GL_TRIANGLES;
    bool batchColorPerVertex = false;
    std::vector<GatheredVertex> batch;
    // Translations of the model-view matrix since the batch began, made on
    // the batch's vertices and on the matrix only once it is drawn: a line
    // of text is then one draw, not one a letter.
    GLfloat batchShift[3] = {0.0f, 0.0f, 0.0f};
    GLenum matrixMode = GL_MODELVIEW;

    GLint packAlignment = 4;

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

// The edges of a finished polygon primitive, two vertices a line, each edge
// once (gl_wireframe.cpp).
std::vector<GatheredVertex> edgesOf(GLenum primitive, const std::vector<GatheredVertex>& vertices);
// Vertices to draw later as GL_TRIANGLES or GL_LINES, after what is drawn
// later already (gl_batch.cpp).
void drawLater(GLenum primitive, const std::vector<GatheredVertex>& vertices, bool colorPerVertex);
// Hands vertices to the emulation as one primitive.
void drawNow(GLenum primitive, const std::vector<GatheredVertex>& vertices, bool colorPerVertex);
