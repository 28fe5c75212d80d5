#!/usr/bin/python3
"""Makes the screenshots in docs/ from real captures (F) of the program, run
on a private X screen and typed at through the X server with the end-to-end
tests' harness: each blur mode with the model turning, the help screen in
English and in Slovak, a wireframe frame, and each technique of the second
set (B) with its help page. tools/make_screenshots.sh
builds the program and runs this on a screen of its own.

    make_screenshots.py PROGRAM
"""

import os
import sys

repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(repo, "tests", "program"))
from harness import Screen, running, scratch_folder, write_settings  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program_file = os.path.abspath(sys.argv[1])
    screen = Screen()
    try:
        with scratch_folder(repo) as folder:
            write_settings(folder, "width=800\nheight=600\nfullscreen=no\nlanguage=0\n")
            with running(screen, [program_file], folder) as program:
                make_screenshots(screen, program)
    finally:
        screen.close()


def make_screenshots(screen, program):
    def keep(name):
        """Keeps a capture as docs/NAME.png."""
        program.capture(name).image.save(os.path.join(repo, "docs", name + ".png"), format="PNG")
        print(f"docs/{name}.png")

    program.focus()
    # A turn about Y besides the usual one about Z shows the arms from
    # aside; E speeds up the turn about Z so that the trails are long.
    # The model then turns for a while before each capture, so that the
    # trail has grown.
    program.hold(0.6, "d")
    program.hold(0.7, "e")
    program.run_for(1.5)
    keep("mode-texture")
    program.press("space")
    program.run_for(1.5)
    keep("mode-texture-on-top")
    program.press("space")
    program.run_for(1.5)
    keep("mode-passes")

    screen.key_down("h")
    program.run_for(0.5)
    keep("help-english")
    program.press("Control_L", "l")
    keep("help-slovak")
    screen.key_up("h")
    program.press("Control_L", "l")

    # The wireframe over the trail of the second mode.
    program.press("space")
    program.press("space")
    program.press("p")
    program.run_for(1.5)
    keep("wireframe")
    program.press("p")

    # The second set at an exposure of 1/8 s (two stops above its 1/30 s
    # start), the float sum of 8 renderings (4 more than at start), each
    # technique given time to fill its history.
    for index, name in enumerate(["float-accumulation", "velocity-blur", "frame-history"]):
        program.press("b")
        if index == 0:
            for key in ["k", "k", "m", "m", "m", "m"]:
                program.press(key)
        program.run_for(1.0)
        keep("set2-" + name)
    screen.key_down("h")
    program.run_for(0.5)
    keep("help-second-set")
    screen.key_up("h")
    program.end_with_escape()


if __name__ == "__main__":
    main()
