#!/usr/bin/python3
"""tools/capture_to_png.py, given as the first argument, on made-up captures."""

import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

TOOL = sys.argv.pop(1)

WIDTH, HEIGHT = 5, 3


def pixel(x, y):
    # The bytes 10 and 13 among them, which must pass unchanged.
    return (x * 50, y * 100, 10 if (x + y) % 2 else 13)


def capture_bytes():
    return bytes(channel for y in range(HEIGHT) for x in range(WIDTH) for channel in pixel(x, y))


class CaptureToPng(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix=f"ghosttrail_png_{os.getpid()}_")
        self.capture = os.path.join(self.folder.name, "screen07.raw")

    def tearDown(self):
        self.folder.cleanup()

    def run_tool(self, *arguments):
        return subprocess.run([sys.executable, TOOL, *arguments], capture_output=True, text=True)

    def test_turns_the_rows_top_first_into_the_png(self):
        with open(self.capture, "wb") as capture:
            capture.write(capture_bytes())
        named = os.path.join(self.folder.name, "named.png")
        for arguments, png in (((), os.path.join(self.folder.name, "screen07.png")), ((named,), named)):
            with self.subTest(png=os.path.basename(png)):
                result = self.run_tool(str(WIDTH), str(HEIGHT), self.capture, *arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                with Image.open(png) as picture:
                    self.assertEqual(picture.format, "PNG")
                    self.assertEqual(picture.mode, "RGB")
                    self.assertEqual(picture.size, (WIDTH, HEIGHT))
                    for x, y in ((0, 0), (WIDTH - 1, 0), (1, 1), (0, HEIGHT - 1), (WIDTH - 1, HEIGHT - 1)):
                        self.assertEqual(picture.getpixel((x, y)), pixel(x, y), f"pixel {x}, {y}")
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["named.png", "screen07.png", "screen07.raw"])

    def test_refuses_a_file_of_another_size(self):
        right = capture_bytes()
        for wrong in (right[:-1], right + b"\0", b""):
            with self.subTest(size=len(wrong)):
                with open(self.capture, "wb") as capture:
                    capture.write(wrong)
                result = self.run_tool(str(WIDTH), str(HEIGHT), self.capture)
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"{len(wrong)} bytes, but a {WIDTH} x {HEIGHT} capture has {len(right)}",
                              result.stderr)
                self.assertEqual(os.listdir(self.folder.name), ["screen07.raw"])

    def test_refuses_bad_arguments(self):
        with open(self.capture, "wb") as capture:
            capture.write(capture_bytes())
        missing = os.path.join(self.folder.name, "screen08.raw")
        cases = (
            (("0", str(HEIGHT), self.capture), 2, "'0' is not a whole number of pixels above 0"),
            ((str(WIDTH), "-3", self.capture), 2, "'-3' is not a whole number of pixels above 0"),
            (("five", str(HEIGHT), self.capture), 2, "'five' is not a whole number"),
            ((str(WIDTH), str(HEIGHT)), 2, "usage:"),
            ((str(WIDTH), str(HEIGHT), missing), 1, "screen08.raw: cannot read it"),
            ((str(WIDTH), str(HEIGHT), self.capture, self.capture), 1, "would overwrite the capture itself"),
            ((str(WIDTH), str(HEIGHT), self.capture, os.path.join(missing, "out.png")), 1, "cannot write it"),
        )
        for arguments, code, message in cases:
            with self.subTest(arguments=arguments):
                result = self.run_tool(*arguments)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(os.listdir(self.folder.name), ["screen07.raw"])
                with open(self.capture, "rb") as capture:
                    self.assertEqual(capture.read(), capture_bytes())


if __name__ == "__main__":
    unittest.main()
