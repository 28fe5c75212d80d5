/*
 * Prints text with BitmapFont into an 800 x 600 window and reads the back buffer to see which
 * glyph landed on which pixel. The test font's cell colours spell out the glyph number, so Screen
 * can turn a pixel back into a glyph without any stored reference picture. The fixture writes that
 * font to a scratch folder, sets the GL state a frame has before its text, and collects message
 * boxes through a script. Drawing tests load the font, print between beginText and endText, then
 * compare the ink's bounding box and the glyphs along the line. The last test opens no window: it
 * measures the shipped font picture cell by cell.
 */
#include "support/bitmap_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "image/image.h"
#include "platform/gl.h"
#include "platform/script.h"
#include "tests/common/bmp_file.h"
#include "tests/common/gl_test_context.h"
#include "tests/common/scratch_folder.h"

namespace {

constexpr int screenWidth = 800; // one text-space unit per pixel
constexpr int screenHeight = 600;

// A test font picture whose cells are solid and say which glyph they are:
// red = 16 * column + 4 in the left half of the cell, + 12 in the right half;
// green = 16 * row + 8 (rows from the top); blue 200 in the top half of the
// cell, 100 in the bottom half. So every drawn pixel names its glyph, and a
// glyph drawn mirrored or upside down shows it.
uint8_t testRed(int glyph, bool leftHalf) { return static_cast<uint8_t>(16 * (glyph % 16) + (leftHalf ? 4 : 12)); }
// Glyph 33 sits in column 1, row 2: red 20 or 28, green 40. The offsets 4, 8 and 12 keep each
// value at least 4 away from a multiple of 16, so slight colour rounding does not turn it into a
// neighbouring glyph.
uint8_t testGreen(int glyph) { return static_cast<uint8_t>(16 * (glyph / 16) + 8); }
// Glyph 0 has red 4, green 8 and one of these blues, so even it stands out from the black
// background.
constexpr uint8_t topBlue = 200;
constexpr uint8_t bottomBlue = 100;

// The callback's second argument counts rows from the bottom. For x = 20 and bottomUp = 215, y is
// 40 and the glyph is 2 * 16 + 1 = 33, in the left and bottom halves of its cell.
std::vector<uint8_t> testFontPicture()
{
    constexpr int side = 256;
    return bmp24(side, side, [](int x, int bottomUp) {
        const int y = side - 1 - bottomUp; // from the top
        const int glyph = (y / 16) * 16 + x / 16;
        return Rgb{testRed(glyph, x % 16 < 8), testGreen(glyph), y % 16 < 8 ? topBlue : bottomBlue};
    });
}

// The back buffer as read after one print, y from the bottom.
struct Screen {
    // Three bytes per pixel, bottom row first, without padding.
    std::vector<uint8_t> rgb;

    Pixel at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * screenWidth + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Holds only for a screen cleared to black, as the fixture sets it up.
    bool drawn(int x, int y) const { return !(at(x, y) == Pixel{0, 0, 0}); }
    // The glyph of the test font seen at the pixel, or -1 for background.
    int glyphAt(int x, int y) const
    {
        const Pixel p = at(x, y);
        if (!drawn(x, y))
            return -1;
        // The integer divisions drop the marks for the halves: red 20 and 28 both give column 1,
        // green 40 gives row 2, together glyph 33.
        return p.red / 16 + 16 * (p.green / 16);
    }
};

// x and y are the lower left corner. The defaulted == also provides the != that ASSERT_NE needs.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// googletest finds this through argument-dependent lookup and prints both boxes readably when a
// comparison fails, so it has to stay in the namespace of Box.
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "{x " << b.x << ", y " << b.y << ", " << b.width << " x " << b.height << "}";
}

// The smallest box holding every drawn pixel; empty when nothing was drawn.
Box inkBox(const Screen& screen)
{
    // The bounds start inside out, so the first drawn pixel sets all four. right keeps its -1 only
    // when nothing was drawn.
    int left = screenWidth, right = -1, bottom = screenHeight, top = -1;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            if (screen.drawn(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    if (right < 0)
        return {};
    // Both ends are drawn pixels, hence the + 1: left 33 and right 92 make a width of 60.
    return {left, bottom, right - left + 1, top - bottom + 1};
}

// The glyphs of a printed string, read where only one glyph square lies:
// 9 units into each 11-unit step, in the top half of the square.
std::vector<int> glyphsAlong(const Screen& screen, int x, int y, int count)
{
    // Squares are 16 wide but start 11 apart, so units 0 to 4 of a square also lie under the glyph
    // before it and units 11 to 15 under the one after. Unit 9 belongs to one glyph alone.
    std::vector<int> glyphs;
    for (int k = 0; k < count; ++k)
        glyphs.push_back(screen.glyphAt(x + 11 * k + 9, y + 11));
    return glyphs;
}

class BitmapFontTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any font loads, so that a load failure is recorded in
        // script.messageBoxes.
        installPlatformScript(&script);
        ASSERT_TRUE(openGLTestContext(screenWidth, screenHeight)) << glTestContextError();
        // What the frame arranges before its text.
        glViewport(0, 0, screenWidth, screenHeight);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor4f(1, 1, 1, 1);
        glClearColor(0, 0, 0, 0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Enabled so that the state test can see beginText turn it off and endText turn it on
        // again.
        glEnable(GL_DEPTH_TEST);
    }
    void TearDown() override
    {
        // GL holds on to an error until it is asked for, so one raised anywhere in the test body
        // shows here, though not where it arose.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        installPlatformScript(nullptr);
    }

    // Clears the screen, runs the prints between beginText and endText, and
    // reads the result back.
    template <typename Print>
    Screen show(const BitmapFont& shown, Print print)
    {
        // The print must use the same font as shown, since beginText and endText are called on
        // that one.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        shown.beginText();
        print();
        shown.endText();
        return {readBackBufferRGB(0, 0, screenWidth, screenHeight)};
    }

    // A font that loaded, for the tests that draw.
    BitmapFont& loadedFont()
    {
        // Starts as true, so a constructor that never writes the flag fails the check.
        bool failed = true;
        // A second call in one test destroys the earlier font, and the reference handed out for it
        // is then no longer valid.
        font = std::make_unique<BitmapFont>(fontPath.c_str(), failed);
        EXPECT_FALSE(failed);
        EXPECT_TRUE(script.messageBoxes.empty());
        return *font;
    }

    ScratchFolder folder{ScratchFolder::Contents::Nothing};
    // Members are built in the order they are declared, so the picture is written once the folder
    // exists.
    const std::string fontPath = ScratchFolder::write("font.bmp", testFontPicture());
    PlatformScript script;
    // Declared last and therefore destroyed first, yet after TearDown, when the script is no
    // longer installed.
    std::unique_ptr<BitmapFont> font;
};


// Columns are 11 pixels wide and rows 16 high, with row 0 at the top: its squares start at y = 600
// - 16 = 584. The last place, column 71 and row 36, covers x 781 to 796 and y 8 to 23, still
// inside the window.
TEST_F(BitmapFontTest, GlyphsLandOnTheTextGridUpright)
{
    const BitmapFont& f = loadedFont();
    const std::array<std::array<int, 2>, 6> places = {{{0, 0}, {1, 0}, {0, 1}, {5, 7}, {40, 20}, {71, 36}}};
    for (const auto& [column, row] : places) {
        SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
        const Screen screen = show(f, [&] { f.printText(column, row, "A", 0); });
        const int x = 11 * column;
        const int y = 584 - 16 * row;
        EXPECT_EQ(inkBox(screen), (Box{x, y, 16, 16}));
        const int glyph = 'A' - 32;
        // One sample in each quarter of the square, well away from the borders between the halves,
        // where filtering could mix two colours.
        EXPECT_EQ(screen.at(x + 3, y + 12), (Pixel{testRed(glyph, true), testGreen(glyph), topBlue}));
        EXPECT_EQ(screen.at(x + 12, y + 12), (Pixel{testRed(glyph, false), testGreen(glyph), topBlue}));
        EXPECT_EQ(screen.at(x + 3, y + 3), (Pixel{testRed(glyph, true), testGreen(glyph), bottomBlue}));
        EXPECT_EQ(screen.at(x + 12, y + 3), (Pixel{testRed(glyph, false), testGreen(glyph), bottomBlue}));
    }
}

TEST_F(BitmapFontTest, StringOfNCharactersCovers11PerStepPlus16)
{
    const BitmapFont& f = loadedFont();
    // 72 characters are the most that fit: 11 * 71 + 16 = 797 of the 800 pixels.
    for (int n : {1, 2, 5, 20, 72}) {
        SCOPED_TRACE("length " + std::to_string(n));
        std::string text;
        std::vector<int> expected;
        for (int k = 0; k < n; ++k) {
            // Runs through the codes 33 to 126. 7 and 94 share no factor, so no character repeats
            // within a string and swapped glyphs cannot go unnoticed. For k = 14, 98 % 94 = 4
            // gives code 37.
            text += static_cast<char>(33 + (k * 7) % 94);
            expected.push_back(text.back() - 32);
        }
        const Screen screen = show(f, [&] { f.printText(0, 3, text.c_str(), 0); });
        // Row 3 starts at 584 - 3 * 16 = 536.
        EXPECT_EQ(inkBox(screen), (Box{0, 536, 11 * (n - 1) + 16, 16}));
        EXPECT_EQ(glyphsAlong(screen, 0, 536, n), expected);
    }
}

TEST_F(BitmapFontTest, EmptyStringDrawsNothing)
{
    const BitmapFont& f = loadedFont();
    EXPECT_EQ(inkBox(show(f, [&] { f.printText(2, 2, "", 0); })), Box{});
    EXPECT_EQ(inkBox(show(f, [&] { f.printText(2, 2, "", 1); })), Box{});
}

// Every byte of a range, in one string, with the glyphs it must draw side by
// side (none: the whole string draws nothing).
struct ByteRange {
    // Both byte ends are included. firstGlyph belongs to firstByte, and each following byte draws
    // the next glyph.
    int glyphSet;
    int firstByte;
    int lastByte;
    int firstGlyph; // -1: no glyph at all
};

// The glyph is the byte read as signed, minus 32, plus 128 in set 1; a negative result draws
// nothing. Byte 160 is -96: set 0 gives -128 and no glyph, set 1 gives 0, the first glyph. Byte
// 128 stays negative in both sets.
TEST_F(BitmapFontTest, BytesAreSignedOffsetsIntoTheGlyphSet)
{
    // For each set the ranges cover bytes 1 to 255; 0 is left out because it ends the string. No
    // range is longer than 64 bytes, so the line stays within 11 * 63 + 16 = 709 pixels.
    const ByteRange ranges[] = {
        {0, 1, 31, -1},     {0, 32, 95, 0},     {0, 96, 127, 64},  {0, 128, 191, -1}, {0, 192, 255, -1},
        {1, 1, 31, 97},     {1, 32, 95, 128},   {1, 96, 127, 192}, {1, 128, 159, -1}, {1, 160, 223, 0},
        {1, 224, 255, 64},
    };
    const BitmapFont& f = loadedFont();
    for (const ByteRange& range : ranges) {
        SCOPED_TRACE("glyph set " + std::to_string(range.glyphSet) + ", bytes " + std::to_string(range.firstByte) +
                     " to " + std::to_string(range.lastByte));
        std::string text;
        // The counter is an int so that it can pass 255 and end the loop.
        for (int byte = range.firstByte; byte <= range.lastByte; ++byte)
            text += static_cast<char>(byte);
        const Screen screen = show(f, [&] { f.printText(0, 5, text.c_str(), range.glyphSet); });
        if (range.firstGlyph < 0) {
            EXPECT_EQ(inkBox(screen), Box{});
            continue;
        }
        const int n = static_cast<int>(text.size());
        std::vector<int> expected;
        for (int k = 0; k < n; ++k)
            expected.push_back(range.firstGlyph + k);
        EXPECT_EQ(inkBox(screen), (Box{0, 504, 11 * (n - 1) + 16, 16}));
        EXPECT_EQ(glyphsAlong(screen, 0, 504, n), expected);
    }
}

TEST_F(BitmapFontTest, BytesWithoutGlyphDoNotMoveThePen)
{
    const BitmapFont& f = loadedFont();
    // The literal is split before B because B would otherwise be read as another hex digit of the
    // escape. Only A and B have glyphs in set 0, so the ink is 11 + 16 = 27 wide.
    const Screen set0 = show(f, [&] { f.printText(1, 1, "A\x80\xff\x01\x1f\x9f" "B", 0); });
    EXPECT_EQ(inkBox(set0), (Box{11, 568, 27, 16}));
    EXPECT_EQ(glyphsAlong(set0, 11, 568, 2), (std::vector<int>{33, 34}));

    // In set 1 two of the odd bytes do draw: 0xa0 is glyph 0 and 0x01 is glyph 97. With A at 65 +
    // 96 = 161 and B at 162 that makes four glyphs.
    const Screen set1 = show(f, [&] { f.printText(1, 1, "A\x80\x9f\xa0\x01" "B", 1); });
    EXPECT_EQ(inkBox(set1), (Box{11, 568, 11 * 3 + 16, 16}));
    EXPECT_EQ(glyphsAlong(set1, 11, 568, 4), (std::vector<int>{161, 0, 97, 162}));
}

TEST_F(BitmapFontTest, GlyphSetsAboveOneDrawAsOne)
{
    const BitmapFont& f = loadedFont();
    // The bytes 0x01, 0x1f, 0xa0 and 0xff have glyphs in set 1 but none in set 0, so falling back
    // to set 0 would change the picture.
    const char* text = "Set \x01\x1f\xa0\xff~";
    const Screen one = show(f, [&] { f.printText(3, 4, text, 1); });
    // Two blank screens would also be equal, so the reference has to show some ink first.
    ASSERT_NE(inkBox(one), Box{});
    // Wrapped in EXPECT_TRUE because EXPECT_EQ would try to print vectors of 1,440,000 bytes on a
    // failure.
    for (int glyphSet : {2, 7, 255})
        EXPECT_TRUE(show(f, [&] { f.printText(3, 4, text, glyphSet); }).rgb == one.rgb) << "glyph set " << glyphSet;
}

TEST_F(BitmapFontTest, ScaledPrintStartsAtTheSamePoint)
{
    const BitmapFont& f = loadedFont();
    const Screen plain = show(f, [&] { f.printText(3, 2, "ABCDE", 0); });
    // Scaling must work from the text's own start: about the window's corner, x would move from 33
    // to 26.4.
    const Screen scaled = show(f, [&] { f.printTextScaled(3, 2, "ABCDE", 0, 0.8f, 1.0f); });
    EXPECT_EQ(inkBox(plain), (Box{33, 552, 60, 16}));
    // Glyphs 12.8 wide, 8.8 apart: 33 + 4 * 8.8 + 12.8 = 81.
    EXPECT_EQ(inkBox(scaled), (Box{33, 552, 48, 16}));
    for (int k = 0; k < 5; ++k) {
        // For k = 4 this is 33 + 41 = 74: glyph 3 ends at 72.2 and glyph 4 reaches from 68.2 to
        // 81.
        const int x = 33 + static_cast<int>(8.8f * static_cast<float>(k) + 6.0f); // only glyph k lies here
        EXPECT_EQ(scaled.glyphAt(x, 563), 'A' - 32 + k) << "glyph " << k;
    }

    const Screen tall = show(f, [&] { f.printTextScaled(3, 2, "A", 1, 1.0f, 2.0f); });
    // The extra height grows upwards; the lower edge stays at 584 - 2 * 16 = 552.
    EXPECT_EQ(inkBox(tall), (Box{33, 552, 16, 32}));
}

TEST_F(BitmapFontTest, TextBlendPaintsTheTexelOverThePicture)
{
    const BitmapFont& f = loadedFont();
    // A grey background, because over black the blend's second term would vanish and a wrong
    // factor would not show.
    glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    f.beginText();
    f.printText(0, 0, "A", 0);
    f.endText();
    const std::vector<uint8_t> rgb = readBackBufferRGB(3, 596, 1, 1); // top-left quarter of the glyph
    const int glyph = 'A' - 32;
    const int texel[3] = {testRed(glyph, true), testGreen(glyph), topBlue};
    for (int channel = 0; channel < 3; ++channel) {
        const double s = texel[channel] / 255.0;
        // For red, s is 20 / 255, so the result is 20 + 128 * 235 / 255, about 138. The tolerance
        // of 2 allows for 0.5 being stored as 127 or 128 and for rounding in the blend.
        const double expected = 255.0 * (s + (128.0 / 255.0) * (1.0 - s)); // s + d (1 - s)
        EXPECT_NEAR(rgb[channel], expected, 2.0) << "channel " << channel;
    }
}

TEST_F(BitmapFontTest, BeginAndEndTextSetAndRestoreTheirState)
{
    const BitmapFont& f = loadedFont();
    // Matrices as the 3D view leaves them: text must not depend on them.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.5f, -2.0f, -7.0f);
    glRotatef(30.0f, 1.0f, 2.0f, 3.0f);
    std::array<GLdouble, 16> projection{}, modelView{};
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.data());
    // No texture and no blending, the opposite of what beginText has to set, so its checks cannot
    // pass on state left from before.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    f.beginText();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint source = 0, destination = 0, texture = 0, minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_COLOR);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_NE(texture, 0) << "the font texture is not bound";
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_CLAMP);
    EXPECT_EQ(wrapT, GL_CLAMP);
    f.printText(0, 0, "A", 0);
    f.endText();

    const Screen screen{readBackBufferRGB(0, 0, screenWidth, screenHeight)};
    // The usual place for column 0, row 0, although a perspective projection and a rotated view
    // were loaded when the text began.
    EXPECT_EQ(inkBox(screen), (Box{0, 584, 16, 16}));
    std::array<GLdouble, 16> projectionAfter{}, modelViewAfter{};
    glGetDoublev(GL_PROJECTION_MATRIX, projectionAfter.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelViewAfter.data());
    // Compared without tolerance: the matrices have to come back as they were, not nearly so.
    EXPECT_EQ(projectionAfter, projection);
    EXPECT_EQ(modelViewAfter, modelView);
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA) << "the blend function stays as the text set it";
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_COLOR);
}

// How many of the first names OpenGL reports in use, by glIsList or glIsTexture.
int countNamesInUse(decltype(&glIsList) isInUse)
{
    // Counts from 1 because 0 is never the name of a list or texture; names above 4096 are not
    // seen. The parameter's type comes from glIsList, whose signature glIsTexture shares.
    int count = 0;
    for (GLuint name = 1; name <= 4096; ++name)
        count += isInUse(name) ? 1 : 0;
    return count;
}

int countDisplayLists() { return countNamesInUse(glIsList); }

TEST_F(BitmapFontTest, OwnsItsListsAndTextureUntilDestroyed)
{
    // Starting from none lets the counts below be absolute: 256 lists, one for each cell of the 16
    // x 16 picture.
    ASSERT_EQ(countDisplayLists(), 0);
    GLint texture = 0;
    {
        const BitmapFont& f = loadedFont();
        EXPECT_EQ(countDisplayLists(), 256);
        f.beginText();
        // The test learns the texture's name by asking what is bound while the font's text state
        // is active.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        f.endText();
        EXPECT_TRUE(glIsTexture(static_cast<GLuint>(texture)));
        // Destroys the font while the context can still be asked about its names. f refers to
        // nothing from here on, so the block ends.
        font.reset();
    }
    EXPECT_EQ(countDisplayLists(), 0);
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(texture)));
}

TEST_F(BitmapFontTest, UnreadablePictureShowsTheMessageAndSetsTheFlag)
{
    const std::string notABitmap = ScratchFolder::write("not_a_bitmap.bmp", "width=800\n");

    // One path has no file behind it, the other a file that is not a bitmap; both must fail in the
    // same way.
    for (const std::string& path : {std::string("data/no_such_font.bmp"), notABitmap}) {
        SCOPED_TRACE(path);
        script.messageBoxes.clear();
        bool errorFlag = false;
        {
            // Textures are compared with the count before loading, so the check does not assume
            // that there were none.
            const int texturesBefore = countNamesInUse(glIsTexture);
            BitmapFont failed(path.c_str(), errorFlag);
            EXPECT_TRUE(errorFlag);
            EXPECT_EQ(countDisplayLists(), 0);
            EXPECT_EQ(countNamesInUse(glIsTexture), texturesBefore);
        }
        // Counted after the failed font is destroyed, so a second message from its destructor
        // would show too.
        ASSERT_EQ(script.messageBoxes.size(), 1u);
        EXPECT_EQ(script.messageBoxes[0].text, "Chyba načítania obrázka.");
        EXPECT_EQ(script.messageBoxes[0].caption, path);
        EXPECT_EQ(script.messageBoxes[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(script.messageBoxes[0].icon, MessageIcon::Error);
    }
    std::remove(notABitmap.c_str());

    // A font that loads clears a flag left set by an earlier failure.
    bool errorFlag = true;
    BitmapFont loaded(fontPath.c_str(), errorFlag);
    EXPECT_FALSE(errorFlag);
}

// The shipped picture: white glyphs on black in the two glyph sets, each
// glyph inside the part of its cell that neighbouring characters leave free.
TEST(FontPicture, HoldsBothGlyphSetsInsideTheirCells)
{
    const std::unique_ptr<ImageRGB> image = loadBmpImage(GHOSTTRAIL_SOURCE_DIR "/data/font.bmp");
    ASSERT_NE(image, nullptr);
    // The lambdas below index the pixels by a fixed width of 256, so a picture of another size has
    // to stop the test here.
    ASSERT_EQ(image->width, 256);
    ASSERT_EQ(image->height, 256);
    // Image rows run from the bottom of the picture.
    auto grey = [&](int glyph, int column, int rowFromTop) {
        // Glyph 33, column 3, row 2 from the top gives x = 16 + 3 = 19 and y = 255 - (32 + 2) =
        // 221.
        const int x = (glyph % 16) * 16 + column;
        const int y = 255 - ((glyph / 16) * 16 + rowFromTop);
        const uint8_t* p = &image->pixels[(static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 3];
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "glyph " << glyph << " is not grey";
        return static_cast<int>(p[0]);
    };
    auto inkOf = [&](int glyph) {
        // The sum of grey values over the cell, at most 256 * 255 = 65,280, so faint pixels count
        // for less than white ones.
        int ink = 0;
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column)
                ink += grey(glyph, column, row);
        return ink;
    };
    for (int glyph = 0; glyph < 256; ++glyph) {
        // Ink may lie in columns 1 to 10 and rows 1 to 14. Characters advance by 11, so columns 11
        // to 15 fall under the next glyph's square.
        int inkOutside = 0;
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column)
                if (column < 1 || column > 10 || row < 1 || row > 14)
                    inkOutside += grey(glyph, column, row);
        EXPECT_EQ(inkOutside, 0) << "glyph " << glyph << " reaches out of its box";

        // Both sets follow the same character order: glyphs 33 and 161 both give 65, the letter A.
        const int character = glyph % 128 + 32;
        // Space, code 127 and the last 32 cells of each set must be black. The threshold of 765
        // for the others is the ink of three white pixels.
        const bool printable = glyph % 128 < 96 && character > 32 && character < 127;
        if (printable)
            EXPECT_GT(inkOf(glyph), 255 * 3) << "glyph " << glyph << " is (nearly) empty";
        else
            EXPECT_EQ(inkOf(glyph), 0) << "glyph " << glyph << " should be black";
    }

    // Glyph set 1 is the bold style: clearly heavier, letter by letter.
    int regularInk = 0;
    int boldInk = 0;
    for (int character = '0'; character <= 'z'; ++character) {
        // The codes from 0 to z include punctuation between the digits and the letters, which is
        // skipped here.
        if (!std::isalnum(character))
            continue;
        const int regular = inkOf(character - 32);
        const int bold = inkOf(character - 32 + 128);
        // Each character must gain more than a tenth, and all together more than a quarter. The
        // multiplication comes first because 11 / 10 alone would be 1 in integers.
        EXPECT_GT(bold, regular * 11 / 10) << "glyph set 1 is not bolder at " << static_cast<char>(character);
        regularInk += regular;
        boldInk += bold;
    }
    EXPECT_GT(boldInk, regularInk * 5 / 4);
}

} // namespace
