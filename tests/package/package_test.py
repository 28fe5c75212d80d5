#!/usr/bin/python3
"""What an install of Ghosttrail holds (the Windows ZIP packs the same tree):
the font picture's licence beside the data it speaks of, and on Windows a
program whose header names the Windows version it needs.

    package_test.py CMAKE BUILD_DIR SOURCE_DIR LICENCE [PROGRAM OBJDUMP VERSION]

LICENCE and PROGRAM are paths below the install prefix; VERSION is the
Windows version as major.minor.
"""

import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

# Functions Windows has only from a version on.
FUNCTIONS_SINCE = {
    "GetTickCount64": (6, 0),
    "InitializeConditionVariable": (6, 0),
    "InitOnceExecuteOnce": (6, 0),
    "GetSystemTimePreciseAsFileTime": (6, 2),
}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


class Install(unittest.TestCase):
    cmake = build_dir = source_dir = licence = program = objdump = version = None

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="ghosttrail-install-")
        cls.prefix = pathlib.Path(cls.scratch.name)
        run(cls.cmake, "--install", cls.build_dir, "--prefix", str(cls.prefix), "--strip")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_carries_the_font_licence_beside_the_data(self):
        installed = self.prefix / self.licence
        self.assertTrue(installed.is_file(), f"{self.licence} is not installed")
        self.assertEqual(installed.read_bytes(),
                         (pathlib.Path(self.source_dir) / "tools" / "FONT-LICENSE.txt").read_bytes())
        self.assertTrue((installed.parent / "data" / "font.bmp").is_file())

    def test_windows_program_names_the_version_it_needs(self):
        header = run(self.objdump, "-p", str(self.prefix / self.program))
        needed = tuple(int(part) for part in self.version.split("."))
        for field in ("OSystemVersion", "SubsystemVersion"):
            with self.subTest(field=field):
                stated = tuple(int(re.search(rf"^{part}{field}\s+(\d+)$", header, re.M).group(1))
                               for part in ("Major", "Minor"))
                self.assertEqual(stated, needed)
        imported = set(re.findall(r"^\s+[0-9a-f]+\s+\d+\s+(\w+)$", header, re.M))
        self.assertIn("GetTickCount64", imported, "the import table was not read")
        for function, since in FUNCTIONS_SINCE.items():
            if function in imported:
                with self.subTest(function=function):
                    self.assertLessEqual(since, needed, f"{function} needs Windows {since}")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    Install.cmake, Install.build_dir, Install.source_dir, Install.licence = arguments[:4]
    tests = ["Install.test_carries_the_font_licence_beside_the_data"]
    if len(arguments) == 7:
        Install.program, Install.objdump, Install.version = arguments[4:]
        tests.append("Install.test_windows_program_names_the_version_it_needs")
    unittest.main(argv=[sys.argv[0], *tests], verbosity=2)
