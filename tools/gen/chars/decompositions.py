"""Decompositions: the full canonical and compatibility decompositions, in UTF-16, each kind
as an index per code point into a list of strings in one pool of units, with the combining
class of the character that starts at each unit of the pool."""

from chars.emit import Family, Source, TwoStage
from chars.ucd import CODE_SPACE, HANGUL_COUNT, HANGUL_FIRST, UNICODE_DATA, hangul_parts
from generator_frame import format_numbers, require

def full_decomposition(chars, cp, compatibility, memo):
    key = (cp, compatibility)
    if key in memo:
        return memo[key]
    if HANGUL_FIRST <= cp < HANGUL_FIRST + HANGUL_COUNT:
        result = hangul_parts(cp)
    else:
        ch = chars.get(cp)
        if ch is None or ch.decomposition is None or (ch.tag and not compatibility):
            result = [cp]
        else:
            result = []
            for part in ch.decomposition:
                result.extend(full_decomposition(chars, part, compatibility, memo))
    memo[key] = result
    return result


def utf16(points):
    units = []
    for cp in points:
        if cp >= 0x10000:
            cp -= 0x10000
            units += [0xD800 + (cp >> 10), 0xDC00 + (cp & 0x3FF)]
        else:
            units.append(cp)
    return units


MUSICAL_SYMBOLS = list(range(0x1D160, 0x1D165)) + list(range(0x1D1BD, 0x1D1C1))


def decompositions_of(chars):
    """{code point: UTF-16 units} of the canonical and of the compatibility decompositions;
    a compatibility entry only where it differs from the canonical one."""
    memo = {}
    canonical = {}
    compatibility = {}
    for cp in sorted(chars):
        ch = chars[cp]
        if ch.decomposition is None or HANGUL_FIRST <= cp < HANGUL_FIRST + HANGUL_COUNT:
            continue
        canon = full_decomposition(chars, cp, False, memo)
        compat = full_decomposition(chars, cp, True, memo)
        if canon != [cp]:
            canonical[cp] = utf16(canon)
        if compat != canon:
            compatibility[cp] = utf16(compat)
    basic_canonical = [cp for cp in canonical if cp < 0x10000]
    basic_compat = [cp for cp in compatibility if cp < 0x10000]
    require(len(basic_canonical) == 1311, "%d canonical entries" % len(basic_canonical))
    require(len(basic_compat) == 2190, "%d compatibility entries" % len(basic_compat))
    require({(cp - 0x10000) >> 10 for cp in canonical if cp >= 0x10000} == {52, 126},
            "canonical supplementary blocks")
    require({(cp - 0x10000) >> 10 for cp in compatibility if cp >= 0x10000} == {53},
            "compatibility supplementary blocks")
    require(max(len(canonical[cp]) for cp in basic_canonical) == 4, "canonical longest")
    require(max(len(s) for s in compatibility.values()) == 18
            and len(compatibility[0xFDFA]) == 18, "compatibility longest")
    six = sorted(cp for cp, s in canonical.items() if len(s) > 4)
    require(six == MUSICAL_SYMBOLS and all(len(canonical[cp]) == 6 for cp in six),
            "six-unit decompositions: %s" % ["%X" % cp for cp in six])
    rows = {0xC5: [0x41, 0x30A], 0x212B: [0x41, 0x30A], 0x1E69: [0x73, 0x323, 0x307],
            0x958: [0x915, 0x93C], 0x340: [0x300], 0xF900: [0x8C48], 0xF951: [0x96FB]}
    for cp, expected in rows.items():
        require(canonical.get(cp) == expected, "canonical row U+%04X" % cp)
    rows = {0xFB01: [0x66, 0x69], 0x2460: [0x31], 0x1E9B: [0x73, 0x307],
            0x3300: [0x30A2, 0x30CF, 0x309A, 0x30FC, 0x30C8]}
    for cp, expected in rows.items():
        require(compatibility.get(cp) == expected, "compatibility row U+%04X" % cp)
    require(canonical[0x1E9B] == [0x17F, 0x307], "canonical U+1E9B")
    check_canonical_order(chars, canonical, "canonical")
    check_canonical_order(chars, compatibility, "compatibility")
    return canonical, compatibility


def check_canonical_order(chars, table, name):
    """Every stored string lists its marks in canonical order already."""
    ccc = {cp: ch.ccc for cp, ch in chars.items()}
    for cp, units in table.items():
        points = []
        i = 0
        while i < len(units):
            u = units[i]
            if 0xD800 <= u < 0xDC00:
                u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)
                i += 1
            points.append(u)
            i += 1
        for a, b in zip(points, points[1:]):
            require(not (ccc.get(b, 0) and ccc.get(a, 0) > ccc.get(b, 0)),
                    "%s decomposition of U+%04X is not in canonical order" % (name, cp))


def pool_classes(pool, ccc):
    classes = []
    for i, u in enumerate(pool):
        if 0xD800 <= u < 0xDC00:
            u = 0x10000 + ((u - 0xD800) << 10) + (pool[i + 1] - 0xDC00)
        elif 0xDC00 <= u < 0xE000:
            u = 0
        classes.append(ccc[u])
    return classes


def decomposition_tables(name, table):
    """Index per code point into a list of strings in one pool of UTF-16 units."""
    entries = [0] * CODE_SPACE
    offsets = [0]
    pool = []
    strings = {}
    for cp in sorted(table):
        units = tuple(table[cp])
        if units not in strings:
            strings[units] = len(offsets)
            pool.extend(units)
            offsets.append(len(pool))
        entries[cp] = strings[units]
    require(len(offsets) < 0x10000, "too many decomposition strings")
    return TwoStage(name, "uint16_t", entries, 0, 2), offsets, pool


def family(canonical, compatibility, ccc):
    tables = []
    body = ""
    declarations = ""
    longest = ""
    for name, decompositions in (("canonical", canonical), ("compatibility", compatibility)):
        table, offsets, pool = decomposition_tables(name, decompositions)
        tables.append(table)
        body += table.definition() + "\n"
        body += "const uint16_t %s_offsets[%d] = {\n" % (name, len(offsets))
        body += format_numbers(offsets, lambda v: "%d" % v, 12) + "};\n\n"
        body += "const uint16_t %s_pool[%d] = {\n" % (name, len(pool))
        body += format_numbers(pool, lambda v: "0x%04X" % v, 12) + "};\n\n"
        classes = pool_classes(pool, ccc)
        body += "const uint8_t %s_classes[%d] = {\n" % (name, len(classes))
        body += format_numbers(classes, lambda v: "%d" % v, 16) + "};\n\n"
        declarations += "extern const uint16_t %s_offsets[%d];\n" % (name, len(offsets))
        declarations += "extern const uint16_t %s_pool[%d];\n" % (name, len(pool))
        declarations += ("// Combining class of the character that starts at each unit of the "
                         "pool.\nextern const uint8_t %s_classes[%d];\n" % (name, len(pool)))
        longest += "inline constexpr uint32_t %s_longest = %d;\n" % (
            name, max(len(s) for s in decompositions.values()))
    declarations += longest + "\n"
    return Family([Source("decompositions.cpp", [UNICODE_DATA], body)], tables, declarations)
