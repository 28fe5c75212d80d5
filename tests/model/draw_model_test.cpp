/*
 * Draws small DXF models into a back buffer of 64 x 64 pixels and reads pixels back to check where
 * textures land, which colour a face takes, what GL state drawing leaves and that textures go with
 * their model. A test first writes its bitmaps under data/, then builds the model, whose
 * constructor reads the drawing and loads the layer textures, then draws and compares. Bitmaps
 * must therefore be in place, and the GL context open, before a model is built.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/common/bmp_file.h"
#include "tests/common/gl_test_context.h"
#include "tests/common/scratch_folder.h"
#include "tests/model/dxf_fixture.h"

namespace {

constexpr int viewSize = 64;

// A square face from (x0, y0) to (x1, y1) in the plane z = 0, listing its
// corners from `first` on counter-clockwise (0 bottom left, 1 bottom right,
// 2 top right, 3 top left).
std::string squareFace(const char* layer, float x0, float y0, float x1, float y1, int first = 0)
{
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // P0 to P3 as x, y, z in turn. With first = 2 the indices run 2, 3, 0, 1, so P0 is the top
    // right and P3 the bottom right; the winding stays counter-clockwise.
    float p[12];
    for (int i = 0; i < 4; ++i) {
        p[3 * i] = corners[(first + i) % 4][0];
        p[3 * i + 1] = corners[(first + i) % 4][1];
        p[3 * i + 2] = 0;
    }
    return faceEntity(layer, p);
}

Rgb pixelAt(int x, int y)
{
    // Nothing here swaps buffers, so the drawing is still in the back buffer.
    const std::vector<uint8_t> pixel = readBackBufferRGB(x, y, 1, 1);
    return {pixel[0], pixel[1], pixel[2]};
}

void expectPixel(int x, int y, const Rgb& expected)
{
    const Rgb actual = pixelAt(x, y);
    // Two levels of rounding are let through per channel: for 128, 126 to 130 passes.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(actual[i] - expected[i]), 2)
            << "pixel " << x << ", " << y << " channel " << i << ": " << int(actual[i]) << " against "
            << int(expected[i]);
}

// Centres of the screen's quarters.
constexpr int low = viewSize / 4;
// Pixels 16 and 48. Faces meet at pixel 32 and a bitmap's quarters do too when it fills the view,
// so samples lie 16 pixels from a seam and filtering there can't tint them.
constexpr int high = viewSize * 3 / 4;

class DrawModelTest : public ScriptedTest {
protected:
    // As a member it exists before SetUp and outlives the models local to a test, so the files
    // stay in place while they are used.
    ScratchFolder workingFolder;

    void SetUp() override
    {
        ScriptedTest::SetUp();
        ASSERT_TRUE(openGLTestContext(viewSize, viewSize)) << glTestContextError();
        glViewport(0, 0, viewSize, viewSize);
        // With both matrices at identity, model coordinates are clip coordinates: -1 to 1 spans
        // the whole view, and a face from -1 to 0 fills its lower or left half.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Lighting or blending would alter the expected colours; depth testing or culling could
        // drop faces.
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    std::unique_ptr<Model> read(const std::string& entities)
    {
        // Every call rewrites the same model.dxf. On assignment to an existing pointer the new
        // model is built before the old one is destroyed.
        return std::make_unique<Model>(ScratchFolder::write("model.dxf", drawing(entities)).c_str());
    }
};

// A 16 x 16 bitmap of four coloured quarters.
const Rgb bottomLeft = {255, 0, 0};
const Rgb bottomRight = {0, 255, 0};
const Rgb topLeft = {0, 0, 255};
const Rgb topRight = {255, 255, 0};

std::vector<uint8_t> quarterBitmap()
{
    // Row 0 is the bottom row. The four colours differ, so a turned or mirrored bitmap shows up at
    // the sampled points.
    return bmp24(16, 16, [](int x, int y) {
        return y < 8 ? (x < 8 ? bottomLeft : bottomRight) : (x < 8 ? topLeft : topRight);
    });
}

TEST_F(DrawModelTest, TextureOriginAtP0)
{
    const std::string name = "GTORIENT";
    ScratchFolder::write("data/" + name + ".BMP", quarterBitmap());
    const std::string layer = name + "_BMP";

    // P0 at the bottom left: the bitmap appears as it is.
    std::unique_ptr<Model> model = read(squareFace(layer.c_str(), -1, -1, 1, 1, 0));
    ASSERT_FALSE(errorFlag);
    ASSERT_TRUE(model->layers[0].marked);
    // White leaves the texture's colours unchanged when they are multiplied by the current colour.
    glColor3f(1, 1, 1);
    model->drawModel(true);
    expectPixel(low, low, bottomLeft);
    expectPixel(high, low, bottomRight);
    expectPixel(high, high, topRight);
    expectPixel(low, high, topLeft);

    // P0 at the top right, P1 at the top left: turned half round.
    model = read(squareFace(layer.c_str(), -1, -1, 1, 1, 2));
    glClear(GL_COLOR_BUFFER_BIT);
    model->drawModel(true);
    // The bitmap's bottom left follows P0, here the top right corner, so red is expected at (48,
    // 48).
    expectPixel(high, high, bottomLeft);
    expectPixel(low, high, bottomRight);
    expectPixel(low, low, topRight);
    expectPixel(high, low, topLeft);
    EXPECT_TRUE(script.messageBoxes.empty());
}

TEST_F(DrawModelTest, UntexturedLayersTakeTheCallersColour)
{
    const std::string red = "GTRED";
    ScratchFolder::write("data/" + red + ".BMP", bmp24(8, 8, [](int, int) { return Rgb{255, 0, 0}; }));
    const std::string missing = "GTMISSING";
    // One quarter per case: a bitmap that exists, a layer name without the _BMP ending, a bitmap
    // that is absent, and no layer name.
    const std::unique_ptr<Model> model = read(squareFace((red + "_BMP").c_str(), -1, -1, 0, 0) +
                                              squareFace("PLAIN", 0, -1, 1, 0) +
                                              squareFace((missing + "_BMP").c_str(), -1, 0, 0, 1) +
                                              squareFace(nullptr, 0, 0, 1, 1));
    ASSERT_FALSE(errorFlag);
    // An absent bitmap is reported in one message box but doesn't set the error flag; its layer is
    // then drawn untextured.
    ASSERT_EQ(script.messageBoxes.size(), 1u);
    EXPECT_EQ(script.messageBoxes[0].caption, "data/" + missing + ".BMP");

    // Red is at full strength, so the red texture stays (255, 0, 0): 255 x 255 / 255, 0 x 128 /
    // 255, 0 x 64 / 255.
    const Rgb callersColour = {255, 128, 64};
    glColor3ub(callersColour[0], callersColour[1], callersColour[2]);
    model->drawModel(true);
    expectPixel(low, low, {255, 0, 0});  // the texture modulated by the colour
    expectPixel(high, low, callersColour);
    expectPixel(low, high, callersColour);
    expectPixel(high, high, callersColour);

    glClear(GL_COLOR_BUFFER_BIT);
    // The colour isn't set again, so this also checks that the textured drawing left the current
    // colour alone.
    model->drawModel(false);
    for (int x : {low, high})
        for (int y : {low, high})
            expectPixel(x, y, callersColour);
}

TEST_F(DrawModelTest, TexturingStateLeftBehind)
{
    // Without faces: drawing textured only enables texturing, untextured
    // does nothing at all.
    std::unique_ptr<Model> model = read("");
    glDisable(GL_TEXTURE_2D);
    model->drawModel(true);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    model->drawModel(false);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    const std::string a = "GTA";
    const std::string b = "GTB";
    ScratchFolder::write("data/" + a + ".BMP", quarterBitmap());
    ScratchFolder::write("data/" + b + ".BMP", quarterBitmap());
    // All four points lie on the line y = x: the face has no area, covers no pixels and has no
    // direction for a normal.
    const float line[12] = {0, 0, 0, 1, 1, 0, 2, 2, 0, 0, 0, 0};
    model = read(squareFace((a + "_BMP").c_str(), -1, -1, 0, 0) + squareFace((b + "_BMP").c_str(), 0, 0, 1, 1) +
                 squareFace("PLAIN", -1, 0, 0, 1) + faceEntity((a + "_BMP").c_str(), line));
    ASSERT_TRUE(model->layers[1].marked);
    model->drawModel(false);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    model->drawModel(true);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The last face in the file belongs to the first layer, yet the second layer's texture is
    // still bound: faces go out by layer slot, not in file order, and the plain slot after it
    // binds nothing.
    EXPECT_EQ(static_cast<GLuint>(bound), model->layers[1].texture);

    // The last face sent, the degenerate one of the second slot, carries the
    // zero normal; the texture coordinate is that of its last vertex, P3.
    model = read(squareFace("PLAIN", -1, 0, 0, 1) + faceEntity("FLAT", line));
    model->drawModel(false);
    // Starting from ones, the zeros below can come only from GL.
    GLfloat normal[3] = {1, 1, 1};
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(normal[2], 0.0f);
    GLfloat texCoord[4] = {};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    EXPECT_EQ(texCoord[0], 0.0f);
    EXPECT_EQ(texCoord[1], 1.0f);
}

TEST_F(DrawModelTest, ReleaseDeletesTheTextures)
{
    const std::string name = "GTREL";
    ScratchFolder::write("data/" + name + ".BMP", quarterBitmap());
    std::unique_ptr<Model> model = read(squareFace((name + "_BMP").c_str(), -1, -1, 1, 1));
    const GLuint texture = model->layers[0].texture;
    ASSERT_TRUE(glIsTexture(texture));
    model.reset();
    EXPECT_FALSE(glIsTexture(texture));

    // Reading that stopped before the texture pass leaves marked slots
    // without textures: releasing them is harmless.
    std::string tooMany;
    // The bound is inclusive: one distinct layer more than there are slots, which makes reading
    // stop with the error flag set.
    for (int i = 0; i <= Model::layerSlots; ++i)
        tooMany += squareFace(("L" + std::to_string(i)).c_str(), -1, -1, 1, 1);
    model = read(tooMany);
    ASSERT_TRUE(errorFlag);
    ASSERT_TRUE(model->layers[0].marked);
    // GL keeps an error until it is read, so earlier ones are drained to leave the last check to
    // the release alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    model.reset();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawModelTest, ShippedModelLoadsWithTexturesAndDraws)
{
    const Model model("data/6kriz.dxf");
    EXPECT_FALSE(errorFlag);
    EXPECT_TRUE(script.messageBoxes.empty());
    int textured = 0;
    for (const ModelLayer& layer : model.layers)
        textured += layer.marked ? 1 : 0;
    EXPECT_GE(textured, 3);

    // The start view: the eye at z = 1.5 looking along -Z.
    glMatrixMode(GL_PROJECTION);
    // Multiplies onto the identity from SetUp. At distance 1.5 the view reaches 1.5 x tan(22.5
    // degrees), about 0.62, each way from the centre.
    gluPerspective(45, 1, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(0, 0, 1.5, 0, 0, 0, 0, 1, 0);
    glColor3f(1, 1, 1);
    model.drawModel(true);
    const Rgb centre = pixelAt(viewSize / 2, viewSize / 2);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 0);
    expectPixel(0, 0, {0, 0, 0});  // the corners stay clear: the model fits the view
    expectPixel(viewSize - 1, viewSize - 1, {0, 0, 0});
}

} // namespace
