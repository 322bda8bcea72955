#!/usr/bin/env python3
"""The folder-layer check on the tree and on copies of it with one include planted.

Run one case: test_check_layers.py FolderLayers.test_copy_of_the_tree_passes
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_layers.py")
SRC = os.path.normpath(os.path.join(HERE, "..", "..", "src"))


def check(src):
    run = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


class FolderLayers(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="eraz_layers_")
        self.src = os.path.join(self.scratch, "src")
        shutil.copytree(SRC, self.src)

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def plant(self, file, included):
        """Adds an include to a file of the copy; returns the line it stands on."""
        path = os.path.join(self.src, file)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        lines.append(f'#include "{included}"')
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return f'src/{file}:{len(lines)}: #include "{included}"'

    def assert_fails_naming(self, planted, reason):
        status, out = check(self.src)
        self.assertEqual(status, 1, out)
        self.assertIn(planted, out)
        self.assertIn(reason, out)

    def test_copy_of_the_tree_passes(self):
        status, out = check(self.src)
        self.assertEqual(status, 0, out)
        self.assertIn("no cycle", out)

    def test_common_including_an_area_above_fails(self):
        planted = self.plant("common/units.h", "thermo/species.h")
        self.assert_fails_naming(planted, "common/ may include only platform/")
        self.assertIn("cycle between folders: common/ -> thermo/ -> common/", check(self.src)[1])

    def test_platform_including_common_fails(self):
        planted = self.plant("platform/real.h", "common/units.h")
        self.assert_fails_naming(planted, "platform/ may include no other folder")

    def test_include_of_driver_from_below_fails(self):
        planted = self.plant("solver/objfun.cpp", "driver/gibbsmain.h")
        self.assert_fails_naming(planted, "driver/ may be included by no other folder")

    def test_include_of_the_cgi_top_from_below_fails(self):
        planted = self.plant("report/print_routines.cpp", "cgi/screen_routines.h")
        self.assert_fails_naming(planted, "cgi/ may be included by no other folder than driver/")

    def test_cycle_between_two_middle_folders_fails(self):
        # dod/ includes thermo/: thermo/ including dod/ closes a cycle.
        planted = self.plant("thermo/species_routines.cpp", "dod/dod_routines.h")
        self.assert_fails_naming(planted, "cycle between folders: thermo/ -> dod/ -> thermo/")

    def test_cycle_through_several_folders_shows_the_planted_link(self):
        # Every cycle of the planted tree runs through the planted link, shown
        # with its include whichever folder the cycle is listed from.
        planted = self.plant("setup/setup_routines.cpp", "solver/objfun.h")
        status, out = check(self.src)
        self.assertEqual(status, 1, out)
        self.assertIn("cycle between folders: ", out)
        self.assertIn("  setup/ -> solver/ (1 include):\n    " + planted, out)


if __name__ == "__main__":
    unittest.main()
