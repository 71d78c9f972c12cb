"""The default contraction list, as the collation gives it: for each first character, its
alternatives in the order they are tried (a longer suffix before its own prefix). It is the
table's contractions without the groups of U+0406 and U+0410, whose first characters stay
contraction starts in the pages and so fall back to their plain weight."""

import collections

from collation.pages import TYPE_CONTRACTION_START, TYPE_PLAIN, pack, weight_at
from generator_frame import require

# first: suffix weight, suffix weight, ... (suffixes as code points, weights as packed).
DEFAULT_CONTRACTIONS = """
0413: 0301 0x0B350408
0415: 0306 0x0B410408
0416: 0308 0x0B4D0408
0417: 0308 0x0B590408
0418: 0306 0x0B750408, 0308 0x0B690408
041A: 0301 0x0BED0408
041E: 0308 0x0BB90408
0423: 0306 0x0BF50408, 0308 0x0BF90408, 030B 0x0BFD0408
0427: 0308 0x0C390408
042B: 0308 0x0C650408
042D: 0308 0x0C790408
0430: 0306 0x0B050402, 0308 0x0B090402
0433: 0301 0x0B350402
0435: 0306 0x0B410402
0436: 0308 0x0B4D0402
0437: 0308 0x0B590402
0438: 0306 0x0B750402, 0308 0x0B690402
043A: 0301 0x0BED0402
043E: 0308 0x0BB90402
0443: 0306 0x0BF50402, 0308 0x0BF90402, 030B 0x0BFD0402
0447: 0308 0x0C390402
044B: 0308 0x0C650402
044D: 0308 0x0C790402
0456: 0308 0x0B710402
0474: 030F 0x0CA90408
0475: 030F 0x0CA90402
04D8: 0308 0x0B110408
04D9: 0308 0x0B110402
04E8: 0308 0x0BC10408
04E9: 0308 0x0BC10402
0627: 0653 0x0D1A0402, 0654 0x0D1B0402, 0655 0x0D1F0402
0648: 0654 0x0D1E0402
064A: 0654 0x0D210402
09C7: 09BE 0x0FA50402, 09D7 0x0FA60402
0B47: 0B56 0x10580402, 0B3E 0x10590402, 0B57 0x105A0402
0B92: 0BD7 0x10690402
0BC6: 0BBE 0x10880402, 0BD7 0x108A0402
0BC7: 0BBE 0x10890402
0C46: 0C56 0x10C90402
0CBF: 0CD5 0x11060402
0CC6: 0CC2 0CD5 0x110F0402, 0CD5 0x110C0402, 0CD6 0x110D0402, 0CC2 0x110E0402
0D46: 0D3E 0x11510402, 0D57 0x11530402
0D47: 0D3E 0x11520402
0DD9: 0DCF 0DCA 0x119E0402, 0DCA 0x119B0402, 0DCF 0x119D0402, 0DDF 0x119F0402
0E4D: 0E32 0x11D50402
0ECD: 0EB2 0x12040402
0F71: 0F72 0x12610402, 0F74 0x12650402, 0F80 0x12630402
0FB2: 0F71 0F80 0x12670402, 0F80 0x12660402
0FB3: 0F71 0F80 0x12690402, 0F80 0x12680402
1025: 102E 0x12960402
"""
GROUP_COUNT = 50
# The table's groups that the list leaves out: first character and suffixes.
LEFT_OUT = {0x0406: {(0x0308,)}, 0x0410: {(0x0306,), (0x0308,)}}

Alternative = collections.namedtuple("Alternative", "suffix weight")
# One group: its first character and its alternatives.
Contraction = collections.namedtuple("Contraction", "first alternatives")


def parse(text):
    groups = []
    for line in text.strip().splitlines():
        first, rest = line.split(":")
        alternatives = []
        for item in rest.split(","):
            fields = item.split()
            alternatives.append(Alternative(tuple(int(unit, 16) for unit in fields[:-1]),
                                            int(fields[-1], 16)))
        groups.append(Contraction(int(first, 16), alternatives))
    return groups


def default_contractions(table, pages):
    """[Contraction] as given, checked against the table's contractions and the pages."""
    groups = parse(DEFAULT_CONTRACTIONS)
    require(len(groups) == GROUP_COUNT, "%d contraction groups" % len(groups))
    firsts = [group.first for group in groups]
    require(firsts == sorted(set(firsts)), "contraction groups out of order")
    given = {(group.first, alternative.suffix, alternative.weight)
             for group in groups for alternative in group.alternatives}
    require(len(given) == sum(len(group.alternatives) for group in groups),
            "a contraction given twice")
    for key, elements in table.contractions.items():
        require(len(elements) == 1, "contraction %s expands" % " ".join("%04X" % c for c in key))
    from_table = {(key[0], key[1:], pack(elements[0], TYPE_PLAIN))
                  for key, elements in table.contractions.items() if key[0] not in LEFT_OUT}
    require(given == from_table, "the contraction list is not the table's")
    for first, suffixes in LEFT_OUT.items():
        require({key[1:] for key in table.contractions if key[0] == first} == suffixes,
                "the table's group of U+%04X" % first)
    for group in groups:
        for index, alternative in enumerate(group.alternatives):
            # An alternative that another one of the group extends is tried after it.
            require(not any(later.suffix[:len(alternative.suffix)] == alternative.suffix
                            for later in group.alternatives[index + 1:]),
                    "U+%04X: a suffix before its extension" % group.first)
    for first in firsts + list(LEFT_OUT):
        require(weight_at(pages, first) >> 13 & 7 == TYPE_CONTRACTION_START,
                "U+%04X is not a contraction start" % first)
    return groups
