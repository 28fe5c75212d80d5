// Browser build: glPolygonMode, which the emulation ignores. In line mode
// every polygon is drawn as its edges, each edge once (an edge drawn twice
// would blend twice). Culling does not apply to the lines: back faces show
// their edges too.

#include "platform/web/gl_fixes.h"
#include "platform/web/gl_state.h"

void webPolygonMode(GLenum, GLenum mode) { browserGL.polygonMode = mode; }

// Pairs of vertex indices, one per edge, of the polygons of a primitive.
static std::vector<std::pair<size_t, size_t>> edgeIndices(GLenum primitive, size_t count)
{
    std::vector<std::pair<size_t, size_t>> edges;
    switch (primitive) {
    case GL_TRIANGLES:
        for (size_t first = 0; first + 2 < count; first += 3)
            edges.insert(edges.end(), {{first, first + 1}, {first + 1, first + 2}, {first + 2, first}});
        break;
    case GL_TRIANGLE_STRIP:
        // Each new corner closes a triangle with the two before it.
        if (count >= 3)
            edges.push_back({0, 1});
        for (size_t corner = 2; corner < count; ++corner)
            edges.insert(edges.end(), {{corner - 2, corner}, {corner - 1, corner}});
        break;
    case GL_QUADS:
        for (size_t first = 0; first + 3 < count; first += 4)
            for (size_t side = 0; side < 4; ++side)
                edges.push_back({first + side, first + (side + 1) % 4});
        break;
    case GL_QUAD_STRIP:
        if (count >= 4)
            edges.push_back({0, 1});
        for (size_t pair = 2; pair + 1 < count; pair += 2)
            edges.insert(edges.end(), {{pair - 2, pair}, {pair - 1, pair + 1}, {pair, pair + 1}});
        break;
    default: // a fan or a polygon: the outline, and a fan's spokes
        for (size_t corner = 1; corner < count; ++corner)
            edges.push_back({corner - 1, corner});
        if (count >= 3)
            edges.push_back({count - 1, 0});
        if (primitive == GL_TRIANGLE_FAN)
            for (size_t corner = 2; corner + 1 < count; ++corner)
                edges.push_back({0, corner});
        break;
    }
    return edges;
}

std::vector<GatheredVertex> edgesOf(GLenum primitive, const std::vector<GatheredVertex>& vertices)
{
    std::vector<GatheredVertex> lines;
    for (const auto& [from, to] : edgeIndices(primitive, vertices.size()))
        lines.insert(lines.end(), {vertices[from], vertices[to]});
    return lines;
}
