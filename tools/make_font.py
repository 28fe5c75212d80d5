#!/usr/bin/python3
"""Renders data/font.bmp, the font picture of the program's bitmap font.

The picture is 256 x 256 pixels, 16 x 16 cells of 16 x 16 pixels, white
glyphs on black, a 24-bit BMP without alpha. Glyph i lies in column i mod 16
and row i div 16, counted from the top left. Glyph set 0 holds the characters
32 to 127 as glyphs 0 to 95 (rows 0 to 5) in DejaVu Sans Mono; glyph set 1
holds the same characters as glyphs 128 to 223 (rows 8 to 13) in DejaVu Sans
Mono Bold. All other cells stay black.

The program draws each cell as a 16 x 16 unit square and advances the pen 11
units per character, in a text space of 800 x 600 units, so at 800 x 600 one
cell pixel is one screen pixel. Every glyph therefore keeps its ink inside
the columns 1 to 10 of its cell, clear of the neighbouring characters, and
inside the rows 1 to 14, so that linear filtering of a stretched picture
never draws in a border texel of the next cell.

Run with Debian's python3 and python3-pil (PIL renders with FreeType);
the fonts come from fonts-dejavu-core, licence in tools/FONT-LICENSE.txt:

    /usr/bin/python3 tools/make_font.py [output path, default data/font.bmp]

The output depends only on the fonts and the FreeType build: no dates, no
randomness.
"""

import struct
import sys

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
GLYPH_SETS = [
    (0, FONT_DIR + "DejaVuSansMono.ttf"),
    (128, FONT_DIR + "DejaVuSansMono-Bold.ttf"),
]
FIRST_CHARACTER = 32
LAST_CHARACTER = 127  # DEL: has no shape, its cell stays black

PICTURE_SIZE = 256
CELLS_PER_SIDE = 16
CELL = PICTURE_SIZE // CELLS_PER_SIDE
PEN_ADVANCE = 11
FONT_PIXELS = 14
BASELINE = 12  # cell row on which the glyphs stand, counted from the top
INK_COLUMNS = (1, PEN_ADVANCE - 1)  # first and last column ink may use
INK_ROWS = (1, CELL - 2)  # first and last row ink may use


def shift_into(low, high, allowed):
    """The shift that brings the span low..high (inclusive) inside allowed."""
    first, last = allowed
    if high - low > last - first:
        raise SystemExit(f"a glyph spans {high - low + 1} pixels, more than {last - first + 1}")
    if low < first:
        return first - low
    if high > last:
        return last - high
    return 0


def render_glyph(font, character):
    """The character as a CELL x CELL greyscale picture, or None if it has no ink."""
    # Centre the character's advance on the pen advance, then shift the ink
    # inside the allowed box where a glyph reaches out of it.
    left = round((PEN_ADVANCE - font.getlength(character)) / 2)
    scratch = Image.new("L", (3 * CELL, 3 * CELL), 0)
    ImageDraw.Draw(scratch).text((CELL + left, CELL + BASELINE), character, fill=255, font=font, anchor="ls")
    box = scratch.getbbox()
    if box is None:
        return None
    dx = shift_into(box[0] - CELL, box[2] - 1 - CELL, INK_COLUMNS)
    dy = shift_into(box[1] - CELL, box[3] - 1 - CELL, INK_ROWS)
    return scratch.crop((CELL - dx, CELL - dy, 2 * CELL - dx, 2 * CELL - dy))


def render_picture():
    picture = Image.new("L", (PICTURE_SIZE, PICTURE_SIZE), 0)
    for first_glyph, font_path in GLYPH_SETS:
        font = ImageFont.truetype(font_path, FONT_PIXELS)
        for character in range(FIRST_CHARACTER, LAST_CHARACTER):
            glyph = first_glyph + character - FIRST_CHARACTER
            cell = render_glyph(font, chr(character))
            if cell is not None:
                picture.paste(cell, ((glyph % CELLS_PER_SIDE) * CELL, (glyph // CELLS_PER_SIDE) * CELL))
    return picture


def bmp_bytes(picture):
    """A 24-bit uncompressed BMP of a greyscale picture, rows bottom-up."""
    width, height = picture.size
    row_size = (3 * width + 3) // 4 * 4
    pixels = picture.tobytes()
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for grey in pixels[y * width:(y + 1) * width]:
            row += bytes((grey, grey, grey))  # blue, green, red
        rows.append(bytes(row) + bytes(row_size - len(row)))
    image_size = row_size * height
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + image_size, 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    return file_header + info_header + b"".join(rows)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "data/font.bmp"
    with open(output, "wb") as file:
        file.write(bmp_bytes(render_picture()))


if __name__ == "__main__":
    main()
