"""Compositions: the canonical pairs that compose (the exclusions left out), with small
numbers for the first and the second characters and a matrix by those numbers that holds
the composite."""

from chars.emit import Family, Source, TwoStage
from chars.ucd import NORM_PROPS, UNICODE_DATA
from generator_frame import format_numbers, require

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


def family(pairs):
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
    matrix = [0] * (len(firsts) * len(seconds))
    for (a, b), c in pairs.items():
        matrix[(first_number[a] - 1) * len(seconds) + second_number[b] - 1] = c
    body = first_t.definition() + "\n" + second_t.definition() + "\n"
    body += "const uint16_t composites[%d] = {\n" % len(matrix)
    body += format_numbers(matrix, lambda v: "0x%04X" % v, 12) + "};\n"
    declarations = ("inline constexpr uint32_t composition_second_count = %d;\n"
                    "extern const uint16_t composites[%d];\n\n" % (len(seconds), len(matrix)))
    return Family([Source("compositions.cpp", [UNICODE_DATA, NORM_PROPS], body)],
                  [first_t, second_t], declarations)
