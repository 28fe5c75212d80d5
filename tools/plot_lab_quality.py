#!/usr/bin/python3
"""Turns the blur lab's results.csv into docs/quality.png: for each scenario
and reference, every frame's PSNR against its cost per frame, each
technique's best settings (its Pareto front: no cheaper frame comes as
close) joined by a line. Prints, per scenario against the shutter, the
best PSNR each technique reaches within 2, 5 and 20 ms a frame and what the
accumulation method costs for the same PSNR over the same exposure.
    tools/plot_lab_quality.py [--out docs/quality.png] results.csv [results.csv ...]
Needs python3-matplotlib."""
import argparse
import csv
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after choosing the file backend)
import matplotlib.ticker  # noqa: E402

TECHNIQUES = [("mode0", "rendering to texture"), ("mode1", "rendering to texture 2"),
              ("mode2", "more-times rendering"), ("accumulation", "accumulation method")]
REFERENCES = [("shutter", "against a camera shutter"), ("ideal", "against the technique's own ideal")]
BUDGETS_MS = [2.0, 5.0, 20.0]


def read_rows(paths):
    rows = []
    for path in paths:
        with open(path, newline="") as file:
            for row in csv.DictReader(file):
                row["psnr_db"] = float(row["psnr_db"])
                row["ms_per_frame"] = float(row["ms_per_frame"])
                rows.append(row)
    return rows


def pareto_front(rows):
    """The rows no cheaper row beats, cheapest first."""
    front = []
    for row in sorted(rows, key=lambda r: (r["ms_per_frame"], -r["psnr_db"])):
        if not front or row["psnr_db"] > front[-1]["psnr_db"]:
            front.append(row)
    return front


def setting(row):
    if row["technique"] in ("mode0", "mode1"):
        return f'texture {row["texture_size"]}, alpha {row["alpha"]}, rate {row["blur_rate"]}'
    if row["technique"] == "mode2":
        return f'{row["passes"]} passes, rate {row["blur_rate"]}'
    return f'{row["passes"]} renderings over {float(row["exposure_ms"]):.0f} ms'


def summary(rows, scenario):
    """Markdown lines: the best PSNR within each budget against the shutter,
    and the cheapest accumulation frame over the same exposure that comes at
    least as close."""
    shutter = [r for r in rows if r["scenario"] == scenario and r["reference"] == "shutter"]
    accumulation = [r for r in shutter if r["technique"] == "accumulation"]
    lines = [f"Scenario {scenario}, against the shutter:", "",
             "| technique | budget | best PSNR | setting | accumulation over that exposure for that PSNR |",
             "|---|---|---|---|---|"]
    for technique, label in TECHNIQUES[:3]:
        own = [r for r in shutter if r["technique"] == technique]
        for budget in BUDGETS_MS:
            within = [r for r in own if r["ms_per_frame"] <= budget]
            if not within:
                lines.append(f"| {label} | {budget:g} ms | none that cheap | | |")
                continue
            best = max(within, key=lambda r: r["psnr_db"])
            # Over the same exposure: a shorter one is nearer a sharp picture.
            peers = [r for r in accumulation
                     if r["reference_png"] == best["reference_png"] and r["psnr_db"] >= best["psnr_db"]]
            peer = min(peers, key=lambda r: r["ms_per_frame"]) if peers else None
            peer_text = (f'{peer["ms_per_frame"]:.1f} ms ({setting(peer)}, {peer["psnr_db"]:.1f} dB)'
                         if peer else "not within 64 renderings")
            lines.append(f'| {label} | {budget:g} ms | {best["psnr_db"]:.1f} dB | {setting(best)}, '
                         f'{best["ms_per_frame"]:.1f} ms | {peer_text} |')
    return lines


def plot(rows, out):
    scenarios = list(dict.fromkeys(r["scenario"] for r in rows))
    figure, axes = plt.subplots(len(scenarios), len(REFERENCES), figsize=(12, 4.5 * len(scenarios)),
                                squeeze=False, sharex=True)
    for i, scenario in enumerate(scenarios):
        first = next(r for r in rows if r["scenario"] == scenario)
        speeds = f'{first["speed_x"]}, {first["speed_y"]}, {first["speed_z"]} deg/s'
        for j, (reference, title) in enumerate(REFERENCES):
            axis = axes[i][j]
            for technique, label in TECHNIQUES:
                own = [r for r in rows if r["scenario"] == scenario and r["reference"] == reference
                       and r["technique"] == technique]
                if not own:
                    continue
                dots = axis.scatter([r["ms_per_frame"] for r in own], [r["psnr_db"] for r in own], s=10, alpha=0.35)
                front = pareto_front(own)
                axis.plot([r["ms_per_frame"] for r in front], [r["psnr_db"] for r in front], marker="o",
                          markersize=4, color=dots.get_facecolor()[0][:3], label=label)
            axis.set_xscale("log")
            axis.xaxis.set_major_formatter(matplotlib.ticker.FuncFormatter(lambda value, _: f"{value:g}"))
            axis.set_title(f"{scenario} ({speeds}), {title}", fontsize=10)
            axis.set_ylabel("PSNR, dB (higher: closer)")
            axis.grid(True, which="both", alpha=0.3)
            axis.legend(fontsize=8, loc="lower right")
    for axis in axes[-1]:
        axis.set_xlabel("cost, ms per frame (800 x 600, this machine)")
    figure.tight_layout()
    figure.savefig(out, dpi=90)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "docs", "quality.png"))
    parser.add_argument("results", nargs="+")
    options = parser.parse_args()
    rows = read_rows(options.results)
    plot(rows, options.out)
    for scenario in dict.fromkeys(r["scenario"] for r in rows):
        print("\n".join(summary(rows, scenario)) + "\n")


if __name__ == "__main__":
    main()
