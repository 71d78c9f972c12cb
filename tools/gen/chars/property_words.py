"""Property words: one 32-bit word per code point, with the kind of character in the top
nibble (1 control or format, 2 graphic, 3 surrogate, 4 private use, 8 noncharacter), its
bidirectional class in the next and flag bits (delimiter, no break, mark, digit, ...) below.
Checked against telling words, the blocks that share one word and the use of each bit."""

from chars.emit import Family, Source, TwoStage
from chars.ucd import (CODE_SPACE, CORE_PROPS, HANGUL_COUNT, HANGUL_FIRST, OLD_PROP_LIST,
                       OLDER_PROP_LIST, PROP_LIST, UNICODE_DATA)
from generator_frame import require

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


def family(inputs):
    require(inputs.non_break == {0xA0, 0xF0C, 0x2007, 0x2011, 0x202F, 0xFEFF}, "non-break list")
    words = property_words(inputs.chars, inputs.props, inputs.core, inputs.delimiters,
                           inputs.non_break)
    check_property_words(words, inputs.delimiters)
    table = TwoStage("property", "uint32_t", words, 0, 4)
    origin = [UNICODE_DATA, PROP_LIST, CORE_PROPS, OLD_PROP_LIST, OLDER_PROP_LIST]
    return Family([Source("property_words.cpp", origin, table.definition())], [table])
