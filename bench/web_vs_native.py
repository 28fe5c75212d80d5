#!/usr/bin/python3
"""The frame cost of each blur technique in the browser page beside the
Linux program, on the same machine, in one run: technique_frames of the
normal build on a private X screen (Mesa's llvmpipe) and the same program
built for the browser, in Chromium (WebGL on its SwiftShader, as the tests
run it, and on llvmpipe through ANGLE's GL, the Linux program's renderer)
and Firefox ESR (WebGL on llvmpipe), timed in turn for a number of rounds, so that a change
in the machine's load falls on all of them alike. Per technique and engine:
the median of the rounds' medians, each round's ratio of the page's median
to the Linux program's of the same round, and their median and spread. The
goal is a ratio of at most 2.

    tests/on_private_screen.sh bench/web_vs_native.py \\
        --native build/test/bench/technique_frames --page build/web/bench-site [--rounds 3]
"""

import argparse
import os
import re
import statistics
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import browser  # noqa: E402

NAMES = ["rendering to texture", "rendering to texture 2", "more-times rendering"]
LINE = re.compile(r"technique (\d) ([\d.]+) ([\d.]+) ([\d.]+) (\d+)")
# Name: (engine, browser arguments).
ENGINES = {
    "chromium": ("chromium", ()),
    "chromium-gl": ("chromium", ("--use-angle=gl", "--ignore-gpu-blocklist")),
    "firefox": ("firefox", ()),
}


def read_figures(lines):
    """Per technique (median, 10th, 90th percentile) in ms, and the renderer."""
    figures = {}
    renderer = "?"
    for line in lines:
        if found := LINE.search(line):
            figures[int(found[1])] = tuple(float(found[n]) for n in (2, 3, 4))
        elif "renderer " in line:
            renderer = line.split("renderer ", 1)[1].strip('"')
    if len(figures) != len(NAMES):
        sys.exit("the run gave no figures for every technique:\n" + "\n".join(lines))
    return figures, renderer


def native_figures(program):
    run = subprocess.run([os.path.abspath(program)], capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        sys.exit(f"{program} failed: {run.stderr}")
    return read_figures(run.stdout.splitlines())


def page_figures(site, name):
    engine, arguments = ENGINES[name]
    with browser.serving(site) as address, browser.browser(engine, extra_arguments=arguments) as started:
        page = browser.Page(started, address)
        exit_code = "return Module.ghosttrail.exitCode ?? null"
        browser.wait_for("the page's benchmark did not end", lambda: page.script(exit_code) is not None, 600)
        lines = [text for _, text in page.console()]
        renderer = page.script("""
            const gl = document.createElement('canvas').getContext('webgl');
            const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
            return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)""")
        version = started.version()
    figures, _ = read_figures(lines)
    return figures, f"{engine} {version} {' '.join(arguments)}, {renderer}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--engines", nargs="+", choices=ENGINES, default=list(ENGINES))
    options = parser.parse_args()
    native, pages, renderers = [], {engine: [] for engine in options.engines}, {}
    for round_number in range(options.rounds):
        figures, renderers["Linux"] = native_figures(options.native)
        native.append(figures)
        for engine in options.engines:
            figures, renderers[engine] = page_figures(options.page, engine)
            pages[engine].append(figures)
        print(f"round {round_number + 1} of {options.rounds} done", file=sys.stderr, flush=True)
    for name, renderer in renderers.items():
        print(f"{name}: {renderer}")
    print(f"800 x 600, shipped model, blur texture updated every frame, {options.rounds} rounds; ms a frame, "
          "median of the rounds' medians (10th-90th percentile of the middle round); ratio: median of the "
          "rounds' ratios (lowest-highest)")
    middle = options.rounds // 2
    for mode, name in enumerate(NAMES):
        linux = statistics.median(run[mode][0] for run in native)
        print(f"{name:24} Linux {linux:7.2f} ({native[middle][mode][1]:5.2f}-{native[middle][mode][2]:5.2f})")
        for engine in options.engines:
            runs = pages[engine]
            ratios = [page[mode][0] / linux_run[mode][0] for page, linux_run in zip(runs, native)]
            median = statistics.median(run[mode][0] for run in runs)
            print(f"{'':24} {engine:8} {median:7.2f} ({runs[middle][mode][1]:5.2f}-{runs[middle][mode][2]:5.2f})"
                  f"  ratio {statistics.median(ratios):5.2f} ({min(ratios):5.2f}-{max(ratios):5.2f})")


if __name__ == "__main__":
    main()
