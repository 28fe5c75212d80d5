// The browser build's GL fixes, each drawn in a real WebGL context of the
// page and read back (those of GL 2.1's calls: gl2_test.cpp). The calls are the program's own names, which the
// browser build points at the fixes (platform/gl.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <vector>

#include "platform/gl_window.h"
#include "platform/gl.h"
#include "platform/window.h"

namespace {

constexpr int side = 64;

using Rgb = std::array<int, 3>;

Rgb pixel(int x, int y)
{
    GLubyte bytes[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, bytes);
    return {bytes[0], bytes[1], bytes[2]};
}

void quad(GLfloat left, GLfloat bottom, GLfloat right, GLfloat top)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(left, bottom, 0);
    glTexCoord2f(1, 0);
    glVertex3f(right, bottom, 0);
    glTexCoord2f(1, 1);
    glVertex3f(right, top, 0);
    glTexCoord2f(0, 1);
    glVertex3f(left, top, 0);
    glEnd();
}

// Each test starts on a black picture in pixel units, no lighting, texturing
// or blending, filled polygons and white.
class GLFixes : public testing::Test {
protected:
    void SetUp() override
    {
        glViewport(0, 0, side, side);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, side, 0, side, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor4f(1, 1, 1, 1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

TEST_F(GLFixes, ListsReplayTheirCallsAndSkipNamesThatAreNoList)
{
    const GLuint base = glGenLists(2);
    ASSERT_NE(base, 0u);
    glNewList(base + 1, GL_COMPILE);
    quad(0, 0, 8, 8);
    glTranslatef(16, 0, 0);
    glEndList();
    EXPECT_EQ(pixel(4, 4), (Rgb{0, 0, 0})) << "compiling drew";

    // Offsets 1, 1, -1 and 5: two calls of the list, two names without one.
    const GLbyte offsets[] = {1, 1, -1, 5};
    glListBase(base);
    glCallLists(4, GL_BYTE, offsets);
    EXPECT_EQ(pixel(4, 4), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(20, 4), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(36, 4), (Rgb{0, 0, 0}));
    glDeleteLists(base, 2);
}

TEST_F(GLFixes, StateBetweenPrimitivesAppliesInOrder)
{
    quad(0, 0, 8, 8);
    glColor3f(1, 0, 0);
    quad(16, 0, 24, 8);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(0, 0, 1);
    quad(16, 0, 24, 8);
    EXPECT_EQ(pixel(4, 4), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(20, 4), (Rgb{255, 0, 255}));
}

TEST_F(GLFixes, TranslationsBetweenPrimitivesMoveWhatFollowsAndTheMatrix)
{
    glTranslatef(16, 0, 0);
    quad(0, 0, 8, 8);
    glTranslatef(16, 0, 0);
    quad(0, 0, 8, 8);
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_EQ(matrix[12], 32.0f);
    EXPECT_EQ(pixel(4, 4), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(20, 4), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(36, 4), (Rgb{255, 255, 255}));

    // The projection's translation comes after the model-view scaling.
    glMatrixMode(GL_PROJECTION);
    glTranslatef(-16, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(2, 2, 1);
    quad(8, 8, 12, 12);
    EXPECT_EQ(pixel(4, 20), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(20, 20), (Rgb{0, 0, 0}));
}

// A white light along the view, no ambient light, no highlights.
void lightAlongTheView()
{
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat none[] = {0, 0, 0, 1};
    const GLfloat towardsViewer[] = {0, 0, 1, 0};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
}

TEST_F(GLFixes, NormalBeforeBeginLightsEveryCorner)
{
    const GLfloat white[] = {1, 1, 1, 1};
    lightAlongTheView();
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    glNormal3f(0, 0, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(8, 8, 0);
    glVertex3f(56, 8, 0);
    glVertex3f(8, 56, 0);
    glVertex3f(56, 56, 0);
    glEnd();
    const Rgb first = pixel(12, 12);
    EXPECT_GT(first[0], 200);
    EXPECT_EQ(pixel(52, 52), first) << "the corners after the first lit alike";
}

TEST_F(GLFixes, MaterialsSetAmbientAndDiffuseInOneCall)
{
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat none[] = {0, 0, 0, 1};
    const GLfloat red[] = {1, 0, 0, 1};
    lightAlongTheView();
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, red);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128.0f);
    glMaterialfv(GL_BACK, GL_DIFFUSE, white); // one material for both sides: left out
    glNormal3f(0, 0, 1);
    quad(8, 8, 56, 56);
    const Rgb lit = pixel(32, 32);
    EXPECT_GT(lit[0], 200);
    EXPECT_EQ(lit[1], 0);
    EXPECT_EQ(lit[2], 0);
}

TEST_F(GLFixes, LineModeDrawsEachEdgeOnce)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(0.25f, 0.25f, 0.25f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(8.5f, 8.5f, 0);
    glVertex3f(56.5f, 8.5f, 0);
    glVertex3f(8.5f, 56.5f, 0);
    glVertex3f(56.5f, 56.5f, 0);
    glEnd();
    EXPECT_EQ(pixel(40, 40), (Rgb{0, 0, 0})) << "inside a triangle";
    EXPECT_NEAR(pixel(32, 8)[0], 64, 2) << "the bottom edge";
    EXPECT_NEAR(pixel(8, 32)[0], 64, 2) << "the left edge";
    // The edge two triangles share, from (56.5, 8.5) to (8.5, 56.5): the
    // pixels whose centres lie next to x + y = 65.
    int diagonal = 0;
    for (int y = 30; y <= 34; ++y)
        for (int x = 63 - y; x <= 65 - y; ++x)
            diagonal = std::max(diagonal, pixel(x, y)[0]);
    EXPECT_NEAR(diagonal, 64, 2) << "the shared edge, drawn once";
}

// With culling on, a culled polygon draws no edges in line mode, as in GL:
// of two triangles wound against each other, only the front one's edges
// show, their shared edge too; and a front one goes once fronts are culled.
TEST_F(GLFixes, LineModeLeavesCulledPolygonsOut)
{
    const auto triangle = [](GLenum primitive, std::array<GLfloat, 6> corners) {
        glBegin(primitive);
        for (size_t corner = 0; corner < 6; corner += 2)
            glVertex3f(corners[corner], corners[corner + 1], 0);
        glEnd();
    };
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    triangle(GL_TRIANGLES, {8.5f, 8.5f, 56.5f, 8.5f, 8.5f, 56.5f}); // anticlockwise: kept
    triangle(GL_TRIANGLE_FAN, {56.5f, 56.5f, 56.5f, 8.5f, 8.5f, 56.5f}); // clockwise: culled
    glCullFace(GL_FRONT);
    triangle(GL_TRIANGLES, {4.5f, 60.5f, 60.5f, 60.5f, 32.5f, 62.5f}); // anticlockwise: culled now
    glDisable(GL_CULL_FACE);
    EXPECT_GT(pixel(32, 8)[0], 200) << "the front triangle's bottom edge";
    EXPECT_GT(pixel(8, 32)[0], 200) << "its left edge";
    EXPECT_GT(std::max({pixel(32, 32)[0], pixel(32, 33)[0], pixel(33, 32)[0]}), 200) << "the shared edge";
    EXPECT_EQ(pixel(56, 32), (Rgb{0, 0, 0})) << "the back triangle's right edge";
    EXPECT_EQ(pixel(32, 56), (Rgb{0, 0, 0})) << "its top edge";
    EXPECT_EQ(pixel(32, 60), (Rgb{0, 0, 0})) << "the front triangle culled as a front";
}

TEST_F(GLFixes, LookAtSetsTheViewingTransform)
{
    GLfloat matrix[16];
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(1, 2, 3, 1, 2, 0, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    const GLfloat shifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix[i], shifted[i], 1e-6) << "element " << i;

    // Looking along +x: x goes into the screen (eye z = -x), z to the right.
    glLoadIdentity();
    gluLookAt(0, 0, 0, 5, 0, 0, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    const GLfloat turned[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix[i], turned[i], 1e-6) << "element " << i;
    glLoadIdentity();
}

TEST_F(GLFixes, MipmapsAverageDownToOneTexel)
{
    // 4 x 2: red on the left half, blue on the right.
    std::vector<GLubyte> picture;
    for (int texel = 0; texel < 8; ++texel)
        picture.insert(picture.end(), {GLubyte(texel % 4 < 2 ? 255 : 0), 0, GLubyte(texel % 4 < 2 ? 0 : 255)});
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    EXPECT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB8, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, picture.data()),
              GLU_INVALID_VALUE);
    ASSERT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB8, 4, 2, GL_RGB, GL_UNSIGNED_BYTE, picture.data()), 0);
    glEnable(GL_TEXTURE_2D);
    quad(0, 0, 1, 1); // a quarter texel a pixel: the 1 x 1 level
    quad(8, 0, 12, 2); // a texel a pixel: the picture itself
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    const Rgb smallest = pixel(0, 0);
    EXPECT_NEAR(smallest[0], 128, 1);
    EXPECT_NEAR(smallest[2], 128, 1);
    EXPECT_EQ(pixel(8, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(11, 1), (Rgb{0, 0, 255}));
}

TEST_F(GLFixes, RefusedEnumsTakeTheirNearest)
{
    const GLubyte texels[] = {255, 255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glEnable(GL_TEXTURE_2D);
    quad(0, 0, 8, 8);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(pixel(4, 4), (Rgb{255, 255, 0}));

    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, 8, 8, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(GLFixes, RgbReadsKeepThePackAlignment)
{
    glColor3f(1, 0, 0);
    quad(0, 0, 8, 8);
    // Three pixels a row are 9 bytes, padded to 12 at an alignment of 4.
    std::vector<GLubyte> bytes(24, 7);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[9], 7) << "the padding is left alone";
    EXPECT_EQ(bytes[12], 255) << "the second row starts at 12";
}

} // namespace

// For gl2_test.cpp: a white square through platform/gl.h's calls, left
// waiting to be drawn.
void whiteSquareThroughTheFixes(float left, float bottom, float right, float top)
{
    glColor4f(1, 1, 1, 1);
    quad(left, bottom, right, top);
}

// The page starts the program without arguments.
int main()
{
    int argc = 1;
    char name[] = "platform_web_tests";
    char* argv[] = {name, nullptr};
    testing::InitGoogleTest(&argc, argv);
    if (!startWindowSystem())
        return 1;
    GLWindow window;
    if (openGLWindow({"GL fixes", side, side}, window) != GLWindowStep::None) {
        std::fprintf(stderr, "no WebGL context for the tests\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    closeGLWindow(window);
    quitWindowSystem();
    return result;
}
