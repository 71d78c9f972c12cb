#!/usr/bin/env python3
"""Shows the export-table check catching each kind of fault, on small export lists, headers
and export tables written for each case (a stand-in for objdump prints the table).

Usage: check_dll_exports_test.py --check tests/exports/check_dll_exports.py
"""

import argparse
import os
import subprocess
import sys
import tempfile

# The export table of one function of two arguments: name, address.
GOOD_TABLE = [("_unistrcpy", 0x1000), ("_unistrcpy@8", 0x1000), ("unistrcpy", 0x1000),
              ("unistrcpy@8", 0x1000)]

# (what is changed, list lines, header prototype, export table, faults expected)
CASES = [
    ("nothing", ["unistrcpy 2"], "unichar *dest, const unichar *src", GOOD_TABLE, []),
    ("a count in the list", ["unistrcpy 3"], "unichar *dest, const unichar *src", GOOD_TABLE,
     ["unistrcpy: the list says 3 arguments, the header 2"]),
    ("a function missing from the list", [], "unichar *dest, const unichar *src", GOOD_TABLE,
     ["unistrcpy: declared in the header but not in the export list"] +
     [f"{name}: exported but no name of a listed function" for name, _ in GOOD_TABLE]),
    ("a parameter of two slots", ["unistrcpy 2"], "unichar *dest, uint64_t n", GOOD_TABLE,
     ["unistrcpy: parameter 'uint64_t n' is not known to take one 32-bit slot"]),
    ("a name missing", ["unistrcpy 2"], "unichar *dest, const unichar *src", GOOD_TABLE[:3],
     ["unistrcpy: not exported as unistrcpy@8"]),
    ("two addresses", ["unistrcpy 2"], "unichar *dest, const unichar *src",
     GOOD_TABLE[:3] + [("unistrcpy@8", 0x2000)], ["unistrcpy: its names lead to 2 addresses"]),
    ("an extra export", ["unistrcpy 2"], "unichar *dest, const unichar *src",
     GOOD_TABLE + [("helper", 0x3000)], ["helper: exported but no name of a listed function"]),
]


def objdump_output(table):
    addresses = "".join(f"\t[{i:4}] +base[{i + 1:4}] {address:04x} Export RVA\n"
                        for i, (_, address) in enumerate(table))
    names = "".join(f"\t[{i:4}] {name}\n" for i, (name, _) in enumerate(table))
    return (f"Export Address Table -- Ordinal Base 1\n{addresses}\n"
            f"[Ordinal/Name Pointer] Table\n{names}\n")


def run_case(check, folder, lines, parameters, table):
    paths = {kind: os.path.join(folder, kind) for kind in ("list", "header", "table", "objdump")}
    with open(paths["list"], "w", encoding="utf-8") as f:
        f.write("# functions\n" + "".join(line + "\n" for line in lines))
    with open(paths["header"], "w", encoding="utf-8") as f:
        f.write(f"#define TVU_CALL\nTVU_API unichar *TVU_CALL unistrcpy({parameters});\n")
    with open(paths["table"], "w", encoding="utf-8") as f:
        f.write(objdump_output(table))
    # A stand-in for objdump that prints the table whatever it is asked.
    with open(paths["objdump"], "w", encoding="utf-8") as f:
        f.write(f"#!/bin/sh\ncat '{paths['table']}'\n")
    os.chmod(paths["objdump"], 0o755)
    result = subprocess.run([sys.executable, check, "--objdump", paths["objdump"],
                             "--dll", "unused.dll", "--list", paths["list"],
                             "--header", paths["header"]], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()[:-1]  # less the summary line


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", required=True)
    args = parser.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for what, lines, parameters, table, expected in CASES:
            code, faults = run_case(args.check, folder, lines, parameters, table)
            if code != (1 if expected else 0) or faults != expected:
                print(f"{what}: exit {code}, reported {faults}, expected {expected}")
                failures += 1
    print(f"{len(CASES)} cases, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
