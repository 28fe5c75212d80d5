"""The browser page driven as a person drives it, in a real headless Chromium.

The page is served from the site folder on 127.0.0.1 by a server in this
process; Chromium (Debian's, through chromium-driver and Selenium) starts
with an empty profile, offline, downloads going to a folder of the test.
Keys go to the page's canvas through the driver; each press lasts across
frames the program hands to the browser. Every wait is for a condition and
ends after PATIENCE seconds (the limit of tests/program/harness.py); the
browser and the server always end with the page.
"""

import contextlib
import os
import shutil
import sys
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "program"))
sys.path.insert(0, os.path.join(here, "..", "..", "tools"))
import serve_site  # noqa: E402
from harness import FRAMES_PER_PRESS, PATIENCE, PRESS_SECONDS, Capture, wait_for  # noqa: E402
from harness import HarnessError as PageError  # noqa: E402

# Names of keys as Selenium types them.
KEYS = {"space": Keys.SPACE, "Escape": Keys.ESCAPE, "Control_L": Keys.CONTROL, "F1": Keys.F1}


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


def chromium_options(profile, downloads, extra_arguments):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    arguments = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
                 "--no-first-run", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--user-data-dir={profile}", "--window-size=1000,800", *extra_arguments]
    # Chromium's sandbox refuses to run as root; anyone else keeps it.
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    for argument in arguments:
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return options


@contextlib.contextmanager
def chromium(*extra_arguments):
    """A fresh headless Chromium, with the command-line arguments given:
    yields (driver, downloads folder)."""
    folder = tempfile.mkdtemp(prefix="ghosttrail-browser-")
    downloads = os.path.join(folder, "downloads")
    os.mkdir(downloads)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                              options=chromium_options(os.path.join(folder, "profile"), downloads, extra_arguments))
    try:
        # Headless Chromium saves downloads only where it is told to.
        driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        driver.set_page_load_timeout(PATIENCE)
        driver.set_script_timeout(PATIENCE)
        yield driver, downloads
    finally:
        with contextlib.suppress(WebDriverException):
            driver.quit()
        shutil.rmtree(folder, ignore_errors=True)


class Page:
    """One load of the page in a browser; `query` goes after the address."""

    def __init__(self, driver, downloads, address, query="", before_start=None):
        self.driver = driver
        self.downloads = downloads
        if before_start:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_start})
        driver.get(address + "index.html" + query)

    def script(self, text, *arguments):
        return self.driver.execute_script(text, *arguments)

    def frames(self):
        return self.script("return Module.ghosttrail ? Module.ghosttrail.framesShown : 0")

    def wait_frames(self, count, what):
        first = self.frames()
        wait_for(f"the page drew no {count} frames {what}", lambda: self.frames() >= first + count or self.ended())

    def started(self):
        self.wait_frames(3, "after it loaded")
        return self

    def ended(self):
        return self.script("return !document.getElementById('ended').hidden")

    def end_text(self):
        return self.driver.find_element(By.ID, "ended").text

    def key_down(self, *keys):
        actions = ActionChains(self.driver)
        for key in keys:
            actions.key_down(KEYS.get(key, key))
        actions.perform()

    def key_up(self, *keys):
        actions = ActionChains(self.driver)
        for key in reversed(keys):
            actions.key_up(KEYS.get(key, key))
        actions.perform()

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

    def downloaded(self):
        """Names of finished downloads."""
        return sorted(name for name in os.listdir(self.downloads) if not name.endswith(".crdownload"))

    def capture(self, name, width=800, height=600):
        """Presses F and reads the raw capture offered, which must come with
        a PNG of the same picture."""
        before = set(self.downloaded())
        self.press("f")
        def offered():
            new = set(self.downloaded()) - before
            return new if len(new) >= 2 else None
        new = wait_for(f"F offered no capture and PNG for {name}", offered)
        raw = [file for file in new if file.endswith(".raw")]
        png = [file for file in new if file.endswith(".png")]
        if len(raw) != 1 or len(png) != 1:
            raise PageError(f"{name}: F offered {sorted(new)}, not one .raw with its .png")
        with open(os.path.join(self.downloads, raw[0]), "rb") as file:
            pixels = file.read()
        if len(pixels) != width * height * 3:
            raise PageError(f"{name}: {len(pixels)} bytes, not the {width} x {height} x 3 of the settings")
        with Image.open(os.path.join(self.downloads, png[0])) as shown:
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
        self.driver.find_element(By.XPATH, f"//dialog[@id='message']//button[.='{button}']").click()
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
        return [(entry["level"], entry["message"]) for entry in self.driver.get_log("browser")]

    def console_errors(self):
        """What the page wrote to the console as errors since the last call."""
        return [text for level, text in self.console() if level == "SEVERE"]
