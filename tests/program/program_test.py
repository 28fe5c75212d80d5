#!/usr/bin/python3
"""The program as a user meets it: the real binary in a scratch folder with a
copy of data/, typed at through the X server of its own private screen (see
harness.py). CTest runs each test case class as a test of its own:

    program_test.py --program build/test/ghosttrail --source . KeysShowOnCaptures

What an in-process test proves already (settings rules, the order of the
messages, the frame's controls) is not tried again here: these tests cover
what needs the real program, its real X keyboard, message boxes, display
modes and files.
"""

import argparse
import contextlib
import filecmp
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from x_proxy import x_proxy  # noqa: E402
from harness import (HarnessError, Screen, brightness, check_blue, check_dark, check_differ, check_lit,  # noqa: E402
                     check_no_blue, check_same, check_shaded, check_sharper, check_sparser, drawn_share, looks_same,
                     running, scratch_folder, share_above, wait_for, write_settings)

# Filled from the command line.
options = argparse.Namespace()

REFUSED = "Chyba pri inicializacii grafickeho rezimu"


def program_file():
    """The program, by a path that holds in any working folder."""
    return os.path.abspath(options.program)


class ProgramTest(unittest.TestCase):
    """Each test has the screen; each run of the program a scratch folder."""

    def setUp(self):
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        self.case_ends = None

    @contextlib.contextmanager
    def case(self, **parameters):
        """A subtest whose programs and folders end with it, so that nothing
        a failed case leaves on the screen answers for the next one."""
        with self.subTest(**parameters), contextlib.ExitStack() as ends:
            self.case_ends = ends
            try:
                yield
            finally:
                self.case_ends = None

    def keep_until_the_end(self, context):
        """Enters the context until the end of the case, or of the test."""
        return self.case_ends.enter_context(context) if self.case_ends else self.enterContext(context)

    def scratch(self, settings=False):
        """A scratch folder for one run; settings replace data/init.txt (None
        removes it)."""
        folder = self.keep_until_the_end(scratch_folder(options.source))
        if settings is not False:
            write_settings(folder, settings)
        return folder

    def start(self, folder, command=None, **run_options):
        return self.keep_until_the_end(running(self.screen, command or [program_file()], folder, **run_options))

    def assertClientArea(self, program, width, height):
        self.assertEqual(program.client_geometry(), (0, 0, width, height),
                         "the client area (left, top, width, height)")

    def assertRunsOrRefuses(self, program, said):
        """said None: the program runs, Escape ends it with 0 and it says
        nothing; otherwise it ends by itself with 1, having said that."""
        if said is None:
            program.end_with_escape()
        else:
            program.expect_exit(1)
        self.assertEqual(program.standard_error(), said or "")

    def leak_check_on_wayland(self, rebuilds=False):
        """The sanitizer build's leak check, less what SDL 2.26's Wayland
        driver never frees: the display modes and names the compositor
        sends it, and with rebuilds one Wayland object for every window it
        destroys (made in libwayland-client, where the leak's stack ends).
        A suppression for the program's run there alone, so that
        everywhere else SDL's allocations stay checked."""
        with open(os.path.join(options.source, "tests", "lsan.supp")) as file:
            suppressions = file.read() + "leak:libSDL2-2.0.so\n"
        if rebuilds:
            suppressions += "leak:libwayland-client.so\n"
        path = os.path.join(self.scratch(), "lsan_wayland.supp")
        with open(path, "w") as file:
            file.write(suppressions)
        return {"LSAN_OPTIONS": f"suppressions={path}:print_suppressions=0"}

    def check_fills(self, picture):
        """The status rows along the window's top edge, the model at its
        middle, whatever the window's size."""
        width, height = picture.size
        # The status rows' first row of text, over the configured text space
        # stretched across the window.
        band = picture.crop((0, 0, width * 440 // 800, height * 16 // 600))
        self.assertGreater(share_above(brightness(band), harness.DRAWN), 0.01, "no status row at the top edge")
        below = brightness(picture.crop((0, height * 48 // 600, width, height)))
        left, top, right, bottom = below.point(lambda value: 255 if value > harness.DRAWN else 0).getbbox()
        middle = ((left + right) / 2 / width, (top + bottom + 2 * height * 48 // 600) / 2 / height)
        self.assertAlmostEqual(middle[0], 0.5, delta=0.1, msg=f"the model's middle, across: {middle}")
        self.assertAlmostEqual(middle[1], 0.5, delta=0.1, msg=f"the model's middle, down: {middle}")

    def stop_turning(self, program):
        """A with D and X with E stop the turning. Both keys of a pair cannot
        go up at the same instant, and a frame that sees one still held
        leaves a small speed behind; so the model is stopped until two
        captures half a second apart match."""
        for _ in range(5):
            program.hold(0.3, "a", "d", "x", "e")
            still = program.capture("still")
            program.run_for(0.5)
            if looks_same("picture", still, program.capture("still_again")):
                return still
        raise HarnessError("the model still turned after five stops")


    def turned(self, program, before, picture):
        """The mouse moved by (60, -40), then picture(). On X11 the program
        puts the pointer back at the centre right after reading it, and a
        move that lands in between is lost (a busy machine's scheduler may
        put it there); so a turn that changed nothing from before is tried
        again."""
        for _ in range(3):
            program.turn(60, -40)
            turned = picture()
            if not looks_same("picture", before, turned):
                break
        return turned

    def check_input_only_with_the_focus(self, program, click_to_focus=False):
        """In the passes' mode, the model stopped and the camera reset, H
        held for the help, then another program's window takes the focus
        and H goes up there: the program lets go of H, and the help goes.
        Without the focus the pointer is the desktop's, stays where it is
        moved, shows over the program's window too, and the picture does
        not turn. With the focus back the pointer
        is put at the centre of the 800 x 600 settings and hidden, the
        picture still unturned, and the mouse turns it again. Where a window
        takes the focus back from a click (click_to_focus: Wine), a middle
        click over the window gives it."""
        self.stop_turning(program)
        program.press("r")
        centre = (400, 300)

        def shown(name):
            return harness.Capture(name, 800, 600, program.picture().tobytes())

        def unturned(step, what):
            """The picture before the step, and after it once the program
            has presented frames, look the same: each step is compared
            alone, so that a rotation too slow to see cannot add up."""
            before = shown(f"before_{what}")
            step()
            program.frames.wait(harness.FRAMES_PER_PRESS, what, program.no_more_frames)
            check_same("picture", before, shown(what.replace(" ", "_")))
            return before

        def moved_to(x, y, what):
            unturned(lambda: self.screen.move_pointer(x, y), what)
            self.assertEqual(self.screen.pointer(), (x, y), f"the pointer {what}")

        with self.screen.other_window(850, 650, 400, 300) as other:
            still = shown("still")
            program.key_down("h")
            program.keep_down(0, "H")
            check_differ("panel", still, shown("help"))
            self.screen.focus(other)
            self.screen.key_up("h")
            wait_for("the pointer did not show over the program's window once another had the focus",
                     self.screen.pointer_shown)
            program.frames.wait(harness.FRAMES_PER_PRESS, "without the focus", program.no_more_frames)
            check_same("picture", still, shown("help_let_go"))
            moved_to(1100, 800, "moved over the other window")
            moved_to(200, 150, "moved over the window without the focus")
            self.assertTrue(self.screen.pointer_shown(), "the pointer shows over the window without the focus")

            def focus_back():
                program.focus()
                if click_to_focus:
                    self.screen.middle_click()
                wait_for("the focused program did not hold the pointer at the centre, hidden",
                         lambda: self.screen.pointer() == centre and not self.screen.pointer_shown())
            before = unturned(focus_back, "with the focus back")
            check_differ("picture", before, self.turned(program, before, lambda: shown("turned")))


class StartsAsConfigured(ProgramTest):
    """Start-up as the settings file asks for it: the window titled
    Ghosttrail with the configured client area at the screen's corner and
    captures of that size; without the file the question, where Escape is
    No; asked and answered Yes, fullscreen in a mode the screen has."""

    def test_each_start(self):
        cases = [
            # settings (None: no file), the boxes' captions and the keys that answer them, the client area
            ("width=643\nheight=481\nfullscreen=no\n", [], (643, 481)),
            (None, [("Start FullScreen?", "Escape")], (800, 600)),
            ("fullscreen=maybe\nwidth=1280\nheight=1024\n", [("Start FullScreen?", "Return")], (1280, 1024)),
        ]
        for settings, answers, (width, height) in cases:
            with self.case(settings=settings):
                program = self.start(self.scratch(settings))
                program.answer_boxes(answers)
                program.focus()
                self.assertClientArea(program, width, height)
                program.capture("picture", width, height)
                program.end_with_escape()


class KeysShowOnCaptures(ProgramTest):
    """The keys a user presses, each seen on the captures the program writes
    on F: Space through the three blur modes and back, M and N in the modes
    that use them differently, a digit for the texture size, then on a model
    that has stopped turning H, Ctrl+L, L and P, each switched on and off."""

    def test_keys(self):
        program = self.start(self.scratch())
        program.focus()

        # The model turns; a second of it leaves a trail in every mode.
        program.run_for(1)
        texture = program.capture("texture")
        texture_on_top = program.capture_after("space", "texture_on_top", 1)
        passes = program.capture_after("space", "passes", 1)

        check_lit("status", texture, texture_on_top, passes)
        check_differ("label", texture, texture_on_top)
        check_differ("label", texture_on_top, passes)
        check_differ("label", passes, texture)
        # The first mode shows only the small texture stretched over the
        # window; the second draws the model sharp on top; the third smears
        # the model's outer parts over its last rotations.
        check_sharper(texture_on_top, passes)
        check_sharper(passes, texture)
        # Copy time and texture size mean nothing without a texture.
        check_lit("rows2and3", texture, texture_on_top)
        check_dark("rows2and3", passes)

        # With passes, M and N add and take away one pass a press.
        more_passes = program.capture_after("m", "more_passes")
        passes_again = program.capture_after("n", "passes_again")
        check_differ("blend", passes, more_passes)
        check_same("blend", passes, passes_again)

        # Back to the first mode; there M and N, held, move the blend factor.
        texture_again = program.capture_after("space", "texture_again")
        check_same("label", texture, texture_again)
        program.hold(0.6, "m")
        blend_up = program.capture("blend_up")
        program.hold(1.2, "n")
        blend_down = program.capture("blend_down")
        check_differ("blend", texture, blend_up)
        check_differ("blend", blend_up, blend_down)

        # Key 0: a texture of 1024 x 512 texels, nearly the window's own
        # resolution; 8 goes back to 256 x 256.
        texture_1024 = program.capture_after("0", "texture_1024", 0.5)
        texture_256 = program.capture_after("8", "texture_256", 0.5)
        check_differ("texture_size", texture, texture_1024)
        check_sharper(texture_1024, texture)
        check_same("texture_size", texture, texture_256)

        # D turns the model about Y too, so that lighting shows on its sides;
        # then the passes draw it standing still, and two captures of the
        # picture match unless a key changed it.
        program.hold(1, "d")
        program.press("space")
        program.press("space")
        program.run_for(1)
        still = self.stop_turning(program)

        self.screen.key_down("h")
        program.run_for(0.5)
        help_english = program.capture("help_english")
        help_slovak = program.capture_after(("Control_L", "l"), "help_slovak")
        self.screen.key_up("h")
        program.run_for(0.3)
        slovak = program.capture("slovak")
        english = program.capture_after(("Control_L", "l"), "english")
        check_shaded("panel", still, help_english)
        check_differ("panel", help_english, help_slovak)
        check_differ("label", still, slovak)
        check_same("label", still, english)

        unlit = program.capture_after("l", "unlit")
        lit_again = program.capture_after("l", "lit_again")
        check_differ("picture", still, unlit)
        check_same("picture", still, lit_again)

        wireframe = program.capture_after("p", "wireframe")
        filled_again = program.capture_after("p", "filled_again")
        check_sparser(wireframe, still)
        check_same("picture", still, filled_again)
        program.end_with_escape()


class TakesMouseAndKeysOnlyWithTheFocus(ProgramTest):
    """The mouse turns the view only while the program's window has the
    keyboard focus, and a key held as the focus goes is let go (see
    check_input_only_with_the_focus)."""

    def test_focus_away_and_back(self):
        program = self.start(self.scratch())
        program.press("space")
        program.press("space")
        self.check_input_only_with_the_focus(program)
        program.end_with_escape()
        self.assertEqual(program.standard_error(), "")


class QuickTapsReachSlowFrames(ProgramTest):
    """Keys pressed and let go at once, both before the frame that reads
    them, as a quick finger taps while frames are slow (the multi-pass mode
    with some 40 passes): Space still switches the mode, F writes one
    capture, Escape ends the program."""

    def test_taps(self):
        program = self.start(self.scratch())
        program.focus()
        program.press("space")
        program.press("space")
        # M held at the keyboard's repeat rate adds a pass at each repeat.
        program.screen.keyboard_repeats(True)
        program.hold(2, "m")
        program.screen.keyboard_repeats(False)
        passes = program.capture("passes", tap=True)
        check_dark("rows2and3", passes)
        program.tap("space")
        check_lit("rows2and3", program.capture("texture", tap=True))
        program.tap("Escape")
        program.expect_exit(0)


class ResizedWindowIsFilled(ProgramTest):
    """A window resized from outside, smaller and larger than configured,
    shows its picture over the whole client area in each of the three
    modes: the status rows along its top edge, the model at its middle."""

    def test_resizes(self):
        program = self.start(self.scratch())
        program.focus()
        for width, height in ((600, 450), (1100, 850)):
            program.resize(width, height)
            for mode in ("texture", "texture_on_top", "passes"):
                with self.subTest(size=(width, height), mode=mode):
                    program.run_for(0.2)
                    self.check_fills(program.picture())
                program.press("space")
        program.end_with_escape()


class TwoCopiesCaptureIntoOneFolder(ProgramTest):
    """Two copies of the program in one folder, each on a screen of its own,
    press F at the same moments again and again: every capture lands under a
    name of its own, none lost and none replaced by the other copy's, also
    when both have the same process id, each being process 1 in a process
    namespace of its own (as in two containers). The second copy speaks
    Slovak (Ctrl+L), so its mode label tells whose each capture is."""

    PRESSES = 20
    # How each copy is started; a copy in a namespace of its own ends with
    # the command that made it.
    STARTS = [
        ("side by side", []),
        ("both process 1", ["unshare", "--pid", "--fork", "--kill-child"]),
    ]

    def test_two_copies(self):
        for what, started_as in self.STARTS:
            with self.case(copies=what):
                if started_as and os.geteuid() != 0:
                    self.skipTest("only root can make process namespaces")
                self.capture_together([*started_as, program_file()])

    def capture_together(self, command):
        folder = self.scratch()
        # A copy in a namespace of its own puts its own process id on its
        # window, which is not the one seen from here.
        english = self.start(folder, command, own_windows=False)
        _, slovak = self.keep_until_the_end(harness.running_on_another_screen(options.source, command, folder))
        slovak.press("Control_L", "l")
        programs = (english, slovak)
        references = [program.capture(name) for program, name in zip(programs, ("english", "slovak"))]
        for _ in range(self.PRESSES):
            for program in programs:
                program.focus()
                program.screen.key_down("f")
            for program in programs:
                program.frames.wait(harness.FRAMES_PER_PRESS, "while F was down", program.no_more_frames)
            for program in programs:
                program.screen.key_up("f")
        names = [f"screen{index:02d}.raw" for index in range(2 * self.PRESSES)]
        wait_for("the captures", lambda: all(os.path.exists(os.path.join(folder, name)) for name in names),
                 explain=lambda: f"in the folder: {sorted(os.listdir(folder))}")
        english.end_with_escape()
        # The second screen ends with its program, so Escape is let go at
        # once, before it can be let go of a screen that is gone.
        slovak.focus()
        slovak.screen.key_down("Escape")
        slovak.screen.key_up("Escape")
        slovak.expect_exit(0)
        self.assertEqual(sorted(name for name in os.listdir(folder) if name != "data"), names)
        owners = []
        for name in names:
            with open(os.path.join(folder, name), "rb") as file:
                capture = harness.Capture(name, 800, 600, file.read())
            owners.append([looks_same("label", capture, reference) for reference in references].index(True))
        self.assertEqual((owners.count(0), owners.count(1)), (self.PRESSES, self.PRESSES), owners)


class CapturesInAFolderOthersShare(ProgramTest):
    """The program run by a user who is not root, in a folder every user may
    write to, where another user's capture (unreadable, as with umask 077)
    or broken link holds screen00.raw: the capture goes to the next free
    name and what the other user owns stays as it was, in a folder with the
    sticky bit (where it could not be replaced) and without it (where it
    could). The user's own unreadable file is the user's to replace."""

    USER = 65534
    ANOTHER_USER = 65533
    PRESSES = 3

    # The folder's mode, what stands under screen00.raw and whose it is, and
    # the first name a capture takes.
    CASES = [
        (0o1777, "unreadable file", "another user", 1),
        (0o1777, "broken link", "another user", 1),
        (0o777, "unreadable file", "another user", 1),
        (0o1777, "unreadable file", "the user", 0),
    ]

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("only root can act as two other users")
        super().setUp()

    def test_each_folder(self):
        for mode, what, whose, first in self.CASES:
            with self.case(folder=oct(mode), screen00=f"{whose}'s {what}"):
                root = self.keep_until_the_end(tempfile.TemporaryDirectory())
                os.chmod(root, 0o755)
                folder = os.path.join(root, "shared")
                shutil.copytree(os.path.join(options.source, "data"), os.path.join(folder, "data"))
                os.chmod(folder, mode)
                runtime = os.path.join(root, "runtime")
                os.mkdir(runtime, 0o700)
                os.chown(runtime, self.USER, self.USER)
                owner = self.ANOTHER_USER if whose == "another user" else self.USER
                theirs = os.path.join(folder, "screen00.raw")
                if what == "broken link":
                    os.symlink("nowhere", theirs)
                else:
                    with open(theirs, "wb") as file:
                        file.write(b"theirs")
                    os.chmod(theirs, 0o600 if owner != self.USER else 0)
                os.lchown(theirs, owner, owner)
                before = os.lstat(theirs)

                command = ["setpriv", f"--reuid={self.USER}", f"--regid={self.USER}", "--clear-groups",
                           program_file()]
                program = self.start(folder, command, env=dict(os.environ, XDG_RUNTIME_DIR=runtime))
                names = [f"screen{index:02d}.raw" for index in range(first, first + self.PRESSES)]
                for name in names:
                    program.press("f")
                    wait_for(f"the capture {name}", lambda name=name: os.path.exists(os.path.join(folder, name)),
                             explain=lambda: f"in the folder: {sorted(os.listdir(folder))}")
                program.end_with_escape()

                present = sorted(name for name in os.listdir(folder) if name != "data")
                if owner == self.USER:
                    self.assertEqual(present, names)
                else:
                    self.assertEqual(present, ["screen00.raw", *names])
                    after = os.lstat(theirs)
                    self.assertEqual((after.st_ino, after.st_uid, after.st_mode, after.st_size),
                                     (before.st_ino, before.st_uid, before.st_mode, before.st_size))
                for name in names:
                    status = os.lstat(os.path.join(folder, name))
                    self.assertEqual((status.st_uid, status.st_size), (self.USER, 800 * 600 * 3), name)


class F1WithoutTheModeOffersAWindow(ProgramTest):
    """F1 on a screen that has no mode of the window's size (Xvfb has only
    its own): the program says the mode is not supported and offers to go on
    in a window. Yes opens the window again with the blur mode and blend
    factor chosen before; the next F1 asks again, and No ends with 0."""

    def test_f1_twice(self):
        program = self.start(self.scratch())
        program.focus()
        program.press("space")
        program.hold(0.6, "m")
        before = program.capture("before")

        program.press("F1")
        program.answer_boxes([(REFUSED, "Return"), ("Chyba", "Return")])
        program.focus()
        self.assertClientArea(program, 800, 600)
        after = program.capture("after")
        check_same("label", before, after)
        check_same("blend", before, after)

        program.press("F1")
        program.answer_boxes([(REFUSED, "Return"), ("Chyba", "Escape"), ("ERROR", "Return")])
        program.expect_exit(0)


class HeldF1RebuildsAtEveryRepeat(ProgramTest):
    """F1 held down rebuilds the window at every repeat of the keyboard,
    between a window and fullscreen at the screen's own size (1280 x 1024,
    so that fullscreen needs no mode the screen lacks), and the program
    still ends on Escape. The repeats go to whatever window has the focus,
    each new one taking it as it opens."""

    def test_held_f1(self):
        program = self.start(self.scratch("width=1280\nheight=1024\nfullscreen=no\ncolorbit=24\n"))
        program.focus()
        seen = set()

        def rebuilt_often():
            seen.update(window.id for window in program.windows())
            return len(seen) >= 4
        self.screen.keyboard_repeats(True)
        self.screen.key_down("F1")
        try:
            # Before the first repeat one rebuild; every repeat after it
            # another, as fast as the rebuilds go.
            wait_for("F1 held down gave fewer than 4 windows", rebuilt_often)
        finally:
            self.screen.key_up("F1")
            self.screen.keyboard_repeats(False)
        program.end_with_escape()


class DataFaultsShowTheirBoxes(ProgramTest):
    """Faults in the data a user may have: each shows its message boxes,
    which a key dismisses, and the program ends with 0 or goes on with the
    model untextured where its bitmap is missing. The shipped data comes
    first, to show the sides textured when nothing is wrong."""

    def test_each_fault(self):
        def remove(name):
            return lambda folder: os.remove(os.path.join(folder, name))

        def empty(name):
            return lambda folder: open(os.path.join(folder, name), "w").close()

        cases = [
            # what is done to the data, the boxes and the keys that answer them, what follows
            ("nothing", lambda folder: None, [], "textured"),
            ("no SIDES.BMP", remove("data/SIDES.BMP"), [("data/SIDES.BMP", "Return")], "untextured"),
            ("an empty model", empty("data/6kriz.dxf"), [("Chyba", "Return"), ("ERROR", "Escape")], "ends"),
        ]
        for name, spoil, answers, outcome in cases:
            with self.case(spoiled=name):
                folder = self.scratch()
                spoil(folder)
                program = self.start(folder)
                program.answer_boxes(answers)
                if outcome == "ends":
                    program.expect_exit(0)
                    continue
                program.focus()
                program.run_for(1)
                picture = program.capture("picture")
                check_lit("picture", picture)
                (check_blue if outcome == "textured" else check_no_blue)(picture)
                program.end_with_escape()


class UnshownBoxesReachStandardError(ProgramTest):
    """On an X server without the fonts message boxes are drawn with (started
    with -fp built-ins), no box can be shown: each box's caption and text
    reach standard error instead, and the question is answered so that the
    program goes on in a window, which Escape ends with 0."""

    def test_mode_failure(self):
        program = self.start(self.scratch("fullscreen=yes\nwidth=1000\nheight=700\n"))
        program.focus()
        # The screen has no 1000 x 700 mode.
        self.assertClientArea(program, 1000, 700)
        program.end_with_escape()
        self.assertEqual(program.standard_error(),
                         'Ghosttrail could not show the message box "Chyba pri inicializacii grafickeho rezimu"; '
                         'it says:\n'
                         '    The graphics mode is not supported.\n'
                         'Ghosttrail could not show the message box "Chyba"; it says:\n'
                         '    Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?\n')


class OnWaylandAsOnX11(ProgramTest):
    """The program on Wayland (SDL_VIDEODRIVER=wayland), shown by weston in
    a window on the private screen, next to the same program on X11: it
    presents frames, takes keys once a click has given it the focus, F
    writes the capture of a still model that X11 writes, the mouse turns the
    camera by the angle it does on X11 (and not at all while the window
    lacks the focus), and Escape ends it, with nothing on standard error.
    Under a compositor with no seat (no keyboard, no pointer) it says so and
    ends, or goes on on X11 where it may."""

    def still_and_turned(self, program):
        """After a click on the window, the model stopped in the passes'
        mode, the angles and the camera put back by R, captured; then turned
        by the mouse, captured. The program runs on."""
        program.wait_until_drawn()
        program.click()
        program.press("space")
        program.press("space")
        self.stop_turning(program)
        still = program.capture_after("r", "still")
        return still, self.turned(program, still, lambda: program.capture("turned"))

    def test_as_on_x11(self):
        program = self.start(self.scratch())
        x11 = self.still_and_turned(program)
        program.end_with_escape()
        self.assertEqual(program.standard_error(), "")
        check_differ("picture", *x11)

        shown = self.enterContext(harness.compositor(*WESTON_ON_THE_SCREEN, screen=self.screen))
        program = self.start(self.scratch(), env=os.environ | shown | self.leak_check_on_wayland(),
                             own_windows=False, title=harness.WESTON_WINDOW)
        wayland = self.still_and_turned(program)
        # Below the status rows, as the harness compares pictures (a channel
        # 24 levels off in 0.2 % of the pixels). Measured here: the still
        # pictures equal to the last pixel; after the turn 6 pixels in
        # 441,600 differ, where one pixel more of mouse motion makes 8 %.
        for on_x11, on_wayland in zip(x11, wayland):
            check_same("picture", on_x11, on_wayland)
        # Without the focus the window has no hold on the pointer: the mouse
        # moving over it is the desktop's. The window is looked at, as no
        # key reaches it; a click gives it the focus again.
        def shown(name):
            return harness.Capture(name, 800, 600, program.picture().tobytes())
        before = shown("before")
        self.screen.unfocus()
        program.turn(-50, 30)
        check_same("picture", before, shown("moved_without_the_focus"))
        program.click()
        program.end_with_escape()
        self.assertEqual(program.standard_error(), "")

    def test_without_a_seat(self):
        no_seat = ("Ghosttrail needs a keyboard and a mouse, but the Wayland compositor at "
                   "WAYLAND_DISPLAY=wayland-ghosttrail has no seat (no keyboard, no pointer).\n")
        cases = [
            # what changes in the environment (None: unset), the exit code, standard error
            ({"SDL_VIDEODRIVER": "wayland"}, 1, no_seat),
            ({"SDL_VIDEODRIVER": None, "DISPLAY": None}, 1, no_seat),
            ({"SDL_VIDEODRIVER": "wayland,x11"}, 0, ""),
            # Driver names in any case, as SDL takes them.
            ({"SDL_VIDEODRIVER": "Wayland"}, 1, no_seat),
            ({"SDL_VIDEODRIVER": "WAYLAND,x11"}, 0, ""),
        ]
        seatless = self.enterContext(harness.compositor("--backend=headless-backend.so"))
        for changes, code, said in cases:
            with self.case(environment=changes):
                env = {name: value for name, value in (os.environ | seatless | changes).items() if value is not None}
                program = self.start(self.scratch(), env=env)
                if code == 0:
                    program.end_with_escape()
                else:
                    program.expect_exit(code)
                self.assertEqual(program.standard_error(), said)


class HeldF1RebuildsAtEveryRepeatOnWayland(ProgramTest):
    """HeldF1RebuildsAtEveryRepeat under weston with its keyboard repeating:
    SDL's Wayland driver lets go of F1 with the window it destroys, and the
    repeats of the key still held must reach each new window; once F1 is
    let go the rebuilds stop. The windows are counted in the protocol SDL
    writes on standard error (WAYLAND_DEBUG)."""

    def test_held_f1(self):
        shown = self.enterContext(harness.compositor(*WESTON_ON_THE_SCREEN, screen=self.screen, key_repeats=True))
        program = self.start(self.scratch(), env=os.environ | shown | self.leak_check_on_wayland(rebuilds=True) |
                             {"WAYLAND_DEBUG": "1"}, own_windows=False, title=harness.WESTON_WINDOW)

        def windows_made():
            return program.standard_error().count(".get_toplevel(")
        program.wait_until_drawn()
        program.click()
        program.key_down("F1")
        try:
            wait_for("F1 held down gave fewer than 4 windows", lambda: windows_made() >= 4)
        finally:
            program.key_up("F1")
        program.run_for(0.5)
        made = windows_made()
        program.run_for(0.5)
        self.assertEqual(windows_made(), made, "windows made after F1 was let go")
        program.click()
        program.end_with_escape()


class StoppedCompositorIsPassedOver(ProgramTest):
    """weston stopped (SIGSTOP) takes connections and answers none. Where
    SDL_VIDEODRIVER lets it the program goes on on X11, within two seconds
    when it asks for Wayland first; otherwise it says why and ends with 1."""

    def test_each_choice(self):
        cases = [
            # SDL_VIDEODRIVER (None: unset), standard error (None: it runs, and Escape ends it with 0)
            (None, None),
            ("wayland,x11", None),
            ("wayland", "Ghosttrail needs a display, but the Wayland compositor at WAYLAND_DISPLAY=wayland-ghosttrail "
                        "takes the connection and does not answer.\n"),
        ]
        stopped = self.enterContext(harness.compositor("--backend=headless-backend.so"))
        stopped.stop()
        for driver, said in cases:
            with self.case(driver=driver):
                env = {name: value for name, value in (os.environ | stopped | {"SDL_VIDEODRIVER": driver}).items()
                       if value is not None}
                self.assertRunsOrRefuses(self.start(self.scratch(), env=env), said)


class DriverNamesReadAsSDLReadsThem(ProgramTest):
    """SDL_VIDEODRIVER read as SDL reads it, with the private screen
    answering at DISPLAY: names in any case, a list tried in its order,
    names SDL lacks passed over. Where what it asks for cannot serve, the
    line names that, not the display that answers, and the program ends
    with 1."""

    def test_each_value(self):
        no_driver = ("Ghosttrail needs a display it can open a window on, but SDL_VIDEODRIVER={} names no video "
                     "driver SDL has: unset SDL_VIDEODRIVER, or set it to x11 or wayland.\n")
        cases = [
            # SDL_VIDEODRIVER, standard error (None: it runs, and Escape ends it with 0)
            ("X11", None),
            ("garbage,x11", None),
            ("garbage", no_driver.format("garbage")),
            (" x11", no_driver.format('" x11"')),
            ("wayland", "Ghosttrail needs a display, but none answers at WAYLAND_DISPLAY=wayland-0, which "
                        "SDL_VIDEODRIVER=wayland asks for.\n"),
        ]
        # A runtime folder with no compositor's socket in it.
        runtime = self.enterContext(tempfile.TemporaryDirectory())
        for driver, said in cases:
            with self.case(driver=driver):
                program = self.start(self.scratch(),
                                     env=os.environ | {"SDL_VIDEODRIVER": driver, "XDG_RUNTIME_DIR": runtime})
                self.assertRunsOrRefuses(program, said)


class BusyOrStoppedXServer(ProgramTest):
    """An X server that turns the first connections away, as a bare server
    does while it resets after its last client left, is waited for: the
    program starts on it. One that takes the connection and never answers,
    as a stopped one, has five seconds: then the program says so and ends
    with 1, or goes on on Wayland where SDL_VIDEODRIVER names it next.
    x_proxy.py stands in for both servers, in front of the private screen."""

    def test_each_server(self):
        silent = "Ghosttrail needs a display, but the X server at DISPLAY={} takes the connection and does not answer.\n"
        cases = [
            # connections turned away, whether it then answers, on Wayland next, standard error (None: it runs)
            (3, True, False, None),
            (0, False, False, silent),
            (0, False, True, None),
        ]
        for turned_away, answers, on_wayland, said in cases:
            with self.case(turned_away=turned_away, answers=answers, on_wayland=on_wayland):
                proxy = self.keep_until_the_end(x_proxy(turn_away=turned_away))
                if not answers:
                    proxy.fall_silent()
                env = os.environ | {"DISPLAY": proxy.display}
                window = {}
                if on_wayland:
                    shown = self.keep_until_the_end(harness.compositor(*WESTON_ON_THE_SCREEN, screen=self.screen))
                    env |= shown | self.leak_check_on_wayland() | {"SDL_VIDEODRIVER": "x11,wayland"}
                    window = {"own_windows": False, "title": harness.WESTON_WINDOW}
                program = self.start(self.scratch(), env=env, **window)
                if on_wayland:
                    program.wait_until_drawn()
                    program.click()
                self.assertRunsOrRefuses(program, said and said.format(proxy.display))


class SignalsEndTheProgramWhileItWaits(ProgramTest):
    """SIGINT (Ctrl+C, to the program's group) and SIGTERM end the program
    with exit code 0 within seconds, saying nothing, also while it waits for
    a reply from an X server that stopped answering (x_proxy.py falls silent
    once the program runs, and the program has asked it something)."""

    def test_each_signal(self):
        cases = [
            # the signal, to the group, whether the X server answers
            (signal.SIGINT, True, False),
            (signal.SIGTERM, False, False),
            (signal.SIGTERM, False, True),
        ]
        for sent, to_the_group, answers in cases:
            with self.case(signal=sent.name, to_the_group=to_the_group, answers=answers):
                proxy = self.keep_until_the_end(x_proxy())
                program = self.start(self.scratch(), env=os.environ | {"DISPLAY": proxy.display})
                program.focus()
                program.run_for(0.2)
                if not answers:
                    proxy.fall_silent()
                    wait_for("the program asked the X server nothing", proxy.waited_on)
                if to_the_group:
                    os.killpg(program.process.pid, sent)
                else:
                    program.process.send_signal(sent)
                wait_for(f"the program still ran after {sent.name}", program.ended, timeout=5)
                program.expect_exit(0)
                self.assertEqual(program.standard_error(), "")


class LostDisplayEndsWithALine(ProgramTest):
    """When the X server or the Wayland compositor goes away while the
    program runs, or while its start-up question waits for an answer, the
    program says so in a line of its own (after the question it could not
    ask) and ends with exit code 1."""

    def test_each_display(self):
        unasked = ('Ghosttrail could not show the message box "Start FullScreen?"; it says:\n'
                   '    Would You Like To Run In Fullscreen Mode?\n')
        cases = [
            # the display, whether the question waits, what is said before the line
            ("X11", False, ""),
            ("X11", True, unasked),
            ("Wayland", False, ""),
        ]
        for display, asking, said in cases:
            with self.case(display=display, asking=asking):
                folder = self.scratch(None if asking else False)
                if display == "X11":
                    server = self.keep_until_the_end(x_proxy())
                    program = self.start(folder, env=os.environ | {"DISPLAY": server.display})
                    gone = f"the X server at DISPLAY={server.display}"
                else:
                    server = self.keep_until_the_end(harness.compositor(*WESTON_ON_THE_SCREEN, screen=self.screen))
                    program = self.start(folder, env=os.environ | server | self.leak_check_on_wayland(),
                                         own_windows=False, title=harness.WESTON_WINDOW)
                    gone = f"the Wayland compositor at WAYLAND_DISPLAY={server['WAYLAND_DISPLAY']}"
                if asking:
                    program.box("Start FullScreen?")
                else:
                    program.wait_until_drawn()
                    program.run_for(0.2)
                server.go_away()
                program.expect_exit(1)
                self.assertEqual(program.standard_error(), f"{said}Ghosttrail lost its display: {gone} went away.\n")


# weston's X11 backend, an 800 x 600 output in a window at the screen's
# corner: the program's window of the settings' size fills it.
WESTON_ON_THE_SCREEN = ("--backend=x11-backend.so", "--width=800", "--height=600", "--use-pixman")


class SecondSetLive(ProgramTest):
    """B through the second set while the model spins fast about the view's
    axis: each technique named in the label, round to the first again; at
    the shortest exposure the picture is sharp, at the longest smeared
    around the turn, in the places the model passes and nowhere else, and
    J / K between them shorten and lengthen the smear; after F1 and after
    resizes it still smears."""

    def test_second_set(self):
        program = self.start(self.scratch())
        program.focus()
        # E held speeds the turn about z up by 30 degrees a second each second.
        program.hold(2, "e")
        seed = program.capture("seed")
        techniques = [program.capture_after("b", name, 0.3) for name in ("float_sum", "velocity_blur", "history")]
        check_lit("label", *techniques)
        check_lit("status", *techniques)
        for before, after in zip([seed] + techniques, techniques):
            check_differ("label", before, after)
        # Its own work's time in row 2, short, where a lack would be said at length.
        check_dark("reason", *techniques)
        float_sum = program.capture_after("b", "float_sum_again", 0.3)
        check_same("label", techniques[0], float_sum)
        # Renderings close enough together to smear, not to stand apart.
        for _ in range(12):
            program.press("m")

        def at_exposure(key, presses, name):
            for _ in range(presses):
                program.press(key)
            return program.capture(name)
        sharp = at_exposure("j", 5, "sharp")
        longest = at_exposure("k", 8, "longest")
        middle = at_exposure("j", 2, "middle")
        check_sharper(sharp, longest)
        harness.check_smeared_within_the_turn(sharp, longest)
        smears = [drawn_share("picture", capture) for capture in (sharp, middle, longest)]
        self.assertLess(smears[0] * 1.05, smears[1], f"the smear's share of the picture: {smears}")
        self.assertLess(smears[1] * 1.05, smears[2], f"the smear's share of the picture: {smears}")
        longest = at_exposure("k", 2, "longest_again")

        program.press("F1")
        program.answer_boxes([(REFUSED, "Return"), ("Chyba", "Return")])
        program.focus()
        program.run_for(0.3)
        after_f1 = program.capture("after_f1")
        check_same("label", longest, after_f1)
        check_sharper(sharp, after_f1)

        program.resize(600, 450)
        program.run_for(0.3)
        self.check_fills(program.picture())
        program.resize(800, 600)
        program.run_for(0.3)
        check_sharper(sharp, program.capture("resized_back"))
        program.end_with_escape()
        self.assertEqual(program.standard_error(), "")


class SecondSetSaysWhatTheGLLacks(ProgramTest):
    """On a GL that says it is 1.4, and on a GL 2.1 without framebuffer
    objects, the program runs the seed's techniques; B names the technique
    and says in the status rows that it is not available and why, in
    English and in Slovak, over the model drawn sharp; Space still goes back
    to the seed's mode."""

    def test_each_lowered_gl(self):
        cases = [
            {"MESA_GL_VERSION_OVERRIDE": "1.4"},
            {"MESA_GL_VERSION_OVERRIDE": "2.1", "MESA_EXTENSION_OVERRIDE": "-GL_ARB_framebuffer_object"},
        ]
        for lowered in cases:
            with self.case(environment=lowered):
                program = self.start(self.scratch(), env=os.environ | lowered)
                program.focus()
                seed = program.capture("seed")
                lacking = program.capture_after("b", "lacking", 0.3)
                check_differ("label", seed, lacking)
                check_lit("reason", lacking)
                slovak = program.capture_after(("Control_L", "l"), "slovak")
                check_lit("reason", slovak)
                check_differ("status", lacking, slovak)
                program.press("Control_L", "l")
                back = program.capture_after("space", "back")
                check_same("label", seed, back)
                check_dark("reason", back)
                program.end_with_escape()
                self.assertEqual(program.standard_error(), "")


class SecondSetOnWayland(ProgramTest):
    """The second set under weston as on X11: B switches to it, and its
    capture is the sharp seed's no longer."""

    def test_on_wayland(self):
        shown = self.enterContext(harness.compositor(*WESTON_ON_THE_SCREEN, screen=self.screen))
        program = self.start(self.scratch(), env=os.environ | shown | self.leak_check_on_wayland(),
                             own_windows=False, title=harness.WESTON_WINDOW)
        program.wait_until_drawn()
        program.click()
        seed = program.capture("seed")
        float_sum = program.capture_after("b", "float_sum", 0.3)
        check_differ("label", seed, float_sum)
        check_lit("status", float_sum)
        program.end_with_escape()
        self.assertEqual(program.standard_error(), "")


class WithoutADisplaySaysSoAndEnds(unittest.TestCase):
    """Without a display the program does not run unseen: it says on
    standard error what is missing, in its own line alone, and ends with
    exit code 1 at once, whichever video driver SDL would fall back to. It
    runs beside a copy of the data, so that nothing but the display stops
    it, with or without a runtime folder where a Wayland socket would be."""

    def test_each_lack(self):
        set_display = ("Ghosttrail needs a display: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the screen "
                       "to open its window on.")
        runtime = {"XDG_RUNTIME_DIR": self.enterContext(tempfile.TemporaryDirectory())}
        cases = [({}, set_display), (runtime, set_display), ({"SDL_VIDEODRIVER": "x11"}, set_display),
                 ({"DISPLAY": ":64999"}, "Ghosttrail needs a display, but none answers at DISPLAY=:64999."),
                 (runtime | {"WAYLAND_DISPLAY": "wayland-64999"},
                  "Ghosttrail needs a display, but none answers at WAYLAND_DISPLAY=wayland-64999."),
                 ({"SDL_VIDEODRIVER": "wayland"},
                  "Ghosttrail cannot find the Wayland display WAYLAND_DISPLAY=wayland-0: XDG_RUNTIME_DIR, the folder "
                  "of its socket, is not set to an absolute path.")]
        cases += [({"SDL_VIDEODRIVER": driver},
                   f"Ghosttrail needs a display it can open a window on, but SDL_VIDEODRIVER={driver} picks one "
                   f"that shows nothing: unset SDL_VIDEODRIVER, or set it to x11 or wayland.")
                  for driver in ("dummy", "offscreen", "evdev")]
        folder = self.enterContext(scratch_folder(options.source))
        bare = {name: value for name, value in os.environ.items()
                if name not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR")}
        for settings, line in cases:
            with self.subTest(environment=settings):
                ended = subprocess.run([program_file()], cwd=folder, env=bare | settings, capture_output=True,
                                       text=True, timeout=harness.PATIENCE)
                self.assertEqual(ended.returncode, 1, ended.stderr)
                self.assertEqual(ended.stderr, line + "\n")


class InstalledCopyKeepsAFolderPerUser(ProgramTest):
    """cmake --install puts the launcher, the program and a copy of data/
    under a prefix, and only the other files named. Started from any folder,
    the launcher runs the program in the user's own folder,
    XDG_STATE_HOME/ghosttrail (~/.local/state without it, or when it is not
    an absolute path), which lies apart from the installed files for every
    prefix: its data/ links to the installed files, its init.txt is a copy
    made at the first start that later starts and reinstalls leave as the
    user edited it, the captures land there, and deleting it starts over.
    Where the user's folder would mix with the installed ones the launcher
    refuses to start."""

    # The prefix ({home}: the user's home folder, {root}: a folder outside
    # it), XDG_STATE_HOME, the user's folder below the home folder, and
    # whether another user than the one who installed runs it (as a copy in
    # /usr/local is run).
    PREFIXES = [
        ("{home}/.local", None, ".local/state/ghosttrail", False),
        ("{root}/usr/local", None, ".local/state/ghosttrail", True),
        ("{root}/opt/x", "{home}/state home", "state home/ghosttrail", True),
        ("{root}/my programs/ghost trail", "relative/path", ".local/state/ghosttrail", False),
    ]
    # A user who is not root, where the tests run as root.
    OTHER_USER = 65534

    def install(self, prefix, user=None):
        """Installs into the prefix; checks what lands there, leaving out the
        user's folder when it lies below the prefix."""
        installed = subprocess.run([options.cmake, "--install", options.build, "--prefix", prefix],
                                   capture_output=True, text=True)
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        self.check_installed(prefix, user)

    def check_installed(self, prefix, user=None):
        """The install whole and as shipped, and nothing else beside it."""
        source_data = os.path.join(options.source, "data")
        data = {os.path.join(options.installed_data, name): os.path.join(source_data, name)
                for name in files_under(source_data)}
        programs = {options.installed_launcher, options.installed_program}
        present = {name for name in files_under(prefix)
                   if user is None or not os.path.join(prefix, name).startswith(user + os.sep)}
        self.assertEqual(present, programs | set(data) | set(options.installed_also))
        for program in (options.installed_launcher, options.installed_program):
            self.assertTrue(os.access(os.path.join(prefix, program), os.X_OK), program)
        for copy, original in data.items():
            self.assertTrue(filecmp.cmp(os.path.join(prefix, copy), original, shallow=False), copy)

    def user_setting_up(self, home, as_other_user):
        """The environment and the command prefix of a user whose home folder
        it is; another user's own runtime folder as a login gives one."""
        env = dict(os.environ, HOME=home)
        env.pop("XDG_STATE_HOME", None)
        if not as_other_user:
            return env, []
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        for parent, folders, files in os.walk(home):
            for name in [parent] + [os.path.join(parent, entry) for entry in folders + files]:
                os.chown(name, self.OTHER_USER, self.OTHER_USER)
        env["XDG_RUNTIME_DIR"] = runtime
        return env, ["setpriv", f"--reuid={self.OTHER_USER}", f"--regid={self.OTHER_USER}", "--clear-groups"]

    def test_each_prefix(self):
        for prefix_pattern, state_home, user_folder, other_user in self.PREFIXES:
            # Only root can start a program as another user.
            as_other_user = other_user and os.geteuid() == 0
            with self.case(prefix=prefix_pattern, XDG_STATE_HOME=state_home):
                root = self.keep_until_the_end(tempfile.TemporaryDirectory())
                os.chmod(root, 0o755)
                home = os.path.join(root, "home")
                elsewhere = os.path.join(home, "elsewhere")
                os.makedirs(elsewhere)
                env, as_user = self.user_setting_up(home, as_other_user)
                if state_home:
                    env["XDG_STATE_HOME"] = state_home.format(home=home)
                prefix = prefix_pattern.format(home=home, root=root)
                user = os.path.join(home, user_folder)
                launcher = [*as_user, os.path.join(prefix, options.installed_launcher)]
                installed_data = os.path.join(prefix, options.installed_data)
                self.install(prefix, user)

                program = self.start(elsewhere, launcher, env=env, captures=user)
                program.focus()
                self.assertClientArea(program, 800, 600)
                program.capture("first")
                program.end_with_escape()
                self.assertEqual(os.stat(user).st_uid, self.OTHER_USER if as_other_user else os.geteuid(),
                                 "the folder belongs to the user who ran it")
                for name in files_under(installed_data):
                    ours = os.path.join(user, "data", name)
                    if name == "init.txt":
                        self.assertFalse(os.path.islink(ours), "init.txt is a copy")
                        self.assertTrue(filecmp.cmp(ours, os.path.join(installed_data, name), shallow=False))
                    else:
                        self.assertTrue(os.path.islink(ours), f"{name} is a link")
                        self.assertEqual(os.path.realpath(ours), os.path.realpath(os.path.join(installed_data,
                                                                                               name)))

                # The user edits the settings and puts a bitmap of their own
                # in place of a link; a reinstall leaves both alone.
                edited = "width=640\nheight=480\nfullscreen=no\n"
                user_settings = os.path.join(user, "data", "init.txt")
                with open(user_settings, "w") as file:
                    file.write(edited)
                own_bitmap = os.path.join(user, "data", "SIDES.BMP")
                os.remove(own_bitmap)
                shutil.copy(os.path.join(installed_data, "CAP1.BMP"), own_bitmap)
                self.install(prefix, user)
                program = self.start(elsewhere, launcher, env=env, captures=user)
                program.focus()
                self.assertClientArea(program, 640, 480)
                program.capture("second", 640, 480)
                program.end_with_escape()
                with open(user_settings) as file:
                    self.assertEqual(file.read(), edited)
                self.assertFalse(os.path.islink(own_bitmap))

                # Deleting the folder starts over, and the install still works.
                shutil.rmtree(user)
                program = self.start(elsewhere, launcher, env=env, captures=user)
                program.focus()
                self.assertClientArea(program, 800, 600)
                program.end_with_escape()
                self.assertTrue(filecmp.cmp(user_settings, os.path.join(installed_data, "init.txt"), shallow=False))
                self.assertEqual(os.listdir(elsewhere), [])
                self.check_installed(prefix, user)

    def test_refuses_a_folder_that_mixes_with_the_install(self):
        """The launcher's own line and exit code 1, with nothing made or
        changed, wherever the user's folder would be an installed folder, lie
        in one or hold one, however its path is spelled. The program is a
        stand-in that ends at once."""
        root = self.enterContext(tempfile.TemporaryDirectory())
        home = os.path.join(root, "home")
        prefix = os.path.join(root, "prefix")
        inner_prefix = os.path.join(home, ".local/state/ghosttrail/inner")
        for installed in (prefix, inner_prefix):
            self.install(installed)
            with open(os.path.join(installed, options.installed_program), "w") as file:
                file.write("#!/bin/sh\nexit 0\n")
        os.symlink(os.path.join(prefix, "share"), os.path.join(root, "link to share"))
        cases = [
            # the prefix, XDG_STATE_HOME ({prefix}, {root}), whether it starts
            (prefix, "{prefix}/share", False),
            (prefix, "{prefix}/share/ghosttrail/data", False),
            (prefix, "{prefix}/libexec", False),
            (prefix, "{prefix}/bin", False),
            (prefix, "{root}/link to share", False),
            (prefix, "{prefix}/missing/../share/./", False),
            # The install lies in the user's folder, ~/.local/state/ghosttrail.
            (inner_prefix, None, False),
            # Names that only begin like an installed folder's.
            (prefix, "{prefix}/share/ghosttrail-other", True),
            (prefix, "{prefix}", True),
        ]
        for installed, state_home, starts in cases:
            with self.subTest(prefix=installed, XDG_STATE_HOME=state_home):
                env = dict(os.environ, HOME=home)
                env.pop("XDG_STATE_HOME", None)
                if state_home:
                    env["XDG_STATE_HOME"] = state_home.format(prefix=installed, root=root)
                before = files_under(root)
                ended = subprocess.run([os.path.join(installed, options.installed_launcher)], env=env,
                                       capture_output=True, text=True, timeout=harness.PATIENCE)
                if starts:
                    self.assertEqual((ended.returncode, ended.stderr), (0, ""))
                    continue
                self.assertEqual(ended.returncode, 1, ended.stderr)
                self.assertRegex(ended.stderr, r"\Aghosttrail: the folder for your settings and captures, "
                                               r"[^\n]*, would mix with the installed [^\n]*\n\Z")
                self.assertEqual(files_under(root), before)

    def test_starts_at_once(self):
        """A new user who starts it several times at once: every launcher
        sets up the user's folder and starts the program. The program is a
        stand-in that ends at once, so the starts really overlap."""
        prefix = os.path.join(self.enterContext(tempfile.TemporaryDirectory()), "prefix")
        self.install(prefix)
        launcher = os.path.join(prefix, options.installed_launcher)
        with open(os.path.join(prefix, options.installed_program), "w") as file:
            file.write("#!/bin/sh\nexit 0\n")
        installed_settings = os.path.join(prefix, options.installed_data, "init.txt")
        for _ in range(30):
            with tempfile.TemporaryDirectory() as home:
                env = dict(os.environ, HOME=home)
                env.pop("XDG_STATE_HOME", None)
                starts = [subprocess.Popen([launcher], env=env, stderr=subprocess.PIPE, text=True) for _ in range(3)]
                ended = [(start.communicate(timeout=harness.PATIENCE)[1], start.returncode) for start in starts]
                self.assertEqual(ended, [("", 0)] * 3)
                self.assertTrue(filecmp.cmp(os.path.join(home, ".local/state/ghosttrail/data/init.txt"),
                                            installed_settings, shallow=False))


def files_under(folder):
    """Every file under the folder, by its path relative to it."""
    return {os.path.relpath(os.path.join(parent, name), folder)
            for parent, _, files in os.walk(folder) for name in files}


def under_wine():
    """The command that runs ghosttrail.exe under Wine, in the build's prefix."""
    return [options.under_wine, options.wine_prefix, program_file()]


class UnderWineOpensCapturesAndEndsOnEscape(ProgramTest):
    """ghosttrail.exe under Wine, on the private screen the Windows suite runs
    on. Asked at start-up, Yes asks the screen for 800 x 600, which Xvfb
    lacks, so the program reports the failed mode change and asks whether to
    go on in a window; Yes opens a window titled Ghosttrail with an 800 x 600
    client area. Space and F write a capture of that size with the model
    drawn; the mouse turns the view only while the window has the focus,
    and a key held as the focus goes is let go (see
    check_input_only_with_the_focus); and Escape ends the program with 0."""

    def test_under_wine(self):
        folder = self.scratch("width = 800\nheight = 600\ncolorbit = 32\nfullscreen = maybe\n")
        program = self.start(folder, under_wine(), own_windows=False)
        program.answer_boxes([("Start FullScreen?", "Return"), (REFUSED, "Return"), ("Chyba", "Return")])
        program.focus()
        self.assertEqual(program.client_geometry()[2:], (800, 600), "the client area")
        program.press("space")
        check_lit("picture", program.capture("picture"))
        program.press("space")
        self.check_input_only_with_the_focus(program, click_to_focus=True)
        program.end_with_escape()


class UnderWineDrawsTheSecondSet(ProgramTest):
    """ghosttrail.exe under Wine with the second set of techniques, in a
    window of 800 x 600, the model turning fast about the view's axis: B
    switches from the seed's technique to float accumulation, then to
    velocity blur and frame history, each named in the label and ready (no
    reason in row 2). At the shortest exposure the float sum draws the model
    sharp; at the longest each technique smears it along its turn, and does
    again in the new window and context that F1 makes. Space goes back to
    the seed's technique, and Escape ends the program with 0. On a GL that
    Mesa's override lowers to 2.0, B says why the technique is not
    available, over the model drawn, and Space still goes back."""

    def start_under_wine(self, env=None):
        folder = self.scratch("width = 800\nheight = 600\nfullscreen = no\n")
        program = self.start(folder, under_wine(), own_windows=False, env=env)
        program.focus()
        return program

    def swept(self, program, sharp, name):
        """Captures until one shows the area the turn swept: turned in the
        picture's plane the model covers as much of it at any angle, so a
        smear covers more of it than the sharp model does. A technique made
        anew or restarted (after F1, or a frame slow enough to count as a
        pause) smears once the frames of an exposure have come."""
        sharp_share = drawn_share("picture", sharp)
        latest = []

        def smeared():
            latest[:] = [program.capture(name)]
            return drawn_share("picture", latest[0]) > 1.1 * sharp_share
        wait_for(f"{name} did not smear the turn", smeared,
                 explain=lambda: f"it covers {drawn_share('picture', latest[0]):.2%} of the picture, the sharp model "
                                 f"{sharp_share:.2%}")
        return latest[0]

    def test_second_set(self):
        program = self.start_under_wine()
        # E held speeds the turn about z up by 30 degrees a second each second.
        program.hold(2, "e")
        seed = program.capture("seed")
        program.press("b")
        for _ in range(5):
            program.press("j")
        sharp = program.capture("sharp")
        for _ in range(8):
            program.press("k")
        smeared = [self.swept(program, sharp, "float_sum")]
        for name in ("velocity_blur", "history"):
            program.press("b")
            smeared.append(self.swept(program, sharp, name))
        for before, after in zip([seed] + smeared, smeared):
            check_differ("label", before, after)
        check_dark("reason", sharp, *smeared)

        program.press("F1")
        program.answer_boxes([(REFUSED, "Return"), ("Chyba", "Return")])
        program.focus()
        after_f1 = self.swept(program, sharp, "after_f1")
        check_same("label", smeared[-1], after_f1)
        check_dark("reason", after_f1)

        check_same("label", seed, program.capture_after("space", "seed_again"))
        program.end_with_escape()

    def test_lowered_gl(self):
        program = self.start_under_wine(os.environ | {"MESA_GL_VERSION_OVERRIDE": "2.0"})
        seed = program.capture("seed")
        lacking = program.capture_after("b", "lacking")
        check_differ("label", seed, lacking)
        check_lit("reason", lacking)
        check_lit("picture", lacking)
        back = program.capture_after("space", "back")
        check_same("label", seed, back)
        check_dark("reason", back)
        program.end_with_escape()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the program (ghosttrail or ghosttrail.exe)")
    parser.add_argument("--source", required=True, help="the source tree, for data/")
    parser.add_argument("--cmake", help="for the installed copy: the cmake command")
    parser.add_argument("--build", help="for the installed copy: the build folder")
    parser.add_argument("--installed-launcher", help="the launcher's path under the prefix")
    parser.add_argument("--installed-program", help="the program's path under the prefix")
    parser.add_argument("--installed-data", help="the folder holding data/ under the prefix")
    parser.add_argument("--installed-also", action="append", default=[],
                        help="another file the install puts under the prefix (repeated)")
    parser.add_argument("--under-wine", help="for the Windows program: tests/under_wine.sh")
    parser.add_argument("--wine-prefix", help="for the Windows program: the Wine prefix folder")
    harness.run_tests(parser, options)


if __name__ == "__main__":
    main()
