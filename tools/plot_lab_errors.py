#!/usr/bin/python3
"""Draws docs/errors.png from a blur lab run: for one scenario and one camera
exposure in light, the exact reference and, beside it, velocity blur at its
closest setting drawn at the exposure's middle and drawn at the frame's own
time, the float sum of 8 centred renderings and the 8-bit blend of 64,
each above its difference from the reference (four times the difference of
the channels' mean, white at 64 levels and more), over the compared area.
Each title gives the contestant's PSNR and cost, as results.csv has them.
    tools/plot_lab_errors.py [--out docs/errors.png] [--scenario fast]
                             [--exposure "1/2 s"] DIR
DIR is the lab's --out folder. Needs python3-matplotlib."""
import argparse
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after choosing the file backend)
import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab"))
import lab_figures  # noqa: E402

ERROR_SCALE = 4.0


def contestants(rows):
    """(label, row) of the closest velocity blur at the middle and at the
    frame, the float sum of 8 centred renderings and the 8-bit blend of 64."""
    def only(technique, late, passes=None):
        own = [r for r in rows if r["technique"] == technique and (passes is None or r["passes"] == passes)
               and (r["latency_ms"] > 0.0) == late]
        return max(own, key=lambda r: r["psnr_db"]) if own else None

    picked = [("velocity blur", only("velocity-blur", True)), ("velocity blur", only("velocity-blur", False)),
              ("float sum", only("float-accumulation", True, "8")),
              ("8-bit blend", only("blend-accumulation", True, "64"))]
    return [(label, row) for label, row in picked if row]


def last_frame(folder, row, column):
    """The picture of the period's last frame named in `column`."""
    path = os.path.join(folder, row[column].split(";")[-1])
    if path.endswith(".npz"):
        with np.load(path) as arrays:
            return arrays["reference"].astype(np.float64)
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.float64)


def plot(folder, rows, out):
    picked = contestants(rows)
    reference = last_frame(folder, picked[0][1], "reference_exact")
    figure, axes = plt.subplots(2, len(picked) + 1, figsize=(4.4 * (len(picked) + 1), 6.6))
    axes[0][0].imshow(np.clip(np.rint(reference), 0, 255).astype(np.uint8))
    axes[0][0].set_title(f'camera in light\n{picked[0][1]["target"]}', fontsize=8)
    axes[1][0].axis("off")
    for column, (label, row) in enumerate(picked, start=1):
        frame = last_frame(folder, row, "frame_pngs")
        error = np.clip(ERROR_SCALE * np.abs(frame - reference).mean(axis=2), 0, 255)
        setting = lab_figures.setting(row)
        axes[0][column].imshow(frame.astype(np.uint8))
        axes[0][column].set_title(f'{label}{", " + setting if setting else ""}\n{row["psnr_db"]:.1f} dB, '
                                  f'{row["cost_ratio"]:.1f} sharp frames', fontsize=8)
        axes[1][column].imshow(error, cmap="gray", vmin=0, vmax=255)
    for axis in axes.flat:
        axis.set_xticks([])
        axis.set_yticks([])
    first = picked[0][1]
    figure.suptitle(f'{first["scenario"]}: difference from the camera, x{ERROR_SCALE:g} '
                    f'({first["gl_renderer"].split(" (")[0]})', fontsize=9)
    figure.tight_layout(rect=(0, 0, 1, 0.95))
    figure.savefig(out, dpi=72)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "docs", "errors.png"))
    parser.add_argument("--scenario", default="fast")
    parser.add_argument("--exposure", default="1/2 s", help="the target's name, as results.csv has it")
    parser.add_argument("folder")
    options = parser.parse_args()
    rows = [lab_figures.figures(row) for row in lab_figures.read_results([os.path.join(options.folder, "results.csv")])]
    rows = [r for r in rows if r["scenario"] == options.scenario and r["target_kind"] == "light"
            and r["target"] == options.exposure]
    if not rows:
        sys.exit(f"plot_lab_errors.py: no rows for {options.scenario} against {options.exposure} in light")
    plot(options.folder, rows, options.out)


if __name__ == "__main__":
    main()
