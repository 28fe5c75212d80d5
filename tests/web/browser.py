"""The browser page driven as a person drives it, in a real browser: Debian's
Chromium (headless, through chromium-driver and Selenium, or headed on the
private screen), Firefox ESR (headed on the private screen, through
puppeteer-core over WebDriver BiDi: firefox_bridge.mjs) or WebKitGTK (its
MiniBrowser, headed, through webkit2gtk-driver and Selenium).

The page is served from the site folder on 127.0.0.1 by a server in this
process; each browser starts with an empty profile, offline. Keys go to the
page through the driver; each press lasts across frames the program hands
to the browser. Every wait is for a condition and ends after PATIENCE
seconds (the limit of tests/program/harness.py); the browser and the server
always end with the page.
"""

import base64
import contextlib
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "program"))
sys.path.insert(0, os.path.join(here, "..", "..", "tools"))
import harness  # noqa: E402
import serve_site  # noqa: E402
from harness import FRAMES_PER_PRESS, PATIENCE, PRESS_SECONDS, Capture, wait_for  # noqa: E402
from harness import HarnessError as PageError  # noqa: E402

ENGINES = ("chromium", "firefox", "webkit")

# Names of keys as Selenium and puppeteer type them; others are themselves.
SELENIUM_KEYS = {"space": Keys.SPACE, "Escape": Keys.ESCAPE, "Control_L": Keys.CONTROL, "F1": Keys.F1}
PUPPETEER_KEYS = {"space": " ", "Escape": "Escape", "Control_L": "Control", "F1": "F1"}

# The page's offered files, kept as they are offered, for a browser whose
# driver saves no downloads (WebKitGTK's).
KEEP_OFFERED = """
    if (!window.offeredFiles) {
        window.offeredFiles = [];
        const offer = Module.ghosttrail.offer.bind(Module.ghosttrail);
        Module.ghosttrail.offer = (name, blob) => { window.offeredFiles.push([name, blob]); offer(name, blob); };
    }"""
READ_OFFERED = """
    const done = arguments[arguments.length - 1];
    Promise.all(window.offeredFiles.map(([name, blob]) => new Promise((resolve) => {
        const reader = new FileReader();
        reader.onload = () => resolve([name, reader.result.split(',')[1]]);
        reader.readAsDataURL(blob);
    }))).then(done);"""


@contextlib.contextmanager
def serving(site):
    """The site on 127.0.0.1 at a free port, for the length of the block:
    yields the page's address."""
    server = serve_site.make_server(site)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()
        thread.join(10)


class Downloads:
    """The files a browser saved into the test's downloads folder; a file
    still arriving ends in the browser's suffix for it."""

    arriving = ".crdownload"

    def offered(self):
        """Names of the files the page offered that have arrived whole."""
        return sorted(name for name in os.listdir(self.downloads) if not name.endswith(self.arriving))

    def read_offered(self, name):
        with open(os.path.join(self.downloads, name), "rb") as file:
            return file.read()


class SeleniumBrowser(Downloads):
    """A browser through Selenium: Chromium or WebKitGTK."""

    def __init__(self, driver, downloads):
        self.driver = driver
        self.downloads = downloads
        driver.set_page_load_timeout(PATIENCE)
        driver.set_script_timeout(PATIENCE)

    def goto(self, address, before_start=None):
        if before_start:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_start})
        self.driver.get(address)

    def script(self, text, *arguments):
        return self.driver.execute_script(text, *arguments)

    def key_down(self, keys):
        actions = ActionChains(self.driver)
        for key in keys:
            actions.key_down(SELENIUM_KEYS.get(key, key))
        actions.perform()

    def key_up(self, keys):
        actions = ActionChains(self.driver)
        for key in keys:
            actions.key_up(SELENIUM_KEYS.get(key, key))
        actions.perform()

    def mouse(self, points, button=None):
        """Moves the mouse through the page's points in turn, and presses
        ("down") or lets go of ("up") the left button at the last."""
        actions = ActionBuilder(self.driver)
        for x, y in points:
            actions.pointer_action.move_to_location(int(x), int(y))
        if button == "down":
            actions.pointer_action.pointer_down()
        elif button == "up":
            actions.pointer_action.pointer_up()
        actions.perform()

    def click(self, xpath):
        self.driver.find_element(By.XPATH, xpath).click()

    def other_tab(self, let_go):
        """Another tab in front for a moment, the keys named let go there,
        then this page again."""
        page = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.key_up(let_go)
        time.sleep(0.5)
        self.driver.close()
        self.driver.switch_to.window(page)

    def console(self):
        return [(entry["level"], entry["message"]) for entry in self.driver.get_log("browser")]

    def console_errors(self):
        return [text for level, text in self.console() if level == "SEVERE"]

    def version(self):
        return self.driver.capabilities.get("browserVersion", "?")

    def quit(self):
        with contextlib.suppress(WebDriverException):
            self.driver.quit()


class WebKitBrowser(SeleniumBrowser):
    """WebKitGTK's driver saves no downloads and reads no console: the
    files come from the page as it offers them, and the console goes
    unchecked."""

    def goto(self, address, before_start=None):
        if before_start:
            raise PageError("WebKitGTK's driver runs no script before the page's own")
        self.driver.get(address)
        wait_for("the page's script did not start", lambda: self.script(
            "return !!(window.Module && Module.ghosttrail && Module.ghosttrail.offer)"))
        self.script(KEEP_OFFERED)

    def console(self):
        return []

    def console_errors(self):
        return []

    def files(self):
        return {name: base64.b64decode(data) for name, data in self.driver.execute_async_script(READ_OFFERED)}

    def offered(self):
        return sorted(self.files())

    def read_offered(self, name):
        return self.files()[name]

    def other_tab(self, let_go):
        raise PageError("WebKitGTK's MiniBrowser opens no tabs for its driver")


class FirefoxBrowser(Downloads):
    """Firefox ESR through firefox_bridge.mjs, which keeps the console."""

    arriving = ".part"

    def __init__(self, folder, downloads):
        self.downloads = downloads
        self.bridge = subprocess.Popen(["node", os.path.join(here, "firefox_bridge.mjs"),
                                        os.path.join(folder, "profile"), downloads],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                       start_new_session=True)
        self.errors = []

    def ask(self, request, **fields):
        self.bridge.stdin.write(json.dumps({"do": request, **fields}) + "\n")
        self.bridge.stdin.flush()
        if not select.select([self.bridge.stdout], [], [], PATIENCE)[0]:
            raise PageError(f"Firefox's driver did not answer {request} within {PATIENCE:.0f} s")
        line = self.bridge.stdout.readline()
        if not line:
            raise PageError(f"Firefox's driver ended during {request}")
        answer = json.loads(line)
        if "error" in answer:
            raise PageError(f"Firefox's driver: {request}: {answer['error']}")
        return answer.get("value")

    def goto(self, address, before_start=None):
        self.ask("goto", address=address, beforeStart=before_start)
        self.take_the_focus()

    def take_the_focus(self):
        """Clicks the page beside the picture through XTEST, as a person
        gives a window the focus: without a window manager nothing else
        gives Firefox's window the focus its page sees, and Firefox locks
        the pointer or goes fullscreen only for a focused page."""
        left, top = self.script("return [window.mozInnerScreenX, window.mozInnerScreenY]")
        screen = harness.Screen()
        try:
            screen.move_pointer(int(left) + 10, int(top) + 10)
            screen.left_button(True)
            screen.left_button(False)
        finally:
            screen.close()
        wait_for("a click did not give Firefox's page the focus", lambda: self.script("return document.hasFocus()"))

    def script(self, text, *arguments):
        return self.ask("script", text=text, args=list(arguments))

    def key_down(self, keys):
        self.ask("keyDown", keys=[PUPPETEER_KEYS.get(key, key) for key in keys])

    def key_up(self, keys):
        self.ask("keyUp", keys=[PUPPETEER_KEYS.get(key, key) for key in keys])

    def mouse(self, points, button=None):
        for x, y in points:
            self.ask("mouseMove", x=x, y=y)
        if button:
            self.ask("mouseDown" if button == "down" else "mouseUp")

    def click(self, xpath):
        self.ask("click", selector=f"::-p-xpath({xpath})")

    def other_tab(self, let_go):
        self.ask("otherTab", keys=[PUPPETEER_KEYS.get(key, key) for key in let_go])

    def console(self):
        seen = [(level, text) for level, text in self.ask("console")]
        self.errors += [text for level, text in seen if level == "error"]
        return seen

    def console_errors(self):
        self.console()
        errors, self.errors = self.errors, []
        return errors

    def version(self):
        return self.ask("version")

    def quit(self):
        with contextlib.suppress(OSError, ValueError):
            self.bridge.stdin.close()
        try:
            self.bridge.wait(30)
        except subprocess.TimeoutExpired:
            os.killpg(self.bridge.pid, 9)
            self.bridge.wait()
        self.bridge.stdout.close()


def chromium_options(profile, downloads, headed, extra_arguments):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    arguments = [] if headed else ["--headless"]
    arguments += ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
                  "--no-first-run", "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", f"--user-data-dir={profile}", "--window-size=1000,800",
                  "--window-position=0,0", *extra_arguments]
    # Chromium's sandbox refuses to run as root; anyone else keeps it.
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    for argument in arguments:
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return options


def start_chromium(folder, downloads, headed, extra_arguments):
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                              options=chromium_options(os.path.join(folder, "profile"), downloads, headed,
                                                       extra_arguments))
    # Headless Chromium saves downloads only where it is told to.
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return SeleniumBrowser(driver, downloads)


def start_webkit(folder, downloads):
    options = webdriver.WebKitGTKOptions()
    options.binary_location = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    options.add_argument("--automation")
    return WebKitBrowser(webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options),
                         downloads)


@contextlib.contextmanager
def browser(engine, headed=False, extra_arguments=()):
    """A fresh browser of the engine named (one of ENGINES): Chromium
    headless unless asked headed, with the command-line arguments given;
    Firefox and WebKitGTK headed (headless Firefox finds no WebGL here)."""
    folder = tempfile.mkdtemp(prefix="ghosttrail-browser-")
    downloads = os.path.join(folder, "downloads")
    os.mkdir(downloads)
    started = None
    try:
        if engine == "chromium":
            started = start_chromium(folder, downloads, headed, extra_arguments)
        elif engine == "firefox":
            started = FirefoxBrowser(folder, downloads)
        elif engine == "webkit":
            started = start_webkit(folder, downloads)
        else:
            raise PageError(f"no browser engine {engine!r}: one of {', '.join(ENGINES)}")
        yield started
    finally:
        if started:
            started.quit()
        shutil.rmtree(folder, ignore_errors=True)


class Page:
    """One load of the page in a browser; `query` goes after the address."""

    def __init__(self, browser, address, query="", before_start=None):
        self.browser = browser
        browser.goto(address + "index.html" + query, before_start)

    def script(self, text, *arguments):
        return self.browser.script(text, *arguments)

    def frames(self):
        return self.script("return window.Module && Module.ghosttrail ? Module.ghosttrail.framesShown : 0")

    def wait_frames(self, count, what):
        first = self.frames()
        wait_for(f"the page drew no {count} frames {what}", lambda: self.frames() >= first + count or self.ended())

    def started(self):
        self.wait_frames(3, "after it loaded")
        return self

    def ended(self):
        return self.script("return !document.getElementById('ended').hidden")

    def end_text(self):
        return self.script("return document.getElementById('ended').innerText")

    def status(self):
        """The line under the picture."""
        return self.script("return document.getElementById('running').textContent")

    def key_down(self, *keys):
        self.browser.key_down(keys)

    def key_up(self, *keys):
        self.browser.key_up(tuple(reversed(keys)))

    def hold(self, seconds, *keys):
        """Keys down together, held across FRAMES_PER_PRESS frames and at least
        the seconds given, then up."""
        self.key_down(*keys)
        started = time.monotonic()
        try:
            self.wait_frames(FRAMES_PER_PRESS, f"while {'+'.join(keys)} was down")
            time.sleep(max(0.0, seconds - (time.monotonic() - started)))
        finally:
            self.key_up(*keys)

    def press(self, *keys):
        self.hold(PRESS_SECONDS, *keys)

    def run_for(self, seconds):
        time.sleep(seconds)
        self.wait_frames(1, f"after {seconds} s")

    def canvas_middle(self):
        return self.script("""const box = Module.canvas.getBoundingClientRect();
                              return [box.left + box.width / 2, box.top + box.height / 2]""")

    def sweep_mouse(self):
        """The mouse across the picture and back, as a person reaching past
        it; then the frames drawn after it."""
        x, y = self.canvas_middle()
        self.browser.mouse([(x + dx, y + dx // 2) for dx in (-300, -150, 0, 150, 300, 0)])
        self.wait_frames(FRAMES_PER_PRESS, "after the mouse moved")

    def click_picture(self):
        """A click in the middle of the picture, the button held across
        frames like a key."""
        x, y = self.canvas_middle()
        self.browser.mouse([(x - 1, y), (x, y)], "down")
        try:
            self.wait_frames(FRAMES_PER_PRESS, "while the button was down")
        finally:
            self.browser.mouse([], "up")

    def pointer_locked(self):
        return self.script("return document.pointerLockElement === Module.canvas")

    def capture(self, name, width=800, height=600):
        """Presses F and reads the raw capture offered, which must come with
        a PNG of the same picture."""
        before = set(self.browser.offered())
        self.press("f")

        def offered():
            new = set(self.browser.offered()) - before
            return new if len(new) >= 2 else None
        new = wait_for(f"F offered no capture and PNG for {name}", offered)
        raw = [file for file in new if file.endswith(".raw")]
        png = [file for file in new if file.endswith(".png")]
        if len(raw) != 1 or len(png) != 1:
            raise PageError(f"{name}: F offered {sorted(new)}, not one .raw with its .png")
        pixels = self.browser.read_offered(raw[0])
        if len(pixels) != width * height * 3:
            raise PageError(f"{name}: {len(pixels)} bytes, not the {width} x {height} x 3 of the settings")
        with tempfile.TemporaryFile() as file:
            file.write(self.browser.read_offered(png[0]))
            with Image.open(file) as shown:
                if shown.convert("RGB").tobytes() != pixels:
                    raise PageError(f"{name}: the PNG offered is not the picture of {raw[0]}")
        return Capture(name, width, height, pixels)

    def dialog(self):
        """The open dialog's number (counted from 1), caption and text, or None."""
        return self.script("""
            const dialog = document.getElementById('message');
            return dialog.open ? [Module.ghosttrail.dialogsShown, dialog.querySelector('.caption').textContent,
                                  dialog.querySelector('.text').textContent] : null""")

    def answer(self, button):
        """Waits for a dialog and clicks its button; returns caption and text."""
        shown = wait_for("no dialog appeared", self.dialog)
        self.browser.click(f"//dialog[@id='message']//button[.='{button}']")
        wait_for(f"the dialog {shown[1]!r} stayed after {button}",
                 lambda: (self.dialog() or [0])[0] != shown[0])
        return shown[1:]

    def end_with_escape(self):
        self.key_down("Escape")
        try:
            wait_for("the page still ran with Escape held down", self.ended)
        finally:
            self.key_up("Escape")

    def console(self):
        """What the page wrote to the console since the last call: (level, text)."""
        return self.browser.console()

    def console_errors(self):
        """What the page wrote to the console as errors since the last call."""
        return self.browser.console_errors()
