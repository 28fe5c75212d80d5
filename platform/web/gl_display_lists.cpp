// Browser build: display lists, which the emulation lacks. A list records
// the calls of gl_fixes.h made while it is compiled (primitives, colours and
// the three transforms; the translation is in gl_batch.cpp) and replays them
// through the same calls, so a list
// drawn in wireframe is drawn as lines. Any other call made while a list is
// compiled runs at once and is not part of the list.

#include "platform/web/gl_fixes.h"
#include "platform/web/gl_state.h"

bool recordInsteadOfRunning(const ListCall& call)
{
    if (!browserGL.compiling)
        return false;
    browserGL.compiling->push_back(call);
    return !browserGL.executeWhileCompiling;
}

GLuint webGenLists(GLsizei range)
{
    if (range <= 0 || browserGL.nextList > UINT32_MAX - static_cast<GLuint>(range))
        return 0;
    const GLuint first = browserGL.nextList;
    browserGL.nextList += static_cast<GLuint>(range);
    for (GLuint list = first; list < browserGL.nextList; ++list)
        browserGL.lists[list];
    return first;
}

void webDeleteLists(GLuint list, GLsizei range)
{
    if (range <= 0)
        return;
    browserGL.lists.erase(browserGL.lists.lower_bound(list), browserGL.lists.lower_bound(list + static_cast<GLuint>(range)));
}

void webNewList(GLuint list, GLenum mode)
{
    if (list == 0 || browserGL.compiling)
        return;
    std::vector<ListCall>& calls = browserGL.lists[list];
    calls.clear();
    browserGL.compiling = &calls;
    browserGL.executeWhileCompiling = mode == GL_COMPILE_AND_EXECUTE;
}

void webEndList() { browserGL.compiling = nullptr; }

void webListBase(GLuint base) { browserGL.listBase = base; }

static void replay(const ListCall& call)
{
    const GLfloat* v = call.values;
    switch (call.kind) {
    case ListCall::Kind::Begin: webBegin(call.mode); break;
    case ListCall::Kind::End: webEnd(); break;
    case ListCall::Kind::Vertex: webVertex3f(v[0], v[1], v[2]); break;
    case ListCall::Kind::Normal: webNormal3f(v[0], v[1], v[2]); break;
    case ListCall::Kind::TexCoord: webTexCoord2f(v[0], v[1]); break;
    case ListCall::Kind::Color: webColor4f(v[0], v[1], v[2], v[3]); break;
    case ListCall::Kind::Translate: webTranslatef(v[0], v[1], v[2]); break;
    case ListCall::Kind::Rotate: webRotatef(v[0], v[1], v[2], v[3]); break;
    case ListCall::Kind::Scale: webScalef(v[0], v[1], v[2]); break;
    }
}

void webCallList(GLuint list)
{
    const auto found = browserGL.lists.find(list);
    if (found == browserGL.lists.end() || &found->second == browserGL.compiling)
        return;
    for (const ListCall& call : found->second)
        replay(call);
}

// Names that are no list are skipped, as GL does.
void webCallLists(GLsizei n, GLenum type, const GLvoid* lists)
{
    for (GLsizei index = 0; index < n; ++index) {
        GLint offset = 0;
        switch (type) {
        case GL_BYTE: offset = static_cast<const GLbyte*>(lists)[index]; break;
        case GL_UNSIGNED_BYTE: offset = static_cast<const GLubyte*>(lists)[index]; break;
        case GL_UNSIGNED_INT: offset = static_cast<GLint>(static_cast<const GLuint*>(lists)[index]); break;
        default: return;
        }
        webCallList(browserGL.listBase + static_cast<GLuint>(offset));
    }
}

void webRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    if (!recordInsteadOfRunning({ListCall::Kind::Rotate, 0, {angle, x, y, z}})) {
        webFlush();
        glRotatef(angle, x, y, z);
    }
}

void webScalef(GLfloat x, GLfloat y, GLfloat z)
{
    if (!recordInsteadOfRunning({ListCall::Kind::Scale, 0, {x, y, z}})) {
        webFlush();
        glScalef(x, y, z);
    }
}
