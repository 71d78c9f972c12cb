"""Numeric values: the value of each numeric character (FRACTION for one whose value is no
integer, NO_VALUE for the rest) and the 32-bit floating values of the fractions."""

import struct

from chars.emit import Family, Source, TwoStage
from chars.ucd import UNICODE_DATA
from generator_frame import require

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


def float_literal(value):
    text = repr(float32(value))
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


def family(chars):
    values, fractions = numeric_data(chars)
    numeric = [NO_VALUE] * 0x1D800
    for cp, v in values.items():
        numeric[cp] = v
    table = TwoStage("numeric", "int32_t", numeric, NO_VALUE, 4)
    fraction_rows = sorted(fractions.items())
    body = table.definition()
    body += "\nconst FractionRow fractions[%d] = {\n" % len(fraction_rows)
    for cp, value in fraction_rows:
        body += "    {0x%04X, %s},\n" % (cp, float_literal(value))
    body += "};\n"
    declarations = ("struct FractionRow {\n  uint32_t code_point;\n  float value;\n};\n"
                    "extern const FractionRow fractions[%d];\n\n" % len(fraction_rows))
    return Family([Source("numeric_values.cpp", [UNICODE_DATA], body)], [table], declarations)
