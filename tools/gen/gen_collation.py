#!/usr/bin/env python3
"""Generate the default collation data of the collate layer from the UCA 3.0.1 default table.

Usage: python3 tools/gen/gen_collation.py --data data/upstream --out src/collate/generated

Reads (relative to the data folder) uca/3.0.1/allkeys.txt, the default table, and
ucd/3.1.0/UnicodeData.txt, whose assignments and decompositions the checks use. It packs the
table's single-character entries into the default pages, one weight word each with the
table's own weights (tools/gen/collation/pages.py gives the rules of the slot types), and its
multi-element entries into the default expansion list; it writes the default contraction list
and the combining-sequence table as the collation gives them, after checking them against the
table, the tailored pages of the built-in collations and, for the default and each tailored
page table, the flat pages that give a unit's weight in one step
(tools/gen/collation/flat_pages.py). Each C++ source names its inputs in its first line;
collation_tables.h declares them all. The generator checks every stated
figure (pages and their ranges, slots, slot types, expansions, stated weights) and stops with
an error when one does not hold, so a wrong table never reaches the build.
"""

import sys

from chars.ucd import UNICODE_DATA, read_unicode_data
from collation import (combining_sequences, contractions, emit, expansions, flat_pages, pages, uca,
                       variants)
from generator_frame import run

GENERATOR = "tools/gen/gen_collation.py"
INPUTS = [uca.ALLKEYS, UNICODE_DATA]
ORIGINS = {
    "default_pages.cpp": [uca.ALLKEYS],
    "default_expansions.cpp": [uca.ALLKEYS],
    "default_contractions.cpp": ["its fixed default contraction list"],
    "combining_sequences.cpp": ["its fixed combining-sequence table"],
    "page_variants.cpp": [uca.ALLKEYS, "its fixed tailorings"],
    "flat_pages.cpp": [uca.ALLKEYS, "its fixed tailorings"],
}


def generate(data):
    table = uca.read_table(data)
    chars = read_unicode_data(data)
    default_pages = pages.default_pages(table, set(chars))
    default_contractions = contractions.default_contractions(table, default_pages)
    variant_pages = variants.variant_pages(table, default_pages)
    flat_tables = flat_pages.page_tables(variant_pages)
    return emit.generated_files(
        GENERATOR, INPUTS, ORIGINS, default_pages,
        expansions.default_expansions(table, default_pages), default_contractions,
        combining_sequences.combining_sequences(table, chars), variant_pages,
        flat_pages.flat_default_pages(default_pages), flat_tables,
        flat_pages.mark_contractions_end(default_pages, variant_pages, default_contractions,
                                         flat_tables))


def main():
    return run(__doc__.splitlines()[0], GENERATOR, generate)


if __name__ == "__main__":
    sys.exit(main())
