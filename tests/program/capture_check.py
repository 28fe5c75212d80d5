#!/usr/bin/python3
"""Checks on the program's screen captures, for the tests in this folder.

    capture_check.py size WIDTH HEIGHT CAPTURE...  each file holds exactly that picture
    capture_check.py lit REGION CAPTURE...         something is drawn in the region
    capture_check.py dark REGION CAPTURE...        nothing is drawn there
    capture_check.py same REGION A B               the region looks the same in both
    capture_check.py differ REGION A B             it looks different
    capture_check.py shaded REGION PLAIN SHADED    SHADED is PLAIN at 40 % brightness there
    capture_check.py sharper A B                   A's picture has many more hard edges than B's
    capture_check.py sparser A B                   A's picture covers far fewer pixels than B's
    capture_check.py blue CAPTURE                  the sides' blue texture shows in the picture
    capture_check.py no_blue CAPTURE               it does not

Captures are given by name without .raw. All but size take 800 x 600
captures, whose pixels are the overlay's own text space: the status rows
and the mode's label at the top, the help panel over most of the rest.
"""

import os
import statistics
import sys

from PIL import Image, ImageChops

WIDTH, HEIGHT = 800, 600

# Left, top, right, bottom in pixels, top row 0. Text rows are 16 pixels
# high and text columns 11 wide.
REGIONS = {
    "status": (0, 0, 440, 48),  # the three status rows
    "blend": (220, 0, 440, 16),  # the blend factor or the pass count
    "rows2and3": (0, 16, 440, 48),  # the copy time and the texture size
    "texture_size": (0, 32, 440, 48),
    "label": (440, 0, WIDTH, 16),  # the blur mode's name
    "picture": (0, 48, WIDTH, HEIGHT),  # everything below the status rows
    "panel": (90, 60, 790, 490),  # inside the help panel
}

# A pixel counts as drawn when a channel is above this; two pixels differ
# when a channel differs by more than it.
DRAWN = 24
# A region differs when more than this share of its pixels do.
SHARE = 0.002


def fail(message):
    print(f"capture_check: {message}", file=sys.stderr)
    sys.exit(1)


def load(name):
    with open(name + ".raw", "rb") as capture:
        pixels = capture.read()
    if len(pixels) != WIDTH * HEIGHT * 3:
        fail(f"{name}: {len(pixels)} bytes is no {WIDTH} x {HEIGHT} capture")
    return Image.frombytes("RGB", (WIDTH, HEIGHT), pixels)


def brightness(image):
    """The brightest channel of each pixel."""
    red, green, blue = image.split()
    return ImageChops.lighter(ImageChops.lighter(red, green), blue)


def share_above(grey, threshold):
    histogram = grey.histogram()
    return sum(histogram[threshold + 1:]) / (grey.width * grey.height)


def region(name, capture):
    return load(capture).crop(REGIONS[name])


def drawn_share(name, capture):
    return share_above(brightness(region(name, capture)), DRAWN)


def differing_share(name, first, second):
    return share_above(brightness(ImageChops.difference(region(name, first), region(name, second))), DRAWN)


def hard_edges(capture):
    """The share of horizontal neighbours in the picture that differ sharply,
    as the edges of a model drawn at full resolution do."""
    grey = region("picture", capture).convert("L")
    left = grey.crop((0, 0, grey.width - 1, grey.height))
    right = grey.crop((1, 0, grey.width, grey.height))
    return share_above(ImageChops.difference(left, right), 48)


def check_size(width, height, *captures):
    expected = int(width) * int(height) * 3
    for capture in captures:
        size = os.path.getsize(capture + ".raw")
        if size != expected:
            fail(f"{capture}: {size} bytes, not the {width} x {height} x 3 = {expected} of the settings")


def check_lit(name, *captures):
    for capture in captures:
        share = drawn_share(name, capture)
        if share < 0.01:
            fail(f"{capture}: nothing drawn in {name} ({share:.2%} of its pixels)")


def check_dark(name, *captures):
    for capture in captures:
        share = drawn_share(name, capture)
        if share > 0.001:
            fail(f"{capture}: {name} should be empty, but {share:.2%} of its pixels are drawn")


def check_same(name, first, second):
    share = differing_share(name, first, second)
    if share > SHARE:
        fail(f"{first} and {second}: {name} should look the same, but {share:.2%} of its pixels differ")


def check_differ(name, first, second):
    share = differing_share(name, first, second)
    if share <= SHARE:
        fail(f"{first} and {second}: {name} should differ, but only {share:.2%} of its pixels do")


def check_shaded(name, plain, shaded):
    # Over the pixels that were bright, most keep 40 % of their brightness;
    # the text printed on the panel is a minority.
    before = brightness(region(name, plain)).getdata()
    after = brightness(region(name, shaded)).getdata()
    ratios = [late / early for early, late in zip(before, after) if early >= 100]
    if len(ratios) < 1000:
        fail(f"{plain}: too little is bright under the panel to see a shade ({len(ratios)} pixels)")
    ratio = statistics.median(ratios)
    if not 0.35 <= ratio <= 0.45:
        fail(f"{shaded}: {name} keeps {ratio:.0%} of the brightness of {plain}, not 40 %")


def check_sharper(first, second):
    sharp, soft = hard_edges(first), hard_edges(second)
    if sharp < 2 * soft or sharp < 0.001:
        fail(f"{first} should have many more hard edges than {second}: {sharp:.4f} against {soft:.4f}")


def check_sparser(first, second):
    sparse, dense = drawn_share("picture", first), drawn_share("picture", second)
    if sparse > dense / 2:
        fail(f"{first} should cover far fewer pixels than {second}: {sparse:.2%} against {dense:.2%}")


def blue_share(capture):
    # Only the texture of the model's sides holds a deep blue (30, 50, 130).
    red, green, blue = region("picture", capture).split()
    bluer = ImageChops.darker(ImageChops.subtract(blue, red), ImageChops.subtract(blue, green))
    return share_above(bluer, 40)


def check_blue(capture):
    share = blue_share(capture)
    if share < 0.003:
        fail(f"{capture}: the sides' blue should show, but only {share:.2%} of the picture is blue")


def check_no_blue(capture):
    share = blue_share(capture)
    if share > 0.0005:
        fail(f"{capture}: the sides should be untextured, but {share:.2%} of the picture is blue")


CHECKS = {
    "size": check_size,
    "lit": check_lit,
    "dark": check_dark,
    "same": check_same,
    "differ": check_differ,
    "shaded": check_shaded,
    "sharper": check_sharper,
    "sparser": check_sparser,
    "blue": check_blue,
    "no_blue": check_no_blue,
}


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in CHECKS:
        fail(__doc__)
    name, *arguments = sys.argv[1:]
    if name in ("lit", "dark", "same", "differ", "shaded") and arguments[0] not in REGIONS:
        fail(f"no region {arguments[0]!r}; there are {', '.join(REGIONS)}")
    CHECKS[name](*arguments)


if __name__ == "__main__":
    main()
