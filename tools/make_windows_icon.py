#!/usr/bin/python3
"""Writes app/ghosttrail.ico, the Windows program's icon, from data/icon.bmp.

The icon holds the window icon twice at 32 x 32: with 16 colours and with
256, each palette made for the picture by median cut, and every pixel
opaque. Windows picks the image that suits the display.

Standard library only; run with Debian's python3 from anywhere:

    /usr/bin/python3 tools/make_windows_icon.py

Same bytes on every run: no dates, no randomness.
"""

import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOURCE_FILE = ROOT / "data" / "icon.bmp"
ICON_FILE = ROOT / "app" / "ghosttrail.ico"
SIZE = 32


def read_bmp24(path):
    """The pixels of an uncompressed 24-bit bitmap as (r, g, b), top row first."""
    data = path.read_bytes()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if (width, abs(height), bits) != (SIZE, SIZE, 24):
        raise SystemExit(f"{path} must be {SIZE} x {SIZE} at 24 bits")
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        start = offset + y * row_bytes
        rows.append([(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x]) for x in range(width)])
    return rows[::-1] if height > 0 else rows


def median_cut(colours, count):
    """At most count colours standing for the given ones: the box of colours
    with the widest spread is halved at its median until there are count."""
    boxes = [sorted(set(colours))]

    def spread(box):
        return max(max(c[channel] for c in box) - min(c[channel] for c in box) for channel in range(3))

    while len(boxes) < count:
        widest = max(range(len(boxes)), key=lambda i: (spread(boxes[i]), -i))
        box = boxes[widest]
        if len(box) < 2:
            break
        channel = max(range(3), key=lambda ch: max(c[ch] for c in box) - min(c[ch] for c in box))
        box = sorted(box, key=lambda c: (c[channel], c))
        boxes[widest:widest + 1] = [box[:len(box) // 2], box[len(box) // 2:]]
    return [tuple(round(sum(c[channel] for c in box) / len(box)) for channel in range(3)) for box in boxes]


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: (sum((a - b) ** 2 for a, b in zip(palette[i], colour)), i))


def icon_image(rows, colour_count, bits):
    """One image of the icon: its header, palette, colour rows bottom-up and
    the all-opaque mask."""
    palette = median_cut([c for row in rows for c in row], colour_count)
    palette += [(0, 0, 0)] * (colour_count - len(palette))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, bits, 0, 0, 0, 0, colour_count, 0)
    quads = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    pixels_per_byte = 8 // bits
    colour_rows = b""
    for row in reversed(rows):
        indices = [nearest(palette, colour) for colour in row]
        packed = bytearray()
        for start in range(0, SIZE, pixels_per_byte):
            byte = 0
            for index in indices[start:start + pixels_per_byte]:
                byte = (byte << bits) | index
            packed.append(byte)
        colour_rows += bytes(packed) + b"\0" * (-len(packed) % 4)
    mask = b"\0" * (SIZE // 8 * SIZE)
    return header + quads + colour_rows + mask


def icon_bytes(rows):
    images = [(16, icon_image(rows, 16, 4)), (256, icon_image(rows, 256, 8))]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for colour_count, image in images:
        bits = 4 if colour_count == 16 else 8
        entries += struct.pack("<BBBBHHII", SIZE, SIZE, colour_count % 256, 0, 1, bits, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(image for _, image in images)


def main():
    ICON_FILE.write_bytes(icon_bytes(read_bmp24(SOURCE_FILE)))
    print(f"{ICON_FILE.relative_to(ROOT)}: 16 and 256 colours, {SIZE} x {SIZE}")


if __name__ == "__main__":
    main()
