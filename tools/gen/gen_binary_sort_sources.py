#!/usr/bin/env python3
"""Generate the sort table sources of the binary-order collations.

    python3 tools/gen/gen_binary_sort_sources.py --data data --out data/collate

Reads the conversion tables charsets/NAME.map of the data folder and writes, for each
binary-order sort table, data/collate/NAME.src: pages whose primary weight for every
character an East Asian legacy encoding holds is the character's code in that encoding,
so that comparing primary weights only (the collations of these tables use the level mask
0xFFFF0000) orders strings as the encoding's bytes would.

    sjisbin   Shift-JIS           codes of charsets/sjis.map
    cp932bin  code page 932       codes of charsets/cp932.map
    eucjisbn  EUC-JP              codes of charsets/sjis.map turned into EUC-JP codes the
                                  way the library's EUC-JP converter does
    gb2312bn  GB 2312 (EUC-CN)    codes of charsets/eucgb.map
    big5bin   Big5                codes of charsets/cp950.map
    euckscbn  KS C 5601 (EUC-KR)  codes of charsets/eucksc.map

A character's code is the one the conversion from Unicode writes (the mappings both ways
and from Unicode only). The weights:

- a two-byte code is the primary itself (lead byte * 256 + trail byte);
- a single byte b has the primary b * 256 + 1: against a two-byte code it is ordered by
  its byte exactly as the bytes are (no single byte of these encodings is also a lead
  byte), and it is never 0, which a page slot keeps for "no weight";
- the secondary is 0x20 (no accent) and the tertiary 2, so the word is primary << 16 |
  0x0402, a plain letter's form: the tables' collations drop both levels, and a collation
  chosen by the file's name with all levels finds every encoded character distinct at the
  primary level anyway;
- a character the encoding cannot hold keeps its default weight: every page starts from the
  default weights ("page HH from default") and only the encoded characters are given.

Every code must fit 16 bits; a code above 0xFFFF (an EUC-JP three-byte JIS X 0212 code
would be one; the library's EUC-JP converter has none) stops the generation. The output is
byte-for-byte reproducible.
"""

import os
import sys

from generator_frame import GenerationError, require, run

GENERATOR = "tools/gen/gen_binary_sort_sources.py"

PLAIN_LOW_BITS = 0x0402  # secondary 0x20, tertiary 2


def shift_jis_to_euc_jp(unit, code):
    """The EUC-JP code of a unit whose Shift-JIS code is `code`, as the library's EUC-JP
    converter writes it (src/convert/families/euc_jp.cpp), or None when EUC-JP cannot carry
    it. Units below 0x7F are their own bytes; the others take their Shift-JIS code, which
    must be a half-width katakana byte or a JIS X 0208 pair."""
    if unit < 0x7F:
        return unit
    if 0xA1 <= code <= 0xDF:  # half-width katakana after single shift 2
        return 0x8E00 | code
    if code < 0x8140:
        return None
    if code >= 0xFA40:  # the extension codes with an equivalent in rows 13 and 92
        if 0xFA4A <= code <= 0xFA53:
            code -= 0x72F6
        else:
            code = {0xFA58: 0x878A, 0xFA59: 0x8782, 0xFA5A: 0x8784}.get(code)
            if code is None:
                return None
    high, low = code >> 8, code & 0xFF
    if not (0x81 <= high <= 0x9F or 0xE0 <= high <= 0xEF) or not 0x40 <= low <= 0xFC \
            or low == 0x7F:
        return None
    lead = 2 * (high - 0x40 if high >= 0xE0 else high) - 0x60
    if low >= 0x9F:
        return lead << 8 | (low + 2)
    return (lead - 1) << 8 | (low + 0x61 if low < 0x7F else low + 0x60)


def same_code(unit, code):
    return code


# sort table: (conversion table, code of a conversion-table code, what the table orders)
TABLES = {
    "sjisbin": ("sjis", same_code, "Shift-JIS"),
    "cp932bin": ("cp932", same_code, "code page 932"),
    "eucjisbn": ("sjis", shift_jis_to_euc_jp, "EUC-JP"),
    "gb2312bn": ("eucgb", same_code, "GB 2312 (EUC-CN)"),
    "big5bin": ("cp950", same_code, "Big5 (code page 950)"),
    "euckscbn": ("eucksc", same_code, "KS C 5601 (EUC-KR)"),
}


def read_from_unicode(path):
    """Return {unit: code} of the mappings from Unicode of a .map file."""
    codes = {}
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            if len(fields) not in (2, 3) or (len(fields) == 3 and fields[2] not in ("|1", "|3")):
                raise GenerationError(f"{path}:{number}: malformed mapping")
            if len(fields) == 3 and fields[2] == "|3":
                continue
            code, unit = int(fields[0], 16), int(fields[1], 16)
            require(unit not in codes, f"{path}:{number}: U+{unit:04X} mapped twice from Unicode")
            codes[unit] = code
    return codes


def primary_of(code):
    require(code <= 0xFFFF, f"code 0x{code:X} does not fit a 16-bit primary weight")
    return code << 8 | 1 if code <= 0xFF else code


def render(name, map_name, euc, encoding, codes):
    weights = {}
    for unit, code in sorted(codes.items()):
        code = euc(unit, code)
        if code is not None:
            weights[unit] = primary_of(code) << 16 | PLAIN_LOW_BITS
    require(weights, f"{name}: no character has a code")
    pages = sorted({unit >> 8 for unit in weights})
    lines = [
        f"# Generated by {GENERATOR} from charsets/{map_name}.map; do not edit.",
        f"# Sort table {name}: the binary order of {encoding}.",
        f"# {len(weights)} characters with a code, on {len(pages)} pages.",
        "#",
        "# The primary weight of a character the encoding holds is its code there, so that",
        "# comparing primaries only orders strings as the encoding's bytes would: a two-byte",
        "# code is itself, a single byte b is b * 256 + 1 (ordered against two-byte codes by",
        "# its byte, and never 0). Secondary 0x20 and tertiary 2: the word is primary << 16 |",
        "# 0x0402. The code is the one the conversion from Unicode writes. A character the",
        "# encoding cannot hold keeps its default weight: each page starts from the default.",
        f"table {name}",
    ]
    for page in pages:
        lines.append(f"page {page:02X} from default")
        lines += [f"U+{unit:04X} 0x{weight:08X}" for unit, weight in weights.items()
                  if unit >> 8 == page]
    return "\n".join(lines) + "\n"


def generate(data):
    outputs = {}
    for name, (map_name, euc, encoding) in TABLES.items():
        codes = read_from_unicode(os.path.join(data, "charsets", map_name + ".map"))
        outputs[name + ".src"] = render(name, map_name, euc, encoding, codes)
    return outputs


def main():
    return run(__doc__.splitlines()[0], GENERATOR, generate)


if __name__ == "__main__":
    sys.exit(main())
