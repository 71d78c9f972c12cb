#!/usr/bin/env python3
"""Runs one of the project's generators into a scratch folder and compares what it writes,
byte for byte, with the committed files. Exit 77 (skipped) when the shared folder or the
data the generator reads is absent."""

import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

# generator: (script in tools/gen, committed folder, data it reads below the shared folder,
# whether it writes the whole folder)
GENERATORS = {
    "chars": ("gen_chars.py", "src/chars/generated", "ucd", True),
    "charsets": ("import_charsets.py", "data/charsets", "charsets", True),
    "ebcdic": ("gen_ebcdic_tables.py", "src/convert/generated", "charsets", False),
    "gb18030": ("gen_gb18030_ranges.py", "src/convert/generated", "charsets", False),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--shared", required=True)
    parser.add_argument("generator", choices=sorted(GENERATORS))
    args = parser.parse_args()
    script, folder, data, whole_folder = GENERATORS[args.generator]
    if not os.path.isdir(os.path.join(args.shared, data)):
        print(f"no {data} in the shared folder; skipped")
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([sys.executable, os.path.join(args.source, "tools/gen", script),
                        "--shared", args.shared, "--out", scratch], check=True)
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
