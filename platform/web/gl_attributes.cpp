// Browser build: glPushAttrib and glPopAttrib, which the emulation lacks.
// Each push keeps, of the groups it names, the state that WebGL and the
// emulation can tell (no lights, materials or texture enables: the
// emulation keeps those where glGet cannot reach them); each pop sets back
// what its push kept.

#include <array>
#include <vector>

#include "platform/web/gl_fixes.h"
#include "platform/web/gl_state.h"

namespace {

// The texture units whose binding GL_TEXTURE_BIT keeps.
constexpr int keptUnits = 4;

// Capabilities with the groups that keep them.
struct Capability {
    GLenum name;
    // One bit in common with the pushed mask is enough for the capability to be kept.
    GLbitfield groups;
};

// The position in this table is also the index into KeptAttributes::enabled, so push and pop must
// walk it alike. A push of GL_ENABLE_BIT keeps all ten entries; one of GL_DEPTH_BUFFER_BIT keeps
// GL_DEPTH_TEST alone.
constexpr Capability capabilities[] = {
    {GL_BLEND, GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT},
    {GL_ALPHA_TEST, GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT},
    {GL_DITHER, GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT},
    {GL_DEPTH_TEST, GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT},
    {GL_CULL_FACE, GL_POLYGON_BIT | GL_ENABLE_BIT},
    {GL_POLYGON_OFFSET_FILL, GL_POLYGON_BIT | GL_ENABLE_BIT},
    {GL_SCISSOR_TEST, GL_SCISSOR_BIT | GL_ENABLE_BIT},
    {GL_STENCIL_TEST, GL_STENCIL_BUFFER_BIT | GL_ENABLE_BIT},
    {GL_LIGHTING, GL_LIGHTING_BIT | GL_ENABLE_BIT},
    {GL_FOG, GL_FOG_BIT | GL_ENABLE_BIT},
};

// One entry of the stack. Only the fields of groups named in mask are filled from GL; the rest
// stay at their initial values and must not be set back.
struct KeptAttributes {
    GLbitfield mask = 0;
    std::array<bool, std::size(capabilities)> enabled{};
    // GL_COLOR_BUFFER_BIT
    GLint blend[4] = {};  // source and destination, colour then alpha
    GLboolean colourMask[4] = {};
    GLfloat clearColour[4] = {};
    // GL_DEPTH_BUFFER_BIT
    GLint depthFunction = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLfloat clearDepth = 1.0f;
    // GL_VIEWPORT_BIT
    GLint viewport[4] = {};
    // GL_POLYGON_BIT
    GLint cullFace = GL_BACK;
    GLint frontFace = GL_CCW;
    GLenum polygonMode = GL_FILL;
    // GL_SCISSOR_BIT
    GLint scissor[4] = {};
    // GL_TEXTURE_BIT
    GLint activeUnit = GL_TEXTURE0;
    std::array<GLint, keptUnits> textures{};
};

// Nested pushes come off last in, first out. Being a vector, it sets no fixed depth.
std::vector<KeptAttributes> stack;

void setCapability(GLenum name, bool enabled)
{
    if (enabled)
        glEnable(name);
    else
        glDisable(name);
}

} // namespace

// A mask that names no group known here still adds an entry, so that pushes and pops stay paired.
void webPushAttrib(GLbitfield mask)
{
    webFlush();
    // The reference holds only until the stack next changes, so nothing below may push or pop.
    KeptAttributes& kept = stack.emplace_back();
    kept.mask = mask;
    // False can also mean that the capability's group was not pushed; the pop tests the groups
    // again before it trusts the value.
    for (size_t i = 0; i < std::size(capabilities); ++i)
        kept.enabled[i] = (capabilities[i].groups & mask) && glIsEnabled(capabilities[i].name);
    if (mask & GL_COLOR_BUFFER_BIT) {
        glGetIntegerv(GL_BLEND_SRC_RGB, &kept.blend[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &kept.blend[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &kept.blend[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &kept.blend[3]);
        glGetBooleanv(GL_COLOR_WRITEMASK, kept.colourMask);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, kept.clearColour);
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        glGetIntegerv(GL_DEPTH_FUNC, &kept.depthFunction);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &kept.depthMask);
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &kept.clearDepth);
    }
    if (mask & GL_VIEWPORT_BIT)
        glGetIntegerv(GL_VIEWPORT, kept.viewport);
    if (mask & GL_POLYGON_BIT) {
        glGetIntegerv(GL_CULL_FACE_MODE, &kept.cullFace);
        glGetIntegerv(GL_FRONT_FACE, &kept.frontFace);
        // Polygon mode is emulated, so it is read from the fixes' own state and not through glGet.
        kept.polygonMode = browserGL.polygonMode;
    }
    if (mask & GL_SCISSOR_BIT)
        glGetIntegerv(GL_SCISSOR_BOX, kept.scissor);
    if (mask & GL_TEXTURE_BIT) {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &kept.activeUnit);
        // GL tells the binding of the active unit only, so each unit is made active in turn. With
        // GL_TEXTURE2 active before, the loop ends on GL_TEXTURE3 and the call after it goes back
        // to GL_TEXTURE2.
        for (int unit = 0; unit < keptUnits; ++unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &kept.textures[unit]);
        }
        glActiveTexture(static_cast<GLenum>(kept.activeUnit));
    }
}

void webPopAttrib()
{
    // Primitives still waiting were issued under the present state, so they must be drawn before
    // any of it is set back.
    webFlush();
    // A pop without a push changes no kept state.
    if (stack.empty())
        return;
    // A copy, since pop_back destroys the entry it came from.
    const KeptAttributes kept = stack.back();
    stack.pop_back();
    const GLbitfield mask = kept.mask;
    // Capabilities are set both ways: if blending was off at the push and turned on since, this
    // turns it off.
    for (size_t i = 0; i < std::size(capabilities); ++i)
        if (capabilities[i].groups & mask)
            setCapability(capabilities[i].name, kept.enabled[i]);
    if (mask & GL_COLOR_BUFFER_BIT) {
        glBlendFuncSeparate(static_cast<GLenum>(kept.blend[0]), static_cast<GLenum>(kept.blend[1]),
                            static_cast<GLenum>(kept.blend[2]), static_cast<GLenum>(kept.blend[3]));
        glColorMask(kept.colourMask[0], kept.colourMask[1], kept.colourMask[2], kept.colourMask[3]);
        glClearColor(kept.clearColour[0], kept.clearColour[1], kept.clearColour[2], kept.clearColour[3]);
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        glDepthFunc(static_cast<GLenum>(kept.depthFunction));
        glDepthMask(kept.depthMask);
        glClearDepth(kept.clearDepth);
    }
    if (mask & GL_VIEWPORT_BIT)
        glViewport(kept.viewport[0], kept.viewport[1], kept.viewport[2], kept.viewport[3]);
    if (mask & GL_POLYGON_BIT) {
        glCullFace(static_cast<GLenum>(kept.cullFace));
        glFrontFace(static_cast<GLenum>(kept.frontFace));
        // Goes through the fix, which owns the emulated mode.
        webPolygonMode(GL_FRONT_AND_BACK, kept.polygonMode);
    }
    if (mask & GL_SCISSOR_BIT)
        glScissor(kept.scissor[0], kept.scissor[1], kept.scissor[2], kept.scissor[3]);
    if (mask & GL_TEXTURE_BIT) {
        for (int unit = 0; unit < keptUnits; ++unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(kept.textures[unit]));
        }
        // Comes last because the loop moves the active unit. A unit beyond the kept ones, such as
        // GL_TEXTURE5, becomes active again too, though its binding was not kept.
        glActiveTexture(static_cast<GLenum>(kept.activeUnit));
    }
}
