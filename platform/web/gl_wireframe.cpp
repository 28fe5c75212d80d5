// Browser build: glPolygonMode, which the emulation ignores. In line mode
// every polygon is drawn as its edges, each edge of a strip or fan once (an
// edge drawn twice would blend twice). With culling on, as the blur
// texture's update in mode 0 has it, a culled polygon draws no edges, as in
// GL: the facing is taken from the corners' winding on the screen.

#include "platform/web/gl_fixes.h"
#include "platform/web/gl_state.h"

#include <algorithm>
#include <array>

void webPolygonMode(GLenum, GLenum mode) { browserGL.polygonMode = mode; }

namespace {

// The polygons of a primitive, each as its corners in GL's winding order.
std::vector<std::vector<size_t>> polygonsOf(GLenum primitive, size_t count)
{
    std::vector<std::vector<size_t>> polygons;
    switch (primitive) {
    case GL_TRIANGLES:
        for (size_t first = 0; first + 2 < count; first += 3)
            polygons.push_back({first, first + 1, first + 2});
        break;
    case GL_TRIANGLE_STRIP:
        // Every second triangle is wound the other way round.
        for (size_t first = 0; first + 2 < count; ++first)
            polygons.push_back(first % 2 == 0 ? std::vector<size_t>{first, first + 1, first + 2}
                                              : std::vector<size_t>{first + 1, first, first + 2});
        break;
    case GL_TRIANGLE_FAN:
        for (size_t corner = 1; corner + 1 < count; ++corner)
            polygons.push_back({0, corner, corner + 1});
        break;
    case GL_QUADS:
        for (size_t first = 0; first + 3 < count; first += 4)
            polygons.push_back({first, first + 1, first + 2, first + 3});
        break;
    case GL_QUAD_STRIP:
        for (size_t pair = 0; pair + 3 < count; pair += 2)
            polygons.push_back({pair, pair + 1, pair + 3, pair + 2});
        break;
    default: // a polygon
        if (count >= 3) {
            polygons.emplace_back(count);
            for (size_t corner = 0; corner < count; ++corner)
                polygons.back()[corner] = corner;
        }
        break;
    }
    return polygons;
}

// What culling removes, with the matrices the primitive is drawn with.
struct Culling {
    bool front = false;
    bool back = false;
    bool clockwiseIsFront = false;
    std::array<GLfloat, 16> modelView{};
    std::array<GLfloat, 16> projection{};
};

Culling currentCulling()
{
    Culling culling;
    if (!glIsEnabled(GL_CULL_FACE))
        return culling;
    GLint face = GL_BACK;
    GLint frontFace = GL_CCW;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    culling.front = face == GL_FRONT || face == GL_FRONT_AND_BACK;
    culling.back = face == GL_BACK || face == GL_FRONT_AND_BACK;
    culling.clockwiseIsFront = frontFace == GL_CW;
    glGetFloatv(GL_MODELVIEW_MATRIX, culling.modelView.data());
    glGetFloatv(GL_PROJECTION_MATRIX, culling.projection.data());
    return culling;
}

// x, y and w of the clip coordinates of a vertex; the model-view
// translations still waiting with the batch are made on it first.
std::array<GLfloat, 3> clipOf(const Culling& culling, const GatheredVertex& vertex)
{
    GLfloat eye[4] = {};
    for (int row = 0; row < 4; ++row) {
        eye[row] = culling.modelView[12 + row];
        for (int axis = 0; axis < 3; ++axis)
            eye[row] += culling.modelView[axis * 4 + row] * (vertex.position[axis] + browserGL.batchShift[axis]);
    }
    std::array<GLfloat, 3> clip{};
    for (int row : {0, 1, 3}) {
        GLfloat sum = 0.0f;
        for (int k = 0; k < 4; ++k)
            sum += culling.projection[k * 4 + row] * eye[k];
        clip[row == 3 ? 2 : row] = sum;
    }
    return clip;
}

bool isCulled(const Culling& culling, const std::vector<GatheredVertex>& vertices, const std::vector<size_t>& corners)
{
    if (!culling.front && !culling.back)
        return false;
    // Twice the signed area on the screen; positive is anticlockwise.
    GLfloat area = 0.0f;
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        const auto a = clipOf(culling, vertices[corners[corner]]);
        const auto b = clipOf(culling, vertices[corners[(corner + 1) % corners.size()]]);
        area += a[0] / a[2] * (b[1] / b[2]) - b[0] / b[2] * (a[1] / a[2]);
    }
    const bool front = (area < 0.0f) == culling.clockwiseIsFront;
    return front ? culling.front : culling.back;
}

} // namespace

std::vector<GatheredVertex> edgesOf(GLenum primitive, const std::vector<GatheredVertex>& vertices)
{
    const Culling culling = currentCulling();
    // The edges of the polygons left; a strip's or fan's shared edges once.
    const bool connected = primitive != GL_TRIANGLES && primitive != GL_QUADS;
    std::vector<std::pair<size_t, size_t>> edges;
    for (const std::vector<size_t>& corners : polygonsOf(primitive, vertices.size())) {
        if (isCulled(culling, vertices, corners))
            continue;
        for (size_t corner = 0; corner < corners.size(); ++corner) {
            const size_t from = corners[corner];
            const size_t to = corners[(corner + 1) % corners.size()];
            const auto same = [from, to](const std::pair<size_t, size_t>& edge) {
                return (edge.first == from && edge.second == to) || (edge.first == to && edge.second == from);
            };
            if (!connected || std::none_of(edges.begin(), edges.end(), same))
                edges.push_back({from, to});
        }
    }
    std::vector<GatheredVertex> lines;
    for (const auto& [from, to] : edges)
        lines.insert(lines.end(), {vertices[from], vertices[to]});
    return lines;
}
