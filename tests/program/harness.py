"""The real program driven as a person drives it, on a private X screen.

The end-to-end tests and the screenshot maker use this module. It talks to
the X server of tests/on_private_screen.sh through python-xlib: keys go
down and up through XTEST (the server's own keyboard, never events sent to
a window), each press lasts across a frame the program presents (the DAMAGE
extension tells when one is), and before each press the server is asked
which keys it holds, so a key left down by an earlier step is reported
instead of silently changing what follows. Every wait is for a condition
(a window, a box, a file, the end of the process) and ends after PATIENCE
seconds. Captures are read into Pillow images and checked in memory.
"""

import contextlib
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageChops
from Xlib import X, XK, Xatom, display as xdisplay, error as xerror
from Xlib.xobject import drawable
from Xlib.ext import damage, xfixes

# Every wait for the program ends after this many seconds: it starts slowly
# under the sanitizers, the more so on a machine of two busy cores.
PATIENCE = 90.0
# A person's key press lasts about a tenth of a second.
PRESS_SECONDS = 0.1
# A key is held until the program has presented this many frames: the frame
# being drawn when it went down may have read the keys already, and the next
# may have been sent before the key reached the program.
FRAMES_PER_PRESS = 3


class HarnessError(AssertionError):
    """What the program did differs from what the test expects; unittest
    reports it as a failure."""


def wait_for(what, condition, timeout=PATIENCE, explain=None):
    """Polls condition() until it returns something true, and returns that.
    Fails naming `what` did not happen, with explain()'s text appended."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            detail = f"; {explain()}" if explain else ""
            raise HarnessError(f"{what} within {timeout:.0f} s{detail}")
        time.sleep(0.02)


def require_private_screen():
    """Tests type at whatever has the focus and switch the display mode, so
    they run only on the screen tests/on_private_screen.sh made for them."""
    screen = os.environ.get("DISPLAY")
    if not screen or os.environ.get("GHOSTTRAIL_PRIVATE_SCREEN") != screen:
        raise HarnessError("this test types at the screen and switches its display mode, so it runs only on a "
                           "private Xvfb screen: run it through ctest, or under tests/on_private_screen.sh")


class Screen:
    """The private X server: its top-level windows, its keyboard and the
    frames a window presents."""

    def __init__(self, name=None):
        """The test's private screen, or, by its name, another that the test
        made itself."""
        if name is None:
            require_private_screen()
        self.display = xdisplay.Display(name)
        for extension in ("XTEST", "DAMAGE", xfixes.extname):
            if not self.display.has_extension(extension):
                raise HarnessError(f"the X server {os.environ['DISPLAY']} lacks the {extension} extension")
        self.display.damage_query_version()
        self.display.xfixes_query_version()
        self.root = self.display.screen().root
        self.net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self.net_wm_pid = self.display.intern_atom("_NET_WM_PID")
        # Key codes down on purpose (one held while others are pressed) and
        # their names; any other key the server holds is one that stuck.
        self.held = {}
        self.button_held = False
        # A press lasts until the program has drawn frames, which can take
        # longer than the keyboard's repeat delay on a busy machine: the
        # keyboard does not repeat unless a test asks for it.
        self.keyboard_repeats(False)

    def close(self):
        self.release_keys()
        self.keyboard_repeats(True)
        self.display.close()

    def keyboard_repeats(self, on):
        self.display.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOn if on else X.AutoRepeatModeOff)
        self.display.sync()

    # Windows. Without a window manager every window shown is a child of
    # the root; one may go away between two requests about it.

    def caption(self, window):
        """The window's caption: SDL's message boxes name themselves only in
        _NET_WM_NAME, other windows in WM_NAME."""
        try:
            for atom in (self.net_wm_name, Xatom.WM_NAME):
                name = window.get_full_property(atom, X.AnyPropertyType)
                if name and name.value:
                    value = name.value
                    return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
        except xerror.XError:
            pass
        return None

    def process_of(self, window):
        try:
            pid = window.get_full_property(self.net_wm_pid, Xatom.CARDINAL)
        except xerror.XError:
            return None
        return pid.value[0] if pid else None

    def is_mapped(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except xerror.XError:
            return False

    def top_windows(self):
        return self.root.query_tree().children

    def shown(self, caption, pid=None):
        """The mapped top-level windows with this caption, of this process
        if one is given, in stacking order."""
        return [window for window in self.top_windows()
                if self.caption(window) == caption and self.is_mapped(window)
                and (pid is None or self.process_of(window) == pid)]

    def captions(self):
        """What the screen holds, for failure messages."""
        names = [self.caption(window) for window in self.top_windows()]
        return "on the screen: " + (", ".join(f'"{name}"' for name in names if name) or "no window with a caption")

    def geometry(self, window):
        """Left, top, width and height of the window, in root coordinates."""
        size = window.get_geometry()
        corner = window.translate_coords(self.root, 0, 0)
        return -corner.x, -corner.y, size.width, size.height

    def drawing(self, window):
        """Where a program draws in its window: the window itself, or its
        only child where it has one (Wine draws the frame itself and makes
        the client area a child window)."""
        children = window.query_tree().children
        return children[0] if len(children) == 1 else window

    def try_focus(self, window):
        """Gives the window the keyboard's focus if it is shown; whether it
        has it. Maps are asynchronous and there is no window manager to give
        the focus."""
        if not self.is_mapped(window):
            return False
        if self.has_focus(window):
            return True
        catcher = xerror.CatchError()
        window.set_input_focus(X.RevertToParent, X.CurrentTime, onerror=catcher)
        self.display.sync()
        return not catcher.get_error() and self.has_focus(window)

    def focus(self, window):
        wait_for(f'the window "{self.caption(window)}" took no keyboard focus', lambda: self.try_focus(window),
                 explain=self.captions)

    def unfocus(self):
        """Takes the keyboard's focus from every window, as a click on
        another program's window would."""
        self.display.set_input_focus(X.NONE, X.RevertToNone, X.CurrentTime)
        self.display.sync()

    def has_focus(self, window):
        focus = self.display.get_input_focus().focus
        try:
            while isinstance(focus, drawable.Window) and focus.id != self.root.id:
                if focus.id == window.id:
                    return True
                focus = focus.query_tree().parent
        except xerror.XError:
            pass
        return False

    # The keyboard, through XTEST. Keys are named as X names them (Escape,
    # F1, Return, space, Control_L, h, 0).

    def keycode(self, name):
        code = self.display.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise HarnessError(f"the X server's keyboard has no key {name}")
        return code

    def held_keys(self):
        """The key codes the server holds down."""
        keymap = self.display.query_keymap()
        return {code for code in range(8, 256) if keymap[code // 8] >> (code % 8) & 1}

    def key_name(self, code):
        return XK.keysym_to_string(self.display.keycode_to_keysym(code, 0)) or f"the key of code {code}"

    def key_down(self, *names):
        stuck = self.held_keys() - set(self.held)
        if stuck:
            raise HarnessError(f"before pressing {'+'.join(names)} the X server still holds "
                               f"{', '.join(sorted(self.key_name(code) for code in stuck))} down")
        for name in names:
            code = self.keycode(name)
            self.display.xtest_fake_input(X.KeyPress, code)
            self.held[code] = name
        self.display.sync()

    def key_up(self, *names):
        for name in reversed(names):
            code = self.keycode(name)
            self.display.xtest_fake_input(X.KeyRelease, code)
            self.held.pop(code, None)
        self.display.sync()

    def release_keys(self):
        self.key_up(*self.held.values())
        if self.button_held:
            self.left_button(False)

    # The pointer, through XTEST as well, in root coordinates.

    def pointer(self):
        position = self.root.query_pointer()
        return position.root_x, position.root_y

    def move_pointer(self, x, y):
        self.display.xtest_fake_input(X.MotionNotify, x=x, y=y)
        self.display.sync()

    def pointer_shown(self):
        """Whether the pointer shows where it is: the cursor the server
        draws there has a pixel that is not transparent."""
        image = self.display.xfixes_get_cursor_image(self.root)
        return any(pixel >> 24 for pixel in image.cursor_image)

    @contextlib.contextmanager
    def other_window(self, left, top, width, height):
        """Another program's window, shown at the place given for the length
        of a with block."""
        screen = self.display.screen()
        window = self.root.create_window(left, top, width, height, 0, screen.root_depth,
                                         background_pixel=screen.white_pixel)
        window.set_wm_name("Another program")
        window.map()
        self.display.sync()
        try:
            yield window
        finally:
            window.destroy()
            self.display.sync()

    def left_button(self, down):
        self.display.xtest_fake_input(X.ButtonPress if down else X.ButtonRelease, 1)
        self.display.sync()
        self.button_held = down

    def middle_click(self):
        """A click of the middle button where the pointer is: the program
        has no use for that button, but a window system that activates a
        window on a click (Wine's, without a window manager) does."""
        self.display.xtest_fake_input(X.ButtonPress, 2)
        self.display.sync()
        time.sleep(PRESS_SECONDS)
        self.display.xtest_fake_input(X.ButtonRelease, 2)
        self.display.sync()


class Frames:
    """Counts the frames presented into a window. Each present repaints the
    whole window, which the DAMAGE extension reports as rectangles."""

    def __init__(self, screen, window):
        self.screen = screen
        self.window = window
        geometry = window.get_geometry()
        self.full_area = geometry.width * geometry.height
        self.damage = window.damage_create(damage.DamageReportRawRectangles)
        screen.display.sync()
        self.area = 0

    def count(self):
        display = self.screen.display
        notify = display.extension_event.DamageNotify
        while display.pending_events():
            event = display.next_event()
            if event.type == notify and event.damage == self.damage:
                self.area += event.area.width * event.area.height
        return self.area // max(self.full_area, 1)

    def wait(self, frames, what, done):
        """Waits for the frames, or until done() says none will come."""
        start = self.count()
        wait_for(f"{what}: the program presented fewer than {frames} frames",
                 lambda: self.count() - start >= frames or done())

    def resized(self, width, height):
        self.count()
        self.full_area = width * height

    def forget(self):
        # The window may be gone already, and its damage with it.
        protocol = self.screen.display.display
        damage.DamageDestroy(display=protocol, opcode=protocol.get_extension_major(damage.extname),
                             damage=self.damage, onerror=xerror.CatchError())
        self.screen.display.sync()
        protocol.free_resource_id(self.damage)


class Capture:
    """A screen capture the program wrote, read into memory."""

    def __init__(self, name, width, height, pixels):
        self.name = name
        self.size = (width, height)
        self.image = Image.frombytes("RGB", self.size, pixels)


class Program:
    """One run of the program (a command and its arguments) in a working
    folder, on the screen. It runs in a process group of its own, so that
    the message boxes it shows from child processes end with it."""

    def __init__(self, screen, command, folder, env=None, own_windows=True, captures=None, title="Ghosttrail"):
        self.screen = screen
        # Where F writes: the working folder, unless a launcher moves it.
        self.captures = captures or folder
        self.own_windows = own_windows
        # The caption of the X window the program is seen in: its own, or
        # that of the compositor that shows it.
        self.title = title
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(command, cwd=folder, env=env, stderr=self.errors, start_new_session=True)
        self.window = None
        self.frames = None

    def stop(self):
        """Ends the program if it still runs, and lets go of any key."""
        try:
            # A screen made for the program alone ends with it.
            with contextlib.suppress(xerror.ConnectionClosedError):
                if self.screen:
                    self.screen.release_keys()
                if self.frames:
                    self.frames.forget()
        finally:
            if self.process.poll() is None:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
            self.errors.close()

    def standard_error(self):
        self.errors.seek(0)
        return self.errors.read().decode("utf-8", "replace")

    def ended(self):
        return self.process.poll() is not None

    def windows(self):
        """The program's windows with its title. Wine's and weston's carry no
        process id of ours, so there any window of that title counts."""
        return self.screen.shown(self.title, self.process.pid if self.own_windows else None)

    def find_window(self):
        """Waits for the program's window, and keeps count of its frames."""
        def found():
            if self.ended():
                raise HarnessError(f"the program ended with {self.process.returncode} before its window "
                                   f"appeared; standard error: {self.standard_error()!r}")
            windows = self.windows()
            if not windows:
                return None
            if not self.window or windows[0].id != self.window.id:
                try:
                    frames = Frames(self.screen, self.screen.drawing(windows[0]))
                except xerror.XError:
                    return None  # gone already, as during a rebuild
                if self.frames:
                    self.frames.forget()
                self.window, self.frames = windows[0], frames
            return self.window
        return wait_for(f"no window titled {self.title} appeared", found, explain=self.screen.captions)

    def focus(self):
        """The program's window, shown and holding the keyboard's focus. A
        window being rebuilt may go before it takes the focus; then the new
        one is waited for."""
        wait_for("the program's window took no keyboard focus",
                 lambda: self.screen.try_focus(self.find_window()), explain=self.screen.captions)

    def client_geometry(self):
        return self.screen.geometry(self.screen.drawing(self.find_window()))

    def no_more_frames(self):
        """Whether the window counted has gone (F1 rebuilds it, a message box
        can take its place) or the program has ended."""
        return self.ended() or not self.screen.is_mapped(self.frames.window)

    def press(self, *keys):
        """Presses keys together on the program's window and lets them go as
        a finger does: after a tenth of a second, and not before the program
        drew a frame while they were down."""
        self.hold(PRESS_SECONDS, *keys)

    def key_down(self, *keys):
        """Keys down on the program's window until key_up."""
        self.focus()
        self.screen.key_down(*keys)

    def key_up(self, *keys):
        self.screen.key_up(*keys)

    def tap(self, *keys):
        """Presses keys and lets them go at once, as a quick finger does
        while frames are slow: the press and the release both reach the
        program before the frame that reads them. Returns once the program
        has presented two more frames, or ended."""
        self.focus()
        self.screen.key_down(*keys)
        self.screen.key_up(*keys)
        self.frames.wait(2, f"after a tap of {'+'.join(keys)}", self.no_more_frames)

    def hold(self, seconds, *keys):
        self.focus()
        self.screen.key_down(*keys)
        self.keep_down(seconds, "+".join(keys))
        self.screen.key_up(*keys)

    def keep_down(self, seconds, what):
        """Lets what went down stay down for the seconds given, and until the
        program has presented frames."""
        started = time.monotonic()
        self.frames.wait(FRAMES_PER_PRESS, f"while {what} was down", self.no_more_frames)
        time.sleep(max(0.0, seconds - (time.monotonic() - started)))

    def wait_until_drawn(self):
        """Waits until the status rows show in the window: a compositor's
        window stands, black, before the program's picture is in it."""
        left, top, right, bottom = REGIONS["status"]

        def drawn():
            window = self.screen.drawing(self.find_window())
            pixels = window.get_image(left, top, right - left, bottom - top, X.ZPixmap, 0xffffffff).data
            return max(pixels) > DRAWN
        wait_for("the program's status rows did not show", drawn, explain=self.screen.captions)

    def click(self):
        """Clicks the left button in the middle of the window, as a person
        gives a window the focus where the window system asks for a click.
        The pointer gets there from beside it, and rests there for frames:
        a compositor learns what is under the pointer from its motion. The
        button is held like a key: the camera moves forward meanwhile."""
        left, top, width, height = self.screen.geometry(self.find_window())
        for beside in (1, 0):
            self.screen.move_pointer(left + width // 2 - beside, top + height // 2)
        self.frames.wait(FRAMES_PER_PRESS, "with the pointer over the window", self.no_more_frames)
        self.screen.left_button(True)
        self.keep_down(PRESS_SECONDS, "the left button")
        self.screen.left_button(False)

    def turn(self, right, down):
        """Moves the mouse right and down by the pixels given, as a person
        turns the view, and waits for the frames drawn after it."""
        x, y = self.screen.pointer()
        self.screen.move_pointer(x + right, y + down)
        self.frames.wait(FRAMES_PER_PRESS, "after the mouse moved", self.no_more_frames)

    def run_for(self, seconds):
        """Lets the program run, as when a person watches it for a while."""
        time.sleep(seconds)
        self.frames.wait(1, f"after {seconds} s", self.no_more_frames)

    def resize(self, width, height):
        """Resizes the window from outside, as a window manager would, and
        waits until the program has presented frames at the new size."""
        self.find_window().configure(width=width, height=height)
        self.screen.display.sync()
        wait_for(f"the window did not take the size {width} x {height}",
                 lambda: self.client_geometry()[2:] == (width, height))
        self.frames.resized(width, height)
        self.frames.wait(FRAMES_PER_PRESS, f"after the resize to {width} x {height}", self.no_more_frames)

    def picture(self):
        """What the window shows now, read from the X server."""
        window = self.screen.drawing(self.find_window())
        size = window.get_geometry()
        image = window.get_image(0, 0, size.width, size.height, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (size.width, size.height), image.data, "raw", "BGRX")

    def capture(self, name, width=800, height=600, tap=False):
        """Presses F (or taps it) and reads the capture under the first free
        name (the program renames it there once it is written whole), then
        removes it, so that the next capture takes that name again."""
        path = os.path.join(self.captures, "screen00.raw")
        if tap:
            self.tap("f")
        else:
            self.press("f")
        wait_for(f"F wrote no capture for {name}", lambda: os.path.exists(path))
        with open(path, "rb") as file:
            pixels = file.read()
        os.remove(path)
        if os.path.exists(os.path.join(self.captures, "screen01.raw")):
            raise HarnessError(f"one press of F wrote more than one capture for {name}")
        if len(pixels) != width * height * 3:
            raise HarnessError(f"{name}: {len(pixels)} bytes, not the {width} x {height} x 3 = "
                               f"{width * height * 3} of the settings")
        return Capture(name, width, height, pixels)

    def capture_after(self, keys, name, seconds=0):
        """Presses a key (or a tuple of keys together), lets the program run
        for the seconds given, then captures 800 x 600."""
        self.press(*((keys,) if isinstance(keys, str) else keys))
        if seconds:
            self.run_for(seconds)
        return self.capture(name)

    def box(self, caption):
        """Waits for the message box with this caption; boxes have no process
        id to look for (SDL shows them from a forked child)."""
        return wait_for(f'no message box "{caption}" appeared', lambda: self.screen.shown(caption),
                        explain=self.screen.captions)[0]

    def answer(self, caption, key):
        """Gives the box the focus, presses the key as a person does and
        waits until the box is gone. A box acts on the release, once it has
        seen the press."""
        self.screen.focus(self.box(caption))
        self.screen.key_down(key)
        time.sleep(PRESS_SECONDS)
        self.screen.key_up(key)
        wait_for(f'the box "{caption}" stayed after {key}', lambda: not self.screen.shown(caption),
                 explain=self.screen.captions)

    def answer_boxes(self, answers):
        """Answers boxes in turn: (caption, key) pairs."""
        for caption, key in answers:
            self.answer(caption, key)

    def expect_exit(self, code):
        """Waits for the program to end by itself with this exit code."""
        wait_for("the program still runs", self.ended, explain=self.screen.captions)
        if self.process.returncode != code:
            raise HarnessError(f"exit code {self.process.returncode}, not {code}; standard error: "
                               f"{self.standard_error()!r}")

    def end_with_escape(self):
        """Holds Escape down until the program has ended, then lets it go:
        the program reads Escape while it is held, and a release sent to a
        window that is gone would leave the key down on the server."""
        self.focus()
        self.screen.key_down("Escape")
        try:
            wait_for("the program still ran with Escape held down", self.ended, explain=self.screen.captions)
        finally:
            self.screen.key_up("Escape")
        self.expect_exit(0)


def run_tests(parser, options):
    """Runs the test cases named on the command line, the options the parser
    knows taken out into options first."""
    _, rest = parser.parse_known_args(namespace=options)
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


@contextlib.contextmanager
def running(screen, command, folder, **options):
    """The program for the length of a with block, ended whatever happens."""
    program = Program(screen, command, folder, **options)
    try:
        yield program
    finally:
        program.stop()


# The X window weston's X11 backend shows its output in.
WESTON_WINDOW = "Weston Compositor - screen0"


class Compositor(dict):
    """What a program's environment needs to be shown in a compositor, and
    the compositor's process, for the faults a compositor may have."""

    def __init__(self, process, environment):
        super().__init__(environment)
        self.process = process

    def stop(self):
        """Stops it as SIGSTOP does: it takes connections and answers none."""
        os.kill(self.process.pid, signal.SIGSTOP)

    def go_away(self):
        end_process_group(self.process)


@contextlib.contextmanager
def compositor(*backend, screen=None, key_repeats=False):
    """weston, the Wayland compositor, for the length of a with block: the
    backend options given and tests/program/weston.ini. Yields what a
    program's environment needs to be shown there (a Compositor). It has a runtime folder
    of its own for its socket and a process group of its own, which ends
    with it, its shell's client included. Shown on a screen (its X11
    backend), its window is waited for and given the keyboard's focus, as a
    desktop's compositor has it before any program starts. A compositor
    stopped by the test goes on before it is ended. Its keyboard repeats,
    at weston's own rate and delay, only where key_repeats asks for it."""
    folder = tempfile.mkdtemp(prefix="ghosttrail-weston-")
    socket = "wayland-ghosttrail"
    configuration = os.path.join(os.path.dirname(os.path.abspath(__file__)), "weston.ini")
    if key_repeats:
        with open(configuration) as file:
            settings = file.read()
        configuration = os.path.join(folder, "weston.ini")
        with open(configuration, "w") as file:
            file.write(settings.replace("\nrepeat-rate=0\n", "\n"))
    log = tempfile.TemporaryFile()
    weston = subprocess.Popen(["weston", f"--socket={socket}", f"--config={configuration}", *backend],
                              env=dict(os.environ, XDG_RUNTIME_DIR=folder), stdout=log, stderr=log,
                              start_new_session=True, preexec_fn=end_with_the_test)

    def what_weston_said():
        log.seek(0)
        return log.read().decode("utf-8", "replace")[-2000:]

    def listening():
        if weston.poll() is not None:
            raise HarnessError(f"weston ended with {weston.returncode} before it made its socket: "
                               f"{what_weston_said()}")
        return os.path.exists(os.path.join(folder, socket))
    try:
        wait_for("weston made no socket", listening, explain=what_weston_said)
        if screen:
            screen.focus(wait_for("weston showed no window", lambda: screen.shown(WESTON_WINDOW),
                                  explain=what_weston_said)[0])
        yield Compositor(weston, {"XDG_RUNTIME_DIR": folder, "WAYLAND_DISPLAY": socket, "SDL_VIDEODRIVER": "wayland"})
    finally:
        if weston.poll() is None:
            os.kill(weston.pid, signal.SIGCONT)
        end_process_group(weston)
        log.close()
        shutil.rmtree(folder, ignore_errors=True)


def end_with_the_test():
    """In a child process before it runs its program: the child is sent
    TERM when the test's process ends, even when the test is killed."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def end_process_group(process, seconds=10):
    """Asks the process and its group to end; kills the group when the
    process still runs after the seconds given."""
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGKILL)
        process.wait()


@contextlib.contextmanager
def running_on_another_screen(source_dir, command, folder):
    """The program on a private screen of its own, beside the test's, for
    what needs a second keyboard: tests/on_private_screen.sh makes the
    screen, names it and runs the program there, and ends with it. Yields
    the screen and the program, both ended whatever happens."""
    with tempfile.TemporaryDirectory() as names:
        name_file = os.path.join(names, "display")
        script = os.path.join(source_dir, "tests", "on_private_screen.sh")
        named = [script, "sh", "-c", 'echo "$DISPLAY" >"$0.new" && mv "$0.new" "$0" && exec "$@"', name_file]
        # Its windows carry the program's process id, not the script's.
        program = Program(None, named + list(command), folder, own_windows=False)
        try:
            def named_screen():
                if program.ended():
                    raise HarnessError(f"the second screen ended with {program.process.returncode}; standard "
                                       f"error: {program.standard_error()!r}")
                return os.path.exists(name_file)
            wait_for("the second private screen did not start", named_screen)
            with open(name_file) as file:
                program.screen = Screen(file.read().strip())
            yield program.screen, program
        finally:
            program.stop()
            if program.screen:
                with contextlib.suppress(xerror.ConnectionClosedError):
                    program.screen.close()


@contextlib.contextmanager
def scratch_folder(source_dir):
    """A fresh folder holding a copy of data/, removed afterwards."""
    folder = tempfile.mkdtemp(prefix="ghosttrail-")
    try:
        shutil.copytree(os.path.join(source_dir, "data"), os.path.join(folder, "data"))
        yield folder
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def write_settings(folder, settings):
    """Replaces data/init.txt with the text; None removes the file."""
    path = os.path.join(folder, "data", "init.txt")
    if settings is None:
        os.remove(path)
    else:
        with open(path, "w") as file:
            file.write(settings)


# Checks on 800 x 600 captures, whose pixels are the overlay's own text
# space: the status rows and the mode's label at the top, the help panel
# over most of the rest.

# Left, top, right, bottom in pixels, top row 0. Text rows are 16 pixels
# high and text columns 11 wide.
REGIONS = {
    "status": (0, 0, 440, 48),  # the three status rows
    "blend": (220, 0, 440, 16),  # the blend factor or the pass count
    "rows2and3": (0, 16, 440, 48),  # the copy time and the texture size
    "texture_size": (0, 32, 440, 48),
    "label": (440, 0, 800, 16),  # the blur mode's name
    "picture": (0, 48, 800, 600),  # everything below the status rows
    "panel": (90, 60, 790, 490),  # inside the help panel
    # The second set's row 2 past column 20: what the context lacks, where it does.
    "reason": (220, 32, 440, 48),
}

# A pixel counts as drawn when a channel is above this; two pixels differ
# when a channel differs by more than it.
DRAWN = 24
# A region differs when more than this share of its pixels do.
SHARE = 0.002


def brightness(image):
    """The brightest channel of each pixel."""
    red, green, blue = image.split()
    return ImageChops.lighter(ImageChops.lighter(red, green), blue)


def share_above(grey, threshold):
    histogram = grey.histogram()
    return sum(histogram[threshold + 1:]) / (grey.width * grey.height)


def region(name, capture):
    return capture.image.crop(REGIONS[name])


def drawn_share(name, capture):
    return share_above(brightness(region(name, capture)), DRAWN)


def differing_share(name, first, second):
    return share_above(brightness(ImageChops.difference(region(name, first), region(name, second))), DRAWN)


def hard_edges(capture):
    """The share of horizontal neighbours in the picture that differ sharply,
    as the edges of a model drawn at full resolution do."""
    grey = region("picture", capture).convert("L")
    left = grey.crop((0, 0, grey.width - 1, grey.height))
    right = grey.crop((1, 0, grey.width, grey.height))
    return share_above(ImageChops.difference(left, right), 48)


def blue_share(capture):
    # Only the texture of the model's sides holds a deep blue (30, 50, 130).
    red, green, blue = region("picture", capture).split()
    bluer = ImageChops.darker(ImageChops.subtract(blue, red), ImageChops.subtract(blue, green))
    return share_above(bluer, 40)


def check_lit(name, *captures):
    for capture in captures:
        share = drawn_share(name, capture)
        if share < 0.01:
            raise HarnessError(f"{capture.name}: nothing drawn in {name} ({share:.2%} of its pixels)")


def check_dark(name, *captures):
    for capture in captures:
        share = drawn_share(name, capture)
        if share > 0.001:
            raise HarnessError(f"{capture.name}: {name} should be empty, but {share:.2%} of its pixels are drawn")


def looks_same(name, first, second):
    return differing_share(name, first, second) <= SHARE


def check_same(name, first, second):
    share = differing_share(name, first, second)
    if share > SHARE:
        raise HarnessError(f"{first.name} and {second.name}: {name} should look the same, but {share:.2%} of "
                           f"its pixels differ")


def check_differ(name, first, second):
    share = differing_share(name, first, second)
    if share <= SHARE:
        raise HarnessError(f"{first.name} and {second.name}: {name} should differ, but only {share:.2%} of its "
                           f"pixels do")


def check_shaded(name, plain, shaded):
    """SHADED is PLAIN at 40 % brightness in the region. Over the pixels that
    were bright, most keep 40 % of their brightness; the text printed on the
    panel is a minority."""
    before = brightness(region(name, plain)).getdata()
    after = brightness(region(name, shaded)).getdata()
    ratios = [late / early for early, late in zip(before, after) if early >= 100]
    if len(ratios) < 1000:
        raise HarnessError(f"{plain.name}: too little is bright under the panel to see a shade "
                           f"({len(ratios)} pixels)")
    ratio = statistics.median(ratios)
    if not 0.35 <= ratio <= 0.45:
        raise HarnessError(f"{shaded.name}: {name} keeps {ratio:.0%} of the brightness of {plain.name}, not 40 %")


def check_sharper(first, second):
    sharp, soft = hard_edges(first), hard_edges(second)
    if sharp < 2 * soft or sharp < 0.001:
        raise HarnessError(f"{first.name} should have many more hard edges than {second.name}: {sharp:.4f} "
                           f"against {soft:.4f}")


def check_sparser(first, second):
    sparse, dense = drawn_share("picture", first), drawn_share("picture", second)
    if sparse > dense / 2:
        raise HarnessError(f"{first.name} should cover far fewer pixels than {second.name}: {sparse:.2%} "
                           f"against {dense:.2%}")


def check_blue(capture):
    share = blue_share(capture)
    if share < 0.003:
        raise HarnessError(f"{capture.name}: the sides' blue should show, but only {share:.2%} of the picture "
                           f"is blue")


def check_no_blue(capture):
    share = blue_share(capture)
    if share > 0.0005:
        raise HarnessError(f"{capture.name}: the sides should be untextured, but {share:.2%} of the picture is "
                           f"blue")
