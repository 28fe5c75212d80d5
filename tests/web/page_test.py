#!/usr/bin/python3
"""The browser page as a user meets it, in a real headless Chromium, beside
the Linux program on a private X screen (tests/on_private_screen.sh):

    page_test.py --site build/web/site --tests-site build/web/tests-site \
                 --program build/test/ghosttrail --source .

The pictures of still states are compared with the Linux program's captures
of the same states; the two software rasterizers (SwiftShader under
Chromium's WebGL, Mesa's llvmpipe) differ by a few levels along edges.
"""

import argparse
import contextlib
import os
import sys
import unittest

from PIL import ImageChops, ImageStat

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "program"))
import browser  # noqa: E402
import harness  # noqa: E402

options = argparse.Namespace()

# Below the three status rows, whose figures (frame rates, times) differ
# from run to run.
PICTURE = (0, 48, 800, 600)
# A pixel differs when a channel is off by more than this many levels, and
# two pictures match while no more than SHARE of their pixels differ and
# their mean difference stays under MEAN levels. Measured on this project's
# machine: at most 0.14 % of the pixels (along the model's edges and the
# help's letters) and a mean of at most 0.3 levels; the model a few degrees
# off its place gives 12 % and 8 levels.
LEVELS = 24
SHARE = 0.005
MEAN = 1.0

SETTINGS = "width = 800\nheight = 600\ncolorbit = 32\nfullscreen = no\nlanguage = {language}\n"

# Still states, each reached from the one before: (name, language, keys
# pressed on the way, key held while it is captured).
STATES = [
    ("rendering to texture", 0, (), None),
    ("rendering to texture 2", 0, ("space",), None),
    ("more-times rendering", 0, ("space",), None),
    ("help", 0, (), "h"),
    ("help in Slovak", 1, (), "h"),
]


# Held all through the captures: X with E stops the turning in every frame
# (let go, one of the two could be seen alone by a frame and leave a speed
# behind) and R turns the model back to its start.
STILL = ("x", "e", "r")


def capture_states(program, states):
    """The program's captures of the states, in turn, each once the blur
    texture has settled on the still picture."""
    pictures = {}
    program.key_down(*STILL)
    try:
        for name, _, keys, held in states:
            for key in keys:
                program.press(key)
            if held:
                program.key_down(held)
            try:
                program.run_for(2.5)
                pictures[name] = program.capture(name)
            finally:
                if held:
                    program.key_up(held)
    finally:
        program.key_up(*STILL)
    return pictures


def difference(first, second):
    """Share of pixels off by more than LEVELS in a channel, and the mean
    difference in levels, over the picture below the status rows."""
    diff = ImageChops.difference(first.image.crop(PICTURE), second.image.crop(PICTURE))
    brightest = harness.brightness(diff)
    share = harness.share_above(brightest, LEVELS)
    return share, sum(ImageStat.Stat(diff).mean) / 3


@contextlib.contextmanager
def page(query="", before_start=None, site=None, browser_arguments=()):
    with browser.serving(site or options.site) as address, \
            browser.chromium(*browser_arguments) as (driver, downloads):
        shown = browser.Page(driver, downloads, address, query, before_start)
        yield shown
        errors = shown.console_errors()
        if errors:
            raise browser.PageError(f"the page wrote errors to the console: {errors}")


class StillStatesMatchTheLinuxProgram(unittest.TestCase):
    """Space through the three techniques, then H for the help in English
    and, from the page's address, in Slovak: each still picture in the page
    matches the Linux program's capture of the same state."""

    def native_captures(self, language, states):
        screen = harness.Screen()
        self.addCleanup(screen.close)
        with harness.scratch_folder(options.source) as folder:
            harness.write_settings(folder, SETTINGS.format(language=language))
            with harness.running(screen, [os.path.abspath(options.program)], folder) as program:
                program.find_window()
                program.focus()
                pictures = capture_states(program, states)
                program.end_with_escape()
        return pictures

    def test_states(self):
        for language in (0, 1):
            states = [state for state in STATES if state[1] == language]
            native = self.native_captures(language, states)
            with page(f"?language={language}") as shown:
                in_page = capture_states(shown.started(), states)
            for name, *_ in states:
                with self.subTest(state=name):
                    share, mean = difference(in_page[name], native[name])
                    print(f"{name}: {share:.3%} of pixels off by more than {LEVELS} levels, mean {mean:.2f}",
                          file=sys.stderr)
                    if share > SHARE or mean > MEAN:
                        for picture, side in ((in_page[name], "page"), (native[name], "linux")):
                            picture.image.save(os.path.join(options.keep, f"{name} {side}.png"))
                        self.fail(f"{name}: the page's picture differs from the Linux program's: {share:.3%} of "
                                  f"its pixels by more than {LEVELS} levels (at most {SHARE:.1%}), mean "
                                  f"{mean:.2f} levels (at most {MEAN}); both kept in {options.keep}")


class PageBehaviour(unittest.TestCase):
    """What only a page has, or does its own way."""

    def test_address_sets_the_size_and_bad_values_are_ignored(self):
        # A value the setting cannot take is ignored, whatever it holds.
        with page("?width=640&height=480&language=../../etc&fullscreen=%3Cscript%3E") as shown:
            shown.started()
            self.assertEqual(shown.script("return [Module.canvas.width, Module.canvas.height]"), [640, 480])
            shown.capture("640 x 480", 640, 480)
            shown.end_with_escape()

    def test_missing_data_file_shows_its_message_and_the_end_page(self):
        # The data arrive last of what the page waits for before it starts.
        unlink_font = """window.Module = {monitorRunDependencies(left) {
            if (left === 0 && FS.analyzePath('/data/font.bmp').exists) FS.unlink('/data/font.bmp'); }};"""
        with page(before_start=unlink_font) as shown:
            self.assertEqual(shown.answer("OK"), ["data/font.bmp", "Chyba načítania obrázka."])
            self.assertEqual(shown.answer("OK"), ["ERROR", "Chyba pri vytvarani sceny."])
            browser.wait_for("the end page did not show", shown.ended)

    def test_without_webgl_the_page_says_so(self):
        with page(browser_arguments=["--disable-webgl"]) as shown:
            browser.wait_for("the end page did not show", shown.ended)
            self.assertIn("Ghosttrail needs a browser with WebGL", shown.end_text())

    def test_escape_ends_with_a_page_that_starts_again(self):
        with page() as shown:
            shown.started().end_with_escape()
            self.assertIn("Ghosttrail has ended.", shown.end_text())
            shown.driver.find_element(browser.By.XPATH, "//button[.='Start again']").click()
            browser.wait_for("the page did not start again", lambda: not shown.ended() and shown.frames() >= 3)
            shown.end_with_escape()


class GLFixesInThePage(unittest.TestCase):
    """The browser build's GL fixes, tested in the browser's WebGL."""

    def test_gl_fixes(self):
        with page(site=options.tests_site) as shown:
            exit_code = "return Module.ghosttrail.exitCode ?? null"
            browser.wait_for("the tests did not end", lambda: shown.script(exit_code) is not None)
            code = shown.script(exit_code)
            output = [text for _, text in shown.console()]
            print("\n".join(output), file=sys.stderr)
            self.assertEqual(code, 0, "the GL fixes' tests failed")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--tests-site", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--keep", default=".", help="where differing pictures are kept")
    harness.run_tests(parser, options)
