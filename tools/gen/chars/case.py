"""Case tables: upper- and lower-case mappings, stored as signed differences that repeat
across a block, and the case kind (1 lower, 2 upper, 3 title) of each code point."""

from chars.emit import Family, Source, TwoStage
from chars.ucd import UNICODE_DATA
from generator_frame import require

# The tables end after the Deseret block, the last one with case data.
CASE_LIMIT = 0x10450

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



def family(chars):
    upper, lower, kinds = case_data(chars)
    case_upper = [0] * CASE_LIMIT
    case_lower = [0] * CASE_LIMIT
    case_kind = [0] * CASE_LIMIT
    for cp, target in upper.items():
        case_upper[cp] = target - cp
    for cp, target in lower.items():
        case_lower[cp] = target - cp
    for cp, k in kinds.items():
        case_kind[cp] = k
    require(all(-32768 <= d <= 32767 for d in case_upper + case_lower), "case differences")
    tables = [TwoStage("case_upper", "int16_t", case_upper, 0, 2),
              TwoStage("case_lower", "int16_t", case_lower, 0, 2),
              TwoStage("case_kind", "uint8_t", case_kind, 0, 1)]
    body = "\n".join(table.definition() for table in tables)
    return Family([Source("case_tables.cpp", [UNICODE_DATA], body)], tables)
