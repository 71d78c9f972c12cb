"""The default pages: a weight word for every single-character entry of the default table,
packed with the table's own weights unchanged, on a page for each high byte that has an
entry. A page holds every low byte from its lowest to its highest entry; a code point
between them without an entry has weight 0."""

import collections

from generator_frame import require

TYPE_PLAIN, TYPE_CONTRACTION_START, TYPE_EXPANSION = 0, 1, 2
TYPE_IGNORABLE, TYPE_REORDER, TYPE_VARIANT = 3, 4, 5
EXPANSION_SLOT = TYPE_EXPANSION << 13
IGNORABLE_SLOT = TYPE_IGNORABLE << 13

# The controls U+0000..U+001F all hold the ignorable slot; the table gives U+0009..U+000D
# variable primaries instead, which are ignorable too.
CONTROLS = range(0x0000, 0x0020)

# The figures the packed pages must reproduce.
PAGE_RANGES = ("00:00-FF 01:00-FF 02:00-EE 03:00-F3 04:00-F9 05:31-F4 06:0C-FE 07:00-B0 "
               "09:01-FA 0A:02-EF 0B:01-F2 0C:01-EF 0D:02-F4 0E:01-DD 0F:00-CF 10:00-FB "
               "11:00-F9 12:00-FF 13:00-F4 14:01-FF 15:00-FF 16:00-F0 17:80-E9 18:00-A9 "
               "1E:00-F9 1F:00-FE 20:00-E3 21:00-F3 22:00-F1 23:00-9A 24:00-EA 25:00-F7 "
               "26:00-71 27:01-BE 28:00-FF 2E:80-F3 2F:00-FB 30:00-FE 31:05-B7 32:00-FE "
               "33:00-FE F9:00-FF FA:00-2D FB:00-FF FC:00-FF FD:00-FB FE:20-FF FF:01-FD")
PAGE_COUNT = 48
SLOT_COUNT = 10805
ZERO_SLOTS = 1418
UNASSIGNED_ZERO_SLOTS = 1417  # in-page code points unassigned in Unicode 3.1
OMITTED = 0x02DF  # assigned, but the table has no entry for it
TYPE_COUNTS = {TYPE_PLAIN: 5891, TYPE_IGNORABLE: 1935, TYPE_EXPANSION: 1007, TYPE_VARIANT: 492,
               TYPE_CONTRACTION_START: 52, TYPE_REORDER: 10}
PRIMARIES = (0x0201, 0x9FB1)  # of the table's single-character entries
MAX_TERTIARY = 30

# (first, last, weight): the stated weights of single characters.
STATED_WEIGHTS = [
    (0x0000, 0x001F, 0x00006000), (0x0020, 0x0020, 0x02096402), (0x0030, 0x0030, 0x08570402),
    (0x0041, 0x0041, 0x08610408), (0x0061, 0x0061, 0x08610402),
    (0x0045, 0x0045, 0x08B10408), (0x0065, 0x0065, 0x08B10402),  # the ae list's E, e
    (0x0062, 0x0062, 0x08750402),
    (0x00E1, 0x00E1, 0x08610642), (0x00E0, 0x00E0, 0x086106A2), (0x00E2, 0x00E2, 0x08610782),
    (0x00E4, 0x00E4, 0x086108E2), (0x00E3, 0x00E3, 0x086109C2), (0x00E5, 0x00E5, 0x08610862),
    (0x00E7, 0x00E7, 0x08890AA2), (0x00DF, 0x00DF, 0x00004000), (0x0301, 0x0301, 0x00000642),
    (0x0308, 0x0308, 0x000008E2), (0x0410, 0x0410, 0x0B012408), (0x0430, 0x0430, 0x0B012402),
    (0x0660, 0x0660, 0x0857AB62), (0x0E40, 0x0E40, 0x11DD8402),
    (0x1100, 0x1100, 0x16840402), (0x1161, 0x1161, 0x16E00402), (0x11A8, 0x11A8, 0x17220402),
]
# (code point, primary): stated primaries.
STATED_PRIMARIES = [(0x0063, 0x0889), (0x006F, 0x0997), (0x0074, 0x0A0B), (0x0078, 0x0A4F),
                    (0xF900, 0x8C48)]
# (code points, type): stated slot types.
STATED_TYPES = [
    ((0x309B, 0x309C), TYPE_IGNORABLE),  # variable, with secondaries above 0xFF
    ((0x002D,), TYPE_IGNORABLE),
    ((0x0F93, 0x0F9D, 0x0FA2, 0x0FA7, 0x0FAC, 0x0FB9), TYPE_EXPANSION),  # subjoined letters
    ((0x3099,), TYPE_VARIANT),
    ((0x0E40, 0x0E41, 0x0E42, 0x0E43, 0x0E44, 0x0EC0, 0x0EC1, 0x0EC2, 0x0EC3, 0x0EC4),
     TYPE_REORDER),
]

# A page: the first and last low byte it holds and one weight word for each.
Page = collections.namedtuple("Page", "first last weights")


def pack(element, weight_type):
    """One collation element as a weight word: the table's primary, the low 8 bits of its
    secondary, its tertiary."""
    require(element.tertiary <= MAX_TERTIARY, "tertiary %X above %d" % (element.tertiary,
                                                                        MAX_TERTIARY))
    return (element.primary << 16 | weight_type << 13 | (element.secondary & 0xFF) << 5
            | element.tertiary)


def slot_weight(code_point, elements, contraction_starts, rearranged):
    """The slot of a single-character entry: the first rule that applies gives its type."""
    if len(elements) >= 2:
        return EXPANSION_SLOT
    element = elements[0]
    if code_point in contraction_starts:
        return pack(element, TYPE_CONTRACTION_START)
    if code_point in rearranged:
        return pack(element, TYPE_REORDER)
    if element.variable or (element.primary, element.secondary, element.tertiary) == (0, 0, 0):
        return pack(element, TYPE_IGNORABLE)
    if element.secondary > 0xFF:
        # Bit 8 of the secondary comes back at run time through the marker bit of type 5.
        require(element.secondary <= 0x1FF, "U+%04X: secondary %X" % (code_point,
                                                                      element.secondary))
        return pack(element, TYPE_VARIANT)
    return pack(element, TYPE_PLAIN)


def default_slots(table):
    """{code point: weight word} of every single-character entry."""
    contraction_starts = {key[0] for key in table.contractions}
    slots = {}
    for code_point, elements in table.singles.items():
        require(code_point <= 0xFFFF, "U+%04X is outside the basic plane" % code_point)
        slots[code_point] = slot_weight(code_point, elements, contraction_starts,
                                        table.rearranged)
    for code_point in CONTROLS:
        require(slots[code_point] >> 13 & 7 == TYPE_IGNORABLE,
                "U+%04X is not ignorable in the table" % code_point)
        slots[code_point] = IGNORABLE_SLOT
    return slots


def paged(slots):
    """{high byte: Page} of the slots."""
    low_bytes = collections.defaultdict(list)
    for code_point in slots:
        low_bytes[code_point >> 8].append(code_point & 0xFF)
    pages = {}
    for high, lows in low_bytes.items():
        first, last = min(lows), max(lows)
        pages[high] = Page(first, last, [slots.get(high << 8 | low, 0)
                                         for low in range(first, last + 1)])
    return pages


def weight_at(pages, code_point):
    page = pages.get(code_point >> 8)
    low = code_point & 0xFF
    if page is None or not page.first <= low <= page.last:
        return 0
    return page.weights[low - page.first]


def check_pages(table, pages, assigned):
    """Stops unless the pages reproduce every stated figure and weight; `assigned` holds
    the code points assigned in Unicode 3.1."""
    ranges = " ".join("%02X:%02X-%02X" % (high, page.first, page.last)
                      for high, page in sorted(pages.items()))
    require(ranges == PAGE_RANGES, "page ranges are " + ranges)
    require(len(pages) == PAGE_COUNT, "%d pages" % len(pages))
    weights = [weight for page in pages.values() for weight in page.weights]
    require(len(weights) == SLOT_COUNT, "%d slots" % len(weights))
    zero = [(high << 8 | page.first + index) for high, page in pages.items()
            for index, weight in enumerate(page.weights) if weight == 0]
    require(len(zero) == ZERO_SLOTS, "%d slots hold 0" % len(zero))
    unassigned = [code_point for code_point in zero if code_point not in assigned]
    require(len(unassigned) == UNASSIGNED_ZERO_SLOTS
            and set(zero) - set(unassigned) == {OMITTED},
            "the zero slots are not the unassigned code points and U+%04X" % OMITTED)
    types = collections.Counter(weight >> 13 & 7 for weight in weights if weight != 0)
    require(types == TYPE_COUNTS, "slot types %s" % dict(sorted(types.items())))
    primaries = [element.primary for elements in table.singles.values()
                 for element in elements if element.primary]
    require((min(primaries), max(primaries)) == PRIMARIES,
            "primaries %04X..%04X" % (min(primaries), max(primaries)))
    for first, last, weight in STATED_WEIGHTS:
        for code_point in range(first, last + 1):
            found = weight_at(pages, code_point)
            require(found == weight, "U+%04X weighs %08X, not %08X" % (code_point, found,
                                                                      weight))
    for code_point, primary in STATED_PRIMARIES:
        require(weight_at(pages, code_point) >> 16 == primary,
                "U+%04X: primary not %04X" % (code_point, primary))
    for code_points, weight_type in STATED_TYPES:
        for code_point in code_points:
            require(weight_at(pages, code_point) >> 13 & 7 == weight_type,
                    "U+%04X: type not %d" % (code_point, weight_type))


def default_pages(table, assigned):
    """{high byte: Page} of the default weights, checked."""
    pages = paged(default_slots(table))
    check_pages(table, pages, assigned)
    return pages
