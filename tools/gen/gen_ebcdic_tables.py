#!/usr/bin/env python3
"""Generate the built-in single-byte EBCDIC tables.

    python3 tools/gen/gen_ebcdic_tables.py --data data/upstream --out src/convert/generated

Reads charsets/builtin-NAME.txt.gz of the data folder (one mapping a line:
"CODE U+XXXX KIND", KIND 0 both ways, 3 to Unicode only, 1 from Unicode only)
and writes ebcdic_single_byte_tables.cpp with, per table:

- a to-Unicode array of 256 units by byte (0 = unmapped): bytes 0x00..0x3F from
  the EBCDIC control table (1047 with the targets of 0x15 and 0x25 exchanged),
  bytes 0x40..0xFF from the mapping file;
- where every unit the table maps, either way, lies below U+0100, the
  to-Unicode array as bytes, for the converters' lookups a vector at a time
  (otherwise none);
- a from-Unicode page index of 256 page numbers by the unit's high byte into one
  pool of 256-byte pages shared by every table (page 0 maps nothing, a zero
  byte is unmapped).  The controls map back through the inverse of the control
  table; the file's units are cut to the table's coverage.

Every table is checked: each byte maps to Unicode at most once, each unit from
Unicode at most once, and the controls in the file agree with the control
table.  The output is byte-for-byte reproducible.
"""

import gzip
import os
import sys

from generator_frame import GenerationError, run

GENERATOR = "tools/gen/gen_ebcdic_tables.py"
OUTPUT = "ebcdic_single_byte_tables.cpp"

CONTROLS = [int(x, 16) for x in """
    0000 0001 0002 0003 009C 0009 0086 007F 0097 008D 008E 000B 000C 000D 000E 000F
    0010 0011 0012 0013 009D 0085 0008 0087 0018 0019 0092 008F 001C 001D 001E 001F
    0080 0081 0082 0083 0084 000A 0017 001B 0088 0089 008A 008B 008C 0005 0006 0007
    0090 0091 0016 0093 0094 0095 0096 0004 0098 0099 009A 009B 0014 0015 009E 001A
    """.split()]

# The control table of 1047: the targets of 0x15 and 0x25 exchanged.
CONTROLS_1047 = list(CONTROLS)
CONTROLS_1047[0x15], CONTROLS_1047[0x25] = CONTROLS[0x25], CONTROLS[0x15]

# (C++ name suffix, mapping file, control table, from-Unicode coverage as unit ranges)
KATAKANA_COVERAGE = [(0x0000, 0x00AF), (0xFF61, 0xFF9F)]
TABLES = [
    ("290", "builtin-290", CONTROLS, KATAKANA_COVERAGE),
    ("290_3000", "builtin-290-3000", CONTROLS, KATAKANA_COVERAGE),
    ("420", "builtin-420", CONTROLS,
     [(0x0000, 0x00F7), (0x060C, 0x066A), (0xFE7B, 0xFEFC)]),
    ("833", "builtin-833", CONTROLS,
     [(0x0000, 0x00AC), (0x203E, 0x203E), (0x20A9, 0x20A9), (0xFFA0, 0xFFDC)]),
    ("836", "builtin-836", CONTROLS, [(0x0000, 0x00AC), (0x203E, 0x203E)]),
    ("870", "builtin-870", CONTROLS,
     [(0x0000, 0x00FD), (0x0102, 0x017E), (0x02C7, 0x02DD)]),
    ("875", "builtin-875", CONTROLS,
     [(0x0000, 0x00BD), (0x0385, 0x03CE), (0x2015, 0x2019)]),
    ("1027", "builtin-1027", CONTROLS, KATAKANA_COVERAGE),
    ("1027_3001", "builtin-1027-3001", CONTROLS, KATAKANA_COVERAGE),
    ("1047", "builtin-1047", CONTROLS_1047, [(0x0000, 0x00FF)]),
    ("937_037", "builtin-937-037", CONTROLS, [(0x0000, 0x00FF)]),
]


def read_mappings(path):
    """Return [(byte, unit, kind)] of one mapping file."""
    mappings = []
    with gzip.open(path, "rt", encoding="ascii") as handle:
        for number, line in enumerate(handle, 1):
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if len(fields) != 3 or not fields[1].startswith("U+"):
                raise GenerationError(f"{path}:{number}: malformed line {line!r}")
            code, unit, kind = int(fields[0], 16), int(fields[1][2:], 16), int(fields[2])
            if code > 0xFF or unit > 0xFFFF or kind not in (0, 1, 3):
                raise GenerationError(f"{path}:{number}: value out of range {line!r}")
            mappings.append((code, unit, kind))
    return mappings


def build_table(name, mappings, controls, coverage):
    """Return (to_unicode[256], {unit: byte}) of one table."""
    to_unicode = [0] * 256
    seen_bytes = set()
    from_unicode = {}
    for byte in range(0x40):
        to_unicode[byte] = controls[byte]
        from_unicode[controls[byte]] = byte
    for byte, unit, kind in mappings:
        if byte < 0x40:
            if kind != 1 and controls[byte] != unit:
                raise GenerationError(f"{name}: control byte {byte:02X} maps to "
                                      f"U+{unit:04X}, the control table says "
                                      f"U+{controls[byte]:04X}")
            continue
        if kind in (0, 3):
            if byte in seen_bytes:
                raise GenerationError(f"{name}: byte {byte:02X} mapped twice")
            seen_bytes.add(byte)
            to_unicode[byte] = unit
        if kind in (0, 1) and any(lo <= unit <= hi for lo, hi in coverage):
            if unit in from_unicode:
                raise GenerationError(f"{name}: unit U+{unit:04X} mapped twice")
            from_unicode[unit] = byte
    return to_unicode, from_unicode


def hex_rows(values, width, per_row=16, indent="    "):
    rows = []
    for start in range(0, len(values), per_row):
        chunk = values[start:start + per_row]
        rows.append(indent + ", ".join(f"0x{v:0{width}X}" for v in chunk) + ",")
    return "\n".join(rows)


def generate(data):
    inputs = [f"charsets/{file}.txt.gz" for _, file, _, _ in TABLES]
    pool = [bytes(256)]           # page 0 maps nothing
    pool_number = {bytes(256): 0}
    tables = []
    for suffix, file, controls, coverage in TABLES:
        mappings = read_mappings(os.path.join(data, "charsets", file + ".txt.gz"))
        to_unicode, from_unicode = build_table(file, mappings, controls, coverage)
        # The converters find the end of the input through these two zeros.
        if to_unicode[0] != 0 or from_unicode.get(0, 0) != 0:
            raise GenerationError(f"{file}: byte 0 and U+0000 must map to each other")
        page_index = [0] * 256
        for high in sorted({unit >> 8 for unit in from_unicode}):
            page = bytearray(256)
            for unit, byte in from_unicode.items():
                if unit >> 8 == high:
                    page[unit & 0xFF] = byte
            page = bytes(page)
            if page not in pool_number:
                pool_number[page] = len(pool)
                pool.append(page)
            page_index[high] = pool_number[page]
        below_0x100 = max(to_unicode) <= 0xFF and max(from_unicode) <= 0xFF
        tables.append((suffix, file, to_unicode, page_index, below_0x100))
    if len(pool) > 256:
        raise GenerationError("more than 256 distinct from-Unicode pages")

    out = [f"// Generated by {GENERATOR} from {', '.join(inputs)}; do not edit.",
           '#include "convert/families/ebcdic_single_byte_table.h"',
           "",
           "namespace tvu::convert {",
           "namespace {",
           "",
           f"// {len(pool)} from-Unicode pages of 256 bytes, shared by every table.",
           f"constexpr uint8_t from_unicode_pages[{len(pool)} * 256] = {{"]
    for number, page in enumerate(pool):
        out.append(f"    // page {number}")
        out.append(hex_rows(list(page), 2))
    out.append("};")
    for suffix, file, to_unicode, page_index, below_0x100 in tables:
        out += ["",
                f"// {file}",
                f"constexpr uint16_t to_unicode_{suffix}[256] = {{",
                hex_rows(to_unicode, 4, per_row=8),
                "};",
                f"constexpr uint8_t page_index_{suffix}[256] = {{",
                hex_rows(page_index, 2),
                "};"]
        if below_0x100:
            out += [f"constexpr uint8_t to_unicode_bytes_{suffix}[256] = {{",
                    hex_rows(to_unicode, 2),
                    "};"]
    out += ["", "}  // namespace", ""]
    for suffix, _, _, _, below_0x100 in tables:
        as_bytes = f"to_unicode_bytes_{suffix}" if below_0x100 else "nullptr"
        out.append(f"constexpr SingleByteTable ebcdic_table_{suffix} = "
                   f"{{to_unicode_{suffix}, {as_bytes}, page_index_{suffix}, "
                   f"from_unicode_pages}};")
    out += ["", "}  // namespace tvu::convert", ""]
    return {OUTPUT: "\n".join(out)}


def main():
    return run(__doc__.splitlines()[0], GENERATOR, generate)


if __name__ == "__main__":
    sys.exit(main())
