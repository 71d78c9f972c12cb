"""Soundex tables, fixed rather than read: the letter and the digit of each Latin-1 byte and
the digit of each Thai consonant and vowel from U+0E01."""

from chars.emit import Family, Source
from generator_frame import format_numbers, require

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


def family():
    sound_first, sound_digit, sound_thai = soundex_tables()
    body = "const uint8_t soundex_first_letter[256] = {\n"
    body += format_numbers(sound_first, lambda v: "%d" % v, 16) + "};\n\n"
    body += "const uint8_t soundex_digit[256] = {\n"
    body += format_numbers(sound_digit, lambda v: "%d" % v, 16) + "};\n\n"
    body += "const uint8_t soundex_thai_digit[78] = {\n"
    body += format_numbers(sound_thai, lambda v: "%d" % v, 16) + "};\n"
    declarations = ("extern const uint8_t soundex_first_letter[256];\n"
                    "extern const uint8_t soundex_digit[256];\n"
                    "inline constexpr uint32_t soundex_thai_first = 0x0E01;\n"
                    "extern const uint8_t soundex_thai_digit[78];\n")
    return Family([Source("soundex_tables.cpp", ["its fixed Soundex tables"], body)],
                  declarations=declarations)
