#!/usr/bin/env python3
"""Import the upstream mapping data into the committed mapping sources.

    python3 tools/gen/import_charsets.py --data data/upstream --out data/charsets

Reads every charsets/NAME.txt.gz of the data folder except the built-in
ones (builtin-*), together with charsets/summary.md (provenance and counts of
each table) and charsets/README.md (the recorded decisions), and writes
data/charsets/NAME.map: a comment header that says where the table comes from
and what kind of table it is, then one mapping a line

    0xCODE 0xUNIT          both directions
    0xCODE 0xUNIT |3       to Unicode only
    0xCODE 0xUNIT |1       from Unicode only

sorted by code, then unit.  It also writes data/charsets/gb18030-ranges.txt,
the four-byte range records of GB 18030 in a plain numeric form.

Every table is checked before it is written: each code is mapped to Unicode
at most once, each unit from Unicode at most once, and the counts agree with
summary.md.  Output is byte-for-byte reproducible.
"""

import gzip
import os
import re
import sys

from generator_frame import GenerationError, run

GENERATOR = "tools/gen/import_charsets.py"

# Multibyte tables: codes of more than two bytes are formed by the converter
# (EUC-TW planes, GB 18030 four-byte ranges); everything else with codes
# above 0xFF is double-byte.
MULTIBYTE_TABLES = {"euccns", "gb18030"}

KIND_BOTH, KIND_FROM_UNICODE, KIND_TO_UNICODE = 0, 1, 3
MARKERS = {KIND_BOTH: "", KIND_FROM_UNICODE: " |1", KIND_TO_UNICODE: " |3"}


def read_summary(path):
    """Return {table: {"provenance": text, counts...}} from summary.md."""
    columns = ["table", "provenance", "to_codes", "from_units", "round_trip",
               "to_only", "from_only", "to_pages", "from_pages"]
    rows = {}
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            line = line.rstrip("\n")
            if not line.startswith("|"):
                continue
            cells = [cell.strip() for cell in line.strip("|").split("|")]
            if len(cells) != len(columns) or cells[0] in ("table", "") \
                    or set(cells[0]) <= set("-"):
                continue
            row = dict(zip(columns, cells))
            for key in columns[2:]:
                row[key] = int(row[key])
            rows[row["table"]] = row
    return rows


def read_decisions(path):
    """Return {table: decision text} from the decisions table of README.md."""
    decisions = {}
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if len(cells) != 2 or not line.startswith("|"):
                continue
            names = re.findall(r"`([^`]+)`", cells[0])
            for name in names:
                decisions[name] = cells[1]
    return decisions


def read_mappings(path):
    """Return a sorted list of (code, code_digits, unit, kind)."""
    mappings = []
    with gzip.open(path, "rt", encoding="ascii") as handle:
        for number, line in enumerate(handle, 1):
            fields = line.split()
            if not fields:
                continue
            if len(fields) != 3 or not fields[1].startswith("U+"):
                raise GenerationError(f"{path}:{number}: malformed line")
            code_text, unit_text, kind_text = fields
            code = int(code_text, 16)
            unit = int(unit_text[2:], 16)
            kind = int(kind_text)
            if len(code_text) not in (2, 4) or code > 0xFFFF:
                raise GenerationError(f"{path}:{number}: code out of range")
            if unit > 0xFFFF:
                raise GenerationError(f"{path}:{number}: unit out of range")
            if kind not in MARKERS:
                raise GenerationError(f"{path}:{number}: unknown kind {kind}")
            if len(code_text) == 4 and code <= 0xFF:
                raise GenerationError(f"{path}:{number}: double-byte code below 0x100")
            mappings.append((code, unit, kind))
    mappings.sort()
    return mappings


# Some PC-style sources rotate the controls 0x1A, 0x1C and 0x7F (0x1A -> U+001C,
# 0x1C -> U+007F, 0x7F -> U+001A).  The tables keep 0x7F <-> U+007F, so such a
# rotation is undone on import.
CONTROL_ROTATION = {0x1A: 0x1C, 0x1C: 0x7F, 0x7F: 0x1A}


def undo_control_rotation(mappings):
    """Return (mappings, True) with the rotation undone when the table has it."""
    rotated = [(code, unit, kind) for code, unit, kind in mappings
               if CONTROL_ROTATION.get(code) == unit and kind == KIND_BOTH]
    if len(rotated) != len(CONTROL_ROTATION):
        return mappings, False
    fixed = [(code, code if CONTROL_ROTATION.get(code) == unit and kind == KIND_BOTH
              else unit, kind) for code, unit, kind in mappings]
    return sorted(fixed), True


def check_table(name, mappings, summary, ebcdic):
    to_unicode = {}
    from_unicode = {}
    for code, unit, kind in mappings:
        if kind in (KIND_BOTH, KIND_TO_UNICODE):
            if code in to_unicode:
                raise GenerationError(f"{name}: code 0x{code:X} mapped twice to Unicode")
            to_unicode[code] = unit
        if kind in (KIND_BOTH, KIND_FROM_UNICODE):
            if unit in from_unicode:
                raise GenerationError(f"{name}: U+{unit:04X} mapped twice from Unicode")
            from_unicode[unit] = code
    if not ebcdic and to_unicode.get(0x7F, 0x7F) != 0x7F:
        raise GenerationError(f"{name}: 0x7F does not map to U+007F")
    counts = {
        "to_codes": len(to_unicode),
        "from_units": len(from_unicode),
        "round_trip": sum(1 for m in mappings if m[2] == KIND_BOTH),
        "to_only": sum(1 for m in mappings if m[2] == KIND_TO_UNICODE),
        "from_only": sum(1 for m in mappings if m[2] == KIND_FROM_UNICODE),
        "to_pages": len({code >> 8 for code in to_unicode}),
        "from_pages": len({unit >> 8 for unit in from_unicode}),
    }
    for key, value in counts.items():
        if summary[key] != value:
            raise GenerationError(
                f"{name}: {key} is {value}, summary.md says {summary[key]}")
    return counts


def table_kind(name, mappings):
    if name in MULTIBYTE_TABLES:
        return "multibyte"
    if all(code <= 0xFF for code, _, _ in mappings):
        return "single-byte"
    return "double-byte"


def is_ebcdic(kind, mappings):
    """EBCDIC pages put the space at 0x40 (single-byte) or the ideographic
    space at 0x4040 with every code in 0x4040..0xFEFE (double-byte)."""
    both = {code: unit for code, unit, k in mappings if k != KIND_FROM_UNICODE}
    if kind == "single-byte":
        return both.get(0x40) == 0x20 and both.get(0xC1) == 0x41
    if kind == "double-byte":
        return both.get(0x4040) == 0x3000 and all(
            (code >> 8) >= 0x40 and (code & 0xFF) >= 0x40 for code, _, _ in mappings)
    return False


def render_table(name, mappings, summary_row, decision, counts, unrotated):
    kind = table_kind(name, mappings)
    ebcdic = is_ebcdic(kind, mappings)
    lines = [
        f"# Generated by {GENERATOR} from charsets/{name}.txt.gz, "
        f"charsets/summary.md and charsets/README.md; do not edit.",
        f"# table: {name}",
        f"# kind: {kind}",
        f"# family: {'ebcdic' if ebcdic else 'ascii'}",
        f"# provenance: {summary_row['provenance']}",
    ]
    if decision:
        lines.append(f"# decision: {decision}")
    if unrotated:
        lines.append("# import: the source's control rotation (0x1A -> U+001C, "
                     "0x1C -> U+007F, 0x7F -> U+001A) is undone")
    lines += [
        "# counts: {to_codes} codes to Unicode, {from_units} units from Unicode, "
        "{round_trip} both ways, {to_only} to Unicode only, {from_only} from Unicode "
        "only; {to_pages} to-Unicode pages, {from_pages} from-Unicode pages".format(**counts),
        "# format: 0xCODE 0xUNIT [marker], one mapping a line, sorted by code;",
        "#   no marker = both directions, |3 = to Unicode only, |1 = from Unicode only.",
        "#   CODE is one byte (0xNN) or a double-byte code lead*256+trail (0xNNNN);",
        "#   UNIT is one UTF-16 code unit.",
    ]
    for code, unit, mark in mappings:
        digits = 2 if code <= 0xFF else 4
        lines.append(f"0x{code:0{digits}X} 0x{unit:04X}{MARKERS[mark]}")
    return "\n".join(lines) + "\n"


RANGE_RECORD = re.compile(
    r"^\{U\+([0-9A-Fa-f]{4}), (\d+), ((?:[0-9A-Fa-f]{2} ?){4}), ((?:[0-9A-Fa-f]{2} ?){4})\}$")


def linear_index(sequence):
    b1, b2, b3, b4 = ((sequence >> shift) & 0xFF for shift in (24, 16, 8, 0))
    return (((b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30)


def render_ranges(path):
    provenance = None
    records = []
    with open(path, encoding="ascii") as handle:
        for number, line in enumerate(handle, 1):
            line = line.strip()
            if not line:
                continue
            if line.startswith("#"):
                if provenance is None:
                    provenance = line.lstrip("# ").strip()
                continue
            match = RANGE_RECORD.match(line)
            if not match:
                raise GenerationError(f"{path}:{number}: malformed range record")
            first = int(match.group(1), 16)
            count = int(match.group(2))
            low = int(match.group(3).replace(" ", ""), 16)
            high = int(match.group(4).replace(" ", ""), 16)
            for sequence in (low, high):
                bytes_ = [(sequence >> s) & 0xFF for s in (24, 16, 8, 0)]
                if not (0x81 <= bytes_[0] <= 0xFE and 0x30 <= bytes_[1] <= 0x39
                        and 0x81 <= bytes_[2] <= 0xFE and 0x30 <= bytes_[3] <= 0x39):
                    raise GenerationError(f"{path}:{number}: not a four-byte sequence")
            if count < 1 or first + count - 1 > 0xFFFF or \
                    linear_index(high) - linear_index(low) != count - 1:
                raise GenerationError(f"{path}:{number}: count does not match the sequences")
            records.append((first, count, low, high))
    if len(records) != 206:
        raise GenerationError(f"{path}: {len(records)} records, expected 206")
    for previous, current in zip(records, records[1:]):
        if current[0] < previous[0] + previous[1] or current[2] <= previous[3]:
            raise GenerationError(f"{path}: records not sorted and disjoint")
    lines = [
        f"# Generated by {GENERATOR} from charsets/gb18030-ranges.txt; do not edit.",
        f"# provenance: {provenance}",
        "# The four-byte ranges of GB 18030 for the basic plane, sorted by code point",
        "# and by sequence: FIRST COUNT FIRSTSEQ LASTSEQ, where code point FIRST+k is",
        "# the sequence whose linear index is that of FIRSTSEQ plus k; a sequence",
        "# b1 b2 b3 b4 is written as the number b1*2^24 + b2*2^16 + b3*2^8 + b4.",
        f"# records: {len(records)}",
    ]
    for first, count, low, high in records:
        lines.append(f"0x{first:04X} {count} 0x{low:08X} 0x{high:08X}")
    return "\n".join(lines) + "\n"


def generate(data):
    source = os.path.join(data, "charsets")
    summary = read_summary(os.path.join(source, "summary.md"))
    decisions = read_decisions(os.path.join(source, "README.md"))
    names = sorted(entry[:-len(".txt.gz")] for entry in os.listdir(source)
                   if entry.endswith(".txt.gz") and not entry.startswith("builtin-"))
    outputs = {}
    for name in names:
        if name not in summary:
            raise GenerationError(f"{name}: no row in summary.md")
        mappings = read_mappings(os.path.join(source, name + ".txt.gz"))
        mappings, unrotated = undo_control_rotation(mappings)
        ebcdic = is_ebcdic(table_kind(name, mappings), mappings)
        counts = check_table(name, mappings, summary[name], ebcdic)
        outputs[name + ".map"] = render_table(
            name, mappings, summary[name], decisions.get(name), counts, unrotated)
    outputs["gb18030-ranges.txt"] = render_ranges(os.path.join(source, "gb18030-ranges.txt"))
    return outputs


def main():
    return run(__doc__.splitlines()[0], GENERATOR, generate)


if __name__ == "__main__":
    sys.exit(main())
