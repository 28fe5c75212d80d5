"""Writes uncompressed Windows bitmaps: 24-bit true colour or 8-bit palette.

Both kinds get the 14-byte file header and the 40-byte BITMAPINFOHEADER,
rows bottom-up (positive height), each row padded to a multiple of 4 bytes.
Pictures are given top row first, as lists of rows, which is how the
generators draw them; the writer turns them over.
"""

import struct

FILE_HEADER_SIZE = 14
INFO_HEADER_SIZE = 40
PIXELS_PER_METRE = 2835  # 72 dots per inch


def _headers(width, height, bits, palette_entries, image_size):
    offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + 4 * palette_entries
    file_header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", INFO_HEADER_SIZE, width, height, 1, bits, 0, image_size,
                              PIXELS_PER_METRE, PIXELS_PER_METRE, palette_entries, 0)
    return file_header + info_header


def _padded(row):
    return bytes(row) + bytes(-len(row) % 4)


def _check_size(rows):
    height = len(rows)
    width = len(rows[0]) if rows else 0
    if width == 0 or any(len(row) != width for row in rows):
        raise ValueError("a picture needs rows of one non-zero length")
    return width, height


def bmp24_bytes(rows):
    """rows: top row first, each a list of (red, green, blue) tuples of 0..255."""
    width, height = _check_size(rows)
    body = b"".join(_padded(bytes(channel for red, green, blue in row for channel in (blue, green, red)))
                    for row in reversed(rows))
    return _headers(width, height, 24, 0, len(body)) + body


def bmp8_bytes(rows, palette):
    """rows: top row first, each a list of palette indices; palette: (red, green, blue) tuples."""
    width, height = _check_size(rows)
    if not 0 < len(palette) <= 256 or any(index >= len(palette) for row in rows for index in row):
        raise ValueError("every index needs a palette entry, and a palette holds at most 256")
    colours = b"".join(struct.pack("<BBBB", blue, green, red, 0) for red, green, blue in palette)
    body = b"".join(_padded(bytes(row)) for row in reversed(rows))
    return _headers(width, height, 8, len(palette), len(body)) + colours + body


def write_file(path, data):
    with open(path, "wb") as file:
        file.write(data)
