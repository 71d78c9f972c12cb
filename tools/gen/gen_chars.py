#!/usr/bin/env python3
"""Generate the built-in character tables of the chars layer from the Unicode 3.1 data.

Usage: python3 tools/gen/gen_chars.py --data data/upstream --out src/chars/generated

Reads (relative to the data folder):
  ucd/3.1.0/UnicodeData.txt, ucd/3.1.0/PropList.txt, ucd/3.1.0/DerivedCoreProperties.txt,
  ucd/3.1.0/DerivedNormalizationProperties.txt, ucd/3.0.1/PropList.txt, ucd/3.0.0/PropList.txt
and writes C++ sources of constant data. Every table is a two-stage table: an index by the
high bits of the code point gives a block number, the block holds the values for the low
bits; identical blocks are stored once. The generator checks the stated figures of the data
(decomposition counts, composition pairs, telling property words, ...) and stops with an
error when one does not hold, so a wrong table never reaches the build.
"""

import argparse
import os
import re
import struct
import sys

GENERATOR = "tools/gen/gen_chars.py"
UNICODE_DATA = "ucd/3.1.0/UnicodeData.txt"
PROP_LIST = "ucd/3.1.0/PropList.txt"
CORE_PROPS = "ucd/3.1.0/DerivedCoreProperties.txt"
NORM_PROPS = "ucd/3.1.0/DerivedNormalizationProperties.txt"
OLD_PROP_LIST = "ucd/3.0.1/PropList.txt"
OLDER_PROP_LIST = "ucd/3.0.0/PropList.txt"

CODE_SPACE = 0x110000
HANGUL_FIRST, HANGUL_COUNT = 0xAC00, 11172
L_FIRST, V_FIRST, T_BASE = 0x1100, 0x1161, 0x11A7
L_COUNT, V_COUNT, T_COUNT = 19, 21, 28


class DataError(Exception):
    pass


def require(condition, message):
    if not condition:
        raise DataError(message)


# ---------------------------------------------------------------- reading the data

def read_lines(data, relative):
    path = os.path.join(data, relative)
    try:
        with open(path, encoding="utf-8") as handle:
            return handle.read().splitlines()
    except OSError as error:
        raise DataError("cannot read %s: %s" % (relative, error))


class Character:
    __slots__ = ("category", "ccc", "bidi", "decomposition", "tag", "numeric", "upper", "lower")


def read_unicode_data(data):
    chars = {}
    pending_first = None
    for line in read_lines(data, UNICODE_DATA):
        if not line.strip():
            continue
        fields = line.split(";")
        require(len(fields) == 15, "bad UnicodeData line: " + line)
        cp = int(fields[0], 16)
        ch = Character()
        ch.category = fields[2]
        ch.ccc = int(fields[3])
        ch.bidi = fields[4]
        ch.tag = None
        ch.decomposition = None
        if fields[5]:
            parts = fields[5].split()
            if parts[0].startswith("<"):
                ch.tag = parts[0]
                parts = parts[1:]
            ch.decomposition = [int(p, 16) for p in parts]
        ch.numeric = fields[8] or None
        ch.upper = int(fields[12], 16) if fields[12] else None
        ch.lower = int(fields[13], 16) if fields[13] else None
        name = fields[1]
        if name.endswith(", First>"):
            pending_first = (cp, ch)
            continue
        if name.endswith(", Last>"):
            require(pending_first is not None, "range end without start at %04X" % cp)
            first, first_ch = pending_first
            for code in range(first, cp + 1):
                chars[code] = first_ch
            pending_first = None
            continue
        chars[cp] = ch
    return chars


def parse_range(text):
    text = text.strip()
    if ".." in text:
        a, b = text.split("..")
        return int(a, 16), int(b, 16)
    return int(text, 16), int(text, 16)


def read_property_file(data, relative):
    """New-format property file: 'range ; Property # comment'. Returns {name: set}."""
    props = {}
    for line in read_lines(data, relative):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = [f.strip() for f in line.split(";")]
        if len(fields) < 2:
            continue
        first, last = parse_range(fields[0])
        props.setdefault(fields[1], set()).update(range(first, last + 1))
    return props


def read_old_property_list(data, relative, mask):
    """Old-format dump: the code points of the section 'Property dump for: 0xMASK (...)'."""
    points = set()
    in_section = False
    found = False
    header = re.compile(r"^Property dump for: 0x([0-9A-Fa-f]{8})")
    for line in read_lines(data, relative):
        match = header.match(line)
        if match:
            in_section = int(match.group(1), 16) == mask
            found = found or in_section
            continue
        if not in_section or not line.strip() or line.startswith("*"):
            continue
        first, last = parse_range(line.split("(")[0])
        points.update(range(first, last + 1))
    require(found, "section 0x%08X missing in %s" % (mask, relative))
    return points


# ---------------------------------------------------------------- derived values

BIDI_NIBBLE = {"ON": 0, "L": 1, "R": 2, "EN": 3, "ES": 4, "ET": 5, "AN": 6, "CS": 7, "B": 8,
               "S": 9, "WS": 10, "AL": 11, "NSM": 12, "BN": 13, "PDF": 14, "LRE": 15,
               "RLE": 15, "LRO": 15, "RLO": 15}


def is_noncharacter(cp):
    return 0xFDD0 <= cp <= 0xFDEF or (cp & 0xFFFE) == 0xFFFE


def property_words(chars, props, core, delimiters, non_break):
    white = props["White_space"]
    bidi_control = props["Bidi_Control"]
    join_control = props["Join_Control"]
    ideographic = props["Ideographic"]
    extender = props["Extender"]
    alphabetic = core["Alphabetic"] - ideographic - extender
    checks = [(props["Dash"], 10), (props["Hyphen"], 11), (props["Quotation_Mark"], 13),
              (props["Terminal_Punctuation"], 14), (props["Diacritic"], 16),
              (core["ID_Continue"], 17), (core["Math"], 19), (ideographic, 1),
              (extender, 6), (alphabetic, 0)]
    hex_digit = props["Hex_Digit"]
    words = [0] * CODE_SPACE
    for cp in range(CODE_SPACE):
        if cp >= 0xF0000:
            words[cp] = 0x41000000
            continue
        if is_noncharacter(cp):
            words[cp] = 0x8F000000
            continue
        ch = chars.get(cp)
        if ch is None:
            continue
        cat = ch.category
        if cat == "Cs":
            words[cp] = 0x31000000
            continue
        if cat == "Co":
            words[cp] = 0x41000000
            continue
        word = BIDI_NIBBLE[ch.bidi] << 24
        if cp in delimiters:
            word |= 1 << 23
        if cp in non_break:
            word |= 1 << 22
        if cat in ("Mn", "Mc", "Me"):
            word |= 1 << 21
        if cat in ("Mn", "Me"):
            word |= 1 << 20
        if cat in ("Cc", "Cf", "Zs", "Zl", "Zp"):
            word |= 1 << 28
            if cat == "Cf" or cp == 0x200B:
                word |= 1 << 0
            if cat == "Zs":
                word |= 1 << 1
            if cp in white:
                word |= 1 << 2
            if cat == "Cc":
                word |= 1 << 3
            if cp in bidi_control:
                word |= 1 << 4
            if cp in join_control:
                word |= 1 << 5
            if (cat == "Cf" and cp not in bidi_control and cp not in join_control
                    and not 0x180B <= cp <= 0x180D):
                word |= 1 << 6
            if cat == "Cf":
                word |= 1 << 8
        else:
            require(cat[0] in "LMNPS", "unexpected category %s at %04X" % (cat, cp))
            word |= 1 << 29
            for members, bit in checks:
                if cp in members:
                    word |= 1 << bit
            composite = (ch.decomposition is not None and len(ch.decomposition) >= 2) or (
                HANGUL_FIRST <= cp < HANGUL_FIRST + HANGUL_COUNT)
            if composite:
                word |= 1 << 3
            if cat in ("Nd", "Nl", "No"):
                word |= 1 << 4
            if cat == "Nd":
                word |= 1 << 5
            if cp in hex_digit and cp < 0x10000:
                word |= 1 << 7
            if cat in ("Ps", "Pe", "Pi", "Pf"):
                word |= 1 << 8
            if cat in ("Ps", "Pi"):
                word |= 1 << 9
            if cat[0] == "P":
                word |= 1 << 12
            if cat == "Sc":
                word |= 1 << 15
        words[cp] = word
    return words


TELLING_WORDS = {
    0x0000: 0x1D800008, 0x0009: 0x1980000C, 0x000A: 0x1880000C, 0x0020: 0x1A800006,
    0x0021: 0x20805000, 0x0022: 0x20803000, 0x0024: 0x25008000, 0x0027: 0x20003000,
    0x0028: 0x20881300, 0x002B: 0x25080000, 0x002D: 0x25081C00, 0x002E: 0x27805000,
    0x0030: 0x230200B0, 0x0041: 0x21020081, 0x0061: 0x21020081, 0x005F: 0x20021000,
    0x00A0: 0x17C00006, 0x00AB: 0x20803300, 0x00BD: 0x20000018, 0x00C0: 0x21020009,
    0x0300: 0x2C330000, 0x05D0: 0x22020001, 0x0627: 0x2B020001, 0x0640: 0x2B020040,
    0x0660: 0x26020030, 0x200C: 0x1D000121, 0x200E: 0x11000111, 0x202A: 0x1F000111,
    0x202C: 0x1E000111, 0x2028: 0x1A800004, 0x2029: 0x18800004, 0x3000: 0x1A800006,
    0x3005: 0x21020040, 0x4E00: 0x21020002, 0xAC00: 0x21020009, 0xD800: 0x31000000,
    0xE000: 0x41000000, 0xFDD0: 0x8F000000, 0xFFFF: 0x8F000000, 0xFEFF: 0x1D400141,
    0x10400: 0x21020001, 0x1D7CE: 0x230A0030, 0x20000: 0x21020002, 0xE0001: 0x1D000141,
    0xF0000: 0x41000000, 0x1FFFE: 0x8F000000, 0xCFFFF: 0x8F000000, 0x10FFFF: 0x41000000,
}

SHARED_BASIC_RECORDS = [  # (default word, high bytes sharing it)
    (0, [0x08] + list(range(0x19, 0x1E)) + list(range(0x29, 0x2E)) + list(range(0xA5, 0xAC))),
    (0x21020002, list(range(0x34, 0x4D)) + list(range(0x4E, 0x9F)) + [0xF9]),
    (0x21020001, list(range(0xA0, 0xA4))),
    (0x21020009, list(range(0xAC, 0xD7))),
    (0x31000000, list(range(0xD8, 0xE0))),
    (0x41000000, list(range(0xE0, 0xF8))),
]


def check_property_words(words, delimiters):
    for cp, expected in TELLING_WORDS.items():
        require(words[cp] == expected, "word of U+%04X is 0x%08X, expected 0x%08X"
                % (cp, words[cp], expected))
    for cp in range(0xE0020, 0xE0080):
        require(words[cp] == 0x1D000141, "tag U+%05X has 0x%08X" % (cp, words[cp]))
    require(len(delimiters) == 226, "delimiter list has %d code points" % len(delimiters))
    for default, high_bytes in SHARED_BASIC_RECORDS:
        for high in high_bytes:
            block = words[high << 8:(high + 1) << 8]
            require(all(w == default for w in block),
                    "high byte %02X is not uniformly 0x%08X" % (high, default))
    # Supplementary layout: blocks of 1024 code points counted from U+10000.
    own = {0, 1, 52, 53, 105, 126}
    for block in range(1024):
        first = 0x10000 + block * 1024
        values = words[first:first + 1024]
        if block in own:
            continue
        if 64 <= block <= 104:
            require(all(w == 0x21020002 for w in values), "block %d not ideographs" % block)
        elif block == 832:
            tags = [1] + list(range(0x20, 0x80))
            require(all(w == (0x1D000141 if i in tags else 0) for i, w in enumerate(values)),
                    "tag block wrong")
        elif block >= 896:
            require(all(w == 0x41000000 for w in values), "block %d not private use" % block)
        else:
            for index, w in enumerate(values):
                expected = 0x8F000000 if (block & 63) == 63 and index >= 0x3FE else 0
                require(w == expected, "block %d index %d is 0x%08X" % (block, index, w))
    for cp in range(CODE_SPACE):
        w = words[cp]
        kind = w >> 28
        if kind == 1:
            require(w & 0x000FFE80 == 0, "kind-1 bit misuse at U+%04X" % cp)
        elif kind == 2:
            require(w & 0x00040004 == 0, "bit 2 or 18 set at U+%04X" % cp)
            require(not (w & 0x20) or (w & 0x10), "digit without numeric at U+%04X" % cp)
            require(not (w & 0x200) or (w & 0x100), "left without paired at U+%04X" % cp)


# Case -------------------------------------------------------------------------------

CASE_BLOCKS = [0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x10, 0x1E, 0x1F, 0x20, 0x21, 0x24, 0xFB, 0xFF]


def case_data(chars):
    upper = {}
    lower = {}
    kind = {}
    for cp, ch in chars.items():
        if ch.upper is not None and ch.upper != cp:
            upper[cp] = ch.upper
        if ch.lower is not None and ch.lower != cp:
            lower[cp] = ch.lower
        k = {"Ll": 1, "Lu": 2, "Lt": 3}.get(ch.category, 0)
        # The supplementary planes carry case data for the Deseret block only.
        if k and (cp < 0x10000 or 0x10400 <= cp < 0x10800):
            kind[cp] = k
    for cp in (0x00B5, 0x1E9B):
        upper.pop(cp, None)
    for cp in (0x2126, 0x212A, 0x212B):
        lower.pop(cp, None)
    for offset in range(0x10C5 - 0x10A0 + 1):
        lower[0x10A0 + offset] = 0x10D0 + offset
    expected = {(0x61, "u"): 0x41, (0xFF, "u"): 0x178, (0x131, "u"): 0x49, (0x130, "l"): 0x69,
                (0x17F, "u"): 0x53, (0x1C5, "u"): 0x1C4, (0x1C5, "l"): 0x1C6,
                (0x3C2, "u"): 0x3A3, (0x345, "u"): 0x399, (0x3D0, "u"): 0x392,
                (0x10A0, "l"): 0x10D0, (0x2160, "l"): 0x2170, (0x24D0, "u"): 0x24B6,
                (0xFF41, "u"): 0xFF21, (0x10428, "u"): 0x10400, (0x10400, "l"): 0x10428}
    for (cp, which), target in expected.items():
        table = upper if which == "u" else lower
        require(table.get(cp) == target, "case row U+%04X %s" % (cp, which))
    for cp in (0xDF, 0xFB00, 0xB5, 0x1E9B, 0x2126, 0x212A):
        require(cp not in upper and cp not in lower, "U+%04X must not map" % cp)
    require(kind.get(0x1C5) == 3 and 0x10D0 not in kind, "case kinds")
    for cp in (0xAA, 0xBA, 0x294):
        require(kind.get(cp) == 1, "U+%04X must be lower" % cp)
    blocks = sorted({cp >> 8 for cp in list(upper) + list(lower) + list(kind) if cp < 0x10000})
    require(blocks == CASE_BLOCKS, "case blocks are %s" % ["%02X" % b for b in blocks])
    supplementary = {cp for cp in list(upper) + list(lower) + list(kind) if cp >= 0x10000}
    require(all(0x10400 <= cp <= 0x1044D for cp in supplementary), "case outside Deseret")
    require(min(cp for cp in upper if cp >= 0x10000) == 0x10428
            and max(cp for cp in upper if cp >= 0x10000) == 0x1044D
            and min(cp for cp in lower if cp >= 0x10000) == 0x10400
            and max(cp for cp in lower if cp >= 0x10000) == 0x10425, "Deseret pages")
    return upper, lower, kind


# Numeric values ------------------------------------------------------------------------

IDEOGRAPH_VALUES = {
    0x4E00: 1, 0x4E03: 7, 0x4E07: 10000, 0x4E09: 3, 0x4E5D: 9, 0x4E8C: 2, 0x4E94: 5,
    0x4EBF: 100000000, 0x4EDF: 1000, 0x4F0D: 5, 0x4F70: 100, 0x5104: 100000000,
    0x5169: 2, 0x516B: 8, 0x516D: 6, 0x5341: 10, 0x5343: 1000, 0x5345: 30, 0x53C1: 3,
    0x53C2: 3, 0x53C3: 3, 0x56DB: 4, 0x58F1: 1, 0x58F9: 1, 0x5EFF: 20, 0x5F0C: 1, 0x5F0D: 2,
    0x5F0E: 3, 0x5F10: 2, 0x62FE: 10, 0x634C: 8, 0x67D2: 7, 0x7396: 9, 0x767E: 100,
    0x8086: 4, 0x842C: 10000, 0x8CAE: 2, 0x8D30: 2, 0x9646: 6, 0x964C: 100, 0x9678: 6,
    0x96F6: 0,
}
FRACTION = -2
NO_VALUE = -1
# Basic-plane units with a value other than -1. The rules above give 472; the often quoted
# 465 does not follow from the data together with the stated rows, so 472 is kept.
NUMERIC_UNITS = 472


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def numeric_data(chars):
    values = {}
    fractions = {}
    for cp, ch in chars.items():
        if ch.numeric is None:
            continue
        if "/" in ch.numeric:
            num, den = ch.numeric.split("/")
            values[cp] = FRACTION
            fractions[cp] = float32(int(num) / int(den))
        else:
            values[cp] = int(ch.numeric)
    for cp, value in IDEOGRAPH_VALUES.items():
        values[cp] = value
    values[0x5146] = FRACTION
    fractions[0x5146] = float32(1.0e12)
    fractions[0x0F33] = float32(9.5)
    values[0x1034A] = 900
    require(fractions[0x5146] == 999999995904.0, "1.0e12 as 32-bit float")
    basic = sum(1 for cp in values if cp < 0x10000)
    require(basic == NUMERIC_UNITS, "%d basic-plane numeric units" % basic)
    require(sorted(cp for cp, v in values.items() if v == FRACTION) ==
            list(range(0xBC, 0xBF)) + list(range(0xF2A, 0xF34)) + list(range(0x2153, 0x215F))
            + [0x5146], "fraction units")
    halves = [fractions[cp] for cp in range(0xF2A, 0xF34)]
    require(halves == [i + 0.5 for i in range(10)], "Tibetan half digits")
    sup_blocks = sorted({(cp - 0x10000) >> 10 for cp in values if cp >= 0x10000})
    require(sup_blocks == [0, 53], "supplementary numeric blocks %s" % sup_blocks)
    for cp, v in ((0x2160, 1), (0x216C, 50), (0x216D, 100), (0x216E, 500), (0x216F, 1000),
                  (0x2180, 1000), (0x2181, 5000), (0x2182, 10000), (0x0BF1, 100),
                  (0x0BF2, 1000), (0x137B, 100), (0x137C, 10000), (0x0665, 5),
                  (0x10320, 1), (0x10321, 5), (0x10322, 10), (0x10323, 50)):
        require(values.get(cp) == v, "numeric row U+%04X" % cp)
    return values, fractions


# Compatibility-zone fold ---------------------------------------------------------------

def czone_fold(chars):
    fold = []
    for cp in range(0xFF60, 0xFFEF):
        ch = chars.get(cp)
        target = 0
        if ch is not None and ch.tag in ("<narrow>", "<wide>") and len(ch.decomposition) == 1:
            target = ch.decomposition[0]
        fold.append(target)
    fold[0xFF9E - 0xFF60] = 0x309B
    fold[0xFF9F - 0xFF60] = 0x309C
    for cp, target in ((0xFF61, 0x3002), (0xFF65, 0x30FB), (0xFF66, 0x30F2),
                       (0xFF6F, 0x30C3), (0xFF70, 0x30FC), (0xFF71, 0x30A2),
                       (0xFF76, 0x30AB), (0xFF8A, 0x30CF), (0xFF9D, 0x30F3),
                       (0xFFA0, 0x3164), (0xFFA1, 0x3131), (0xFFBE, 0x314E),
                       (0xFFC2, 0x314F), (0xFFDC, 0x3163), (0xFFE0, 0xA2), (0xFFE6, 0x20A9),
                       (0xFFE7, 0), (0xFFE8, 0x2502), (0xFFEE, 0x25CB), (0xFF60, 0)):
        require(fold[cp - 0xFF60] == target, "fold row U+%04X" % cp)
    return fold


# Decompositions and compositions --------------------------------------------------------

def hangul_parts(cp):
    index = cp - HANGUL_FIRST
    parts = [L_FIRST + index // (V_COUNT * T_COUNT),
             V_FIRST + (index % (V_COUNT * T_COUNT)) // T_COUNT]
    if index % T_COUNT:
        parts.append(T_BASE + index % T_COUNT)
    return parts


def full_decomposition(chars, cp, compatibility, memo):
    key = (cp, compatibility)
    if key in memo:
        return memo[key]
    if HANGUL_FIRST <= cp < HANGUL_FIRST + HANGUL_COUNT:
        result = hangul_parts(cp)
    else:
        ch = chars.get(cp)
        if ch is None or ch.decomposition is None or (ch.tag and not compatibility):
            result = [cp]
        else:
            result = []
            for part in ch.decomposition:
                result.extend(full_decomposition(chars, part, compatibility, memo))
    memo[key] = result
    return result


def utf16(points):
    units = []
    for cp in points:
        if cp >= 0x10000:
            cp -= 0x10000
            units += [0xD800 + (cp >> 10), 0xDC00 + (cp & 0x3FF)]
        else:
            units.append(cp)
    return units


MUSICAL_SYMBOLS = list(range(0x1D160, 0x1D165)) + list(range(0x1D1BD, 0x1D1C1))


def decomposition_data(chars):
    memo = {}
    canonical = {}
    compatibility = {}
    for cp in sorted(chars):
        ch = chars[cp]
        if ch.decomposition is None or HANGUL_FIRST <= cp < HANGUL_FIRST + HANGUL_COUNT:
            continue
        canon = full_decomposition(chars, cp, False, memo)
        compat = full_decomposition(chars, cp, True, memo)
        if canon != [cp]:
            canonical[cp] = utf16(canon)
        if compat != canon:
            compatibility[cp] = utf16(compat)
    basic_canonical = [cp for cp in canonical if cp < 0x10000]
    basic_compat = [cp for cp in compatibility if cp < 0x10000]
    require(len(basic_canonical) == 1311, "%d canonical entries" % len(basic_canonical))
    require(len(basic_compat) == 2190, "%d compatibility entries" % len(basic_compat))
    require({(cp - 0x10000) >> 10 for cp in canonical if cp >= 0x10000} == {52, 126},
            "canonical supplementary blocks")
    require({(cp - 0x10000) >> 10 for cp in compatibility if cp >= 0x10000} == {53},
            "compatibility supplementary blocks")
    require(max(len(canonical[cp]) for cp in basic_canonical) == 4, "canonical longest")
    require(max(len(s) for s in compatibility.values()) == 18
            and len(compatibility[0xFDFA]) == 18, "compatibility longest")
    six = sorted(cp for cp, s in canonical.items() if len(s) > 4)
    require(six == MUSICAL_SYMBOLS and all(len(canonical[cp]) == 6 for cp in six),
            "six-unit decompositions: %s" % ["%X" % cp for cp in six])
    rows = {0xC5: [0x41, 0x30A], 0x212B: [0x41, 0x30A], 0x1E69: [0x73, 0x323, 0x307],
            0x958: [0x915, 0x93C], 0x340: [0x300], 0xF900: [0x8C48], 0xF951: [0x96FB]}
    for cp, expected in rows.items():
        require(canonical.get(cp) == expected, "canonical row U+%04X" % cp)
    rows = {0xFB01: [0x66, 0x69], 0x2460: [0x31], 0x1E9B: [0x73, 0x307],
            0x3300: [0x30A2, 0x30CF, 0x309A, 0x30FC, 0x30C8]}
    for cp, expected in rows.items():
        require(compatibility.get(cp) == expected, "compatibility row U+%04X" % cp)
    require(canonical[0x1E9B] == [0x17F, 0x307], "canonical U+1E9B")
    return canonical, compatibility


def check_canonical_order(chars, table, name):
    """Every stored string lists its marks in canonical order already."""
    ccc = {cp: ch.ccc for cp, ch in chars.items()}
    for cp, units in table.items():
        points = []
        i = 0
        while i < len(units):
            u = units[i]
            if 0xD800 <= u < 0xDC00:
                u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)
                i += 1
            points.append(u)
            i += 1
        for a, b in zip(points, points[1:]):
            require(not (ccc.get(b, 0) and ccc.get(a, 0) > ccc.get(b, 0)),
                    "%s decomposition of U+%04X is not in canonical order" % (name, cp))


def composition_pairs(chars, excluded):
    pairs = {}
    for cp, ch in chars.items():
        if ch.tag is None and ch.decomposition and len(ch.decomposition) == 2 \
                and cp not in excluded:
            pairs[tuple(ch.decomposition)] = cp
    require(len(pairs) == 917, "%d composition pairs" % len(pairs))
    require(max(first >> 8 for first, _ in pairs) == 0x30, "highest first high byte")
    require(all(a < 0x10000 and b < 0x10000 and c < 0x10000
                for (a, b), c in pairs.items()), "supplementary composition")
    require((0x915, 0x93C) not in pairs, "U+0915 U+093C must not compose")
    return pairs


def form_c_flags(chars, norm):
    no = norm["NFC_NO"] | norm["Comp_Ex"]
    maybe = norm["NFC_MAYBE"]
    flags = {}
    for cp in set(chars) | no | maybe:
        ch = chars.get(cp)
        if cp in no:
            flags[cp] = 3
        elif cp in maybe:
            flags[cp] = 2
        elif ch is not None and ch.ccc != 0:
            flags[cp] = 1
    for cp, f in ((0x300, 2), (0x308, 2), (0x327, 2), (0x1161, 2), (0x11A8, 2), (0x9BE, 2),
                  (0xCD5, 2), (0x3099, 2), (0x309A, 2), (0x340, 3), (0x374, 3), (0x958, 3),
                  (0x95F, 3), (0x316, 1), (0xE9, 0), (0x41, 0)):
        require(flags.get(cp, 0) == f, "form-C flag of U+%04X" % cp)
    blocks = {(cp - 0x10000) >> 10 for cp in flags if cp >= 0x10000}
    require(blocks == {52, 126}, "form-C supplementary blocks %s" % sorted(blocks))
    return flags


# Soundex ---------------------------------------------------------------------------------

def soundex_tables():
    first = [0] * 256
    digit = [0] * 256
    groups = {"AEIOUY": "0", "HW": "0", "BFPV": "1", "CGJKQSXZ": "2", "DT": "3", "L": "4",
              "MN": "5", "R": "6"}
    for letters, d in groups.items():
        for letter in letters:
            for c in (ord(letter), ord(letter.lower())):
                first[c] = ord(letter)
                digit[c] = ord(d)
    latin1 = [((0xAA,), "A0"), ((0xB5,), "M5"), ((0xBA,), "O0"),
              (tuple(range(0xC0, 0xC7)) + tuple(range(0xE0, 0xE7)), "A0"),
              ((0xC7, 0xE7), "C2"),
              (tuple(range(0xC8, 0xCC)) + tuple(range(0xE8, 0xEC)), "E0"),
              (tuple(range(0xCC, 0xD0)) + tuple(range(0xEC, 0xF0)), "I0"),
              ((0xD0, 0xF0), "D3"), ((0xD1, 0xF1), "N5"),
              (tuple(range(0xD2, 0xD7)) + (0xD8,) + tuple(range(0xF2, 0xF7)) + (0xF8,), "O0"),
              (tuple(range(0xD9, 0xDD)) + tuple(range(0xF9, 0xFD)), "U0"),
              ((0xDD, 0xFD, 0xFF), "Y0"), ((0xDE, 0xFE), "T3"), ((0xDF,), "S2")]
    for codes, pair in latin1:
        for c in codes:
            first[c] = ord(pair[0])
            digit[c] = ord(pair[1])
    thai = [0] * 78

    def thai_set(first_cp, last_cp, d):
        for cp in range(first_cp, last_cp + 1):
            thai[cp - 0xE01] = ord(d)
    thai_set(0xE1A, 0xE20, "1")
    thai_set(0xE01, 0xE06, "2")
    for a, b in ((0xE08, 0xE0C), (0xE0E, 0xE12), (0xE14, 0xE18), (0xE28, 0xE2A)):
        thai_set(a, b, "3")
    for cp in (0xE0D, 0xE13, 0xE19, 0xE23, 0xE25, 0xE2C):
        thai_set(cp, cp, "4")
    thai_set(0xE21, 0xE21, "5")
    thai_set(0xE07, 0xE07, "6")
    thai_set(0xE22, 0xE22, "7")
    thai_set(0xE27, 0xE27, "8")
    for cp in (0xE2B, 0xE2D, 0xE2E):
        thai_set(cp, cp, "9")
    for a, b in ((0xE24, 0xE24), (0xE26, 0xE26), (0xE2F, 0xE3A), (0xE3F, 0xE4E)):
        thai_set(a, b, "0")
    require(all(thai[cp - 0xE01] == 0 for cp in range(0xE3B, 0xE3F)), "Thai gap")
    require(all(thai[i] != 0 for i in range(78) if not 0xE3B <= 0xE01 + i <= 0xE3E),
            "Thai digits incomplete")
    return first, digit, thai


# ---------------------------------------------------------------- writing C++

class TwoStage:
    """A value per code point 0..limit-1 (default beyond) split in blocks of 2^shift."""

    def __init__(self, name, ctype, values, default, value_bytes):
        self.name = name
        self.ctype = ctype
        self.default = default
        top = len(values)
        while top > 0 and values[top - 1] == default:
            top -= 1
        best = None
        for shift in range(4, 11):
            size = 1 << shift
            limit = (top + size - 1) // size * size
            blocks = {}
            order = []
            index = []
            for start in range(0, limit, size):
                block = tuple(values[start:start + size])
                if block not in blocks:
                    blocks[block] = len(order)
                    order.append(block)
                index.append(blocks[block])
            index_bytes = 1 if len(order) <= 256 else 2
            cost = len(index) * index_bytes + len(order) * size * value_bytes
            if best is None or cost < best[0]:
                best = (cost, shift, limit, index, order, index_bytes)
        _, self.shift, self.limit, self.index, self.blocks, index_bytes = best
        if not self.index:
            self.index = [0]
            self.blocks = [tuple([default] * (1 << self.shift))]
        self.index_type = "uint8_t" if index_bytes == 1 else "uint16_t"
        self.size_bytes = best[0]

    def declaration(self):
        n = self.name
        return ("// %s: %d bytes, blocks of %d.\n"
                "inline constexpr uint32_t %s_shift = %d;\n"
                "inline constexpr uint32_t %s_limit = 0x%X;\n"
                "inline constexpr %s %s_default = %s;\n"
                "extern const %s %s_index[%d];\n"
                "extern const %s %s_blocks[%d];\n"
                % (n, self.size_bytes, 1 << self.shift, n, self.shift, n, self.limit,
                   self.ctype, n, c_value(self.default, self.ctype),
                   self.index_type, n, len(self.index),
                   self.ctype, n, len(self.blocks) << self.shift))

    def definition(self):
        n = self.name
        out = ["const %s %s_index[%d] = {\n" % (self.index_type, n, len(self.index))]
        out.append(format_numbers(self.index, lambda v: "%d" % v, 16))
        out.append("};\n\n")
        out.append("const %s %s_blocks[%d] = {\n" % (self.ctype, n, len(self.blocks) << self.shift))
        for number, block in enumerate(self.blocks):
            out.append("    // block %d\n" % number)
            out.append(format_numbers(block, lambda v: c_value(v, self.ctype),
                                      8 if self.ctype in ("uint32_t", "int32_t") else 12))
        out.append("};\n")
        return "".join(out)


def c_value(value, ctype):
    if ctype == "uint32_t":
        return "0x%08X" % value
    if ctype in ("int32_t", "int16_t"):
        return "%d" % value
    if ctype == "uint16_t":
        return "0x%04X" % value
    return "%d" % value


def format_numbers(values, fmt, per_line):
    lines = []
    values = list(values)
    for start in range(0, len(values), per_line):
        lines.append("    " + ", ".join(fmt(v) for v in values[start:start + per_line]) + ",\n")
    return "".join(lines)


def header_line(inputs):
    return "// Generated by %s from %s. Do not edit.\n" % (GENERATOR, ", ".join(inputs))


def write_file(out_dir, name, inputs, body, is_header=False):
    text = [header_line(inputs)]
    if is_header:
        text.append("#pragma once\n")
    text.append("#include <cstdint>\n\n")
    if not is_header:
        text.append('#include "chars/generated/char_tables.h"\n\n')
    text.append("namespace tvu::chars::generated {\n\n")
    text.append(body)
    text.append("\n}  // namespace tvu::chars::generated\n")
    with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as handle:
        handle.write("".join(text))


def longest_run(flags):
    """First and last index of the longest run of true values (the first such run)."""
    best = (0, 0, -1)
    start = None
    for index, flag in enumerate(flags + [False]):
        if flag and start is None:
            start = index
        elif not flag and start is not None:
            if index - start > best[0]:
                best = (index - start, start, index - 1)
            start = None
    return best[1], best[2]


def pool_classes(pool, ccc):
    classes = []
    for i, u in enumerate(pool):
        if 0xD800 <= u < 0xDC00:
            u = 0x10000 + ((u - 0xD800) << 10) + (pool[i + 1] - 0xDC00)
        elif 0xDC00 <= u < 0xE000:
            u = 0
        classes.append(ccc[u])
    return classes


def decomposition_tables(name, table):
    """Index per code point into a list of strings in one pool of UTF-16 units."""
    entries = [0] * CODE_SPACE
    offsets = [0]
    pool = []
    strings = {}
    for cp in sorted(table):
        units = tuple(table[cp])
        if units not in strings:
            strings[units] = len(offsets)
            pool.extend(units)
            offsets.append(len(pool))
        entries[cp] = strings[units]
    require(len(offsets) < 0x10000, "too many decomposition strings")
    return TwoStage(name, "uint16_t", entries, 0, 2), offsets, pool


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, help="the upstream data folder (data/upstream)")
    parser.add_argument("--out", required=True, help="folder for the generated sources")
    args = parser.parse_args()

    chars = read_unicode_data(args.data)
    props = read_property_file(args.data, PROP_LIST)
    core = read_property_file(args.data, CORE_PROPS)
    norm = read_property_file(args.data, NORM_PROPS)
    non_break = read_old_property_list(args.data, OLD_PROP_LIST, 0x00400000)
    delimiters = read_old_property_list(args.data, OLDER_PROP_LIST, 0x00800000)
    require(non_break == {0xA0, 0xF0C, 0x2007, 0x2011, 0x202F, 0xFEFF}, "non-break list")

    words = property_words(chars, props, core, delimiters, non_break)
    check_property_words(words, delimiters)
    upper, lower, kinds = case_data(chars)
    values, fractions = numeric_data(chars)
    fold = czone_fold(chars)
    canonical, compatibility = decomposition_data(chars)
    check_canonical_order(chars, canonical, "canonical")
    check_canonical_order(chars, compatibility, "compatibility")
    pairs = composition_pairs(chars, norm["Comp_Ex"])
    flags = form_c_flags(chars, norm)
    sound_first, sound_digit, sound_thai = soundex_tables()

    ccc = [0] * CODE_SPACE
    for cp, ch in chars.items():
        ccc[cp] = ch.ccc
    require(ccc[0x300] == 230 and ccc[0x316] == 220 and ccc[0x327] == 202 and
            ccc[0x345] == 240 and ccc[0x5B0] == 10 and ccc[0x94D] == 9 and
            ccc[0x3099] == 8 and ccc[0x1D165] == 216, "combining classes")
    require({(cp - 0x10000) >> 10 for cp in range(0x10000, CODE_SPACE) if ccc[cp]} == {52},
            "supplementary combining classes")

    os.makedirs(args.out, exist_ok=True)
    tables = []

    # Property words over the whole code space.
    prop = TwoStage("property", "uint32_t", words, 0, 4)
    tables.append(prop)
    ucd = [UNICODE_DATA, PROP_LIST, CORE_PROPS, OLD_PROP_LIST, OLDER_PROP_LIST]
    write_file(args.out, "property_words.cpp", ucd, prop.definition())

    # Case: the mappings are stored as signed differences, which repeat across a block.
    case_upper = [0] * 0x10450
    case_lower = [0] * 0x10450
    case_kind = [0] * 0x10450
    for cp, target in upper.items():
        case_upper[cp] = target - cp
    for cp, target in lower.items():
        case_lower[cp] = target - cp
    for cp, k in kinds.items():
        case_kind[cp] = k
    require(all(-32768 <= d <= 32767 for d in case_upper + case_lower), "case differences")
    upper_t = TwoStage("case_upper", "int16_t", case_upper, 0, 2)
    lower_t = TwoStage("case_lower", "int16_t", case_lower, 0, 2)
    kind_t = TwoStage("case_kind", "uint8_t", case_kind, 0, 1)
    tables += [upper_t, lower_t, kind_t]
    write_file(args.out, "case_tables.cpp", [UNICODE_DATA],
               upper_t.definition() + "\n" + lower_t.definition() + "\n" + kind_t.definition())

    # Numeric values and fractions.
    numeric = [NO_VALUE] * 0x1D800
    for cp, v in values.items():
        numeric[cp] = v
    numeric_t = TwoStage("numeric", "int32_t", numeric, NO_VALUE, 4)
    tables.append(numeric_t)
    fraction_rows = sorted(fractions.items())
    body = numeric_t.definition()
    body += "\nconst FractionRow fractions[%d] = {\n" % len(fraction_rows)
    for cp, value in fraction_rows:
        body += "    {0x%04X, %s},\n" % (cp, float_literal(value))
    body += "};\n"
    write_file(args.out, "numeric_values.cpp", [UNICODE_DATA], body)

    # Compatibility-zone fold.
    body = "const uint16_t czone_fold[%d] = {\n" % len(fold)
    body += format_numbers(fold, lambda v: "0x%04X" % v, 12) + "};\n"
    write_file(args.out, "czone_fold.cpp", [UNICODE_DATA], body)

    # Combining classes.
    ccc_t = TwoStage("combining_class", "uint8_t", ccc, 0, 1)
    tables.append(ccc_t)
    write_file(args.out, "combining_classes.cpp", [UNICODE_DATA], ccc_t.definition())

    # Decompositions.
    canon_t, canon_offsets, canon_pool = decomposition_tables("canonical", canonical)
    compat_t, compat_offsets, compat_pool = decomposition_tables("compatibility", compatibility)
    tables += [canon_t, compat_t]
    body = ""
    for table, offsets, pool in ((canon_t, canon_offsets, canon_pool),
                                 (compat_t, compat_offsets, compat_pool)):
        body += table.definition() + "\n"
        body += "const uint16_t %s_offsets[%d] = {\n" % (table.name, len(offsets))
        body += format_numbers(offsets, lambda v: "%d" % v, 12) + "};\n\n"
        body += "const uint16_t %s_pool[%d] = {\n" % (table.name, len(pool))
        body += format_numbers(pool, lambda v: "0x%04X" % v, 12) + "};\n\n"
        classes = pool_classes(pool, ccc)
        body += "const uint8_t %s_classes[%d] = {\n" % (table.name, len(classes))
        body += format_numbers(classes, lambda v: "%d" % v, 16) + "};\n\n"
    write_file(args.out, "decompositions.cpp", [UNICODE_DATA], body)

    # Compositions: the first and second characters get small numbers; a matrix by those
    # numbers holds the composite.
    firsts = sorted({a for a, _ in pairs})
    seconds = sorted({b for _, b in pairs})
    first_number = [0] * 0x10000
    second_number = [0] * 0x10000
    for i, cp in enumerate(firsts):
        first_number[cp] = i + 1
    for i, cp in enumerate(seconds):
        second_number[cp] = i + 1
    first_t = TwoStage("composition_first", "uint16_t", first_number, 0, 2)
    second_t = TwoStage("composition_second", "uint16_t", second_number, 0, 2)
    tables += [first_t, second_t]
    matrix = [0] * (len(firsts) * len(seconds))
    for (a, b), c in pairs.items():
        matrix[(first_number[a] - 1) * len(seconds) + second_number[b] - 1] = c
    body = first_t.definition() + "\n" + second_t.definition() + "\n"
    body += "const uint16_t composites[%d] = {\n" % len(matrix)
    body += format_numbers(matrix, lambda v: "0x%04X" % v, 12) + "};\n"
    write_file(args.out, "compositions.cpp", [UNICODE_DATA, NORM_PROPS], body)

    # Form-C flags.
    flag_values = [0] * CODE_SPACE
    for cp, f in flags.items():
        flag_values[cp] = f
    flags_t = TwoStage("form_c", "uint8_t", flag_values, 0, 1)
    tables.append(flags_t)
    write_file(args.out, "form_c_flags.cpp", [UNICODE_DATA, NORM_PROPS], flags_t.definition())

    # Quick flags for the normaliser: which units it may copy without further work.
    quick = normalizer_quick_flags(ccc, canonical, compatibility, pairs, second_number)
    quick_t = TwoStage("quick", "uint8_t", quick, 0, 1)
    tables.append(quick_t)
    floors = [min(cp for cp in range(0x10000) if not quick[cp] & bit)
              for bit in (QUICK_COPY_D, QUICK_COPY_KD, QUICK_COPY_C, QUICK_COPY_KC)]
    form_c_floor = min(cp for cp in flags if flags[cp])
    spans = [longest_run([bool(quick[cp] & bit) for cp in range(0x10000)])
             for bit in (QUICK_COPY_D, QUICK_COPY_KD, QUICK_COPY_C, QUICK_COPY_KC)]
    form_c_span = longest_run([flags.get(cp, 0) == 0 and not 0xD800 <= cp <= 0xDFFF
                               for cp in range(0x10000)])
    write_file(args.out, "normalizer_quick.cpp", [UNICODE_DATA, NORM_PROPS],
               quick_t.definition())

    # Soundex tables.
    body = "const uint8_t soundex_first_letter[256] = {\n"
    body += format_numbers(sound_first, lambda v: "%d" % v, 16) + "};\n\n"
    body += "const uint8_t soundex_digit[256] = {\n"
    body += format_numbers(sound_digit, lambda v: "%d" % v, 16) + "};\n\n"
    body += "const uint8_t soundex_thai_digit[78] = {\n"
    body += format_numbers(sound_thai, lambda v: "%d" % v, 16) + "};\n"
    with open(os.path.join(args.out, "soundex_tables.cpp"), "w", encoding="utf-8",
              newline="\n") as handle:
        handle.write("// Generated by %s from its fixed Soundex tables. Do not edit.\n"
                     "#include <cstdint>\n\n#include \"chars/generated/char_tables.h\"\n\n"
                     "namespace tvu::chars::generated {\n\n%s\n"
                     "}  // namespace tvu::chars::generated\n" % (GENERATOR, body))

    # The header that declares everything above.
    decl = "".join(t.declaration() + "\n" for t in tables)
    decl += ("struct FractionRow {\n  uint32_t code_point;\n  float value;\n};\n"
             "extern const FractionRow fractions[%d];\n\n" % len(fraction_rows))
    decl += ("inline constexpr uint32_t czone_fold_first = 0xFF60;\n"
             "extern const uint16_t czone_fold[%d];\n\n" % len(fold))
    for table, offsets, pool in ((canon_t, canon_offsets, canon_pool),
                                 (compat_t, compat_offsets, compat_pool)):
        decl += "extern const uint16_t %s_offsets[%d];\n" % (table.name, len(offsets))
        decl += "extern const uint16_t %s_pool[%d];\n" % (table.name, len(pool))
        decl += ("// Combining class of the character that starts at each unit of the pool.\n"
                 "extern const uint8_t %s_classes[%d];\n" % (table.name, len(pool)))
    decl += "inline constexpr uint32_t canonical_longest = %d;\n" % max(
        len(s) for s in canonical.values())
    decl += "inline constexpr uint32_t compatibility_longest = %d;\n\n" % max(
        len(s) for s in compatibility.values())
    decl += ("inline constexpr uint32_t composition_second_count = %d;\n"
             "extern const uint16_t composites[%d];\n\n" % (len(seconds), len(matrix)))
    decl += ("// Normaliser quick flags of a basic-plane unit: copied as it is by form D, KD,\n"
             "// C, KC; a stable unit decomposes but composes back when a copied unit or the\n"
             "// end follows it.\n"
             "inline constexpr uint8_t quick_copy_d = %d;\n"
             "inline constexpr uint8_t quick_copy_kd = %d;\n"
             "inline constexpr uint8_t quick_copy_c = %d;\n"
             "inline constexpr uint8_t quick_copy_kc = %d;\n"
             "inline constexpr uint8_t quick_stable = %d;\n"
             "inline constexpr uint32_t stable_longest = %d;  // units of a stable decomposition\n"
             "// Every unit below the floor of a form has its copy flag.\n"
             "inline constexpr uint16_t floor_d = 0x%04X;\n"
             "inline constexpr uint16_t floor_kd = 0x%04X;\n"
             "inline constexpr uint16_t floor_c = 0x%04X;\n"
             "inline constexpr uint16_t floor_kc = 0x%04X;\n"
             "// The longest range of units with the copy flag of a form.\n"
             "inline constexpr uint16_t span_d_first = 0x%04X, span_d_last = 0x%04X;\n"
             "inline constexpr uint16_t span_kd_first = 0x%04X, span_kd_last = 0x%04X;\n"
             "inline constexpr uint16_t span_c_first = 0x%04X, span_c_last = 0x%04X;\n"
             "inline constexpr uint16_t span_kc_first = 0x%04X, span_kc_last = 0x%04X;\n"
             "// Every unit below this one has form-C flag 0, as has every unit of the span.\n"
             "inline constexpr uint16_t form_c_floor = 0x%04X;\n"
             "inline constexpr uint16_t form_c_span_first = 0x%04X, form_c_span_last = 0x%04X;\n\n"
             % ((QUICK_COPY_D, QUICK_COPY_KD, QUICK_COPY_C, QUICK_COPY_KC, QUICK_STABLE,
                 STABLE_LONGEST) + tuple(floors) + sum(spans, ()) + (form_c_floor,)
                + form_c_span))
    decl += ("extern const uint8_t soundex_first_letter[256];\n"
             "extern const uint8_t soundex_digit[256];\n"
             "inline constexpr uint32_t soundex_thai_first = 0x0E01;\n"
             "extern const uint8_t soundex_thai_digit[78];\n")
    write_file(args.out, "char_tables.h", [UNICODE_DATA, PROP_LIST, CORE_PROPS, NORM_PROPS,
                                           OLD_PROP_LIST, OLDER_PROP_LIST], decl,
               is_header=True)
    return 0


QUICK_COPY_D, QUICK_COPY_KD, QUICK_COPY_C, QUICK_COPY_KC, QUICK_STABLE = 1, 2, 4, 8, 16
STABLE_LONGEST = 4


def one_pass_composition(units, ccc, pairs):
    """The composing normaliser's handling of one decomposed character on an empty output."""
    def compose(a, b):
        if (a, b) in pairs:
            return pairs[(a, b)]
        if L_FIRST <= a < L_FIRST + L_COUNT and V_FIRST <= b < V_FIRST + V_COUNT:
            return HANGUL_FIRST + ((a - L_FIRST) * V_COUNT + (b - V_FIRST)) * T_COUNT
        if HANGUL_FIRST <= a < HANGUL_FIRST + HANGUL_COUNT and \
                (a - HANGUL_FIRST) % T_COUNT == 0 and T_BASE < b < T_BASE + T_COUNT:
            return a + b - T_BASE
        return 0

    def tail(out):
        starter = max((i for i, u in enumerate(out) if ccc[u] == 0), default=None)
        if starter is None or starter == len(out) - 1:
            return out
        composite = out[starter]
        kept = []
        for u in out[starter + 1:]:
            if not kept or ccc[kept[-1]] < ccc[u]:
                combined = compose(composite, u)
                if combined:
                    composite = combined
                    continue
            kept.append(u)
        return out[:starter] + [composite] + kept

    out = []
    for u in units:
        if ccc[u]:
            position = len(out)
            while position > 0 and ccc[out[position - 1]] > ccc[u]:
                position -= 1
            out.insert(position, u)
            continue
        if out:
            if ccc[out[-1]] == 0:
                combined = compose(out[-1], u)
                if combined:
                    out[-1] = combined
                    continue
            else:
                out = tail(out)
        out.append(u)
    return tail(out)


def normalizer_quick_flags(ccc, canonical, compatibility, pairs, second_number):
    """Per basic-plane unit: may the normaliser of each form copy it unchanged?

    A unit is copied by a decomposing form when it has class 0 and no decomposition for the
    form. The composing forms also need it not to combine with the unit before it; and they
    copy a stable unit: it has class 0, a decomposition whose first character has class 0
    and combines with nothing before it, and the one-pass composition of that decomposition
    gives the unit back, so that when a copied unit (or the end) follows, the normaliser's
    result is the unit itself."""
    def is_second(cp):
        return second_number[cp] or V_FIRST <= cp < V_FIRST + V_COUNT or \
            T_BASE < cp < T_BASE + T_COUNT

    quick = [0] * 0x10000
    stable_count = 0
    for cp in range(0x10000):
        if 0xD800 <= cp <= 0xDFFF or ccc[cp]:
            continue
        hangul = HANGUL_FIRST <= cp < HANGUL_FIRST + HANGUL_COUNT
        decomposition = hangul_parts(cp) if hangul else canonical.get(cp)
        q = 0
        if decomposition is None:
            q |= QUICK_COPY_D
            if cp not in compatibility:
                q |= QUICK_COPY_KD
            if not is_second(cp):
                q |= QUICK_COPY_C
                if cp not in compatibility:
                    q |= QUICK_COPY_KC
        elif (not is_second(cp) and len(decomposition) <= STABLE_LONGEST
              and all(u < 0x10000 for u in decomposition)
              and ccc[decomposition[0]] == 0 and not is_second(decomposition[0])
              and one_pass_composition(decomposition, ccc, pairs) == [cp]):
            q |= QUICK_STABLE | QUICK_COPY_C
            if cp not in compatibility:
                q |= QUICK_COPY_KC
            stable_count += 1
        quick[cp] = q
    require(stable_count > 11172 + 800, "%d stable units" % stable_count)
    for cp in (0xE9, 0xC5, 0x304C, 0xAC00, 0xAC01, 0x1E69):
        require(quick[cp] & QUICK_STABLE, "U+%04X must be stable" % cp)
    for cp in (0x958, 0x212B, 0x340, 0xF900, 0x300, 0x1161, 0x11A8, 0x3099):
        require(not quick[cp] & (QUICK_STABLE | QUICK_COPY_C), "U+%04X is not copied" % cp)
    return quick


def float_literal(value):
    text = repr(float32(value))
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


if __name__ == "__main__":
    try:
        sys.exit(main())
    except DataError as error:
        sys.stderr.write("gen_chars.py: %s\n" % error)
        sys.exit(1)
