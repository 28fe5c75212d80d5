#include "support/bitmap_font.h"

#include <cstring>

#include "image/image.h"
#include "platform/gl.h"
#include "platform/message_box.h"

namespace {

constexpr int glyphCount = 256;
constexpr int cellsPerSide = 16;
constexpr GLint glyphSize = 16;    // text-space units, square
constexpr GLfloat penAdvance = 11; // text-space units per character
constexpr int32_t columnWidth = 11;
constexpr int32_t rowHeight = 16;
constexpr int32_t topRowBottom = 584;
// Characters below 32 have no glyph; set 1 starts 128 glyphs after set 0.
constexpr GLuint firstCharacter = 32;
constexpr GLuint secondSetOffset = 128;

// One quad showing the glyph's cell, followed by the pen advance.
void compileGlyph(GLuint list, int glyph)
{
    constexpr float cell = 1.0f / cellsPerSide;
    const float u = static_cast<float>(glyph % cellsPerSide) * cell;
    const float v = 1.0f - static_cast<float>(glyph / cellsPerSide) * cell; // top edge of the cell

    glNewList(list, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(u, v - cell);
    glVertex2i(0, 0);
    glTexCoord2f(u + cell, v - cell);
    glVertex2i(glyphSize, 0);
    glTexCoord2f(u + cell, v);
    glVertex2i(glyphSize, glyphSize);
    glTexCoord2f(u, v);
    glVertex2i(0, glyphSize);
    glEnd();
    glTranslatef(penAdvance, 0.0f, 0.0f);
    glEndList();
}

} // namespace

bool loadFontTexture(const char* path, uint32_t* texture)
{
    const std::unique_ptr<ImageRGB> image = loadBmpImage(path);
    if (!image) {
        showMessageBox("Chyba načítania obrázka.", path ? path : "", MessageButtons::Ok, MessageIcon::Error);
        return false;
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    *texture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // The image's first row is the bottom of the picture: texture row t = 0.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    return true;
}

BitmapFont::BitmapFont(const char* path, bool& errorFlag)
{
    const bool loaded = loadFontTexture(path, &texture);
    errorFlag = !loaded;
    if (!loaded)
        return;

    listBase = glGenLists(glyphCount);
    for (int glyph = 0; glyph < glyphCount; ++glyph)
        compileGlyph(listBase + static_cast<GLuint>(glyph), glyph);
}

BitmapFont::~BitmapFont()
{
    if (listBase != 0)
        glDeleteLists(listBase, glyphCount);
    if (texture != 0) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
}

void BitmapFont::beginText() const
{
    // Black texels leave the picture as it is, white ones paint over it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void BitmapFont::endText() const
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void BitmapFont::printText(int32_t column, int32_t row, const char* text, int glyphSet) const
{
    placeString(column, row);
    callGlyphs(text, glyphSet);
}

void BitmapFont::printTextScaled(int32_t column, int32_t row, const char* text, int glyphSet, float scaleX,
                                 float scaleY) const
{
    placeString(column, row);
    glScalef(scaleX, scaleY, 1.0f);
    callGlyphs(text, glyphSet);
}

void BitmapFont::placeString(int32_t column, int32_t row) const
{
    // Whole text-space units, computed wide so no column or row overflows.
    const int64_t x = int64_t{columnWidth} * column;
    const int64_t y = topRowBottom - int64_t{rowHeight} * row;
    glLoadIdentity();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

void BitmapFont::callGlyphs(const char* text, int glyphSet) const
{
    if (!text)
        return;
    // Each byte is a signed offset from the base: in set 0 bytes from 128 up
    // and control characters fall below the font's lists; in set 1 bytes from
    // 160 up reach back to set 0 and control characters land on glyphs 97 to 127.
    glListBase(listBase - firstCharacter + (glyphSet > 0 ? secondSetOffset : 0));
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_BYTE, text);
}
