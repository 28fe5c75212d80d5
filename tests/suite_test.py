#!/usr/bin/python3
"""The test suite's own machinery, as CTest runs it:

    suite_test.py --ctest CTEST --build BUILD_FOLDER [TestCase]

tests/on_private_screen.sh ends whatever its X server does and passes
signals to its test, and the long
run's time limit follows GHOSTTRAIL_LONG_RUN_SECONDS when ctest runs.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "program"))
import harness  # noqa: E402
options = argparse.Namespace()


class PrivateScreenEnds(unittest.TestCase):
    """An X server that takes TERM and sleeps on kept the script (and its
    test) waiting until CTest's time limit. A stand-in for Xvfb, first on
    the PATH, says it is ready and then behaves as the case says."""

    def run_on_fake_server(self, behaviour):
        folder = self.enterContext(tempfile.TemporaryDirectory())
        fake = os.path.join(folder, "Xvfb")
        with open(fake, "w") as file:
            file.write("#!/bin/bash\n" + textwrap.dedent(behaviour).replace("READY", "echo 99 >&3; exec 3>&-"))
        os.chmod(fake, 0o755)
        env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"])
        started = time.monotonic()
        ended = subprocess.run([os.path.join(here, "on_private_screen.sh"), "sh", "-c", "exit 3"], env=env,
                               capture_output=True, text=True, timeout=60)
        return ended, time.monotonic() - started

    def test_each_server(self):
        cases = [
            # what the server does, whether the script reports killing it
            ("ends on TERM", "READY\nexec sleep 600\n", False),
            ("ends on the second TERM", """\
                trap 'trap "exit 0" TERM' TERM
                READY
                while :; do sleep 0.1; done
                """, False),
            ("ignores TERM", "trap '' TERM\nREADY\nexec sleep 600\n", True),
        ]
        for name, behaviour, killed in cases:
            with self.subTest(server=name):
                ended, seconds = self.run_on_fake_server(behaviour)
                # The test's own exit code comes through.
                self.assertEqual(ended.returncode, 3, ended.stderr)
                self.assertLess(seconds, 20)
                self.assertEqual("killed it" in ended.stderr, killed, ended.stderr)


# Stands in for a test: once it holds a connection to its screen it says
# which process the X server is, takes the first SIGINT or SIGTERM, counts
# any that follow within a moment, then asks the server for something and
# ends with a code of its own.
SIGNALLED_TEST = """\
import signal, socket, struct, sys
from Xlib import display
caught = {signal.SIGINT, signal.SIGTERM}
signal.pthread_sigmask(signal.SIG_BLOCK, caught)
screen = display.Display()
credentials = screen.display.socket.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
print(struct.unpack("3i", credentials)[0], flush=True)
first = signal.sigwaitinfo(caught).si_signo
more = 0
while signal.sigtimedwait(caught, 0.5):
    more += 1
screen.get_input_focus()
print(signal.Signals(first).name, more, "the server answered", flush=True)
sys.exit(5)
"""


class PrivateScreenPassesSignals(unittest.TestCase):
    """SIGINT from the terminal (Ctrl+C, to the script's whole process group)
    or sent to the script alone, and SIGTERM, reach the test once, while its
    X server still runs; the script then ends with the test's exit code and
    stops the server."""

    def test_each_signal(self):
        cases = [
            # how the signal is sent, the signal the test sees
            ("Ctrl+C", lambda script: os.killpg(script.pid, signal.SIGINT), "SIGINT"),
            ("SIGINT to the script", lambda script: script.send_signal(signal.SIGINT), "SIGINT"),
            ("SIGTERM to the script", lambda script: script.send_signal(signal.SIGTERM), "SIGTERM"),
        ]
        for name, send, seen in cases:
            with self.subTest(sent=name):
                script = subprocess.Popen([os.path.join(here, "on_private_screen.sh"), sys.executable, "-c",
                                           SIGNALLED_TEST], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                          text=True, start_new_session=True)
                try:
                    server = script.stdout.readline().strip()
                    self.assertRegex(server, r"^\d+$", script.stderr.read() if not server else "")
                    send(script)
                    out, errors = script.communicate(timeout=30)
                finally:
                    if script.poll() is None:
                        os.killpg(script.pid, signal.SIGKILL)
                        script.wait()
                self.assertEqual((out, script.returncode), (f"{seen} 0 the server answered\n", 5), errors)
                self.assertFalse(os.path.exists(f"/proc/{server}"), "the server still runs")


class LongRunTimeout(unittest.TestCase):
    """The documented command for a longer run sets GHOSTTRAIL_LONG_RUN_SECONDS
    only when it runs ctest: the time limit must follow it then."""

    def timeout(self, seconds):
        env = dict(os.environ)
        env.pop("GHOSTTRAIL_LONG_RUN_SECONDS", None)
        if seconds is not None:
            env["GHOSTTRAIL_LONG_RUN_SECONDS"] = seconds
        listed = subprocess.run([options.ctest, "--test-dir", options.build, "-R", "^LongRunTest\\.",
                                 "--show-only=json-v1"], env=env, capture_output=True, text=True, check=True)
        tests = json.loads(listed.stdout)["tests"]
        self.assertEqual(len(tests), 1, listed.stdout)
        return {item["name"]: item["value"] for item in tests[0]["properties"]}["TIMEOUT"]

    def test_follows_the_seconds(self):
        for seconds, at_least, at_most in [(None, 300, 300), ("40", 300, 300), ("600", 700, 1000),
                                           ("7200.5", 7300, 8000), ("soon", 300, 300)]:
            with self.subTest(GHOSTTRAIL_LONG_RUN_SECONDS=seconds):
                timeout = self.timeout(seconds)
                self.assertGreaterEqual(timeout, at_least)
                self.assertLessEqual(timeout, at_most)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ctest", help="the ctest command")
    parser.add_argument("--build", help="the build folder of this suite")
    harness.run_tests(parser, options)


if __name__ == "__main__":
    main()
