#!/usr/bin/python3
"""The browser page as a user meets it, in a real browser (Chromium, Firefox
ESR or WebKitGTK: tests/web/browser.py), beside the Linux program on a
private X screen (tests/on_private_screen.sh):

    page_test.py --engine chromium --site build/web/site \
                 --tests-site build/web/tests-site --program build/test/ghosttrail --source .

The pictures of still states are compared with the Linux program's captures
of the same states; the software rasterizers (SwiftShader under Chromium's
WebGL, Mesa's llvmpipe under the others' and the program's) differ by a few
levels along edges.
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
    ("float accumulation", 0, ("b",), None),
    ("velocity blur", 0, ("b",), None),
    ("frame history", 0, ("b",), None),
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
def page(query="", before_start=None, site=None, headed=False, browser_arguments=()):
    with browser.serving(site or options.site) as address, \
            browser.browser(options.engine, headed, browser_arguments) as started:
        shown = browser.Page(started, address, query, before_start)
        yield shown
        errors = shown.console_errors()
        if errors:
            raise browser.PageError(f"the page wrote errors to the console: {errors}")


def still(shown, held=()):
    """The page's capture once the blur has settled on the still picture,
    with STILL and the keys given held."""
    shown.key_down(*STILL, *held)
    try:
        shown.run_for(2.5)
        return shown.capture("still")
    finally:
        shown.key_up(*STILL, *held)


# Why WebKitGTK runs none of the second set's pictures.
SECOND_SET_IN_WEBKIT = ("in WebKitGTK the page, once it has run the second set, now and then all but stops "
                        "drawing (a frame in some 13 s) when F is pressed: not found yet")


def needs_script_before_the_page(test):
    if options.engine == "webkit":
        test.skipTest("WebKitGTK's driver runs no script before the page's own")


class StillStatesMatchTheLinuxProgram(unittest.TestCase):
    """Space through the three techniques, B through the second set, H for
    the help in English and, from the page's address, in Slovak: each still picture in the page, and the technique's name, match
    the Linux program's capture of the same state."""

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
            if options.engine == "webkit":
                print(f"the second set's states left out: {SECOND_SET_IN_WEBKIT}", file=sys.stderr)
                states = [state for state in states if "b" not in state[2]]
            native = self.native_captures(language, states)
            with page(f"?language={language}") as shown:
                in_page = capture_states(shown.started(), states)
            for name, *_ in states:
                with self.subTest(state=name):
                    # The mode's or technique's name, as the Linux program writes it.
                    harness.check_same("label", in_page[name], native[name])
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
        # A value the setting cannot take is ignored, whatever it holds; of
        # a key given twice the later wins, as in init.txt.
        with page("?width=640&height=480&width=720&language=../../etc&fullscreen=%3Cscript%3E") as shown:
            shown.started()
            self.assertEqual(shown.script("return [Module.canvas.width, Module.canvas.height]"), [720, 480])
            shown.capture("720 x 480", 720, 480)
            shown.end_with_escape()

    def test_a_size_the_browser_cannot_draw_is_held_to_what_it_draws(self):
        with page("?width=30000&height=500") as shown:
            shown.started()
            width, height, drawn_width, drawn_height = shown.script(
                "return [Module.canvas.width, Module.canvas.height, Module.ctx.drawingBufferWidth, "
                "Module.ctx.drawingBufferHeight]")
            self.assertLess(width, 30000)
            self.assertEqual((drawn_width, drawn_height), (width, height))
            said = f"draws at most {width} x {height} pixels for 30000 x 500"
            self.assertIn(said, shown.status())
            if options.engine != "webkit":
                self.assertEqual(len([text for _, text in shown.console() if said in text]), 1)
            shown.capture(f"{width} x {height}", width, height)
            shown.end_with_escape()

    def test_fullscreen_from_the_address_comes_with_the_first_key(self):
        # A browser goes fullscreen only on the user's input.
        for value in ("yes", "always"):
            with self.subTest(fullscreen=value), page(f"?fullscreen={value}") as shown:
                shown.started()
                self.assertIn("press a key to go fullscreen", shown.status())
                shown.press("x")
                if options.engine == "firefox":
                    # Firefox on the private screen mostly refuses a page's
                    # fullscreen, asked on a key or a click through XTEST
                    # alike: what shows is that the key asked again.
                    browser.wait_for("the key did not ask for fullscreen again", lambda: shown.script(
                        "return !!document.fullscreenElement") or any(
                        "refused fullscreen" in text for _, text in shown.console()))
                else:
                    browser.wait_for("the page did not go fullscreen on a key",
                                     lambda: shown.script("return document.fullscreenElement === Module.canvas"))
                    browser.wait_for("the page still asked for a key",
                                     lambda: "fullscreen" not in shown.status())
                # Escape quits, where the browser does not keep it to leave
                # its fullscreen first (WebKitGTK).
                shown.press("Escape")
                if not shown.ended():
                    browser.wait_for("Escape did not leave fullscreen",
                                     lambda: shown.script("return !document.fullscreenElement"))
                    shown.end_with_escape()

    def test_the_mouse_looks_only_once_a_click_locks_the_pointer(self):
        # How the view turns while it is locked: PageInAWindow.
        with page() as shown:
            shown.started()
            before = still(shown)
            shown.sweep_mouse()
            self.assertFalse(shown.pointer_locked())
            harness.check_same("picture", before, still(shown))
            shown.click_picture()
            browser.wait_for("a click did not lock the pointer", shown.pointer_locked)
            shown.end_with_escape()

    def test_the_copy_time_is_the_gpus_own_or_not_known(self):
        # WebGL's finish() waits for nothing, so only the GPU's timer can
        # tell the copy's time; without one row 1 says it cannot tell.
        with page() as shown:
            shown.started()
            offered = shown.script("return !!Module.ctx.getExtension('EXT_disjoint_timer_query')")
            copy_time = "const seconds = Module.ghosttrail.timer.seconds; return isNaN(seconds) ? null : seconds"
            if offered:
                seconds = browser.wait_for("the GPU's timer gave no copy time", lambda: shown.script(copy_time))
                self.assertGreater(seconds, 0)
                self.assertLess(seconds, 1)
            else:
                shown.wait_frames(10, "with the texture technique")
                self.assertIsNone(shown.script(copy_time))
            shown.end_with_escape()

    def test_keys_go_up_when_the_page_is_hidden(self):
        if options.engine == "webkit":
            self.skipTest("WebKitGTK's MiniBrowser opens no tabs for its driver")
        with page() as shown:
            shown.started()
            help_shown = still(shown, ("h",))
            shown.key_down(*STILL, "h")
            shown.wait_frames(browser.FRAMES_PER_PRESS, "with H held")
            shown.browser.other_tab((*STILL, "h"))
            harness.check_differ("panel", help_shown, still(shown))
            shown.end_with_escape()

    def test_missing_data_file_shows_its_message_and_the_end_page(self):
        needs_script_before_the_page(self)
        # The data arrive last of what the page waits for before it starts.
        unlink_font = """window.Module = {monitorRunDependencies(left) {
            if (left === 0 && FS.analyzePath('/data/font.bmp').exists) FS.unlink('/data/font.bmp'); }};"""
        with page(before_start=unlink_font) as shown:
            self.assertEqual(shown.answer("OK"), ["data/font.bmp", "Chyba načítania obrázka."])
            self.assertEqual(shown.answer("OK"), ["ERROR", "Chyba pri vytvarani sceny."])
            browser.wait_for("the end page did not show", shown.ended)

    def test_without_webgl_the_page_says_so(self):
        # The program's message alone, within the page's width.
        needs_script_before_the_page(self)
        no_webgl = """const getContext = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest); };"""
        with page(before_start=no_webgl) as shown:
            browser.wait_for("the end page did not show", shown.ended)
            self.assertEqual(shown.script("return document.querySelector('#ended .why').textContent"),
                             "Ghosttrail needs a browser with WebGL, and this one has none (or has it turned off).")
            self.assertLessEqual(shown.script("return document.documentElement.scrollWidth"),
                                 shown.script("return window.innerWidth"))

    def test_escape_ends_with_a_page_that_starts_again(self):
        with page() as shown:
            shown.started().end_with_escape()
            self.assertIn("Ghosttrail has ended.", shown.end_text())
            shown.browser.click("//button[.='Start again']")
            browser.wait_for("the page did not start again", lambda: not shown.ended() and shown.frames() >= 3)
            shown.end_with_escape()


# Hides a WebGL extension from the page, as a browser without it.
WITHOUT_EXTENSION = """const hidden = {extension!r};
    for (const kind of [WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean)) {{
        const getExtension = kind.prototype.getExtension;
        const getSupportedExtensions = kind.prototype.getSupportedExtensions;
        kind.prototype.getExtension = function (name) {{
            return name === hidden ? null : getExtension.call(this, name); }};
        kind.prototype.getSupportedExtensions = function () {{
            return (getSupportedExtensions.call(this) || []).filter((name) => name !== hidden); }};
    }}"""


class SecondSetInThePage(unittest.TestCase):
    """B through the second set while the model spins fast, as on X11
    (tests/program/program_test.py's SecondSetLive): each technique named
    and running; the float sum sharp at the shortest exposure and smeared
    around the turn at the longest, where the model passes and nowhere
    else, and still after F1. Without one of the extensions float buffers need in WebGL the
    rows say the technique is not available and why, over the model."""

    def test_b_names_each_technique_and_the_float_sum_smears(self):
        if options.engine == "webkit":
            self.skipTest(SECOND_SET_IN_WEBKIT)
        with page() as shown:
            shown.started()
            # E held speeds the turn about z up by 30 degrees a second each second.
            shown.hold(2, "e")
            before = seed = shown.capture("seed")
            techniques = []
            for name in ("float sum", "velocity blur", "frame history"):
                shown.press("b")
                shown.run_for(0.3)
                techniques.append(shown.capture(name))
                harness.check_differ("label", before, techniques[-1])
                before = techniques[-1]
            harness.check_lit("label", *techniques)
            # Row 2 holds the technique's GPU time, short, where a lack is said at length.
            harness.check_dark("reason", *techniques)
            harness.check_differ("label", seed, techniques[0])
            shown.press("b")
            harness.check_same("label", techniques[0], shown.capture("float sum again"))
            # Renderings close enough together to smear, not to stand apart.
            for _ in range(12):
                shown.press("m")

            def at_exposure(key, presses, name):
                for _ in range(presses):
                    shown.press(key)
                shown.run_for(0.3)
                return shown.capture(name)
            sharp = at_exposure("j", 5, "sharp")
            longest = at_exposure("k", 8, "longest")
            harness.check_sharper(sharp, longest)
            harness.check_smeared_within_the_turn(sharp, longest)
            self.assertLess(harness.drawn_share("picture", sharp) * 1.05, harness.drawn_share("picture", longest),
                            "the longest exposure's smear covers no more of the picture")
            # F1 twice: fullscreen (where the browser allows it) and back,
            # each a new WebGL context the technique is made in again.
            for _ in range(2):
                shown.press("F1")
                shown.wait_frames(5, "after F1")
            shown.run_for(0.3)
            rebuilt = shown.capture("after F1")
            harness.check_same("label", longest, rebuilt)
            harness.check_dark("reason", rebuilt)
            harness.check_sharper(sharp, rebuilt)
            shown.end_with_escape()

    def test_without_float_blending_the_rows_say_why(self):
        needs_script_before_the_page(self)
        hidden = WITHOUT_EXTENSION.format(extension="EXT_float_blend")
        for language in (0, 1):
            with self.subTest(language=language), page(f"?language={language}", before_start=hidden) as shown:
                shown.started()
                seed = shown.capture("seed")
                shown.press("b")
                shown.run_for(0.3)
                lacking = shown.capture("lacking")
                harness.check_differ("label", seed, lacking)
                harness.check_lit("reason", lacking)
                harness.check_lit("picture", lacking)
                shown.press("space")
                back = shown.capture("back")
                harness.check_same("label", seed, back)
                harness.check_dark("reason", back)
                shown.end_with_escape()


class PageInAWindow(unittest.TestCase):
    """The browser headed on the private screen, keys and the mouse through
    the X server's own (XTEST) as a person's: the focus taken by the
    browser or another window, and the locked pointer's motion."""

    def setUp(self):
        self.screen = harness.Screen()
        self.addCleanup(self.screen.close)

    def window(self):
        """The browser's window: its caption holds the page's title."""
        def found():
            shown = [window for window in self.screen.top_windows()
                     if "Ghosttrail" in (self.screen.caption(window) or "")
                     and self.screen.is_mapped(window)]
            return shown[0] if shown else None
        return browser.wait_for("no browser window shows the page", found, explain=self.screen.captions)

    def focused(self, shown):
        self.screen.focus(self.window())
        browser.wait_for("the page did not take the focus", lambda: shown.script("return document.hasFocus()"))

    def help_then_held(self, shown, *keys):
        """The help's still picture; then the page given the focus on the
        screen and the keys held down there."""
        shown.started()
        help_shown = still(shown, ("h",))
        self.focused(shown)
        self.screen.key_down(*keys)
        shown.wait_frames(browser.FRAMES_PER_PRESS, f"with {'+'.join(keys)} held")
        return help_shown

    def test_keys_go_up_when_another_window_takes_the_focus(self):
        if options.engine == "firefox":
            self.skipTest("Firefox's page keeps the focus whatever window the private screen, which has no "
                          "window manager, gives it to (its hidden tab lets go: PageBehaviour)")
        with page(headed=True) as shown:
            help_shown = self.help_then_held(shown, *STILL, "h")
            self.screen.unfocus()
            browser.wait_for("the page kept the focus", lambda: not shown.script("return document.hasFocus()"))
            self.screen.key_up(*STILL, "h")
            self.focused(shown)
            harness.check_differ("panel", help_shown, still(shown))
            shown.end_with_escape()

    def test_ctrl_l_switches_the_language_and_the_page_keeps_the_focus(self):
        # A browser's Ctrl+L takes the focus to its address bar.
        if options.engine == "webkit":
            self.skipTest("WebKitGTK's MiniBrowser keeps Ctrl+L for its address bar, and its driver's clicks "
                          "then give the page no focus back")
        with page(headed=True) as shown:
            english = self.help_then_held(shown, "Control_L", "l")
            self.screen.key_up("l", "Control_L")
            shown.wait_frames(browser.FRAMES_PER_PRESS, "after Ctrl+L")
            self.assertTrue(shown.script("return document.hasFocus()"), "Ctrl+L took the focus from the page")
            harness.check_differ("panel", english, still(shown, ("h",)))
            shown.end_with_escape()

    def test_the_mouse_turns_the_view_while_the_pointer_is_locked(self):
        if options.engine == "webkit":
            self.skipTest("in WebKitGTK the motion reaches the locked page, yet the view stays: not found yet")
        with page(headed=True) as shown:
            shown.started()
            self.focused(shown)
            shown.click_picture()
            browser.wait_for("a click did not lock the pointer", shown.pointer_locked)
            # Held all along: R turns the model back, not the view.
            shown.key_down(*STILL)
            try:
                shown.run_for(2.5)
                locked = shown.capture("locked")
                x, y = self.screen.pointer()
                for step in range(1, 6):
                    self.screen.move_pointer(x + 30 * step, y + 10 * step)
                    shown.wait_frames(1, "after the mouse moved")
                shown.run_for(2.5)
                turned = shown.capture("turned")
            finally:
                shown.key_up(*STILL)
            harness.check_differ("picture", locked, turned)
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
    parser.add_argument("--engine", choices=browser.ENGINES, default="chromium")
    parser.add_argument("--site", required=True)
    parser.add_argument("--tests-site", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--keep", default=".", help="where differing pictures are kept")
    harness.run_tests(parser, options)
