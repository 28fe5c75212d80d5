/*
 * Checks how a layer name becomes an OpenGL texture, with two fixtures. The first covers loads
 * that must fail and reads the message boxes the script recorded; the second opens a small GL
 * context, writes bitmaps into data/, loads them by layer name and compares level 0 with the
 * colours written. The read-back looks at whichever texture is bound, so it relies on the loader
 * leaving its new texture bound, which one of the tests checks.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/layer_texture.h"
#include "tests/common/bmp_file.h"
#include "tests/common/gl_test_context.h"
#include "tests/common/scratch_folder.h"
#include "tests/model/dxf_fixture.h"

namespace {

// Cases that end before a texture is made, so unlike LayerTextureGLTest this fixture opens no GL
// context of its own.
class LayerTextureTest : public ScriptedTest {
protected:
    ScratchFolder workingFolder;
};

struct NameCase {
    const char* name;     // the layer name after '_' became '.'
    const char* caption;  // the caption of the missing-bitmap message, or null: no message
};

TEST_F(LayerTextureTest, ExtensionPicksTheLoader)
{
    // The extension starts after the first full stop, not the last: "MY.NOSUCHWOOD.BMP" ends in
    // .BMP and still gets no message. It must also match as a whole, since "X.BMPBMP" merely
    // begins like a bitmap's and is passed over, while "nosuchwood.Bmp" shows that case does not
    // matter.
    const NameCase cases[] = {
        {"NOSUCHWOOD.BMP", "data/NOSUCHWOOD.BMP"},
        {"nosuchwood.Bmp", "data/nosuchwood.Bmp"},
        {"NOSUCHWOOD.bmp.old", nullptr},
        {"MY.NOSUCHWOOD.BMP", nullptr},  // extension "nosuc"
        {"X.BMPBMP", nullptr},           // extension "bmpbm"
        {"X.BM", nullptr},
        {"STONE.JPG", nullptr},
        {"STONE.JPEG", nullptr},
        {"STONE.jpeg", nullptr},
        {"PLAIN", nullptr},
        {"", nullptr},
        // ".." puts the first full stop before any extension.
        {"../data/NOSUCH.BMP", nullptr},
        // Only plain file names are looked for; others are refused like a
        // missing bitmap.
        {"sub/NOSUCH.BMP", "data/sub/NOSUCH.BMP"},
        {"/tmp/NOSUCH.BMP", "data//tmp/NOSUCH.BMP"},
        {"sub\\NOSUCH.BMP", "data/sub\\NOSUCH.BMP"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes pile up in the script, so without this the count below would include those of
        // earlier rows.
        script.messageBoxes.clear();
        GLuint texture = 0;
        EXPECT_FALSE(loadLayerTexture(c.name, texture));
        EXPECT_EQ(texture, 0u);
        // An extension without a bitmap loader fails silently; a bitmap name goes on to report the
        // file it could not use.
        if (c.caption == nullptr) {
            EXPECT_TRUE(script.messageBoxes.empty());
            continue;
        }
        // ASSERT, because indexing an empty vector below would be undefined behaviour.
        ASSERT_EQ(script.messageBoxes.size(), 1u);
        EXPECT_EQ(script.messageBoxes[0].text, "Chyba načítania obrázka.");
        EXPECT_EQ(script.messageBoxes[0].caption, c.caption);
        EXPECT_EQ(script.messageBoxes[0].icon, MessageIcon::Error);
        EXPECT_EQ(script.messageBoxes[0].buttons, MessageButtons::Ok);
    }
    // Checked after the loop, so it covers every row: a texture that cannot be loaded must not
    // raise the error flag.
    EXPECT_FALSE(errorFlag);
}

TEST_F(LayerTextureTest, JpegLoaderLoadsNothing)
{
    GLuint texture = 0;
    // The path names a bitmap rather than a JPEG, and the answer is still a plain false without a
    // box.
    EXPECT_FALSE(loadJpegTexture("data/font.bmp", texture));
    EXPECT_TRUE(script.messageBoxes.empty());
}

TEST_F(LayerTextureTest, BitmapThatDoesNotDecodeShowsItsPath)
{
    // These 19 bytes begin with the bitmap signature "BM" but end long before the usual 54 bytes
    // of headers, so the file opens and it is the decoding that fails.
    const std::string notABitmap = ScratchFolder::write("data/gtbroken.bmp", "BM but nothing more");
    GLuint texture = 0;
    EXPECT_FALSE(loadBmpMipmaps(notABitmap.c_str(), texture));
    ASSERT_EQ(script.messageBoxes.size(), 1u);
    EXPECT_EQ(script.messageBoxes[0].caption, notABitmap);
    EXPECT_EQ(texture, 0u);
}

// Level 0 of the bound texture as packed RGB, with its size.
struct TextureLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Rgb at(int x, int y) const
    {
        // Rows lie end to end without padding. At width 5, texel (2, 1) starts at byte (1 * 5 + 2)
        // * 3 = 21. Nothing checks the range, so callers must keep x and y inside the level.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// Reads from whatever texture is bound now, so call it right after the load under test and before
// anything else binds a texture.
TextureLevel boundTextureLevel0()
{
    TextureLevel level;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &level.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &level.height);
    level.pixels.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) * 3);
    // With GL's default alignment of 4, a row of 5 texels would take 16 bytes instead of 15, and
    // glGetTexImage would write past the end of the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, level.pixels.data());
    return level;
}

// Compares channel by channel so that a failure names the channel; the int casts print byte values
// as numbers instead of characters.
void expectNear(const Rgb& actual, const Rgb& expected, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(actual[i] - expected[i]), tolerance)
            << "channel " << i << ": " << int(actual[i]) << " against " << int(expected[i]);
}

class LayerTextureGLTest : public ScriptedTest {
protected:
    ScratchFolder workingFolder;

    void SetUp() override
    {
        ScriptedTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no GL call is made without
        // a context.
        ASSERT_TRUE(openGLTestContext(64, 64)) << glTestContextError();
    }
    void TearDown() override
    {
        for (GLuint texture : textures)
            glDeleteTextures(1, &texture);
        ScriptedTest::TearDown();
    }

    // Loads the layer's texture and keeps it for clean-up.
    bool load(const std::string& name, GLuint& texture)
    {
        // Only a successful load is recorded, since a failed one leaves no texture to delete.
        const bool made = loadLayerTexture(name.c_str(), texture);
        if (made)
            textures.push_back(texture);
        return made;
    }

    // Every texture made through load(); a test may reuse one variable for several loads without
    // losing the earlier ids.
    std::vector<GLuint> textures;
};

TEST_F(LayerTextureGLTest, MipmappedTextureLeftBound)
{
    const std::string name = "GTPLAIN.BMP";
    ScratchFolder::write("data/" + name, bmp24(8, 8, [](int, int) { return Rgb{10, 200, 30}; }));
    GLuint texture = 0;
    ASSERT_TRUE(load(name, texture));
    EXPECT_TRUE(script.messageBoxes.empty());
    EXPECT_NE(texture, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_NEAREST);
    // Every level down to 1 x 1 is built.
    GLint smallest = 0;
    // Widths halve from 8 to 4, 2 and 1, so level 3 is the last. A level that was never built
    // would report a width of 0.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1);
    expectNear(boundTextureLevel0().at(3, 3), {10, 200, 30}, 1);
}

TEST_F(LayerTextureGLTest, NarrowBitmapsUploadedWithoutShear)
{
    // Each row one colour: read with 4-byte row alignment, packed rows of 15
    // (or 6, or 3) bytes would slide into each other and mix the channels.
    const Rgb rowColours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int width : {5, 2, 1}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const std::string name = "GTNARROW.BMP";
        ScratchFolder::write("data/" + name, bmp24(width, 4, [&](int, int y) { return rowColours[y]; }));
        // Puts back GL's default on each pass, so the loader has to choose its own alignment and
        // cannot profit from one left by the previous load.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GLuint texture = 0;
        ASSERT_TRUE(load(name, texture));
        const TextureLevel level = boundTextureLevel0();
        // A height of 4 is already a power of two and must survive. The width may be rescaled,
        // which is harmless because each row has a single colour.
        ASSERT_EQ(level.height, 4);
        ASSERT_GT(level.width, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < level.width; ++x) {
                SCOPED_TRACE("texel " + std::to_string(x) + ", " + std::to_string(y));
                expectNear(level.at(x, y), rowColours[y], 2);
            }
    }
}

TEST_F(LayerTextureGLTest, BitmapOfAnySizeBecomesATexture)
{
    // 100 x 37: neither side a power of two; the left half dark, the right light.
    const std::string name = "GTODD.BMP";
    ScratchFolder::write("data/" + name, bmp24(100, 37, [](int x, int) {
        return x < 50 ? Rgb{20, 20, 20} : Rgb{230, 230, 230};
    }));
    GLuint texture = 0;
    ASSERT_TRUE(load(name, texture));
    EXPECT_TRUE(glIsTexture(texture));
    const TextureLevel level = boundTextureLevel0();
    ASSERT_GT(level.width, 1);
    ASSERT_GT(level.height, 1);
    // A power of two shares no bit with the number below it: 128 & 127 is 0, whereas the unscaled
    // 100 & 99 would give 96.
    EXPECT_EQ(level.width & (level.width - 1), 0);
    EXPECT_EQ(level.height & (level.height - 1), 0);
    // Both samples sit one texel in from the edge and far from the seam at half width, where
    // scaling may blend dark and light.
    expectNear(level.at(1, level.height / 2), {20, 20, 20}, 4);
    expectNear(level.at(level.width - 2, level.height / 2), {230, 230, 230}, 4);
}

TEST_F(LayerTextureGLTest, BitmapWiderThanTheLargestTextureIsScaledToIt)
{
    // One row twice as wide as the driver takes: left half red, right half
    // blue. Left to GLU, the only row would come out black.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // Guards against a failed query, which would leave 0 and ask for an empty bitmap; 64 is the
    // least that early OpenGL promises.
    ASSERT_GE(largest, 64);
    const int width = 2 * largest;
    const std::string name = "GTWIDE.BMP";
    ScratchFolder::write("data/" + name, bmp24(width, 1, [&](int x, int) {
        return x < width / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    }));
    GLuint texture = 0;
    ASSERT_TRUE(load(name, texture));
    const TextureLevel level = boundTextureLevel0();
    ASSERT_EQ(level.width, largest);
    ASSERT_EQ(level.height, 1);
    // Two source pixels fall on each texel and the seam lies exactly between two texels, so the
    // end texels must be pure red and pure blue.
    expectNear(level.at(0, 0), {255, 0, 0}, 1);
    expectNear(level.at(largest - 1, 0), {0, 0, 255}, 1);
}

TEST_F(LayerTextureGLTest, NameMatchedWithoutRegardToCaseWhenNoneMatchesExactly)
{
    const std::string base = "gtcase";
    ScratchFolder::write("data/" + base + ".bmp", bmp24(4, 4, [](int, int) { return Rgb{255, 0, 0}; }));
    GLuint texture = 0;

    // Only data/gtcase.bmp exists.
    std::string upper = base + ".BMP";
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(load(upper, texture));
    expectNear(boundTextureLevel0().at(0, 0), {255, 0, 0}, 1);

    // A file with the exact name wins over one that differs in case.
    ScratchFolder::write("data/" + upper, bmp24(4, 4, [](int, int) { return Rgb{0, 0, 255}; }));
    // The new id overwrites the old one in texture, but load() has kept both for TearDown.
    ASSERT_TRUE(load(upper, texture));
    expectNear(boundTextureLevel0().at(0, 0), {0, 0, 255}, 1);
    EXPECT_TRUE(script.messageBoxes.empty());
}

TEST_F(LayerTextureGLTest, NameNeverReachesOutOfTheDataFolder)
{
    const std::string folder = "gtfolder";
    std::filesystem::create_directory("data/" + folder);
    // The bitmap exists and is a good one, so only the folder part of the name can make the load
    // fail.
    ScratchFolder::write("data/" + folder + "/X.BMP", bmp24(4, 4, [](int, int) { return Rgb{1, 2, 3}; }));
    GLuint texture = 0;
    EXPECT_FALSE(load(folder + "/X.BMP", texture));
    EXPECT_EQ(texture, 0u);
    ASSERT_EQ(script.messageBoxes.size(), 1u);
    EXPECT_EQ(script.messageBoxes[0].caption, "data/" + folder + "/X.BMP");

    // A good bitmap beside data/ is out of reach: no extension after "..".
    script.messageBoxes.clear();
    const std::string outside = ScratchFolder::write(folder + ".bmp", bmp24(4, 4, [](int, int) { return Rgb{1, 2, 3}; }));
    // Here the first full stop is the very first character, so what follows it matches no loader
    // and the load ends without a box, unlike the subfolder case above.
    EXPECT_FALSE(load("../" + outside, texture));
    EXPECT_TRUE(script.messageBoxes.empty());
}

} // namespace
