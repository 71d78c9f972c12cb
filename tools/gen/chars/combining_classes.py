"""Canonical combining classes of the whole code space."""

from chars.emit import Family, Source, TwoStage
from chars.ucd import CODE_SPACE, UNICODE_DATA
from generator_frame import require


def combining_classes(chars):
    """The class of every code point, by code point."""
    ccc = [0] * CODE_SPACE
    for cp, ch in chars.items():
        ccc[cp] = ch.ccc
    require(ccc[0x300] == 230 and ccc[0x316] == 220 and ccc[0x327] == 202 and
            ccc[0x345] == 240 and ccc[0x5B0] == 10 and ccc[0x94D] == 9 and
            ccc[0x3099] == 8 and ccc[0x1D165] == 216, "combining classes")
    require({(cp - 0x10000) >> 10 for cp in range(0x10000, CODE_SPACE) if ccc[cp]} == {52},
            "supplementary combining classes")
    return ccc


def family(ccc):
    table = TwoStage("combining_class", "uint8_t", ccc, 0, 1)
    return Family([Source("combining_classes.cpp", [UNICODE_DATA], table.definition())], [table])
