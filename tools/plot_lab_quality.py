#!/usr/bin/python3
"""Turns the blur lab's results.csv into docs/quality.png: for each scenario,
each of the two regimes (real time: every rendering at most as old as the
frame; free latency: drawn at any age) and each camera exposure, in light,
every contestant's PSNR over the frames it is scored on against its cost
as a ratio to the sharp frame timed beside it, each technique's best
settings (its front: no cheaper setting comes as close) joined by a line,
and the sharp frame drawn at once as a dashed line. Prints the lab's
closing tables (lab_figures.py) for the rows given.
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
    colours = {technique: f"C{index}" for index, (technique, _) in enumerate(techniques)}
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
                axis.plot([r["cost_ratio"] for r in front], [r["psnr_db"] for r in front], marker="o",
                          markersize=3, color=colours[technique], label=label)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "docs", "quality.png"))
    parser.add_argument("results", nargs="+")
    options = parser.parse_args()
    rows = lab_figures.read_results(options.results)
    plot([lab_figures.figures(row) for row in rows], options.out)
    lab_figures.print_summary(rows)


if __name__ == "__main__":
    main()
