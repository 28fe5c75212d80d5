"""The lab's figures: takes each scenario's renders.csv (every contestant's
PSNR against every target, computed by the renderer), adds SSIM from
scikit-image, turns the raw frames and references into PNGs (the exact
references also as float arrays), writes results.csv and prints the short
tables of which technique comes closest within a budget, in real time and
at any latency.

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
# The contestant the others' PSNR is bought from in the summary, and the
# one every cost is a ratio to.
ACCUMULATION = "accumulation"
SHARP = "sharp"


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
                   "exposure_ms", "latency_ms", "cost_ratio", "cost_ratio_p10", "cost_ratio_p90"):
        numbers[column] = float(row[column])
    for column in ("gain_same_latency_db", "judder_db"):
        numbers[column] = float(row[column]) if row[column] else None
    return numbers


# The two ways a frame can be shown: as soon as it is drawn, as a game or
# the program shows it (every rendering in it at most as old as the frame),
# or whenever it is ready, as a film or a video render (any latency).
REGIMES = [("real time", lambda row: row["latency_ms"] == 0.0),
           ("free latency", lambda row: True)]
# Budgets as multiples of the sharp frame's cost, timed beside it.
BUDGET_RATIOS = [3.0, 6.0, 12.0]
# A pick judders clearly more than the runner-up below this many dB of its judder.
CLEAR_JUDDER_DB = 3.0


def setting(row):
    late = float(row["latency_ms"]) > 0.0
    if row.get("history_frames"):
        frames = int(row["history_frames"])
        averaged = "the newest frame alone" if frames == 1 else f"the last {frames} frames in light"
        if row["tile_size"]:
            return f'{row["samples"]} taps, tiles of {row["tile_size"]} px over each frame, {averaged}'
        if row["passes"]:
            return f'{row["passes"]} renderings a frame, {averaged}'
        return averaged
    if row["texture_size"]:
        return f'texture {row["texture_size"]}, alpha {row["alpha"]}, {row["blur_rate"]}/s'
    if row["tile_size"]:
        return (f'{row["samples"]} taps, tiles of {row["tile_size"]} px, '
                f'{"drawn at the middle" if late else "drawn at the frame"}')
    if row["accumulation_path"]:
        if row["target_kind"] == "ideal":
            return f'{row["passes"]} renderings'
        return f'{row["passes"]} renderings, {"centred" if late else "the newest at the frame"}'
    if row["passes"]:
        count = int(row["passes"])
        return f'{count} {"pass" if count == 1 else "passes"}, {row["blur_rate"]}/s'
    if late:
        return f'drawn {float(row["latency_ms"]):.1f} ms late'
    return ""


def target_label(row):
    return f'{row["target"]} ({row["exposure_ms"]:.1f} ms)'


def sharp_ms(rows, scenario):
    return next(r["ms_per_frame"] for r in rows if r["scenario"] == scenario and r["technique"] == SHARP)


def picks(own, budget):
    """The closest row within a cost ratio, and the closest of another
    technique (the runner-up); None where there is none."""
    within = sorted((r for r in own if r["cost_ratio"] <= budget), key=lambda r: -r["psnr_db"])
    if not within:
        return None, None
    best = within[0]
    runner = next((r for r in within if r["technique"] != best["technique"]), None)
    return best, runner


def judders_more(best, runner):
    return (runner is not None and best["judder_db"] is not None and runner["judder_db"] is not None
            and best["judder_db"] < runner["judder_db"] - CLEAR_JUDDER_DB)


def summary(rows, scenario, kind, regime):
    """Markdown lines: for each exposure against the camera target of this
    kind, the contestant closest within each budget in the regime, its
    runner-up, and the cheapest accumulation frame that comes as close."""
    name, allowed = regime
    against = [r for r in rows if r["scenario"] == scenario and r["target_kind"] == kind and allowed(r)]
    sharp = sharp_ms(rows, scenario)
    lines = [f"Scenario {scenario}, {name}, against the camera in {'light' if kind == 'light' else 'display values'}"
             f" (budgets in the sharp frame's cost, {sharp:.2f} ms here):", "",
             "| exposure | budget | closest | setting | PSNR (worst frame) | gain over sharp as late | cost ratio "
             "(p10-p90), ms | runner-up | judder |", "|---|---|---|---|---|---|---|---|---|"]
    for exposure in dict.fromkeys(target_label(r) for r in against):
        own = [r for r in against if target_label(r) == exposure]
        for budget in BUDGET_RATIOS:
            best, runner = picks(own, budget)
            if not best:
                lines.append(f"| {exposure} | {budget:g} x | none that cheap | | | | | | |")
                continue
            runner_text = (f'{runner["technique_label"]}, {setting(runner)}, {runner["psnr_db"]:.1f} dB'
                           if runner else "none")
            judder = f'{best["judder_db"]:.1f} dB' if best["judder_db"] is not None else ""
            if judders_more(best, runner):
                judder += f' (judders more: runner-up {runner["judder_db"]:.1f} dB)'
            lines.append(f'| {exposure} | {budget:g} x | {best["technique_label"]} | {setting(best)} | '
                         f'{best["psnr_db"]:.1f} dB ({best["psnr_worst_db"]:.1f}) | '
                         f'{best["gain_same_latency_db"]:+.1f} dB | {best["cost_ratio"]:.2f} '
                         f'({best["cost_ratio_p10"]:.2f}-{best["cost_ratio_p90"]:.2f}), {best["ms_per_frame"]:.1f} ms | '
                         f'{runner_text} | {judder} |')
    return lines


def reaching(rows, scenario, renderings=(8, 32)):
    """Markdown lines: for each exposure in light and each of the
    accumulation method's numbers of renderings (centred, as it is drawn
    at its best), the cheapest other contestant at any latency that comes
    as close, and its cost against the method's, both as timed beside the
    sharp frame."""
    against = [r for r in rows if r["scenario"] == scenario and r["target_kind"] == "light"]
    lines = [f"Scenario {scenario}, against the camera in light: the cheapest contestant as close as the "
             "accumulation method", "", "| exposure | accumulation method | cheapest as close | setting | PSNR | cost "
             "ratio to the sharp frame | to the method |", "|---|---|---|---|---|---|---|"]
    for exposure in dict.fromkeys(target_label(r) for r in against):
        own = [r for r in against if target_label(r) == exposure]
        for count in renderings:
            method = [r for r in own if r["technique"] == ACCUMULATION and r["passes"] == str(count)
                      and r["latency_ms"] > 0.0]
            if not method:
                continue
            goal = method[0]
            peers = [r for r in own if r["technique"] != ACCUMULATION and r["psnr_db"] >= goal["psnr_db"]]
            if not peers:
                lines.append(f'| {exposure} | {count} renderings, {goal["psnr_db"]:.1f} dB, '
                             f'{goal["cost_ratio"]:.1f} x | none | | | | |')
                continue
            peer = min(peers, key=lambda r: r["cost_ratio"])
            lines.append(f'| {exposure} | {count} renderings, {goal["psnr_db"]:.1f} dB, {goal["cost_ratio"]:.1f} x | '
                         f'{peer["technique_label"]} | {setting(peer)} | {peer["psnr_db"]:.1f} dB | '
                         f'{peer["cost_ratio"]:.2f} x | {peer["cost_ratio"] / goal["cost_ratio"]:.2f} |')
    return lines


def print_summary(rows):
    rows = [figures(row) for row in rows]
    first = rows[0] if rows else None
    if first:
        print(f'Renderer: {first["gl_renderer"]}, OpenGL {first["gl_version"]}')
    for scenario in dict.fromkeys(r["scenario"] for r in rows):
        for regime in REGIMES:
            for kind in ("light", "display"):
                print("\n".join(summary(rows, scenario, kind, regime)) + "\n")
        print("\n".join(reaching(rows, scenario)) + "\n")
