"""The presentation-form table (the four forms of each base letter) and the expansion table
(the letters of each presentation form) from the compatibility decompositions of
UnicodeData.txt, checked against the rows and expansions the shaper is built on."""

import collections

from generator_frame import require
from shaping import joining
from shaping.joining import DUAL_JOINING, RIGHT_JOINING, TRANSPARENT

ISOLATED, FINAL, INITIAL, MEDIAL, NO_FORM = range(5)
FORM_OF_TAG = {"<isolated>": ISOLATED, "<final>": FINAL, "<initial>": INITIAL,
               "<medial>": MEDIAL}

# The base letters that have a row, and the presentation forms the rows are made from.
ROW_RANGES = [(0x0621, 0x064A), (0x0671, 0x06D3)]
# The rows are kept as one table over U+0621..U+06D3: the units between the two ranges (marks,
# digits, punctuation) have empty rows, which shape like having none.
ROWS_FIRST, ROWS_LAST = 0x0621, 0x06D3
FORM_RANGES = [(0xFB50, 0xFBE9), (0xFE80, 0xFEF4)]
# The presentation forms that expand to their letters, one table each.
EXPANSION_RANGES = [(0xFB50, 0xFBE9), (0xFE70, 0xFEFC)]

STATED_ROWS = {
    0x0628: (0xFE8F, 0xFE90, 0xFE91, 0xFE92),
    0x0627: (0xFE8D, 0xFE8E, 0, 0),
    0x0621: (0xFE80, 0, 0, 0),
    0x064A: (0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4),
    0x0649: (0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9),
    0x0677: (0xFBDD, 0, 0, 0),
    0x0640: (0, 0, 0, 0),
    **{cp: (0, 0, 0, 0) for cp in range(0x063B, 0x0640)},
}
STATED_EXPANSIONS = {0xFEFB: [0x0644, 0x0627], 0xFE70: [0x0020, 0x064B], 0xFE80: [0x0621]}

# One entry of the expansion table: the units the form stands for and its form class.
Expansion = collections.namedtuple("Expansion", "units form_class")


def in_ranges(cp, ranges):
    return any(first <= cp <= last for first, last in ranges)


def presentation_rows(chars, classes):
    """{letter: [isolated, final, initial, medial]} for every unit of U+0621..U+06D3."""
    rows = {cp: [0, 0, 0, 0] for cp in range(ROWS_FIRST, ROWS_LAST + 1)}
    for first, last in FORM_RANGES:
        for cp in range(first, last + 1):
            ch = chars.get(cp)
            if ch is None:
                continue
            require(ch.tag in FORM_OF_TAG and len(ch.decomposition) == 1,
                    "U+%04X is no positional form of one letter" % cp)
            letter, form = ch.decomposition[0], FORM_OF_TAG[ch.tag]
            require(in_ranges(letter, ROW_RANGES), "U+%04X: letter U+%04X has no row"
                    % (cp, letter))
            require(rows[letter][form] == 0, "U+%04X: a second form for U+%04X" % (cp, letter))
            rows[letter][form] = cp
    for letter, row in STATED_ROWS.items():
        require(tuple(rows[letter]) == row, "U+%04X: row %s, stated %s"
                % (letter, row_text(rows[letter]), row_text(row)))

    def joining_class(letter):
        return classes[letter - joining.FIRST] if letter >= joining.FIRST else None

    for letter, row in rows.items():
        if not in_ranges(letter, ROW_RANGES):
            require(row == [0, 0, 0, 0], "U+%04X between the row ranges has forms" % letter)
        # The shaper skips the neighbour search for a letter without an isolated form.
        require(row[ISOLATED] or row == [0, 0, 0, 0], "U+%04X: forms but no isolated" % letter)
        # Forms that join forward belong to dual-joining letters, forms that join backward to
        # letters that join backward.
        if row[INITIAL] or row[MEDIAL]:
            require(joining_class(letter) == DUAL_JOINING, "U+%04X: initial form, not dual"
                    % letter)
        if row[FINAL]:
            require(joining_class(letter) in (RIGHT_JOINING, DUAL_JOINING),
                    "U+%04X: final form, joins no letter before it" % letter)
    return rows


def row_text(row):
    return " ".join("%04X" % cp for cp in row)


def expansions(chars, rows, classes):
    """[[Expansion per code point] per range of EXPANSION_RANGES]."""
    tables = []
    for first, last in EXPANSION_RANGES:
        table = []
        for cp in range(first, last + 1):
            ch = chars.get(cp)
            # The base form takes a presentation form for a neighbour without asking whether
            # it is passed over: none is a mark.
            require(ch is None or ch.category not in ("Mn", "Me"),
                    "U+%04X is a mark" % cp)
            units = list(ch.decomposition) if ch is not None and ch.decomposition else []
            tag = ch.tag if units else None
            form = FORM_OF_TAG.get(tag, NO_FORM)
            require(len(units) <= 2, "U+%04X expands to more than two units" % cp)
            require(all(u == 0x0020 or 0x0600 <= u <= 0x06FF for u in units),
                    "U+%04X expands outside U+0600..U+06FF" % cp)
            # The base form takes every unit of an expansion outside the class table for
            # non-joining: U+0020 and U+0621 are the only ones.
            require(all(u in (0x0020, 0x0621) or joining.FIRST <= u <= joining.LAST
                        for u in units), "U+%04X expands to a unit outside the table" % cp)
            require(not units or tag in FORM_OF_TAG, "U+%04X: tag %s" % (cp, tag))
            # The base form reads the class of an expansion's first unit as a neighbour.
            require(not units or not joining.FIRST <= units[0] <= joining.LAST
                    or classes[units[0] - joining.FIRST] != TRANSPARENT,
                    "U+%04X expands to a transparent unit first" % cp)
            # The base form relies on it: a form that expands to one letter is the form that
            # shaping writes for that letter in its form class.
            if len(units) == 1:
                require(rows.get(units[0], [0] * 4)[form] == cp,
                        "U+%04X is not in the row of U+%04X" % (cp, units[0]))
            table.append(Expansion(units, form))
        tables.append(table)
    for cp, units in STATED_EXPANSIONS.items():
        found = [table[cp - first] for table, (first, last) in zip(tables, EXPANSION_RANGES)
                 if first <= cp <= last]
        require(found and found[0].units == units, "U+%04X: expansion %s, stated %s"
                % (cp, found and row_text(found[0].units), row_text(units)))
    return tables
