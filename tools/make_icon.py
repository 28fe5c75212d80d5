#!/usr/bin/python3
"""Writes data/icon.bmp, the program's window icon: 32 x 32 pixels, 24-bit.

The picture is the program's own model, the six-armed cross of
make_model.py, seen from a little above and to the side, flat-shaded in its
layers' colours on a dark background, with a fading trail of the positions
it turned through: the motion blur the program demonstrates, in one picture.
It is drawn four times larger with a depth buffer and averaged down, which
smooths its edges.

Standard library only; run with Debian's python3 from anywhere:

    /usr/bin/python3 tools/make_icon.py

Same bytes on every run: no dates, no randomness.
"""

import math

import bmp_writer
import make_model

ICON_FILE = make_model.DATA_DIR / "icon.bmp"
ICON_SIZE = 32
SUPERSAMPLING = 4
VIEW_RADIUS = 0.56  # model units from the centre to the icon's edge: room for the trail
BACKGROUND = (12, 16, 32)
LIGHT = (-0.35, 0.55, 0.76)  # towards the light, roughly unit length
AMBIENT = 0.3

TURN_DEGREES = 35  # about the vertical axis
TILT_DEGREES = 25  # towards the viewer, about X
SPIN_DEGREES = 0  # about the line of sight, where the trail comes from
TRAIL_STEP_DEGREES = 10  # of spin, between the positions of the trail
TRAIL_WEIGHTS = [0.5, 0.3, 0.15, 0.05]  # newest first; the sum stays below 1

LAYER_COLOURS = {make_model.SIDES_LAYER: (205, 212, 235), make_model.BANDS_LAYER: (250, 200, 20),
                 make_model.RIM_LAYER: (175, 175, 185), make_model.NO_LAYER: (120, 122, 135)}
LAYER_COLOURS.update({make_model.cap_layer(digit): colour for digit, colour in make_model.CAP_COLOURS.items()})


def rotation(spin_degrees):
    """The model's fixed turn about Y and tilt about X, then its spin about the
    line of sight, as a function on points."""
    turn, tilt, spin = (math.radians(angle) for angle in (TURN_DEGREES, TILT_DEGREES, spin_degrees))

    def rotate(point):
        x, y, z = point
        x, z = x * math.cos(turn) + z * math.sin(turn), -x * math.sin(turn) + z * math.cos(turn)
        y, z = y * math.cos(tilt) - z * math.sin(tilt), y * math.sin(tilt) + z * math.cos(tilt)
        x, y = x * math.cos(spin) - y * math.sin(spin), x * math.sin(spin) + y * math.cos(spin)
        return x, y, z

    return rotate


def render(faces, spin_degrees, size):
    """The faces turned and projected straight along -Z onto size x size pixels:
    a colour (or None where nothing is drawn) per pixel, top row first."""
    rotate = rotation(spin_degrees)
    pixels_per_unit = size / 2 / VIEW_RADIUS
    colours = [[None] * size for _ in range(size)]
    depths = [[-math.inf] * size for _ in range(size)]
    for layer, corners in faces:
        turned = [rotate(corner) for corner in corners]
        normal = make_model.face_normal(turned)
        length = math.sqrt(make_model.dot(normal, normal))
        if normal[2] <= 0:
            continue  # facing away
        brightness = AMBIENT + (1 - AMBIENT) * max(0.0, make_model.dot(normal, LIGHT) / length)
        colour = tuple(brightness * channel for channel in LAYER_COLOURS[layer])
        screen = [(size / 2 + x * pixels_per_unit, size / 2 - y * pixels_per_unit, z) for x, y, z in turned]
        for triangle in ((screen[0], screen[1], screen[2]), (screen[0], screen[2], screen[3])):
            fill_triangle(triangle, colour, colours, depths)
    return colours


def fill_triangle(triangle, colour, colours, depths):
    """Draws the pixels whose centres lie in the triangle and nearer than what is there."""
    (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = triangle
    area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
    if area == 0:
        return
    size = len(colours)
    for row in range(max(0, int(min(y0, y1, y2))), min(size, int(max(y0, y1, y2)) + 1)):
        for column in range(max(0, int(min(x0, x1, x2))), min(size, int(max(x0, x1, x2)) + 1)):
            x, y = column + 0.5, row + 0.5
            w0 = ((x1 - x) * (y2 - y) - (x2 - x) * (y1 - y)) / area
            w1 = ((x2 - x) * (y0 - y) - (x0 - x) * (y2 - y)) / area
            w2 = 1 - w0 - w1
            if min(w0, w1, w2) < 0:
                continue
            depth = w0 * z0 + w1 * z1 + w2 * z2
            if depth > depths[row][column]:
                depths[row][column] = depth
                colours[row][column] = colour


def icon_picture():
    faces = make_model.cross_faces()
    size = ICON_SIZE * SUPERSAMPLING
    current = render(faces, SPIN_DEGREES, size)
    trail = [render(faces, SPIN_DEGREES + TRAIL_STEP_DEGREES * (step + 1), size) for step in range(len(TRAIL_WEIGHTS))]

    def sample(row, column):
        if current[row][column] is not None:
            return current[row][column]
        colour = BACKGROUND
        for weight, picture in zip(TRAIL_WEIGHTS, trail):
            if picture[row][column] is not None:
                colour = tuple(c + weight * (p - b) for c, p, b in zip(colour, picture[row][column], BACKGROUND))
        return colour

    samples = [[sample(row, column) for column in range(size)] for row in range(size)]

    def pixel(row, column):
        block = [samples[row * SUPERSAMPLING + i][column * SUPERSAMPLING + j]
                 for i in range(SUPERSAMPLING) for j in range(SUPERSAMPLING)]
        return tuple(min(255, round(sum(channel) / len(block))) for channel in zip(*block))

    return [[pixel(row, column) for column in range(ICON_SIZE)] for row in range(ICON_SIZE)]


def main():
    make_model.DATA_DIR.mkdir(exist_ok=True)
    bmp_writer.write_file(ICON_FILE, bmp_writer.bmp24_bytes(icon_picture()))


if __name__ == "__main__":
    main()
