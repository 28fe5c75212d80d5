"""The lab's figures: turns each scenario's raw frames and references
(renders.csv) into PNGs and measures every frame against its references
with scikit-image, into results.csv."""
import csv
import math
import os
from concurrent.futures import ProcessPoolExecutor

import numpy as np
from PIL import Image
from skimage.metrics import peak_signal_noise_ratio, structural_similarity

# The compared part of the frame: 800 x 552, below the status rows.
WIDTH = 800
HEIGHT = 552
# What psnr_db says for identical pictures.
IDENTICAL_DB = 99.0

COLUMNS = ["scenario", "speed_x", "speed_y", "speed_z", "display_rate", "technique", "reference",
           "texture_size", "alpha", "passes", "blur_rate", "update_interval_ms", "exposure_ms",
           "frame_png", "reference_png", "psnr_db", "ssim", "ms_per_frame", "reference_change_db",
           "reference_stills", "still_step_ms", "accumulation_buffer"]


def read_frame(path):
    return np.fromfile(path, dtype=np.uint8).reshape(HEIGHT, WIDTH, 3)


def read_reference(path):
    return np.fromfile(path, dtype=np.float32).astype(np.float64).reshape(HEIGHT, WIDTH, 3)


def psnr(reference, frame):
    if np.array_equal(reference, frame):
        return IDENTICAL_DB
    return min(IDENTICAL_DB, peak_signal_noise_ratio(reference, frame.astype(np.float64), data_range=255))


def png_of(raw, suffix):
    return os.path.join(os.path.dirname(raw), os.path.basename(raw)[: -len(suffix)] + ".png")


def measure(task):
    """One row: PSNR and SSIM of the frame against the exact reference, and
    how far its PSNR moves against the reference from half the stills."""
    folder, row = task
    frame = read_frame(os.path.join(folder, row["frame_raw"]))
    reference = read_reference(os.path.join(folder, row["reference_raw"]))
    coarse = read_reference(os.path.join(folder, row["coarse_raw"]))
    db = psnr(reference, frame)
    similarity = structural_similarity(reference, frame.astype(np.float64), channel_axis=2, data_range=255)
    change = abs(db - psnr(coarse, frame))
    return db, similarity, change


def write_pngs(folder, rows):
    """Frames as they are, references rounded to 8 bits."""
    for raw in sorted({row["frame_raw"] for row in rows}):
        Image.fromarray(read_frame(os.path.join(folder, raw))).save(os.path.join(folder, png_of(raw, ".raw")))
    for raw in sorted({row["reference_raw"] for row in rows}):
        exact = read_reference(os.path.join(folder, raw))
        rounded = np.clip(np.rint(exact), 0, 255).astype(np.uint8)
        Image.fromarray(rounded).save(os.path.join(folder, png_of(raw, ".f32")))


def remove_raw(folder, rows):
    for row in rows:
        for column in ("frame_raw", "reference_raw", "coarse_raw"):
            path = os.path.join(folder, row[column])
            if os.path.exists(path):
                os.remove(path)


def write_results(out, scenarios):
    """scenarios: (name, (x, y, z) speeds, display rate) each, rendered into out/name."""
    results = []
    for name, speeds, rate in scenarios:
        folder = os.path.join(out, name)
        with open(os.path.join(folder, "renders.csv"), newline="") as file:
            rows = list(csv.DictReader(file))
        with ProcessPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
            figures = list(pool.map(measure, [(folder, row) for row in rows], chunksize=4))
        write_pngs(folder, rows)
        remove_raw(folder, rows)
        for row, (db, similarity, change) in zip(rows, figures):
            results.append({
                "scenario": name, "speed_x": f"{speeds[0]:g}", "speed_y": f"{speeds[1]:g}",
                "speed_z": f"{speeds[2]:g}", "display_rate": rate,
                "technique": row["technique"], "reference": row["reference"],
                "texture_size": row["texture_size"], "alpha": row["alpha"], "passes": row["passes"],
                "blur_rate": row["blur_rate"], "update_interval_ms": row["update_interval_ms"],
                "exposure_ms": row["exposure_ms"],
                "frame_png": os.path.join(name, png_of(row["frame_raw"], ".raw")),
                "reference_png": os.path.join(name, png_of(row["reference_raw"], ".f32")),
                "psnr_db": f"{db:.4f}", "ssim": f"{similarity:.6f}", "ms_per_frame": row["ms_per_frame"],
                "reference_change_db": f"{change:.4f}", "reference_stills": row["reference_stills"],
                "still_step_ms": row["still_step_ms"], "accumulation_buffer": row["accumulation_buffer"],
            })
    with open(os.path.join(out, "results.csv"), "w", newline="") as file:
        writer = csv.DictWriter(file, fieldnames=COLUMNS)
        writer.writeheader()
        writer.writerows(results)
    worst = max((float(row["reference_change_db"]) for row in results), default=0.0)
    if not math.isfinite(worst) or worst >= 0.1:
        print(f"ghosttrail-lab: warning: a reference moves a PSNR by {worst:.3f} dB at half its stills")
