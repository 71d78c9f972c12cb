"""Reading the Unicode Character Database files the character tables are made from, and the
Hangul syllables, which the data gives as a rule instead of one by one."""

import collections
import os
import re

from generator_frame import require

UNICODE_DATA = "ucd/3.1.0/UnicodeData.txt"
PROP_LIST = "ucd/3.1.0/PropList.txt"
CORE_PROPS = "ucd/3.1.0/DerivedCoreProperties.txt"
NORM_PROPS = "ucd/3.1.0/DerivedNormalizationProperties.txt"
OLD_PROP_LIST = "ucd/3.0.1/PropList.txt"
OLDER_PROP_LIST = "ucd/3.0.0/PropList.txt"
ALL_INPUTS = [UNICODE_DATA, PROP_LIST, CORE_PROPS, NORM_PROPS, OLD_PROP_LIST, OLDER_PROP_LIST]

CODE_SPACE = 0x110000
HANGUL_FIRST, HANGUL_COUNT = 0xAC00, 11172
L_FIRST, V_FIRST, T_BASE = 0x1100, 0x1161, 0x11A7
L_COUNT, V_COUNT, T_COUNT = 19, 21, 28

# chars: {code point: Character} of UnicodeData.txt; props, core, norm: {property: set of
# code points} of PropList.txt, DerivedCoreProperties.txt, DerivedNormalizationProperties.txt;
# non_break, delimiters: the sets of the 3.0.1 and 3.0.0 property dumps.
Inputs = collections.namedtuple("Inputs", "chars props core norm non_break delimiters")


def read_inputs(data):
    """Reads every input below the data folder once."""
    return Inputs(chars=read_unicode_data(data),
                  props=read_property_file(data, PROP_LIST),
                  core=read_property_file(data, CORE_PROPS),
                  norm=read_property_file(data, NORM_PROPS),
                  non_break=read_old_property_list(data, OLD_PROP_LIST, 0x00400000),
                  delimiters=read_old_property_list(data, OLDER_PROP_LIST, 0x00800000))


def read_lines(data, relative):
    with open(os.path.join(data, relative), encoding="utf-8") as handle:
        return handle.read().splitlines()


class Character:
    __slots__ = ("category", "ccc", "bidi", "decomposition", "tag", "numeric", "upper", "lower")


def read_unicode_data(data):
    chars = {}
    pending_first = None
    for line in read_lines(data, UNICODE_DATA):
        if not line.strip():
            continue
        fields = line.split(";")
        require(len(fields) == 15, "bad UnicodeData line: " + line)
        cp = int(fields[0], 16)
        ch = Character()
        ch.category = fields[2]
        ch.ccc = int(fields[3])
        ch.bidi = fields[4]
        ch.tag = None
        ch.decomposition = None
        if fields[5]:
            parts = fields[5].split()
            if parts[0].startswith("<"):
                ch.tag = parts[0]
                parts = parts[1:]
            ch.decomposition = [int(p, 16) for p in parts]
        ch.numeric = fields[8] or None
        ch.upper = int(fields[12], 16) if fields[12] else None
        ch.lower = int(fields[13], 16) if fields[13] else None
        name = fields[1]
        if name.endswith(", First>"):
            pending_first = (cp, ch)
            continue
        if name.endswith(", Last>"):
            require(pending_first is not None, "range end without start at %04X" % cp)
            first, first_ch = pending_first
            for code in range(first, cp + 1):
                chars[code] = first_ch
            pending_first = None
            continue
        chars[cp] = ch
    return chars


def parse_range(text):
    text = text.strip()
    if ".." in text:
        a, b = text.split("..")
        return int(a, 16), int(b, 16)
    return int(text, 16), int(text, 16)


def read_property_file(data, relative):
    """New-format property file: 'range ; Property # comment'. Returns {name: set}."""
    props = {}
    for line in read_lines(data, relative):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = [f.strip() for f in line.split(";")]
        if len(fields) < 2:
            continue
        first, last = parse_range(fields[0])
        props.setdefault(fields[1], set()).update(range(first, last + 1))
    return props


def read_old_property_list(data, relative, mask):
    """Old-format dump: the code points of the section 'Property dump for: 0xMASK (...)'."""
    points = set()
    in_section = False
    found = False
    header = re.compile(r"^Property dump for: 0x([0-9A-Fa-f]{8})")
    for line in read_lines(data, relative):
        match = header.match(line)
        if match:
            in_section = int(match.group(1), 16) == mask
            found = found or in_section
            continue
        if not in_section or not line.strip() or line.startswith("*"):
            continue
        first, last = parse_range(line.split("(")[0])
        points.update(range(first, last + 1))
    require(found, "section 0x%08X missing in %s" % (mask, relative))
    return points



def hangul_parts(cp):
    index = cp - HANGUL_FIRST
    parts = [L_FIRST + index // (V_COUNT * T_COUNT),
             V_FIRST + (index % (V_COUNT * T_COUNT)) // T_COUNT]
    if index % T_COUNT:
        parts.append(T_BASE + index % T_COUNT)
    return parts
