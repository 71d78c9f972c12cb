"""The compatibility-zone fold: for each unit of U+FF60..U+FFEE the unit its narrow or wide
form folds to (0 for none), with the sound marks folded to their spacing forms."""

from chars.emit import Family, Source
from chars.ucd import UNICODE_DATA
from generator_frame import format_numbers, require

def czone_fold(chars):
    fold = []
    for cp in range(0xFF60, 0xFFEF):
        ch = chars.get(cp)
        target = 0
        if ch is not None and ch.tag in ("<narrow>", "<wide>") and len(ch.decomposition) == 1:
            target = ch.decomposition[0]
        fold.append(target)
    fold[0xFF9E - 0xFF60] = 0x309B
    fold[0xFF9F - 0xFF60] = 0x309C
    for cp, target in ((0xFF61, 0x3002), (0xFF65, 0x30FB), (0xFF66, 0x30F2),
                       (0xFF6F, 0x30C3), (0xFF70, 0x30FC), (0xFF71, 0x30A2),
                       (0xFF76, 0x30AB), (0xFF8A, 0x30CF), (0xFF9D, 0x30F3),
                       (0xFFA0, 0x3164), (0xFFA1, 0x3131), (0xFFBE, 0x314E),
                       (0xFFC2, 0x314F), (0xFFDC, 0x3163), (0xFFE0, 0xA2), (0xFFE6, 0x20A9),
                       (0xFFE7, 0), (0xFFE8, 0x2502), (0xFFEE, 0x25CB), (0xFF60, 0)):
        require(fold[cp - 0xFF60] == target, "fold row U+%04X" % cp)
    return fold


def family(chars):
    fold = czone_fold(chars)
    body = "const uint16_t czone_fold[%d] = {\n" % len(fold)
    body += format_numbers(fold, lambda v: "0x%04X" % v, 12) + "};\n"
    declarations = ("inline constexpr uint32_t czone_fold_first = 0xFF60;\n"
                    "extern const uint16_t czone_fold[%d];\n\n" % len(fold))
    return Family([Source("czone_fold.cpp", [UNICODE_DATA], body)], declarations=declarations)
