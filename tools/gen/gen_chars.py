#!/usr/bin/env python3
"""Generate the built-in character tables of the chars layer from the Unicode 3.1 data.

Usage: python3 tools/gen/gen_chars.py --data data/upstream --out src/chars/generated

Reads (relative to the data folder):
  ucd/3.1.0/UnicodeData.txt, ucd/3.1.0/PropList.txt, ucd/3.1.0/DerivedCoreProperties.txt,
  ucd/3.1.0/DerivedNormalizationProperties.txt, ucd/3.0.1/PropList.txt, ucd/3.0.0/PropList.txt
once and hands them to the table families, a module each in tools/gen/chars/ (property
words, case tables, numeric values, compatibility-zone fold, combining classes,
decompositions, compositions, form-C and normaliser quick flags, Soundex). It writes the C++
sources of constant data of every family and char_tables.h, which declares them all, each
file naming its inputs in its first line. Every table is a two-stage table: an index by
the high bits of the code point gives a block number, the block holds the values for the
low bits; identical blocks are stored once. The generator checks the stated figures of the
data (decomposition counts, composition pairs, telling property words, ...) and stops with
an error when one does not hold, so a wrong table never reaches the build.
"""

import sys

from chars import (case, combining_classes, compositions, czone_fold, decompositions, emit,
                   normalizer_flags, numeric, property_words, soundex, ucd)
from generator_frame import run

GENERATOR = "tools/gen/gen_chars.py"


def generate(data):
    inputs = ucd.read_inputs(data)
    ccc = combining_classes.combining_classes(inputs.chars)
    canonical, compatibility = decompositions.decompositions_of(inputs.chars)
    pairs = compositions.composition_pairs(inputs.chars, inputs.norm["Comp_Ex"])
    families = [
        property_words.family(inputs),
        case.family(inputs.chars),
        numeric.family(inputs.chars),
        czone_fold.family(inputs.chars),
        combining_classes.family(ccc),
        decompositions.family(canonical, compatibility, ccc),
        compositions.family(pairs),
        normalizer_flags.family(inputs, ccc, canonical, compatibility, pairs),
        soundex.family(),
    ]
    return emit.generated_files(GENERATOR, families, "char_tables.h", ucd.ALL_INPUTS)


def main():
    return run(__doc__.splitlines()[0], GENERATOR, generate)


if __name__ == "__main__":
    sys.exit(main())
