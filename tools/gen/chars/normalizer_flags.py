"""The normaliser's quick-check data: the form-C flag of each code point (3 never in form C,
2 may compose with the character before it, 1 any other combining mark, 0 the rest) and the
quick flags of each basic-plane unit, with the ranges of the units that each form copies
unchanged that the normaliser tests many at a time."""

from chars.emit import Family, Source, TwoStage
from chars.ucd import (CODE_SPACE, HANGUL_COUNT, HANGUL_FIRST, L_COUNT, L_FIRST, NORM_PROPS,
                       T_BASE, T_COUNT, UNICODE_DATA, V_COUNT, V_FIRST, hangul_parts)
from generator_frame import format_numbers, require

QUICK_COPY_D, QUICK_COPY_KD, QUICK_COPY_C, QUICK_COPY_KC, QUICK_STABLE = 1, 2, 4, 8, 16
QUICK_MARK_D, QUICK_MARK_KD = 32, 64
COPY_FLAGS = (QUICK_COPY_D, QUICK_COPY_KD, QUICK_COPY_C, QUICK_COPY_KC)
FORM_NAMES = ("d", "kd", "c", "kc")
STABLE_LONGEST = 4

# The scripts most text comes in bulk in: Latin-1, the CJK symbols and kana, the CJK
# ideographs and the Hangul syllables; the decomposing forms write syllables as conjoining
# jamo. A run of copied units that holds RANGE_SHARE code points of them becomes a range
# the normaliser tests many units at a time; each range costs every such test a step.
BULK_SCRIPTS = ((0x0000, 0x00FF), (0x3000, 0x30FF), (0x4E00, 0x9FFF), (0xAC00, 0xD7A3))
JAMO = (0x1100, 0x11FF)
RANGE_SHARE = 32
RANGES_MOST = 6


def form_c_flags(chars, norm):
    no = norm["NFC_NO"] | norm["Comp_Ex"]
    maybe = norm["NFC_MAYBE"]
    flags = {}
    for cp in set(chars) | no | maybe:
        ch = chars.get(cp)
        if cp in no:
            flags[cp] = 3
        elif cp in maybe:
            flags[cp] = 2
        elif ch is not None and ch.ccc != 0:
            flags[cp] = 1
    for cp, f in ((0x300, 2), (0x308, 2), (0x327, 2), (0x1161, 2), (0x11A8, 2), (0x9BE, 2),
                  (0xCD5, 2), (0x3099, 2), (0x309A, 2), (0x340, 3), (0x374, 3), (0x958, 3),
                  (0x95F, 3), (0x316, 1), (0xE9, 0), (0x41, 0)):
        require(flags.get(cp, 0) == f, "form-C flag of U+%04X" % cp)
    blocks = {(cp - 0x10000) >> 10 for cp in flags if cp >= 0x10000}
    require(blocks == {52, 126}, "form-C supplementary blocks %s" % sorted(blocks))
    return flags


def one_pass_composition(units, ccc, pairs):
    """The composing normaliser's handling of one decomposed character on an empty output."""
    def compose(a, b):
        if (a, b) in pairs:
            return pairs[(a, b)]
        if L_FIRST <= a < L_FIRST + L_COUNT and V_FIRST <= b < V_FIRST + V_COUNT:
            return HANGUL_FIRST + ((a - L_FIRST) * V_COUNT + (b - V_FIRST)) * T_COUNT
        if HANGUL_FIRST <= a < HANGUL_FIRST + HANGUL_COUNT and \
                (a - HANGUL_FIRST) % T_COUNT == 0 and T_BASE < b < T_BASE + T_COUNT:
            return a + b - T_BASE
        return 0

    def tail(out):
        starter = max((i for i, u in enumerate(out) if ccc[u] == 0), default=None)
        if starter is None or starter == len(out) - 1:
            return out
        composite = out[starter]
        kept = []
        for u in out[starter + 1:]:
            if not kept or ccc[kept[-1]] < ccc[u]:
                combined = compose(composite, u)
                if combined:
                    composite = combined
                    continue
            kept.append(u)
        return out[:starter] + [composite] + kept

    out = []
    for u in units:
        if ccc[u]:
            position = len(out)
            while position > 0 and ccc[out[position - 1]] > ccc[u]:
                position -= 1
            out.insert(position, u)
            continue
        if out:
            if ccc[out[-1]] == 0:
                combined = compose(out[-1], u)
                if combined:
                    out[-1] = combined
                    continue
            else:
                out = tail(out)
        out.append(u)
    return tail(out)


def normalizer_quick_flags(ccc, canonical, compatibility, pairs):
    """Per basic-plane unit: may the normaliser of each form copy it unchanged?

    A unit is copied by a decomposing form when it has class 0 and no decomposition for the
    form. The composing forms also need it not to combine with the unit before it; and they
    copy a stable unit: it has class 0, a decomposition whose first character has class 0
    and combines with nothing before it, and the one-pass composition of that decomposition
    gives the unit back, so that when a copied unit (or the end) follows, the normaliser's
    result is the unit itself."""
    seconds = {b for _, b in pairs}

    def is_second(cp):
        return cp in seconds or V_FIRST <= cp < V_FIRST + V_COUNT or \
            T_BASE < cp < T_BASE + T_COUNT

    quick = [0] * 0x10000
    stable_count = 0
    for cp in range(0x10000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        if ccc[cp]:
            # A mark with no decomposition stays as it is where it follows a class not
            # above its own.
            if cp not in canonical:
                quick[cp] = QUICK_MARK_D | (0 if cp in compatibility else QUICK_MARK_KD)
            continue
        hangul = HANGUL_FIRST <= cp < HANGUL_FIRST + HANGUL_COUNT
        decomposition = hangul_parts(cp) if hangul else canonical.get(cp)
        q = 0
        if decomposition is None:
            q |= QUICK_COPY_D
            if cp not in compatibility:
                q |= QUICK_COPY_KD
            if not is_second(cp):
                q |= QUICK_COPY_C
                if cp not in compatibility:
                    q |= QUICK_COPY_KC
        elif (not is_second(cp) and len(decomposition) <= STABLE_LONGEST
              and all(u < 0x10000 for u in decomposition)
              and ccc[decomposition[0]] == 0 and not is_second(decomposition[0])
              and one_pass_composition(decomposition, ccc, pairs) == [cp]):
            q |= QUICK_STABLE | QUICK_COPY_C
            if cp not in compatibility:
                q |= QUICK_COPY_KC
            stable_count += 1
        quick[cp] = q
    require(stable_count > 11172 + 800, "%d stable units" % stable_count)
    for cp in (0xE9, 0xC5, 0x304C, 0xAC00, 0xAC01, 0x1E69):
        require(quick[cp] & QUICK_STABLE, "U+%04X must be stable" % cp)
    for cp in (0x958, 0x212B, 0x340, 0xF900, 0x300, 0x1161, 0x11A8, 0x3099):
        require(not quick[cp] & (QUICK_STABLE | QUICK_COPY_C), "U+%04X is not copied" % cp)
    for cp in (0x300, 0x316, 0x327, 0x5B0, 0x3099):
        require(quick[cp] & QUICK_MARK_D and quick[cp] & QUICK_MARK_KD, "U+%04X is a mark" % cp)
    for cp in (0x340, 0x344, 0xF73, 0x41, 0x1161):
        require(not quick[cp] & (QUICK_MARK_D | QUICK_MARK_KD), "U+%04X is no mark" % cp)
    # The composing forms put the conjoining vowels and trailing consonants by rule alone.
    jamo = list(range(V_FIRST, V_FIRST + V_COUNT)) + list(range(T_BASE + 1, T_BASE + T_COUNT))
    for cp in jamo:
        require(ccc[cp] == 0 and cp not in canonical and cp not in compatibility,
                "U+%04X is a plain jamo" % cp)
    require(not any(L_FIRST <= a < L_FIRST + L_COUNT or HANGUL_FIRST <= a < HANGUL_FIRST +
                    HANGUL_COUNT for a, _ in pairs), "a table pair begins with Hangul")
    return quick


def runs_of(flags):
    """(first, last) of each run of true values."""
    runs = []
    start = None
    for index, flag in enumerate(flags + [False]):
        if flag and start is None:
            start = index
        elif not flag and start is not None:
            runs.append((start, index - 1))
            start = None
    return runs


def longest_run(flags):
    """First and last index of the longest run of true values (the first such run)."""
    return max(runs_of(flags), key=lambda run: run[1] - run[0], default=(0, -1))


def copy_ranges(quick, bit, scripts):
    """The runs of units with the copy flag `bit` that hold RANGE_SHARE code points of the
    scripts; the first begins at U+0000 (below it every unit is copied)."""
    def share(run):
        return sum(max(0, min(run[1], last) - max(run[0], first) + 1)
                   for first, last in scripts)
    ranges = [run for run in runs_of([bool(quick[cp] & bit) for cp in range(0x10000)])
              if share(run) >= RANGE_SHARE]
    require(ranges and ranges[0][0] == 0, "copy ranges of flag %d begin at 0" % bit)
    require(len(ranges) <= RANGES_MOST, "%d copy ranges of flag %d" % (len(ranges), bit))
    return ranges


def range_array(name, ranges):
    return "inline constexpr UnitRange %s[] = {\n%s};\n" % (
        name, format_numbers(ranges, lambda run: "{0x%04X, 0x%04X}" % run, 4))


def family(inputs, ccc, canonical, compatibility, pairs):
    flags = form_c_flags(inputs.chars, inputs.norm)
    flag_values = [0] * CODE_SPACE
    for cp, f in flags.items():
        flag_values[cp] = f
    flags_t = TwoStage("form_c", "uint8_t", flag_values, 0, 1)
    quick = normalizer_quick_flags(ccc, canonical, compatibility, pairs)
    quick_t = TwoStage("quick", "uint8_t", quick, 0, 1)
    decomposing = (QUICK_COPY_D, QUICK_COPY_KD)
    ranges = [copy_ranges(quick, bit, BULK_SCRIPTS + ((JAMO,) if bit in decomposing else ()))
              for bit in COPY_FLAGS]
    plain_last = min(r[0][1] for r in ranges)
    require(not any(quick[cp] & QUICK_STABLE for cp in range(plain_last + 1)),
            "plain units are never stable")
    marks = [longest_run([bool(quick[cp] & bit) for cp in range(0x10000)])
             for bit in (QUICK_MARK_D, QUICK_MARK_KD)]
    form_c_floor = min(cp for cp in flags if flags[cp])
    form_c_span = longest_run([flags.get(cp, 0) == 0 and not 0xD800 <= cp <= 0xDFFF
                               for cp in range(0x10000)])
    declarations = (
        "// Normaliser quick flags of a basic-plane unit: copied as it is by form D, KD,\n"
        "// C, KC; a stable unit decomposes but composes back when a copied unit or the\n"
        "// end follows it; a mark that form D, KD leaves as it is after a class not\n"
        "// above its own.\n"
        "inline constexpr uint8_t quick_copy_d = %d;\n"
        "inline constexpr uint8_t quick_copy_kd = %d;\n"
        "inline constexpr uint8_t quick_copy_c = %d;\n"
        "inline constexpr uint8_t quick_copy_kc = %d;\n"
        "inline constexpr uint8_t quick_stable = %d;\n"
        "inline constexpr uint8_t quick_mark_d = %d;\n"
        "inline constexpr uint8_t quick_mark_kd = %d;\n"
        "inline constexpr uint32_t stable_longest = %d;  // units of a stable decomposition\n"
        "struct UnitRange {\n"
        "  uint16_t first;\n"
        "  uint16_t last;\n"
        "};\n"
        "// The runs of units with the copy flag of a form that hold at least %d code points of\n"
        "// the scripts text comes in bulk in (Latin-1, CJK symbols and kana, CJK ideographs,\n"
        "// Hangul syllables, and for forms D and KD the conjoining jamo); the first begins\n"
        "// at U+0000.\n"
        "%s%s%s%s"
        "// Every form copies every unit up to this one, none of which decomposes.\n"
        "inline constexpr uint16_t plain_last = 0x%04X;\n"
        "// The longest run of the marks of form D, KD.\n"
        "inline constexpr UnitRange mark_range_d = {0x%04X, 0x%04X};\n"
        "inline constexpr UnitRange mark_range_kd = {0x%04X, 0x%04X};\n"
        "// Every unit below this one has form-C flag 0, as has every unit of the span.\n"
        "inline constexpr uint16_t form_c_floor = 0x%04X;\n"
        "inline constexpr uint16_t form_c_span_first = 0x%04X, form_c_span_last = 0x%04X;\n\n"
        % (COPY_FLAGS + (QUICK_STABLE, QUICK_MARK_D, QUICK_MARK_KD, STABLE_LONGEST, RANGE_SHARE)
           + tuple(range_array("copy_ranges_" + name, r) for name, r in zip(FORM_NAMES, ranges))
           + (plain_last,) + sum(marks, ()) + (form_c_floor,) + form_c_span))
    origin = [UNICODE_DATA, NORM_PROPS]
    return Family([Source("form_c_flags.cpp", origin, flags_t.definition()),
                   Source("normalizer_quick.cpp", origin, quick_t.definition())],
                  [flags_t, quick_t], declarations)
