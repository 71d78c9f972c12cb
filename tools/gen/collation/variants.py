"""The tailored pages: each is a default page with a few characters weighed anew (æ as an
expansion or after z, ø, ð and the Nordic letters after z, the traditional Spanish and the
Hungarian letters as contraction starts, Hungarian ö, ő, ü, ű after o and u). The new
primaries sit in gaps the default table leaves free."""

from collation.pages import TYPE_CONTRACTION_START, TYPE_PLAIN, Page, weight_at
from generator_frame import require

# (character, default weight, tailored weight)
VARIANT_A = [(0x00C6, 0x08650408, 0x08654408), (0x00E6, 0x08650402, 0x08654402),
             (0x00D0, 0x08A90408, 0x0A860408), (0x00F0, 0x08A90402, 0x0A860402),
             (0x00D8, 0x099F0408, 0x09970A88), (0x00F8, 0x099F0402, 0x09970A82)]
VARIANT_B = [(0x00C6, 0x08650408, 0x08654408), (0x00E6, 0x08650402, 0x08654402),
             (0x00D8, 0x099F0408, 0x0A880408), (0x00F8, 0x099F0402, 0x0A880402)]
NORDIC = [(0x00C6, 0x08650408, 0x0A880408), (0x00E6, 0x08650402, 0x0A880402),
          (0x00D8, 0x099F0408, 0x0A890408), (0x00F8, 0x099F0402, 0x0A890402),
          (0x00C5, 0x08610868, 0x0A8A0868), (0x00E5, 0x08610862, 0x0A8A0862),
          (0x00C4, 0x086108E8, 0x0A8C08E8), (0x00E4, 0x086108E2, 0x0A8C08E2),
          (0x00D6, 0x099708E8, 0x0A8D08E8), (0x00F6, 0x099708E2, 0x0A8D08E2)]
SPANISH = VARIANT_A + [(0x0043, 0x08890408, 0x08892408), (0x0063, 0x08890402, 0x08892402),
                       (0x004C, 0x094F0408, 0x094F2408), (0x006C, 0x094F0402, 0x094F2402)]
# The first letters of the Hungarian contractions: their plain weight becomes type 1.
HUNGARIAN_STARTS = "CDGLNSTZcdglnstz"
HUNGARIAN_0 = [(0x00D6, 0x099708E8, 0x099808E8), (0x00F6, 0x099708E2, 0x099808E2),
               (0x00DC, 0x0A2308E8, 0x0A2408E8), (0x00FC, 0x0A2308E2, 0x0A2408E2)]
HUNGARIAN_1 = [(0x0150, 0x099709A8, 0x099809A8), (0x0151, 0x099709A2, 0x099809A2),
               (0x0170, 0x0A2309A8, 0x0A2409A8), (0x0171, 0x0A2309A2, 0x0A2409A2)]

# The primaries the tailorings add: a letter's primary + 1, and places after z.
SUCCESSOR_LETTERS = "cdglnostuz"
SUCCESSORS = [0x088A, 0x0896, 0x08E6, 0x0950, 0x0980, 0x0998, 0x09F4, 0x0A0C, 0x0A24, 0x0A60]
AFTER_Z = [0x0A86, 0x0A88, 0x0A89, 0x0A8A, 0x0A8C, 0x0A8D]


def contraction_start_rows(letters, pages):
    rows = []
    for letter in letters:
        weight = weight_at(pages, ord(letter))
        require(weight >> 13 & 7 == TYPE_PLAIN, "%s is not a plain letter" % letter)
        rows.append((ord(letter), weight, weight | TYPE_CONTRACTION_START << 13))
    return rows


def variant_pages(table, pages):
    """{C++ name: (high byte, Page)} of every tailored page, each checked: its characters had the stated
    default weight, and every primary it adds is one of the tailored primaries, which the
    default table leaves free."""
    letter_primaries = [weight_at(pages, ord(letter)) >> 16 for letter in SUCCESSOR_LETTERS]
    require([primary + 1 for primary in letter_primaries] == SUCCESSORS,
            "the tailored letter primaries are not the letters' successors")
    used = {element.primary for entries in (table.singles, table.contractions)
            for elements in entries.values() for element in elements}
    tailored = SUCCESSORS + AFTER_Z
    taken = [primary for primary in tailored if primary in used]
    require(not taken, "tailored primaries in use: %s" % ["%04X" % p for p in taken])
    variants = {
        "variant_a_page_0": (0, VARIANT_A),
        "variant_b_page_0": (0, VARIANT_B),
        "nordic_page_0": (0, NORDIC),
        "spanish_page_0": (0, SPANISH),
        "hungarian_page_0": (0, contraction_start_rows(HUNGARIAN_STARTS, pages) + HUNGARIAN_0),
        "hungarian_page_1": (1, HUNGARIAN_1),
    }
    result = {}
    for name, (high, rows) in variants.items():
        default = pages[high]
        weights = list(default.weights)
        characters = [character for character, _, _ in rows]
        require(len(set(characters)) == len(characters), name + ": a character twice")
        for character, default_weight, weight in rows:
            require(character >> 8 == high, "%s: U+%04X is on another page" % (name, character))
            found = weight_at(pages, character)
            require(found == default_weight, "%s: U+%04X weighs %08X by default, not %08X"
                    % (name, character, found, default_weight))
            primary = weight >> 16
            require(primary in used or primary in tailored,
                    "%s: U+%04X has an unknown primary" % (name, character))
            weights[character - (high << 8) - default.first] = weight
        result[name] = (high, Page(default.first, default.last, weights))
    return result
