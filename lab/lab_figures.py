"""The lab's figures: takes each scenario's renders.csv (every contestant's
PSNR against every target, computed by the renderer), adds SSIM from
scikit-image, turns the raw frames and references into PNGs (the exact
references also as float arrays), writes results.csv and prints the short
table of which technique comes closest within a budget.

SSIM is scikit-image's structural_similarity with its defaults: a 7 x 7
uniform window, K1 0.01, K2 0.03, no Gaussian weighting, data range 255,
the mean over the three colour channels; of the first frame of the update
period against its exact reference."""
import csv
import math
import os
from concurrent.futures import ProcessPoolExecutor

import numpy as np
from PIL import Image
from skimage.metrics import structural_similarity

# The columns results.csv adds before and after the renderer's.
SCENARIO_COLUMNS = ["scenario", "speed_x", "speed_y", "speed_z", "display_rate"]
FILE_COLUMNS = ["ssim", "frame_pngs", "reference_pngs", "reference_exact"]
BUDGETS_MS = [5.0, 10.0, 20.0]
# The contestant the others' PSNR is bought from in the summary.
ACCUMULATION = "accumulation"


def read_raw(path, size):
    width, height = size
    if path.endswith(".f32"):
        return np.fromfile(path, dtype=np.float32).reshape(height, width, 3)
    return np.fromfile(path, dtype=np.uint8).reshape(height, width, 3)


def png_name(raw):
    return os.path.splitext(raw)[0] + ".png"


def exact_name(raw):
    return os.path.splitext(raw)[0] + ".npz"


def area(row):
    return int(row["compared_width"]), int(row["compared_height"])


def measure(task):
    """SSIM of the period's first frame against its reference."""
    folder, row = task
    frame = read_raw(os.path.join(folder, row["frame_raws"].split(";")[0]), area(row))
    reference = read_raw(os.path.join(folder, row["reference_raws"].split(";")[0]), area(row))
    return structural_similarity(reference.astype(np.float64), frame.astype(np.float64), channel_axis=2,
                                 data_range=255)


def convert(task):
    """A raw picture into its PNG (references rounded to 8 bits) and, for a
    reference, its exact values as a float array; the raw file goes."""
    folder, raw, size = task
    path = os.path.join(folder, raw)
    picture = read_raw(path, size)
    if raw.endswith(".f32"):
        np.savez_compressed(os.path.join(folder, exact_name(raw)), reference=picture)
        picture = np.clip(np.rint(picture), 0, 255).astype(np.uint8)
    Image.fromarray(picture).save(os.path.join(folder, png_name(raw)))
    os.remove(path)


def scenario_results(out, name, speeds, rate, pool):
    folder = os.path.join(out, name)
    with open(os.path.join(folder, "renders.csv"), newline="") as file:
        reader = csv.DictReader(file)
        columns = reader.fieldnames
        rows = list(reader)
    similarities = list(pool.map(measure, [(folder, row) for row in rows], chunksize=4))
    raws = sorted({os.path.relpath(os.path.join(root, entry), folder)
                   for root, _, entries in os.walk(folder) for entry in entries if entry.endswith((".raw", ".f32"))})
    size = area(rows[0]) if rows else (0, 0)
    list(pool.map(convert, [(folder, raw, size) for raw in raws], chunksize=4))
    results = []
    for row, similarity in zip(rows, similarities):
        result = {"scenario": name, "speed_x": f"{speeds[0]:g}", "speed_y": f"{speeds[1]:g}",
                  "speed_z": f"{speeds[2]:g}", "display_rate": rate}
        result.update({column: row[column] for column in columns if column not in ("frame_raws", "reference_raws")})
        result["ssim"] = f"{similarity:.6f}"
        result["frame_pngs"] = ";".join(os.path.join(name, png_name(raw)) for raw in row["frame_raws"].split(";"))
        references = row["reference_raws"].split(";")
        result["reference_pngs"] = ";".join(os.path.join(name, png_name(raw)) for raw in references)
        result["reference_exact"] = ";".join(os.path.join(name, exact_name(raw)) for raw in references)
        results.append(result)
    return columns, results


def write_results(out, scenarios):
    """scenarios: (name, (x, y, z) speeds, display rate) each, rendered into
    out/name. Writes out/results.csv and returns its rows."""
    results = []
    columns = []
    with ProcessPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        for name, speeds, rate in scenarios:
            columns, rows = scenario_results(out, name, speeds, rate, pool)
            results += rows
    kept = [column for column in columns if column not in ("frame_raws", "reference_raws")]
    with open(os.path.join(out, "results.csv"), "w", newline="") as file:
        writer = csv.DictWriter(file, fieldnames=SCENARIO_COLUMNS + kept + FILE_COLUMNS)
        writer.writeheader()
        writer.writerows(results)
    worst = max((float(row["reference_change_db"]) for row in results), default=0.0)
    if not math.isfinite(worst) or worst >= 0.1:
        print(f"ghosttrail-lab: warning: a reference moves a PSNR by {worst:.3f} dB at half its stills")
    return results


def read_results(paths):
    rows = []
    for path in paths:
        with open(path, newline="") as file:
            rows += list(csv.DictReader(file))
    return rows


def figures(row):
    """The row's figures as numbers, for the summary and the plot."""
    numbers = dict(row)
    for column in ("psnr_db", "psnr_worst_db", "gain_db", "sharp_psnr_db", "ms_per_frame", "ms_p10", "ms_p90",
                   "exposure_ms"):
        numbers[column] = float(row[column])
    return numbers


def setting(row):
    if row["texture_size"]:
        return f'texture {row["texture_size"]}, alpha {row["alpha"]}, {row["blur_rate"]}/s'
    if row["tile_size"]:
        return f'{row["samples"]} taps, tiles of {row["tile_size"]} px'
    if row["accumulation_path"]:
        return f'{row["passes"]} renderings'
    if row["passes"]:
        return f'{row["passes"]} passes, {row["blur_rate"]}/s'
    return ""


def target_label(row):
    return f'{row["target"]} ({row["exposure_ms"]:.1f} ms)'


def summary(rows, scenario, kind):
    """Markdown lines: for each exposure against the camera target of this
    kind, the contestant closest within each budget, and the cheapest
    accumulation frame over the same exposure that comes as close."""
    against = [r for r in rows if r["scenario"] == scenario and r["target_kind"] == kind]
    lines = [f"Scenario {scenario}, against the camera in {'light' if kind == 'light' else 'display values'}:", "",
             "| exposure | budget | closest | setting | PSNR (worst frame) | gain over sharp | cost, median (p10-p90) "
             "| accumulation for that PSNR |", "|---|---|---|---|---|---|---|---|"]
    for exposure in dict.fromkeys(target_label(r) for r in against):
        own = [r for r in against if target_label(r) == exposure]
        accumulation = [r for r in own if r["technique"] == ACCUMULATION]
        for budget in BUDGETS_MS:
            within = [r for r in own if r["technique"] != ACCUMULATION and r["ms_per_frame"] <= budget]
            if not within:
                lines.append(f"| {exposure} | {budget:g} ms | none that cheap | | | | | |")
                continue
            best = max(within, key=lambda r: r["psnr_db"])
            peers = [r for r in accumulation if r["psnr_db"] >= best["psnr_db"]]
            peer = min(peers, key=lambda r: r["ms_per_frame"]) if peers else None
            peer_text = (f'{peer["ms_per_frame"]:.1f} ms ({setting(peer)}, {peer["psnr_db"]:.1f} dB)'
                         if peer else "none of the renderings swept")
            lines.append(f'| {exposure} | {budget:g} ms | {best["technique_label"]} | {setting(best)} | '
                         f'{best["psnr_db"]:.1f} dB ({best["psnr_worst_db"]:.1f}) | {best["gain_db"]:+.1f} dB | '
                         f'{best["ms_per_frame"]:.1f} ms ({best["ms_p10"]:.1f}-{best["ms_p90"]:.1f}) | {peer_text} |')
    return lines


def reaching(rows, scenario, renderings=(8, 32)):
    """Markdown lines: for each exposure in light and each of the
    accumulation method's numbers of renderings, the cheapest other
    contestant that comes as close, and its cost against the method's."""
    against = [r for r in rows if r["scenario"] == scenario and r["target_kind"] == "light"]
    lines = [f"Scenario {scenario}, against the camera in light: the cheapest contestant as close as the "
             "accumulation method", "", "| exposure | accumulation method | cheapest as close | setting | PSNR | cost "
             "| cost ratio |", "|---|---|---|---|---|---|---|"]
    for exposure in dict.fromkeys(target_label(r) for r in against):
        own = [r for r in against if target_label(r) == exposure]
        for count in renderings:
            method = [r for r in own if r["technique"] == ACCUMULATION and r["passes"] == str(count)]
            if not method:
                continue
            goal = method[0]
            peers = [r for r in own if r["technique"] != ACCUMULATION and r["psnr_db"] >= goal["psnr_db"]]
            if not peers:
                lines.append(f'| {exposure} | {count} renderings, {goal["psnr_db"]:.1f} dB, '
                             f'{goal["ms_per_frame"]:.1f} ms | none | | | | |')
                continue
            peer = min(peers, key=lambda r: r["ms_per_frame"])
            lines.append(f'| {exposure} | {count} renderings, {goal["psnr_db"]:.1f} dB, {goal["ms_per_frame"]:.1f} ms | '
                         f'{peer["technique_label"]} | {setting(peer)} | {peer["psnr_db"]:.1f} dB | '
                         f'{peer["ms_per_frame"]:.1f} ms | {peer["ms_per_frame"] / goal["ms_per_frame"]:.2f} |')
    return lines


def print_summary(rows):
    rows = [figures(row) for row in rows]
    first = rows[0] if rows else None
    if first:
        print(f'Renderer: {first["gl_renderer"]}, OpenGL {first["gl_version"]}')
    for scenario in dict.fromkeys(r["scenario"] for r in rows):
        for kind in ("light", "display"):
            print("\n".join(summary(rows, scenario, kind)) + "\n")
        print("\n".join(reaching(rows, scenario)) + "\n")
