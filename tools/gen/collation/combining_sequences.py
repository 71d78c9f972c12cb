"""The combining-sequence table, as the collation gives it: a first mark and the one or two
marks after it name a reference mark and an increment of its secondary. Most entries are the
weights of precomposed characters of the default table (a base and two or three marks weigh
the first mark's secondary plus the increment); the others put the same marks in another
order, and one entry is for a private-use character."""

import collections

from generator_frame import require

# first+following marks: reference+increment, sorted by first mark.
COMBINING_SEQUENCES = """
0300+0345: 0300+1
0301+0307: 0301+1
0301+0327: 0327+1
0301+0345: 0301+2
0302+0301: 0302+1
0302+0300: 0302+2
0302+0303: 0302+3
0302+0309: 0302+4
0302+0323: 0323+2
0303+0301: 0303+1
0303+0308: 0303+2
0303+0304: 0303+3
0304+0301: 0304+1
0304+0300: 0304+2
0304+0308: 0304+3
0304+0328: 0328+1
0304+0323: 0323+4
0306+0301: 0306+1
0306+0300: 0306+2
0306+0303: 0306+3
0306+0309: 0306+4
0306+0323: 0323+1
0306+0327: 0327+2
0307+0304: 0307+1
0307+0323: 0323+3
0308+0301: 0308+1
0308+0300: 0308+2
0308+030C: 0308+3
0308+0304: 0308+4
0308+0342: 0308+5
030A+0301: 030A+1
030C+0307: 030C+1
0313+0301: 0313+1
0313+0301+0345: 0313+2
0313+0300: 0313+3
0313+0300+0345: 0313+4
0313+0342: 0313+5
0313+0342+0345: 0313+6
0313+0345: 0313+7
0313+0345+0301: 0313+2
0313+0345+0300: 0313+4
0313+0345+0342: 0313+6
0314+0301: 0314+1
0314+0301+0345: 0314+2
0314+0300: 0314+3
0314+0300+0345: 0314+4
0314+0342: 0314+5
0314+0342+0345: 0314+6
0314+0345: 0314+7
0314+0345+0301: 0314+2
0314+0345+0300: 0314+4
0314+0345+0342: 0314+6
031B+0301: 031B+1
031B+0300: 031B+2
031B+0303: 031B+3
031B+0309: 031B+4
031B+0323: 031B+5
0323+0306: 0323+1
0323+0302: 0323+2
0323+0307: 0323+3
0323+0304: 0323+4
0323+031B: 031B+5
0327+0301: 0327+1
0327+0306: 0327+2
0328+0304: 0328+1
0342+0345: 0342+1
0345+0301: 0301+2
0345+0300: 0300+1
0345+0313+0301: 0313+2
0345+0313+0300: 0313+4
0345+0313+0342: 0313+6
0345+0313: 0313+7
0345+0314+0301: 0314+2
0345+0314+0300: 0314+4
0345+0314+0342: 0314+6
0345+0314: 0314+7
0345+0342: 0342+1
05BC+05C1: 05BC+1
05BC+05C2: 05BC+2
064C+0651: 064C+1
064D+0651: 064D+1
064E+0651: 064E+1
064F+0651: 064F+1
0650+0651: 0650+1
0651+064C: 064C+1
0651+064D: 064D+1
0651+064E: 064E+1
0651+064F: 064F+1
0651+0650: 0650+1
0651+0670: 0651+1
F8F1+0307: F8F1+1
"""
ENTRY_COUNT = 91
FROM_THE_TABLE = 60  # entries that precomposed characters of the table give
PRIVATE_USE = 1  # entries for a private-use first mark
MAX_INCREMENT = 7

# marks: the first mark and the one or two that follow it.
Sequence = collections.namedtuple("Sequence", "marks reference increment")


def parse(text):
    entries = []
    for line in text.strip().splitlines():
        marks, result = line.split(":")
        reference, increment = result.split("+")
        entries.append(Sequence(tuple(int(mark, 16) for mark in marks.split("+")),
                                int(reference, 16), int(increment)))
    return entries


def full_decomposition(code_point, chars):
    character = chars.get(code_point)
    if character is None or character.decomposition is None:
        return [code_point]
    return [part for unit in character.decomposition
            for part in full_decomposition(unit, chars)]


def precomposed_sequences(table, chars):
    """{marks: {(reference, increment)}} that the precomposed characters of the table give:
    a character of one element whose full decomposition (canonical or compatibility) is a
    base and two or three marks without primaries weighs the first mark's secondary plus
    the increment."""
    def is_mark(code_point):
        elements = table.singles.get(code_point)
        return elements is not None and len(elements) == 1 and elements[0].primary == 0
    found = collections.defaultdict(set)
    for code_point, elements in table.singles.items():
        if len(elements) != 1:
            continue
        parts = full_decomposition(code_point, chars)
        marks = tuple(parts[1:])
        if not 2 <= len(marks) <= 3 or not all(is_mark(mark) for mark in marks):
            continue
        increment = elements[0].secondary - table.singles[marks[0]][0].secondary
        found[marks].add((marks[0], increment))
    return found


def combining_sequences(table, chars):
    """[Sequence] as given, checked: in order, and every entry either given by the table's
    precomposed characters, or the same marks as such an entry in another order with its
    reference and increment, or for a private-use mark."""
    entries = parse(COMBINING_SEQUENCES)
    require(len(entries) == ENTRY_COUNT, "%d combining sequences" % len(entries))
    firsts = [entry.marks[0] for entry in entries]
    require(firsts == sorted(firsts), "combining sequences out of order")
    require(all(2 <= len(entry.marks) <= 3 and 1 <= entry.increment <= MAX_INCREMENT
                for entry in entries), "a combining sequence out of bounds")
    precomposed = precomposed_sequences(table, chars)
    for entry in entries:
        require(len(precomposed.get(entry.marks, ())) <= 1, "the precomposed characters of %s"
                " weigh differently" % "+".join("%04X" % mark for mark in entry.marks))
    derived = [entry for entry in entries
               if (entry.reference, entry.increment) in precomposed.get(entry.marks, ())]
    require(len(derived) == FROM_THE_TABLE,
            "%d combining sequences follow from the table" % len(derived))
    require(not any(entry.marks in precomposed for entry in entries if entry not in derived),
            "a combining sequence differs from the table")
    reordered = {(tuple(sorted(entry.marks)), entry.reference, entry.increment)
                 for entry in derived}
    private = [entry for entry in entries if 0xE000 <= entry.marks[0] <= 0xF8FF]
    require(len(private) == PRIVATE_USE, "%d private-use combining sequences" % len(private))
    for entry in entries:
        if entry in derived or entry in private:
            continue
        require((tuple(sorted(entry.marks)), entry.reference, entry.increment) in reordered,
                "combining sequence %s is no other order of the table's"
                % "+".join("%04X" % mark for mark in entry.marks))
    return entries
