"""Reading the UCA default table allkeys.txt: its single-character entries, its contractions
and its @rearrange characters, each entry's collation elements as they stand in the file."""

import collections
import os
import re

from generator_frame import require

ALLKEYS = "uca/3.0.1/allkeys.txt"
VERSION = "3.0.1d9"

# One collation element: whether it is variable ("*"), and its three weights (the fourth,
# which the packing does not use, is dropped).
Element = collections.namedtuple("Element", "variable primary secondary tertiary")

# singles: {code point: [Element]}; contractions: {(code points): [Element]}, in file order;
# rearranged: the code points of the @rearrange lines.
Table = collections.namedtuple("Table", "singles contractions rearranged")

ELEMENT = re.compile(r"\[([.*])([0-9A-F]{4})\.([0-9A-F]{4})\.([0-9A-F]{4})\.[0-9A-F]{4,5}\]")
CODE_POINT = re.compile(r"^[0-9A-F]{4}$")


def read_table(data):
    path = os.path.join(data, ALLKEYS)
    with open(path, encoding="ascii") as handle:
        lines = handle.read().splitlines()
    singles = {}
    contractions = {}
    rearranged = set()
    version = None
    for number, line in enumerate(lines, 1):
        where = "%s:%d" % (ALLKEYS, number)
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("@version"):
            version = line.split()[1]
            continue
        if line.startswith("@rearrange"):
            rearranged.update(int(text, 16) for text in line.split()[1].split(","))
            continue
        require(";" in line, where + ": no ';'")
        key, rest = line.split(";", 1)
        weights = rest.split("#", 1)[0].strip()
        elements = [Element(m.group(1) == "*", int(m.group(2), 16), int(m.group(3), 16),
                            int(m.group(4), 16)) for m in ELEMENT.finditer(weights)]
        require(elements and "".join(m.group(0) for m in ELEMENT.finditer(weights))
                == weights.replace(" ", ""), where + ": malformed elements")
        units = key.split()
        require(all(CODE_POINT.match(unit) for unit in units), where + ": malformed key")
        code_points = tuple(int(unit, 16) for unit in units)
        if len(code_points) == 1:
            require(code_points[0] not in singles, where + ": entry repeated")
            singles[code_points[0]] = elements
        else:
            require(code_points not in contractions, where + ": contraction repeated")
            contractions[code_points] = elements
    require(version == VERSION, "%s is version %s, not %s" % (ALLKEYS, version, VERSION))
    return Table(singles, contractions, rearranged)
