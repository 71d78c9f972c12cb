#!/usr/bin/env python3
"""Checks the export table of the 32-bit Windows library against the export list and the header.

Usage: check_dll_exports.py --objdump <i686-w64-mingw32-objdump> --dll talvekuni.dll
                            --list src/exports/exports.list --header include/talvekuni.h

The build registers it as the test dll_exports_match_the_list_and_the_header. It reads the
export table that `objdump -p` prints and requires:

- the functions the header declares (TVU_API ... TVU_CALL name(...)) are those of the list,
  and each list entry's argument count is the count of the header's prototype;
- every parameter of a prototype takes one 32-bit slot (a pointer, a 32-bit or smaller
  integer, a callback), so that N in name@N is 4 times the count;
- each function is exported as name, _name, name@N and _name@N, all four at one address;
- nothing else is exported.

The prototypes are parsed here rather than taken from the compiler, so that a wrong count in
the list cannot hide behind the same count in the generated module-definition file.
Exit status 0 when every check holds, 1 otherwise (every fault is printed).
"""

import argparse
import re
import subprocess
import sys

# Scalar parameter types of one 32-bit slot on the 32-bit target (uint16_t and unichar are
# widened to a slot); pointers and callback types take one as well.
ONE_SLOT_TYPES = {"int32_t", "uint32_t", "uint16_t", "unichar", "uintptr_t"}


def read_list(path):
    functions = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, count = line.split()
            functions[name] = int(count)
    return functions


def split_top_level(parameters):
    """The parameters of a prototype, split at the commas outside parentheses."""
    parts, depth, current = [], 0, ""
    for ch in parameters:
        depth += ch == "("
        depth -= ch == ")"
        if ch == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += ch
    parts.append(current)
    return [" ".join(p.split()) for p in parts]


def read_header(path):
    """The header's exported prototypes: name -> list of parameters, and its callback types."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"^\s*#.*$", " ", text, flags=re.M)
    callbacks = set(re.findall(r"\(\s*TVU_CALL\s*\*\s*(\w+)\s*\)", text))
    prototypes = {}
    for declaration in re.findall(r"\bTVU_API\b[^;]*;", text):
        match = re.search(r"\bTVU_CALL\s+(\w+)\s*\((.*)\)\s*;$", declaration, re.S)
        if match is None:
            raise SystemExit(f"cannot read the declaration: {' '.join(declaration.split())}")
        parameters = split_top_level(match.group(2))
        prototypes[match.group(1)] = [] if parameters in ([""], ["void"]) else parameters
    return prototypes, callbacks


def slot_fault(parameter, callbacks):
    """Why a parameter does not take one 32-bit slot, or None."""
    if "*" in parameter:
        return None
    words = parameter.replace("const ", "").split()
    type_name = words[0] if words else ""
    if type_name in ONE_SLOT_TYPES or type_name in callbacks:
        return None
    return f"parameter '{parameter}' is not known to take one 32-bit slot"


def read_exports(objdump, dll):
    """The export table: name -> address (RVA)."""
    output = subprocess.run([objdump, "-p", dll], check=True, capture_output=True,
                            text=True).stdout
    addresses, names, section = {}, {}, None
    for line in output.splitlines():
        if line.startswith("Export Address Table --"):
            section = "addresses"
            continue
        if line.startswith("[Ordinal/Name Pointer] Table"):
            section = "names"
            continue
        if section and not line.strip():
            section = None
            continue
        if section == "addresses":
            match = re.match(r"\s*\[\s*(\d+)\]\s+\+base\[\s*\d+\]\s+([0-9a-fA-F]+)", line)
            if match:
                addresses[int(match.group(1))] = int(match.group(2), 16)
        elif section == "names":
            match = re.match(r"\s*\[\s*(\d+)\]\s+(\S+)\s*$", line)
            if match:
                names[match.group(2)] = addresses.get(int(match.group(1)))
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--objdump", "--dll", "--list", "--header"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    listed = read_list(args.list)
    prototypes, callbacks = read_header(args.header)
    exports = read_exports(args.objdump, args.dll)
    faults = []

    for name in sorted(set(prototypes) - set(listed)):
        faults.append(f"{name}: declared in the header but not in the export list")
    for name in sorted(set(listed) - set(prototypes)):
        faults.append(f"{name}: in the export list but not declared in the header")

    expected_names = set()
    for name, count in sorted(listed.items()):
        parameters = prototypes.get(name)
        if parameters is not None:
            if len(parameters) != count:
                faults.append(f"{name}: the list says {count} arguments, the header "
                              f"{len(parameters)}")
            for parameter in parameters:
                fault = slot_fault(parameter, callbacks)
                if fault:
                    faults.append(f"{name}: {fault}")
            count = len(parameters)
        decorated = f"{name}@{4 * count}"
        four = [name, "_" + name, decorated, "_" + decorated]
        expected_names.update(four)
        missing = [n for n in four if n not in exports]
        if missing:
            faults.append(f"{name}: not exported as {', '.join(missing)}")
        found = {exports[n] for n in four if n in exports}
        if len(found) > 1:
            faults.append(f"{name}: its names lead to {len(found)} addresses")

    for name in sorted(set(exports) - expected_names):
        faults.append(f"{name}: exported but no name of a listed function")

    for fault in faults:
        print(fault)
    print(f"{len(listed)} functions, {len(exports)} exported names, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
