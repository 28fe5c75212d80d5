"""Checks a ghosttrail-lab --quick run: results.csv's shape, the PNGs it
names, its PSNR against one computed here from those PNGs alone, and the
references' convergence. With --still (a run with --speeds 0,0,0) also:
the multi-pass frames equal their references within each pass's colour
rounding, the accumulation frames within a level, and a small blur texture
lies further from its reference than a large one. Costs are reported by the
lab, not checked.
    check_lab_results.py DIR [--still]"""
import csv
import math
import os
import sys

import numpy as np
from PIL import Image

REQUIRED = ["technique", "reference", "texture_size", "alpha", "passes", "blur_rate", "frame_png",
            "reference_png", "psnr_db", "ssim", "ms_per_frame"]
COMPARED_SIZE = (800, 552)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def png(folder, name):
    picture = Image.open(os.path.join(folder, name))
    check(picture.size == COMPARED_SIZE and picture.mode == "RGB", f"{name}: {picture.size} {picture.mode}")
    return np.asarray(picture.convert("RGB"), dtype=np.float64)


def mean_square(frame, reference):
    return float(np.mean((frame - reference) ** 2))


def psnr_of(mean_square_difference):
    return 99.0 if mean_square_difference == 0 else 10 * math.log10(255.0 ** 2 / mean_square_difference)


def check_still(folder, rows):
    for row in rows:
        if row["technique"] == "mode2":
            largest = np.max(np.abs(png(folder, row["frame_png"]) - png(folder, row["reference_png"])))
            rounding = int(row["passes"]) / 2 + 0.5
            check(largest <= rounding, f'{row["frame_png"]} {row["reference"]}: {largest} levels off')
        if row["technique"] == "accumulation":
            # Every rendering is the same picture: the average, in the
            # accumulation buffer or on the CPU, is that picture again.
            largest = np.max(np.abs(png(folder, row["frame_png"]) - png(folder, row["reference_png"])))
            check(largest <= 1.5, f'{row["frame_png"]}: {largest} levels off (buffer: {row["accumulation_buffer"]})')
    for technique in ("mode0", "mode1"):
        for reference in ("shutter", "ideal"):
            by_size = {int(r["texture_size"]): float(r["psnr_db"]) for r in rows
                       if r["technique"] == technique and r["reference"] == reference}
            small, large = min(by_size), max(by_size)
            check(by_size[small] < by_size[large], f"{technique} {reference}: PSNR by texture size {by_size}")


def main(folder, still):
    with open(os.path.join(folder, "results.csv"), newline="") as file:
        reader = csv.DictReader(file)
        missing = [column for column in REQUIRED if column not in reader.fieldnames]
        check(not missing, f"columns missing: {missing}")
        rows = list(reader)
    check({row["technique"] for row in rows} == {"mode0", "mode1", "mode2", "accumulation"}, "techniques")
    check({row["reference"] for row in rows} == {"shutter", "ideal"}, "references")
    sizes = {int(row["texture_size"]) for row in rows if row["texture_size"]}
    check(min(sizes) <= 64 and max(sizes) >= 256, f"texture sizes {sizes}")
    passes = {int(row["passes"]) for row in rows if row["technique"] == "mode2"}
    check({1, 10} <= passes, f"pass counts {passes}")

    for row in rows:
        name = f'{row["technique"]} {row["reference"]} {row["frame_png"]}'
        db = float(row["psnr_db"])
        check(0.0 < float(row["ssim"]) <= 1.0, f"{name}: ssim {row['ssim']}")
        check(math.isfinite(float(row["ms_per_frame"])), f"{name}: ms_per_frame {row['ms_per_frame']}")
        check(float(row["reference_change_db"]) < 0.1, f"{name}: reference moves {row['reference_change_db']} dB")
        # The PNG holds the exact reference rounded to 8 bits, off by half a
        # level at most: that moves the mean square by at most its root
        # plus a quarter, which counts only for pictures very close to it.
        own = mean_square(png(folder, row["frame_png"]), png(folder, row["reference_png"]))
        lab = 255.0 ** 2 / 10 ** (db / 10) if db < 99.0 else 0.0
        check(abs(own - lab) <= math.sqrt(lab) + 0.25, f"{name}: mean square {lab:.4f} in the lab, {own:.4f} from the PNGs")
        if db < 40.0:
            check(abs(psnr_of(own) - db) < 0.1, f"{name}: lab {db} dB, from the PNGs {psnr_of(own):.4f} dB")
    if still:
        check_still(folder, rows)
    for failure in failures:
        print(f"FAILED: {failure}")
    print(f"{len(rows)} rows checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], "--still" in sys.argv[2:]))
