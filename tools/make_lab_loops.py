#!/usr/bin/python3
"""Remakes the moving pictures docs/loop-ID.webp (animated WebP), one for each
technique the lab's table shows moving: the program's (mode0, mode1, mode2)
at the program's start settings, and the float sum of 8 renderings,
velocity blur and the frame history of the frames as drawn over 1/15 s
ending at each frame (float-accumulation, velocity-blur, frame-history); the model making one whole turn about Z in three seconds,
from the blur lab's fixed-step frames (rendered at 50 frames a second on a
private Xvfb screen, every second one kept: 25 a second), at half size.
    tools/make_lab_loops.py
Needs the test packages (tools/install-deps.sh test)."""
import os
import subprocess
import sys
import tempfile

from PIL import Image

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(REPO, "build", "release")
WIDTH, HEIGHT = 800, 600
RATE = 50
SECONDS = 3
KEEP_EVERY = 2


def build_renderer():
    subprocess.run(["cmake", "--preset", "release"], cwd=REPO, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release", "--target", "ghosttrail-lab-render"], cwd=REPO,
                   check=True)
    return os.path.join(BUILD, "lab", "ghosttrail-lab-render")


def looped_techniques(renderer):
    """The identifiers of the techniques shown moving, from the lab's table."""
    listed = subprocess.run([renderer, "--techniques"], check=True, capture_output=True, text=True).stdout
    return [line.split(",")[0] for line in listed.splitlines() if line.endswith(",1")]


def main():
    renderer = build_renderer()
    frames = RATE * SECONDS
    with tempfile.TemporaryDirectory() as folder:
        # One turn of 360 degrees over the loop: its last frame leads into its first.
        subprocess.run([os.path.join(REPO, "tests", "on_private_screen.sh"), renderer, "--out", folder,
                        "--loops", str(frames), "--speeds", f"0,0,{360 // SECONDS}", "--display-rate", str(RATE)],
                       cwd=REPO, check=True)
        for technique in looped_techniques(renderer):
            pictures = []
            for frame in range(0, frames, KEEP_EVERY):
                with open(os.path.join(folder, f"{technique}_{frame:04d}.raw"), "rb") as file:
                    picture = Image.frombytes("RGB", (WIDTH, HEIGHT), file.read())
                pictures.append(picture.resize((WIDTH // 2, HEIGHT // 2), Image.LANCZOS))
            target = os.path.join(REPO, "docs", f"loop-{technique}.webp")
            pictures[0].save(target, save_all=True, append_images=pictures[1:], duration=1000 * KEEP_EVERY // RATE,
                             loop=0, quality=85, method=6)
            print(f"{os.path.relpath(target, REPO)}: {len(pictures)} frames, {os.path.getsize(target) // 1024} KiB")


if __name__ == "__main__":
    sys.exit(main())
