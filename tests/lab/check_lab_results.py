"""Checks a ghosttrail-lab --quick run: results.csv's shape, the PNGs and
exact references it names, its PSNR against one computed here from those
files alone, that all contestants meet one target in the same references,
in real time and, where they can be drawn later, at their best latency
too, the gain over the sharp frame (also over the sharp frame as late),
the latencies, the frames each frame history averages, that every cost
has its timed spans, and the references'
convergence. With
--still (a run with --speeds 0,0,0) also: every target is the sharp frame,
so the sharp frame, the accumulation method, classic and in float,
velocity blur and the frame histories score 99 dB against each, the multi-pass frames and the 8-bit blended
renderings lie within each pass's colour rounding, and a small
blur texture lies further from each target than a large one. With
--without-shaders (a still run on a GL without framebuffer objects) the
same, but the techniques that need shader passes have no rows. The costs'
figures are the lab's, not checked.
    check_lab_results.py DIR [--still | --without-shaders]"""
import csv
import math
import os
import re
import sys

import numpy as np
from PIL import Image

REQUIRED = ["technique", "technique_label", "target", "target_kind", "exposure_ms", "texture_size", "alpha",
            "passes", "blur_rate", "samples", "tile_size", "period_frames", "psnr_db", "psnr_worst_db", "psnr_model_db", "gain_db",
            "judder_db", "ssim", "ms_per_frame", "ms_p10", "ms_p90", "frame_pngs", "reference_pngs",
            "reference_exact", "gl_renderer", "gl_version", "latency_ms", "sharp_same_latency_psnr_db",
            "gain_same_latency_db", "timed_spans", "cost_ratio", "cost_ratio_p10", "cost_ratio_p90", "history_frames"]
CAMERA = ("light", "display")
HISTORIES = ("frame-history", "frame-history-velocity", "frame-history-subframes")
TECHNIQUES = ("sharp", "mode0", "mode1", "mode2", "accumulation", "float-accumulation", "blend-accumulation",
              "velocity-blur") + HISTORIES
SHADER_PASSES = ("float-accumulation", "blend-accumulation", "velocity-blur") + HISTORIES
# The contestants that can be drawn later than the frame's own time.
DELAYABLE = ("sharp", "accumulation", "float-accumulation", "blend-accumulation", "velocity-blur")
SUMS = ("accumulation", "float-accumulation", "blend-accumulation")
# Timed spans each contestant gets at least.
SPANS = 30

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def png(folder, name):
    return np.asarray(Image.open(os.path.join(folder, name)).convert("RGB"), dtype=np.float64)


def exact(folder, name):
    with np.load(os.path.join(folder, name)) as arrays:
        return arrays["reference"].astype(np.float64)


def psnr_of(mean_square):
    return 99.0 if mean_square == 0 else min(99.0, 10 * math.log10(255.0 ** 2 / mean_square))


def own_psnr(folder, row):
    frames = row["frame_pngs"].split(";")
    references = row["reference_exact"].split(";")
    squares = [np.mean((png(folder, f) - exact(folder, r)) ** 2) for f, r in zip(frames, references)]
    return psnr_of(float(np.mean(squares)))


def ages(row):
    return [re.search(r"_f(\d+)\.png$", name).group(1) for name in row["frame_pngs"].split(";")]


def check_regimes(rows, techniques):
    """Every contestant meets every camera target at the frame's own time,
    and those that can be drawn later meet the same targets later too."""
    camera = [r for r in rows if r["target_kind"] in CAMERA]
    targets = {(r["target_kind"], r["target"]) for r in camera}
    for technique in techniques:
        now = {(r["target_kind"], r["target"]) for r in camera if r["technique"] == technique
               and float(r["latency_ms"]) == 0.0}
        check(now == targets, f"{technique} in real time against {sorted(now)}, not {sorted(targets)}")
        if technique in DELAYABLE:
            late = {(r["target_kind"], r["target"]) for r in camera if r["technique"] == technique
                    and float(r["latency_ms"]) > 0.0}
            check(late == targets, f"{technique} drawn later against {sorted(late)}, not {sorted(targets)}")


def check_latencies(rows):
    """The program's techniques show their newest update at once; one
    rendering at an exposure's middle is half an exposure old, N centred
    renderings half a part; the other placements end at the frame."""
    for row in rows:
        name = f'{row["technique"]} {row["passes"]} {row["target_kind"]} {row["target"]}'
        latency, exposure = float(row["latency_ms"]), float(row["exposure_ms"])
        if row["technique"] in ("mode0", "mode1", "mode2") + HISTORIES:
            check(latency == 0.0, f"{name}: latency {latency}")
        elif row["technique"] == "velocity-blur" and latency > 0.0:
            check(abs(latency - exposure / 2) < 1e-3, f"{name}: latency {latency} of an exposure of {exposure} ms")
        elif row["technique"] in SUMS and row["target_kind"] in CAMERA and latency > 0.0:
            check(abs(latency - exposure / (2 * int(row["passes"]))) < 1e-3, f"{name}: latency {latency}")


def check_same_latency(rows):
    """Every gain at equal latency is over the sharp frame drawn that late,
    against the same target; over the same frame ages, its very PSNR."""
    sharp = {(r["scenario"], r["target_kind"], r["target"], r["latency_ms"]): r for r in rows
             if r["technique"] == "sharp"}
    for row in rows:
        if row["target_kind"] not in CAMERA:
            continue
        name = f'{row["technique"]} {row["frame_pngs"]} {row["target_kind"]} {row["target"]}'
        late = sharp.get((row["scenario"], row["target_kind"], row["target"], row["latency_ms"]))
        check(late is not None, f"{name}: no sharp frame {row['latency_ms']} ms late")
        if late is None or not row["gain_same_latency_db"]:
            check(late is None, f"{name}: no gain at equal latency")
            continue
        db, late_db = float(row["psnr_db"]), float(row["sharp_same_latency_psnr_db"])
        check(abs(db - late_db - float(row["gain_same_latency_db"])) < 1e-3, f"{name}: gain at equal latency")
        if ages(row) == ages(late):
            check(abs(late_db - float(late["psnr_db"])) < 1e-3,
                  f"{name}: the sharp frame as late at {late_db} dB, its own row {late['psnr_db']} dB")
        if float(row["latency_ms"]) == 0.0:
            check(abs(float(row["gain_same_latency_db"]) - float(row["gain_db"])) < 1e-3,
                  f"{name}: in real time the two gains differ")


def check_histories(rows):
    """A frame history averages the frames its exposure reaches into; at
    one frame or less that is the newest alone, and without a fill the
    sharp frame (drawn as the sums' stills are: some hundred pixels may
    differ by a level from the program's own frame)."""
    for row in rows:
        if row["technique"] not in HISTORIES:
            continue
        name = f'{row["technique"]} {row["frame_pngs"]}'
        frames = math.ceil(float(row["exposure_ms"]) * float(row["display_rate"]) / 1e3 - 1e-3)
        check(row["history_frames"] == str(frames), f"{name}: {row['history_frames']} frames, not {frames}")
        if frames == 1 and row["technique"] == "frame-history":
            check(abs(float(row["gain_db"])) < 0.01, f"{name}: the newest frame alone gains {row['gain_db']} dB")


def check_costs(rows):
    for row in rows:
        name = f'{row["technique"]} {row["frame_pngs"]}'
        check(int(row["timed_spans"]) >= SPANS, f"{name}: {row['timed_spans']} timed spans")
        ratio = float(row["cost_ratio"])
        check(0.0 < float(row["cost_ratio_p10"]) <= ratio <= float(row["cost_ratio_p90"]), f"{name}: ratio {ratio}")
        if row["technique"] == "sharp":
            check(ratio == 1.0, f"{name}: the sharp frame at {ratio} times its own cost")


def check_still(folder, rows):
    camera = [r for r in rows if r["target_kind"] in CAMERA]
    for row in camera:
        name = f'{row["technique"]} {row["passes"]} against {row["target_kind"]} {row["target"]}'
        if row["technique"] in ("sharp", "accumulation", "float-accumulation", "velocity-blur") + HISTORIES:
            check(float(row["psnr_db"]) == 99.0, f'{name}: {row["psnr_db"]} dB, not the sharp frame')
        if row["technique"] in ("mode2", "blend-accumulation"):
            largest = max(np.max(np.abs(png(folder, f) - exact(folder, r)))
                          for f, r in zip(row["frame_pngs"].split(";"), row["reference_exact"].split(";")))
            check(largest <= int(row["passes"]) / 2 + 0.5, f"{name}: {largest} levels off")
    for technique in ("mode0", "mode1"):
        for target in {(r["target_kind"], r["target"]) for r in rows}:
            by_size = {int(r["texture_size"]): float(r["psnr_db"]) for r in rows
                       if r["technique"] == technique and (r["target_kind"], r["target"]) == target}
            small, large = min(by_size), max(by_size)
            check(by_size[small] < by_size[large], f"{technique} against {target}: PSNR by texture size {by_size}")


def main(folder, still, shaders):
    techniques = TECHNIQUES if shaders else tuple(t for t in TECHNIQUES if t not in SHADER_PASSES)
    with open(os.path.join(folder, "results.csv"), newline="") as file:
        reader = csv.DictReader(file)
        missing = [column for column in REQUIRED if column not in reader.fieldnames]
        check(not missing, f"columns missing: {missing}")
        rows = list(reader)
    check({row["technique"] for row in rows} == set(techniques), "techniques")
    check({row["target_kind"] for row in rows} == {"light", "display", "ideal"}, "target kinds")
    sizes = {int(row["texture_size"]) for row in rows if row["texture_size"]}
    check(min(sizes) <= 64 and max(sizes) >= 256, f"texture sizes {sizes}")
    passes = {int(row["passes"]) for row in rows if row["technique"] == "mode2"}
    check({1, 10} <= passes, f"pass counts {passes}")
    check(all(row["gl_renderer"] and row["gl_version"] for row in rows), "renderer not named")

    # Every contestant meets a camera target, frame age by frame age, in
    # the same reference.
    same = {}
    for row in rows:
        if row["target_kind"] not in CAMERA:
            continue
        for reference in row["reference_exact"].split(";"):
            age = re.search(r"_f(\d+)\.npz$", reference).group(1)
            key = (row["scenario"], row["target_kind"], row["target"], age)
            check(same.setdefault(key, reference) == reference, f"{key}: {reference} and {same[key]}")
    camera_contestants = {(r["technique"], r["target_kind"], r["target"]) for r in rows if r["target_kind"] in CAMERA}
    for technique in techniques:
        for kind, target in {(r["target_kind"], r["target"]) for r in rows if r["target_kind"] in CAMERA}:
            check((technique, kind, target) in camera_contestants, f"{technique} not scored against {kind} {target}")
    check_regimes(rows, techniques)
    check_latencies(rows)
    check_same_latency(rows)
    check_histories(rows)
    check_costs(rows)

    for row in rows:
        name = f'{row["technique"]} {row["target_kind"]} {row["target"]} {row["frame_pngs"]}'
        db = float(row["psnr_db"])
        check(0.0 < float(row["ssim"]) <= 1.0, f"{name}: ssim {row['ssim']}")
        check(math.isfinite(float(row["ms_per_frame"])) and float(row["ms_p10"]) <= float(row["ms_p90"]),
              f"{name}: cost {row['ms_per_frame']} ({row['ms_p10']} to {row['ms_p90']})")
        check(float(row["reference_change_db"]) < 0.1, f"{name}: reference moves {row['reference_change_db']} dB")
        check(float(row["psnr_worst_db"]) <= db + 1e-3, f"{name}: worst frame {row['psnr_worst_db']} above the mean {db}")
        check(abs(db - float(row["sharp_psnr_db"]) - float(row["gain_db"])) < 1e-3, f"{name}: gain {row['gain_db']}")
        if row["technique"] == "sharp":
            itself = "gain_db" if float(row["latency_ms"]) == 0.0 else "gain_same_latency_db"
            check(float(row[itself]) == 0.0, f"{name}: the sharp frame gains {row[itself]} dB over itself")
        own = own_psnr(folder, row)
        check(abs(own - db) < 0.01, f"{name}: lab {db} dB, from the files {own:.4f} dB")
    if not still:
        # One pass of the multi-pass technique is the sharp model.
        for row in rows:
            if row["technique"] == "mode2" and row["passes"] == "1" and row["target_kind"] in CAMERA:
                check(abs(float(row["gain_db"])) < 0.1, f'one pass against {row["target"]}: gains {row["gain_db"]} dB')
    if still:
        check_still(folder, rows)
    for failure in failures:
        print(f"FAILED: {failure}")
    print(f"{len(rows)} rows checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    without_shaders = "--without-shaders" in sys.argv[2:]
    sys.exit(main(sys.argv[1], without_shaders or "--still" in sys.argv[2:], not without_shaders))
