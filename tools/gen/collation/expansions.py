"""The default expansion list: the weights of every single-character entry with two or more
elements, sorted by character. Each element is packed as a plain weight: the variable flag
is dropped and only the low 8 bits of the secondary are kept."""

import collections

from collation.pages import EXPANSION_SLOT, TYPE_PLAIN, pack
from generator_frame import require

EXPANSION_COUNT = 1007
FIRST, LAST = 0x00BC, 0xFEFC
MIN_WEIGHTS, MAX_WEIGHTS = 2, 18
LONGEST = [0xFDFA]  # the only characters with MAX_WEIGHTS weights
STATED_EXPANSIONS = {
    0x00BC: [0x0858041E, 0x0291041E, 0x085B041E],
    0x00DF: [0x09F30A84, 0x09F30404],
    0x0153: [0x09970A84, 0x08B10404],
    0x2026: [0x02410404] * 3,
}

# One entry: the character and its weight words.
Expansion = collections.namedtuple("Expansion", "character weights")


def default_expansions(table, pages):
    """[Expansion] sorted by character, checked against the stated figures and against the
    pages, where exactly these characters hold the expansion slot."""
    expansions = [Expansion(code_point, [pack(element, TYPE_PLAIN) for element in elements])
                  for code_point, elements in sorted(table.singles.items())
                  if len(elements) >= 2]
    require(len(expansions) == EXPANSION_COUNT, "%d expansions" % len(expansions))
    require((expansions[0].character, expansions[-1].character) == (FIRST, LAST),
            "expansions run U+%04X..U+%04X" % (expansions[0].character,
                                              expansions[-1].character))
    counts = [len(entry.weights) for entry in expansions]
    require((min(counts), max(counts)) == (MIN_WEIGHTS, MAX_WEIGHTS),
            "expansions hold %d..%d weights" % (min(counts), max(counts)))
    longest = [entry.character for entry in expansions if len(entry.weights) == MAX_WEIGHTS]
    require(longest == LONGEST, "longest expansions %s" % ["%04X" % c for c in longest])
    by_character = {entry.character: entry.weights for entry in expansions}
    for character, weights in STATED_EXPANSIONS.items():
        require(by_character.get(character) == weights, "expansion of U+%04X" % character)
    slotted = sorted(high << 8 | page.first + index for high, page in pages.items()
                     for index, weight in enumerate(page.weights) if weight == EXPANSION_SLOT)
    require(slotted == [entry.character for entry in expansions],
            "the expansion slots are not the expanded characters")
    return expansions
