#!/usr/bin/env python3
"""Runs the importer of data/charsets into a temporary folder
and compares every output byte for byte with the committed file. Exit 77 (skipped) when the
shared folder is absent."""

import argparse
import filecmp
import os
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--shared", required=True)
    args = parser.parse_args()
    if not os.path.isdir(os.path.join(args.shared, "charsets")):
        print("no shared folder; skipped")
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        charsets = os.path.join(scratch, "charsets")
        subprocess.run([sys.executable, os.path.join(args.source, "tools/gen/import_charsets.py"),
                        "--shared", args.shared, "--out", charsets], check=True)
        committed = os.path.join(args.source, "data/charsets")
        made = sorted(os.listdir(charsets))
        if made != sorted(os.listdir(committed)):
            failures.append("data/charsets: the set of files differs")
        for name in made:
            if not filecmp.cmp(os.path.join(charsets, name), os.path.join(committed, name),
                               shallow=False):
                failures.append(f"data/charsets/{name} differs")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
