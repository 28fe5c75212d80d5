#!/usr/bin/python3
"""Turns the blur lab's results.csv into docs/quality.png: for each scenario,
each of the two regimes (real time: every rendering at most as old as the
frame; free latency: drawn at any age) and each camera exposure, in light,
every contestant's PSNR over the frames it is scored on against its cost
as a ratio to the sharp frame timed beside it, each technique's best
settings (its front: no cheaper setting comes as close) joined by a line,
the frame histories dash-dotted with square markers, and the sharp frame
drawn at once as a dashed line. Prints the lab's closing tables
(lab_figures.py) for the rows given, and what the frame histories are for:
in real time, against the camera in light, the cheapest contestant within
1 dB of the float sum of 16 renderings over the long exposures, as a
multiple of the sharp frame's cost, and the cheapest as close as the float
sum of 2 over the short ones, as a share of its cost.
    tools/plot_lab_quality.py [--out docs/quality.png] results.csv [results.csv ...]
Needs python3-matplotlib."""
import argparse
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after choosing the file backend)
import matplotlib.ticker  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab"))
import lab_figures  # noqa: E402

SHARP = "sharp"
FLOAT_SUM = "float-accumulation"
HISTORY = "frame-history"
# The float sum the long exposures are measured against, within this many dB.
LONG_GOAL_RENDERINGS = 16
LONG_GOAL_DB = 1.0
SHORT_GOAL_RENDERINGS = 2


def pareto_front(rows):
    """The rows no cheaper row beats, cheapest first."""
    front = []
    for row in sorted(rows, key=lambda r: (r["cost_ratio"], -r["psnr_db"])):
        if not front or row["psnr_db"] > front[-1]["psnr_db"]:
            front.append(row)
    return front


def plot(rows, out):
    scenarios = list(dict.fromkeys(r["scenario"] for r in rows))
    light = [r for r in rows if r["target_kind"] == "light"]
    exposures = list(dict.fromkeys((r["target"], r["exposure_ms"]) for r in light))
    techniques = list(dict.fromkeys((r["technique"], r["technique_label"]) for r in rows))
    # The default cycle's ten, then the lighter halves of tab20's pairs.
    colours = {technique: f"C{index}" if index < 10 else plt.get_cmap("tab20").colors[(2 * index + 1) % 20]
               for index, (technique, _) in enumerate(techniques)}
    panels = [(scenario, regime) for scenario in scenarios for regime in lab_figures.REGIMES]
    figure, axes = plt.subplots(len(panels), len(exposures), figsize=(4.2 * len(exposures), 4.0 * len(panels)),
                                squeeze=False, sharex=True)
    first = rows[0]
    for i, (scenario, (regime, allowed)) in enumerate(panels):
        some = next(r for r in rows if r["scenario"] == scenario)
        speeds = f'{some["speed_x"]}, {some["speed_y"]}, {some["speed_z"]} deg/s'
        shade = "#f2f6ff" if regime == "real time" else "#fff8ec"
        for j, (target, exposure) in enumerate(exposures):
            axis = axes[i][j]
            axis.set_facecolor(shade)
            against = [r for r in light if r["scenario"] == scenario and r["target"] == target and allowed(r)]
            for technique, label in techniques:
                own = [r for r in against if r["technique"] == technique]
                if not own:
                    continue
                if technique == SHARP:
                    now = next(r for r in own if r["latency_ms"] == 0.0)
                    axis.axhline(now["psnr_db"], color=colours[technique], linestyle="--",
                                 label=f"{label}, drawn at once")
                    late = [r for r in own if r["latency_ms"] > 0.0]
                    if late:
                        best = max(late, key=lambda r: r["psnr_db"])
                        axis.scatter([best["cost_ratio"]], [best["psnr_db"]], marker="v", s=30,
                                     color=colours[technique], label=f"{label}, drawn late at its best")
                    continue
                axis.scatter([r["cost_ratio"] for r in own], [r["psnr_db"] for r in own], s=8, alpha=0.3,
                             color=colours[technique])
                front = pareto_front(own)
                history = technique.startswith(HISTORY)
                axis.plot([r["cost_ratio"] for r in front], [r["psnr_db"] for r in front],
                          marker="s" if history else "o", markersize=3, linestyle="-." if history else "-",
                          color=colours[technique], label=label)
            axis.set_xscale("log")
            axis.xaxis.set_major_formatter(matplotlib.ticker.FuncFormatter(lambda value, _: f"{value:g}"))
            axis.set_title(f"{scenario} ({speeds}), {regime.upper()}\ncamera in light, {target} ({exposure:.1f} ms)",
                           fontsize=9)
            axis.grid(True, which="both", alpha=0.3)
            if j == 0:
                axis.set_ylabel(f"{regime}: PSNR, dB")
        axes[i][0].legend(fontsize=7, loc="lower right")
    for axis in axes[-1]:
        axis.set_xlabel(f'cost in sharp frames, timed beside it ({first["gl_renderer"].split(" (")[0]}, 800 x 600)',
                        fontsize=8)
    figure.tight_layout()
    figure.savefig(out, dpi=72)


def history_figure(rows):
    """Markdown lines, per scenario, in real time against the camera in
    light: for each exposure of more than a frame the cheapest contestant
    within LONG_GOAL_DB of the float sum of LONG_GOAL_RENDERINGS (or of the
    most renderings the run has), its cost as a multiple of the sharp
    frame's; for one frame or less the cheapest as close as the float sum
    of SHORT_GOAL_RENDERINGS, its cost over the float sum's; and the
    closest frame history beside them."""
    lines = []
    real_time = [r for r in rows if r["target_kind"] == "light" and r["latency_ms"] == 0.0]
    for scenario in dict.fromkeys(r["scenario"] for r in real_time):
        against = [r for r in real_time if r["scenario"] == scenario]
        frame_ms = 1e3 / float(against[0]["display_rate"])
        lines += [f"Scenario {scenario}, in real time, against the camera in light:", "",
                  "| exposure | goal | cheapest as close | setting | PSNR | cost ratio (p10-p90) | cost | closest frame "
                  "history |", "|---|---|---|---|---|---|---|---|"]
        for exposure in dict.fromkeys(lab_figures.target_label(r) for r in against):
            own = [r for r in against if lab_figures.target_label(r) == exposure]
            long = own[0]["exposure_ms"] > frame_ms + 1e-3
            sums = [r for r in own if r["technique"] == FLOAT_SUM]
            if not sums:
                continue
            counts = sorted({int(r["passes"]) for r in sums})
            wanted = LONG_GOAL_RENDERINGS if long else SHORT_GOAL_RENDERINGS
            count = wanted if wanted in counts else max(counts)
            goal = next(r for r in sums if int(r["passes"]) == count)
            floor = goal["psnr_db"] - (LONG_GOAL_DB if long else 0.0)
            peer = min((r for r in own if r["psnr_db"] >= floor), key=lambda r: r["cost_ratio"])
            histories = [r for r in own if r["technique"].startswith(HISTORY)]
            closest = max(histories, key=lambda r: r["psnr_db"], default=None)
            closest_text = (f'{closest["technique_label"]}, {lab_figures.setting(closest)}: {closest["psnr_db"]:.1f} dB, '
                            f'{closest["cost_ratio"]:.2f} x' if closest else "none")
            if long:
                goal_text = f'within {LONG_GOAL_DB:g} dB of {count} renderings ({goal["psnr_db"]:.1f} dB)'
                cost_text = f'{peer["cost_ratio"]:.2f} x the sharp frame (goal 2 x)'
            else:
                goal_text = f'as close as {count} renderings ({goal["psnr_db"]:.1f} dB, {goal["cost_ratio"]:.2f} x)'
                cost_text = f'{peer["cost_ratio"] / goal["cost_ratio"]:.2f} of the float sum\'s (goal 0.5)'
            lines.append(f'| {exposure} | {goal_text} | {peer["technique_label"]} | {lab_figures.setting(peer)} | '
                         f'{peer["psnr_db"]:.1f} dB | {peer["cost_ratio"]:.2f} ({peer["cost_ratio_p10"]:.2f}-'
                         f'{peer["cost_ratio_p90"]:.2f}) | {cost_text} | {closest_text} |')
        lines.append("")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "docs", "quality.png"))
    parser.add_argument("results", nargs="+")
    options = parser.parse_args()
    rows = lab_figures.read_results(options.results)
    plot([lab_figures.figures(row) for row in rows], options.out)
    lab_figures.print_summary(rows)
    print("\n".join(history_figure([lab_figures.figures(row) for row in rows])))


if __name__ == "__main__":
    main()
