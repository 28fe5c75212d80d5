#!/usr/bin/python3
"""The frame cost of each blur technique in the browser page beside the
Linux program, on the same machine, in one run: technique_frames of the
normal build on a private X screen (Mesa's llvmpipe), then the same program
built for the browser in headless Chromium (WebGL on SwiftShader), then each
technique's ratio of the two medians. The goal is a ratio of at most 2.

    tests/on_private_screen.sh bench/web_vs_native.py \\
        --native build/test/bench/technique_frames --page build/web/bench-site
"""

import argparse
import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import browser  # noqa: E402

NAMES = ["rendering to texture", "rendering to texture 2", "more-times rendering"]
LINE = re.compile(r"technique (\d) ([\d.]+) ([\d.]+) ([\d.]+) (\d+)")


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


def page_figures(site):
    with browser.serving(site) as address, browser.chromium() as (driver, downloads):
        page = browser.Page(driver, downloads, address)
        exit_code = "return Module.ghosttrail.exitCode ?? null"
        browser.wait_for("the page's benchmark did not end", lambda: page.script(exit_code) is not None, 600)
        lines = [text for _, text in page.console()]
        renderer = page.script("""
            const gl = document.createElement('canvas').getContext('webgl');
            const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
            return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : '?'""")
        browser_version = driver.capabilities.get("browserVersion", "?")
    figures, _ = read_figures(lines)
    return figures, f"Chromium {browser_version}, {renderer}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--page", required=True)
    options = parser.parse_args()
    native, native_renderer = native_figures(options.native)
    page, page_renderer = page_figures(options.page)
    print(f"Linux program: {native_renderer}")
    print(f"browser page:  {page_renderer}")
    print("800 x 600, shipped model, blur texture updated every frame; ms a frame, median (10th-90th percentile)")
    print(f"{'technique':24} {'Linux':>22} {'browser':>22} {'ratio':>6}")
    for mode, name in enumerate(NAMES):
        (n, n10, n90), (p, p10, p90) = native[mode], page[mode]
        print(f"{name:24} {n:8.2f} ({n10:5.2f}-{n90:5.2f}) {p:8.2f} ({p10:5.2f}-{p90:5.2f}) {p / n:6.2f}")


if __name__ == "__main__":
    main()
