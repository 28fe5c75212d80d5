#pragma once

#include <cstdint>

// Prints lines of 8-bit text over the picture from a font picture of 16 x 16
// glyph cells, one display list per glyph. Text lies in a text space 800
// units wide and 600 high, origin at the bottom left, stretched over the
// whole viewport: column c and row r start at (11 c, 584 - 16 r), row 0 at
// the top. Glyph set 0 is glyphs 0 to 95 (characters 32 to 127), glyph set 1
// glyphs 128 to 223 (the same characters in the second style).
class BitmapFont {
public:
    // Stores false into errorFlag when the font is ready and true when the
    // picture could not be loaded (after a message box); a failed font owns
    // no lists and no texture.
    BitmapFont(const char* path, bool& errorFlag);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Expects texturing on, lighting off, filled polygons, the text colour set
    // and the model-view matrix current. Every beginText() needs its
    // endText() in the same frame: both matrix stacks are pushed.
    void beginText() const;
    void endText() const;

    // Text is NUL-terminated; each byte is a signed offset into the glyph set
    // (glyph set 1 for any value above 0).
    void printText(int32_t column, int32_t row, const char* text, int glyphSet) const;
    // The same with glyphs and pen advance scaled about the string's start.
    void printTextScaled(int32_t column, int32_t row, const char* text, int glyphSet, float scaleX,
                         float scaleY) const;

private:
    void placeString(int32_t column, int32_t row) const;
    void callGlyphs(const char* text, int glyphSet) const;

    uint32_t listBase = 0;
    uint32_t texture = 0;
};

// Loads the picture at path into a new linear-filtered, clamped RGB texture.
// On failure shows "Chyba načítania obrázka." with the path as caption and
// returns false, leaving texture untouched.
bool loadFontTexture(const char* path, uint32_t* texture);
