#!/usr/bin/env python3
"""Runs the layer check on copies of the two-layer fixture, each changed to hold one fault
(or none), configured with the build's own layer functions, and compares the faults it prints
with the expected ones: file, line and both layers."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

UPWARD_INCLUDE = '#include "high/high.h"\n'
WITHOUT_UPWARD_INCLUDE = [("src/low/low.h", UPWARD_INCLUDE, "")]

# name: (edits as (file, text, replacement), patterns the printed faults match, one each)
CASES = {
    "committed fixture: the lower layer includes the higher one": (
        [], [r"src/low/low\.h:3: layer low includes high/high\.h of layer high: "
             r"low does not depend on high \(it may include low\)$"]),
    "without the upward include the tree follows the graph": (
        WITHOUT_UPWARD_INCLUDE, []),
    "upward include by a path relative to the including file": (
        [("src/low/low.h", UPWARD_INCLUDE, '#include "../high/high.h"\n')],
        [r"src/low/low\.h:3: layer low includes \.\./high/high\.h of layer high: "]),
    "a layer includes the folder above all layers": (
        [("src/low/low.h", UPWARD_INCLUDE, '#include "top/top.h"\n')],
        [r"src/low/low\.h:3: layer low includes top/top\.h of layer top: "
         r"top sits above all layers"]),
    "a declared dependency is never included": (
        WITHOUT_UPWARD_INCLUDE + [("src/high/high.h", '#include "low/low.h"\n', "")],
        [r"src/high/CMakeLists\.txt: layer high declares low but includes nothing of it"]),
    "a layer declares a higher layer": (
        [("src/low/CMakeLists.txt", "tvu_layer(low)", "tvu_layer(low DEPS high)")],
        [r"src/low/CMakeLists\.txt: layer low declares high, which is not below it"]),
    "a layer declares a name that is no layer": (
        WITHOUT_UPWARD_INCLUDE +
        [("src/high/CMakeLists.txt", "DEPS low", "DEPS low lowest")],
        [r"src/high/CMakeLists\.txt: layer high declares lowest, which is no layer$"]),
    "a header outside every layer folder": (
        WITHOUT_UPWARD_INCLUDE + [("src/stray.h", None, "#pragma once\n")],
        [r"src/stray\.h: belongs to no layer"]),
}


class LayerCheckTest(unittest.TestCase):
    options = None

    def run_check(self, edits):
        with tempfile.TemporaryDirectory() as scratch:
            tree = os.path.join(scratch, "tree")
            shutil.copytree(self.options.fixture, tree)
            for name, text, replacement in edits:
                path = os.path.join(tree, name)
                if text is None:
                    content = replacement
                else:
                    with open(path, encoding="utf-8") as f:
                        content = f.read()
                    self.assertIn(text, content, f"{name} no longer holds the text to change")
                    content = content.replace(text, replacement)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(content)
            build = os.path.join(scratch, "build")
            subprocess.run([self.options.cmake, "-S", tree, "-B", build,
                            "-G", self.options.generator,
                            f"-DTVU_CMAKE_DIR={self.options.cmake_dir}"],
                           check=True, stdout=subprocess.DEVNULL)
            return subprocess.run(
                [sys.executable, self.options.check, os.path.join(build, "layer_graph.json")],
                capture_output=True, text=True)

    def test_faults_are_reported_with_file_line_and_layers(self):
        for name, (edits, patterns) in CASES.items():
            with self.subTest(name):
                result = self.run_check(edits)
                self.assertEqual(result.returncode, 1 if patterns else 0, result.stdout)
                if not patterns:
                    continue
                faults = result.stdout.splitlines()
                self.assertEqual(len(faults), len(patterns), result.stdout)
                for fault, pattern in zip(faults, patterns):
                    self.assertRegex(fault, "^" + pattern)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--cmake", "--generator", "--cmake-dir", "--fixture", "--check"):
        parser.add_argument(option, required=True)
    LayerCheckTest.options, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
