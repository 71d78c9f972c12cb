#!/usr/bin/env python3
"""Runs one of the project's generators on its data folder of the source tree (data/upstream,
or data for a generator over committed sources) into a scratch folder and compares what it
writes, byte for byte, with the committed files. A generator that fails (a missing or wrong
input among them) fails the check."""

import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

# generator: (script in tools/gen, data folder it reads, committed folder, whether it writes
# the whole folder)
GENERATORS = {
    "chars": ("gen_chars.py", "data/upstream", "src/chars/generated", True),
    "charsets": ("import_charsets.py", "data/upstream", "data/charsets", True),
    "collation": ("gen_collation.py", "data/upstream", "src/collate/generated", True),
    "ebcdic": ("gen_ebcdic_tables.py", "data/upstream", "src/convert/generated", False),
    "gb18030": ("gen_gb18030_ranges.py", "data/upstream", "src/convert/generated", False),
    "binary_sort_sources": ("gen_binary_sort_sources.py", "data", "data/collate", False),
    "shaping": ("gen_shaping.py", "data/upstream", "src/shaping/generated", True),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("generator", choices=sorted(GENERATORS))
    args = parser.parse_args()
    script, data, folder, whole_folder = GENERATORS[args.generator]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run([sys.executable, os.path.join(args.source, "tools/gen", script),
                              "--data", os.path.join(args.source, data),
                              "--out", scratch])
        if run.returncode != 0:
            print(f"{script} failed with exit code {run.returncode}")
            return 1
        committed = os.path.join(args.source, folder)
        made = sorted(os.listdir(scratch))
        if not made:
            failures.append(f"{script} wrote nothing")
        if whole_folder and made != sorted(os.listdir(committed)):
            failures.append(f"{folder}: the set of files differs")
        for name in made:
            kept = os.path.join(committed, name)
            if not os.path.exists(kept):
                failures.append(f"{folder}/{name} is not committed")
            elif not filecmp.cmp(os.path.join(scratch, name), kept, shallow=False):
                failures.append(f"{folder}/{name} differs")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
