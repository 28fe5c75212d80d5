#!/usr/bin/python3
"""Writes the program's model, data/6kriz.dxf, and the bitmaps of its layers.

The model is a three-dimensional cross: six arms along +-X, +-Y and +-Z out
of a small cubic hub. Each arm has an octagonal cross-section (a square with
bevelled corners), a 45-degree chamfer round its tip and a flat end cap with
the arm's number on it (opposite arms add up to 7, as on a die). It fits in
a sphere of radius 0.46 around the origin, so it fills the start view
(eye at z = 1.5, 45-degree field of view) without touching its edges.

Layers and what they carry:
    SIDES_BMP       flat sides of the arms: data/SIDES.BMP, 64 x 64, 8-bit palette,
                    a checkerboard with an arrow pointing to the arm's tip
    BANDS_BMP       bevels along the arms: data/BANDS.BMP, 45 x 60, 24-bit,
                    diagonal stripes (the sides are no powers of two: GLU scales it)
    RIM             the chamfer round each tip: no extension, drawn untextured
    CAP1_BMP ...    end caps: data/CAP1.BMP to data/CAP6.BMP, 64 x 64, 24-bit,
    CAP6_BMP        the digit standing upright with a bar beneath it
    (no layer)      the frame round each cap and the eight corners of the hub

Every face is written P0, P1, P2, P3 counter-clockwise seen from outside,
P0 at the bottom left of its picture, P1 bottom right, P2 top right and P3
top left (the program maps the bitmap's bottom row from P0 to P1); a
triangle repeats P2 as P3. Faces meet edge to edge, without T-junctions,
so the surface is closed; the generator checks that before writing.

The DXF file is AutoCAD R12 (AC1009): HEADER, TABLES with the line type and
the layers, an empty BLOCKS section, ENTITIES with one 3DFACE per face, no
handles. Group codes are padded to three columns, coordinates written as
'%.6f', layer names in capitals, the file names in data/ spelled alike.

Standard library only; run with Debian's python3 from anywhere:

    /usr/bin/python3 tools/make_model.py

Same bytes on every run: no dates, no randomness.
"""

import math
from pathlib import Path

import bmp_writer

DATA_DIR = Path(__file__).resolve().parent.parent / "data"
MODEL_FILE = "6kriz.dxf"

# Dimensions in model units. The hub is the cube |x|, |y|, |z| <= ARM_HALF_WIDTH;
# each arm continues that square, its corners cut by BEVEL along each side.
ARM_HALF_WIDTH = 0.10
BEVEL = 0.035
TIP_CHAMFER = 0.03
ARM_LENGTH = 0.45  # from the origin to the end cap
ROWS_PER_ARM = 5  # faces along each side of an arm, about square ones

SIDES_LAYER = "SIDES_BMP"
BANDS_LAYER = "BANDS_BMP"
RIM_LAYER = "RIM"
NO_LAYER = None

# Arm direction, the up direction of its cap's digit, and the digit.
ARMS = [
    ((0, 0, 1), (0, 1, 0), 1),
    ((1, 0, 0), (0, 1, 0), 2),
    ((0, 1, 0), (0, 0, -1), 3),
    ((0, -1, 0), (0, 0, 1), 4),
    ((-1, 0, 0), (0, 1, 0), 5),
    ((0, 0, -1), (0, 1, 0), 6),
]


def cap_layer(digit):
    return f"CAP{digit}_BMP"


# Layer table of the DXF file, in the order the faces use them, with the
# AutoCAD colour each gets in other viewers. "0" is the layer every DXF has;
# faces written without a layer name belong to it.
LAYER_COLOURS = [("0", 7), (SIDES_LAYER, 5), (BANDS_LAYER, 2), (RIM_LAYER, 9)] + \
                [(cap_layer(digit), 1) for _, _, digit in ARMS]


# --- vectors ---------------------------------------------------------------

def add(*vectors):
    return tuple(sum(components) for components in zip(*vectors))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale(vector, factor):
    return tuple(factor * x for x in vector)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


# --- geometry --------------------------------------------------------------

def cross_section(half_width, bevel):
    """The arm's octagon in its (u, v) plane, counter-clockwise seen from the tip.

    Twelve points: the eight corners and the middle of each flat side, so that
    a flat side is two faces wide and a bevel one. The edge from point i to
    i + 1 is a bevel when i % 3 == 2."""
    a, b = half_width, half_width - bevel
    return [(a, -b), (a, 0), (a, b), (b, a), (0, a), (-b, a),
            (-a, b), (-a, 0), (-a, -b), (-b, -a), (0, -a), (b, -a)]


def is_bevel(edge):
    return edge % 3 == 2


def chamfered(half_width, bevel, depth):
    """Half-width and bevel of the octagon whose every side lies depth further in."""
    return half_width - depth, bevel - depth * (2 - math.sqrt(2))


def arm_faces(direction, up, digit):
    """The faces of one arm: its sides, the chamfer round its tip and its end cap."""
    side = cross(up, direction)  # with up this spans the cross-section; side x up = direction

    def point(along, uv):
        return add(scale(direction, along), scale(side, uv[0]), scale(up, uv[1]))

    faces = []
    ring = cross_section(ARM_HALF_WIDTH, BEVEL)
    tip_start = ARM_LENGTH - TIP_CHAMFER
    stations = [ARM_HALF_WIDTH + (tip_start - ARM_HALF_WIDTH) * row / ROWS_PER_ARM
                for row in range(ROWS_PER_ARM + 1)]
    # Sides: the picture's up runs along the arm towards its tip.
    for edge, (p, q) in enumerate(zip(ring, ring[1:] + ring[:1])):
        layer = BANDS_LAYER if is_bevel(edge) else SIDES_LAYER
        for near, far in zip(stations, stations[1:]):
            faces.append((layer, [point(near, p), point(near, q), point(far, q), point(far, p)]))
    # The chamfer round the tip, from the arm's octagon to the cap's.
    cap_half_width, cap_bevel = chamfered(ARM_HALF_WIDTH, BEVEL, TIP_CHAMFER)
    cap_ring = cross_section(cap_half_width, cap_bevel)
    for p, q, p_cap, q_cap in zip(ring, ring[1:] + ring[:1], cap_ring, cap_ring[1:] + cap_ring[:1]):
        faces.append((RIM_LAYER, [point(tip_start, p), point(tip_start, q),
                                  point(ARM_LENGTH, q_cap), point(ARM_LENGTH, p_cap)]))
    # The cap: a square carrying the digit, framed by quads and triangles
    # that meet the chamfer's twelve edges.
    a, b = cap_half_width, cap_half_width - cap_bevel
    faces.append((cap_layer(digit), [point(ARM_LENGTH, uv) for uv in [(-b, -b), (b, -b), (b, b), (-b, b)]]))
    frame = [[(b, -b), (a, -b), (a, 0), (b, b)],
             [(b, b), (a, 0), (a, b), (a, b)],
             [(b, b), (a, b), (b, a), (b, a)]]
    for quarter in range(4):
        for corners in frame:
            for _ in range(quarter):
                corners = [(-v, u) for u, v in corners]  # a quarter turn about the arm
            faces.append((NO_LAYER, [point(ARM_LENGTH, uv) for uv in corners]))
    return faces


def hub_corner_faces():
    """The eight triangles left between the bevels of three arms at the hub's corners."""
    a, b = ARM_HALF_WIDTH, ARM_HALF_WIDTH - BEVEL
    faces = []
    for sx in (1, -1):
        for sy in (1, -1):
            for sz in (1, -1):
                corners = [(sx * a, sy * a, sz * b), (sx * a, sy * b, sz * a), (sx * b, sy * a, sz * a)]
                if dot(face_normal(corners), (sx, sy, sz)) < 0:
                    corners.reverse()
                faces.append((NO_LAYER, corners + corners[2:]))
    return faces


def face_normal(corners):
    """(P1 - P0) x (P2 - P1), the normal the program gives the face, unnormalised."""
    return cross(sub(corners[1], corners[0]), sub(corners[2], corners[1]))


def cross_faces():
    """Every face of the model as (layer name or None, [P0, P1, P2, P3]), grouped by layer."""
    faces = [face for arm in ARMS for face in arm_faces(*arm)] + hub_corner_faces()
    order = [name for name, _ in LAYER_COLOURS[1:]] + [NO_LAYER]
    return sorted(faces, key=lambda face: order.index(face[0]))


def number(value):
    text = "%.6f" % value
    return "0.000000" if text == "-0.000000" else text


def check_surface(faces):
    """Stops the generator unless every face is planar and faces outward and the
    surface is closed: each edge, as written, is met by one edge running the
    other way."""
    edges = {}
    for layer, corners in faces:
        normal = face_normal(corners)
        length = math.sqrt(dot(normal, normal))
        centre = scale(add(*corners), 0.25)
        if length == 0 or dot(normal, centre) <= 0:
            raise SystemExit(f"a face of layer {layer} does not face outward: {corners}")
        if abs(dot(normal, sub(corners[3], corners[0]))) > 1e-9 * length:
            raise SystemExit(f"a face of layer {layer} is not planar: {corners}")
        written = [tuple(number(x) for x in corner) for corner in corners]
        for start, end in zip(written, written[1:] + written[:1]):
            if start != end:
                edges[(start, end)] = edges.get((start, end), 0) + 1
    for (start, end), count in edges.items():
        if count != 1 or edges.get((end, start)) != 1:
            raise SystemExit(f"the surface is open or folded at the edge {start} - {end}")


def dxf_text(faces):
    lines = []

    def group(code, value):
        lines.append("%3d" % code)
        lines.append(value)

    def point(first_code, corner):
        for offset, value in zip((0, 10, 20), corner):
            group(first_code + offset, number(value))

    low = tuple(min(corner[axis] for _, corners in faces for corner in corners) for axis in range(3))
    high = tuple(max(corner[axis] for _, corners in faces for corner in corners) for axis in range(3))
    group(0, "SECTION")
    group(2, "HEADER")
    group(9, "$ACADVER")
    group(1, "AC1009")
    group(9, "$EXTMIN")
    point(10, low)
    group(9, "$EXTMAX")
    point(10, high)
    group(0, "ENDSEC")

    group(0, "SECTION")
    group(2, "TABLES")
    group(0, "TABLE")
    group(2, "LTYPE")
    group(70, "1")
    group(0, "LTYPE")
    group(2, "CONTINUOUS")
    group(70, "0")
    group(3, "Solid line")
    group(72, "65")
    group(73, "0")
    group(40, number(0))
    group(0, "ENDTAB")
    group(0, "TABLE")
    group(2, "LAYER")
    group(70, str(len(LAYER_COLOURS)))
    for name, colour in LAYER_COLOURS:
        group(0, "LAYER")
        group(2, name)
        group(70, "0")
        group(62, str(colour))
        group(6, "CONTINUOUS")
    group(0, "ENDTAB")
    group(0, "ENDSEC")

    group(0, "SECTION")
    group(2, "BLOCKS")
    group(0, "ENDSEC")

    group(0, "SECTION")
    group(2, "ENTITIES")
    for layer, corners in faces:
        group(0, "3DFACE")
        if layer is not None:
            group(8, layer)
        for index, corner in enumerate(corners):
            point(10 + index, corner)
    group(0, "ENDSEC")
    group(0, "EOF")
    return "".join(line + "\n" for line in lines)


# --- layer pictures --------------------------------------------------------

def sides_picture():
    """64 x 64 palette indices: a checkerboard of 32-pixel cells that runs on
    across neighbouring faces, with an outlined arrow pointing up."""
    size, cell = 64, 32
    outline, light, dark, arrow = range(4)

    def in_arrow(x, y):
        cx, cy = x + 0.5, y + 0.5
        head = 10 <= cy <= 30 and abs(cx - 32) <= 16 * (cy - 10) / 20
        shaft = 30 <= cy <= 54 and abs(cx - 32) <= 6
        return head or shaft

    def index(x, y):
        if in_arrow(x, y):
            return arrow
        if any(in_arrow(x + dx, y + dy) for dx in range(-2, 3) for dy in range(-2, 3)):
            return outline
        return light if (x // cell + y // cell) % 2 == 0 else dark

    palette = [(16, 16, 16), (240, 240, 230), (30, 50, 130), (230, 57, 70)]
    return [[index(x, y) for x in range(size)] for y in range(size)], palette


def bands_picture():
    """45 x 60 RGB: diagonal yellow and black bands 10 pixels wide, which run on
    from one face to the next along the arm (60 is a whole number of periods)."""
    width, height = 45, 60
    colours = [(250, 200, 20), (25, 25, 25)]
    return [[colours[((x + height - 1 - y) // 10) % 2] for x in range(width)] for y in range(height)]


# Digits 1 to 6, 5 x 7 cells, top row first.
DIGIT_GLYPHS = {
    1: ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    2: [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    3: ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    4: ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    5: ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    6: ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
}
CAP_COLOURS = {1: (200, 20, 35), 2: (30, 80, 215), 3: (20, 130, 60),
               4: (125, 35, 205), 5: (195, 65, 10), 6: (15, 120, 110)}


def cap_picture(digit):
    """64 x 64 RGB: the digit in white with a shadow, a bar beneath it, on the
    arm's colour inside a dark frame."""
    size, frame, pixel, left, top = 64, 3, 6, 17, 7
    glyph = DIGIT_GLYPHS[digit]
    white, shadow = (255, 255, 255), (20, 20, 20)

    def ink(x, y):
        column, row = (x - left) // pixel, (y - top) // pixel
        if x >= left and y >= top and column < 5 and row < 7:
            return glyph[row][column] == "#"
        return left <= x < left + 5 * pixel and 52 <= y < 57  # the bar beneath

    def colour(x, y):
        if min(x, y, size - 1 - x, size - 1 - y) < frame:
            return shadow
        if ink(x, y):
            return white
        if ink(x - 2, y - 2):
            return shadow
        return CAP_COLOURS[digit]

    return [[colour(x, y) for x in range(size)] for y in range(size)]


def main():
    faces = cross_faces()
    check_surface(faces)
    DATA_DIR.mkdir(exist_ok=True)
    with open(DATA_DIR / MODEL_FILE, "w", newline="\n") as file:
        file.write(dxf_text(faces))
    sides, palette = sides_picture()
    bmp_writer.write_file(DATA_DIR / "SIDES.BMP", bmp_writer.bmp8_bytes(sides, palette))
    bmp_writer.write_file(DATA_DIR / "BANDS.BMP", bmp_writer.bmp24_bytes(bands_picture()))
    for _, _, digit in ARMS:
        bmp_writer.write_file(DATA_DIR / f"CAP{digit}.BMP", bmp_writer.bmp24_bytes(cap_picture(digit)))
    radius = max(math.sqrt(dot(corner, corner)) for _, corners in faces for corner in corners)
    print(f"{MODEL_FILE}: {len(faces)} faces within radius {radius:.4f}")


if __name__ == "__main__":
    main()
