#!/usr/bin/env python3
"""Generate the Arabic shaping tables of the shaping layer from the Unicode 3.1 data.

Usage: python3 tools/gen/gen_shaping.py --data data/upstream --out src/shaping/generated

Reads (relative to the data folder) ucd/3.1.0/ArabicShaping.txt, whose joining types give the
joining classes, and ucd/3.1.0/UnicodeData.txt, whose categories give the transparent
characters and whose compatibility decompositions give the presentation forms of each letter
and the letters of each presentation form. It writes the joining classes, the
presentation-form rows, the expansion tables and the fixed form and joiner tables, all as
constant expressions in shaping_tables.h, which names its inputs in its first line. The
generator checks the data against every stated class, row and expansion (tools/gen/shaping/
holds them, with the exceptions where the tables depart from the data) and the fixed tables
against their rules, and stops with an error when one does not hold, so a wrong table never
reaches the build.
"""

import sys

from chars.ucd import UNICODE_DATA, read_unicode_data
from generator_frame import run
from shaping import emit, forms, joining

GENERATOR = "tools/gen/gen_shaping.py"
INPUTS = [joining.ARABIC_SHAPING, UNICODE_DATA]


def generate(data):
    chars = read_unicode_data(data)
    classes = joining.joining_classes(data, chars)
    rows = forms.presentation_rows(chars, classes)
    return emit.generated_files(GENERATOR, INPUTS, classes, rows,
                                forms.expansions(chars, rows, classes))


def main():
    return run(__doc__.splitlines()[0], GENERATOR, generate)


if __name__ == "__main__":
    sys.exit(main())
