"""The joining class of each unit U+0622..U+06FC seen as a neighbour, from the joining types of
ArabicShaping.txt, checked against the class table the shaper is built on."""

import os

from generator_frame import GenerationError, require

ARABIC_SHAPING = "ucd/3.1.0/ArabicShaping.txt"

FIRST, LAST = 0x0622, 0x06FC
NON_JOINING, RIGHT_JOINING, LEFT_JOINING, DUAL_JOINING, JOIN_CAUSING, TRANSPARENT = range(6)
CLASS_OF_TYPE = {"U": NON_JOINING, "R": RIGHT_JOINING, "L": LEFT_JOINING, "D": DUAL_JOINING,
                 "C": JOIN_CAUSING, "T": TRANSPARENT}
# The file lists the letters; a character it leaves out is transparent when it is a mark or a
# format control, non-joining otherwise (the rule the database gives for unlisted characters).
UNLISTED_TRANSPARENT_CATEGORIES = ("Mn", "Me", "Cf")

# The class table, as ranges "first[..last] class".
CLASS_TABLE = """
0622..0625 1; 0626 3; 0627 1; 0628 3; 0629 1; 062A..062E 3; 062F..0632 1; 0633..063A 3;
063B..063F 0; 0640 4; 0641..0647 3; 0648 1; 0649..064A 3; 064B..0655 5; 0656..066F 0; 0670 5;
0671..0673 1; 0674 0; 0675..0677 1; 0678..0687 3; 0688..0699 1; 069A..06BF 3; 06C0 1; 06C1 3;
06C2..06CB 1; 06CC 3; 06CD 1; 06CE 3; 06CF 1; 06D0..06D1 3; 06D2..06D3 1; 06D4..06D5 0;
06D6..06DC 5; 06DD..06DE 0; 06DF..06E4 5; 06E5..06E6 0; 06E7..06E8 5; 06E9 0; 06EA..06ED 5;
06EE..06F9 0; 06FA..06FC 3
"""

# Where the class table departs from the data, each with its reason.
EXCEPTIONS = {
    # END OF AYAH: an enclosing mark, so transparent by the rule for unlisted characters; the
    # table makes it non-joining, so that the letters on either side of a verse number do not
    # join through it.
    0x06DD: NON_JOINING,
    # START OF RUB EL HIZB: an enclosing mark like END OF AYAH, non-joining for the same reason.
    0x06DE: NON_JOINING,
}


def parse_ranges(text):
    """{code point: value} of a text of "first[..last] value" items separated by ';'."""
    values = {}
    for item in text.replace("\n", " ").split(";"):
        span, value = item.split()
        first, _, last = span.partition("..")
        for cp in range(int(first, 16), int(last or first, 16) + 1):
            require(cp not in values, "U+%04X stated twice" % cp)
            values[cp] = int(value)
    return values


def read_joining_types(data):
    """{code point: joining type letter} of ArabicShaping.txt."""
    types = {}
    with open(os.path.join(data, ARABIC_SHAPING), encoding="utf-8") as handle:
        for line in handle:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [field.strip() for field in line.split(";")]
            require(len(fields) == 4, "bad ArabicShaping line: " + line)
            require(fields[2] in CLASS_OF_TYPE, "unknown joining type: " + line)
            types[int(fields[0], 16)] = fields[2]
    return types


def class_from_data(cp, types, chars):
    if cp in types:
        return CLASS_OF_TYPE[types[cp]]
    ch = chars.get(cp)
    if ch is not None and ch.category in UNLISTED_TRANSPARENT_CATEGORIES:
        return TRANSPARENT
    return NON_JOINING


def joining_classes(data, chars):
    """The classes of U+0622..U+06FC: the data's wherever it agrees with the class table, the
    exceptions where it does not. Stops on any other difference and on an exception the data
    no longer needs."""
    stated = parse_ranges(CLASS_TABLE)
    require(sorted(stated) == list(range(FIRST, LAST + 1)),
            "the class table does not cover U+%04X..U+%04X once" % (FIRST, LAST))
    types = read_joining_types(data)
    classes = []
    for cp in range(FIRST, LAST + 1):
        derived = class_from_data(cp, types, chars)
        if cp in EXCEPTIONS:
            require(derived != EXCEPTIONS[cp], "U+%04X: exception no longer needed" % cp)
            derived = EXCEPTIONS[cp]
        if derived != stated[cp]:
            raise GenerationError("U+%04X: class %d from the data, %d in the table"
                                  % (cp, derived, stated[cp]))
        classes.append(derived)
    require(LEFT_JOINING not in classes, "a unit is left-joining")
    return classes
