#!/usr/bin/python3
"""Turns a screen capture of the program (screen00.raw onward) into a PNG.

    capture_to_png.py WIDTH HEIGHT capture.raw [out.png]

A capture holds only the pixels: three bytes, red, green, blue, per pixel,
rows from the top. Its width and height are the ones data/init.txt set when
it was taken, so they are given here and checked against the file's size.
The PNG goes beside the capture under its name with .png unless named.

Needs Debian's python3-pil.
"""

import argparse
import os
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit("capture_to_png: needs Pillow; install it with: apt-get install python3-pil")


def fail(message):
    print(f"capture_to_png: {message}", file=sys.stderr)
    sys.exit(1)


def side(text):
    try:
        value = int(text)
    except ValueError:
        value = 0
    if value <= 0:
        raise argparse.ArgumentTypeError(f"{text!r} is not a whole number of pixels above 0")
    return value


def main():
    parser = argparse.ArgumentParser(description="Turn a raw screen capture into a PNG.")
    parser.add_argument("width", type=side, help="the picture's width in pixels")
    parser.add_argument("height", type=side, help="the picture's height in pixels")
    parser.add_argument("capture", help="the capture file, e.g. screen00.raw")
    parser.add_argument("png", nargs="?", help="the PNG to write (default: the capture's name with .png)")
    arguments = parser.parse_args()

    png = arguments.png or os.path.splitext(arguments.capture)[0] + ".png"
    if os.path.abspath(png) == os.path.abspath(arguments.capture):
        fail(f"{png}: would overwrite the capture itself; name another PNG")

    expected = arguments.width * arguments.height * 3
    try:
        with open(arguments.capture, "rb") as capture:
            size = os.fstat(capture.fileno()).st_size
            if size != expected:
                fail(f"{arguments.capture}: {size} bytes, but a {arguments.width} x {arguments.height} capture "
                     f"has {expected}; give the width and height it was taken at")
            pixels = capture.read()
    except OSError as error:
        fail(f"{arguments.capture}: cannot read it: {error.strerror}")
    if len(pixels) != expected:
        fail(f"{arguments.capture}: changed while it was read")

    # Written under a temporary name and renamed when complete, so a failed
    # write never leaves a cut-off PNG, nor spoils one already there.
    partial = png + ".part"
    try:
        Image.frombytes("RGB", (arguments.width, arguments.height), pixels).save(partial, format="PNG")
        os.replace(partial, png)
    except OSError as error:
        try:
            os.remove(partial)
        except OSError:
            pass
        fail(f"{png}: cannot write it: {error.strerror or error}")


if __name__ == "__main__":
    main()
