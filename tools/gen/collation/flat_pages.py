"""The flat pages: for the default weights and for each tailored page table, the page weight
of every basic-plane unit at pages[high][low], so that reading a unit's weight takes two loads
and no range check. A high byte without a page (surrogates among them) shares one page of
zeros; a tailored page is the variant page itself, which holds every low byte.

And the bound below which a contraction start needs no look at the contraction list when
the unit after it cannot be absorbed: every default contraction start below it (the Cyrillic
and Arabic ones) takes exactly one following unit, a combining mark, under the default pages
and under every tailored page table. The tailorings' own contraction starts lie below it too;
their collations' own lists decide for them."""

from collation.pages import TYPE_CONTRACTION_START, TYPE_IGNORABLE, weight_at
from generator_frame import require

PAGE_SIZE = 256

# C++ name of each flat page table: the default one and one for each tailored page table,
# with the variant pages (see variants.py) it takes instead of default pages.
TABLES = {
    "default_flat_pages": [],
    "variant_a_flat_pages": ["variant_a_page_0"],
    "variant_b_flat_pages": ["variant_b_page_0"],
    "nordic_flat_pages": ["nordic_page_0"],
    "spanish_flat_pages": ["spanish_page_0"],
    "hungarian_flat_pages": ["hungarian_page_0", "hungarian_page_1"],
}

# The figures the bound must reproduce: the first start whose contractions take a vowel sign
# with a primary (Bengali), and the starts below it (U+0406 and U+0410 among them, which have
# no contraction in the list).
MARK_CONTRACTIONS_END = 0x09C7
STARTS_BELOW = 35


def may_join(weight):
    """Whether a unit of this weight may be absorbed by the unit before it."""
    return weight != 0 and weight >> 16 == 0 and weight >> 13 & 7 != TYPE_IGNORABLE


def takes_one_mark(group, weights):
    """Whether every contraction of a group (None: no contraction) takes one unit that may be
    absorbed, weights(unit) giving a unit's page weight."""
    return group is None or all(len(alternative.suffix) == 1
                                and may_join(weights(alternative.suffix[0]))
                                for alternative in group.alternatives)


def page_tables(variants):
    """{C++ name: {high byte: variant page name}}: the variant pages each flat table takes,
    checked to be whole pages."""
    tables = {}
    for name, variant_names in TABLES.items():
        taken = {}
        for variant in variant_names:
            high, page = variants[variant]
            require((page.first, page.last) == (0, PAGE_SIZE - 1), variant + " is not whole")
            taken[high] = variant
        tables[name] = taken
    return tables


def flat_default_pages(pages):
    """{high byte: [256 weights]} of every default page."""
    flat = {}
    for high, page in pages.items():
        weights = [0] * PAGE_SIZE
        weights[page.first:page.last + 1] = page.weights
        flat[high] = weights
    return flat


def mark_contractions_end(pages, variants, contractions, tables):
    """The first default contraction start that takes other than one mark, checked: all the
    starts below it take one mark under every flat page table."""
    groups = {group.first: group for group in contractions}
    starts = sorted(high << 8 | page.first + index for high, page in pages.items()
                    for index, weight in enumerate(page.weights)
                    if weight >> 13 & 7 == TYPE_CONTRACTION_START)
    end = next(start for start in starts if not takes_one_mark(groups.get(start),
                                                               lambda unit: weight_at(pages,
                                                                                      unit)))
    require(end == MARK_CONTRACTIONS_END, "the mark contractions end at U+%04X" % end)
    below = [start for start in starts if start < end]
    require(len(below) == STARTS_BELOW, "%d contraction starts below the bound" % len(below))
    for taken in tables.values():
        def weights(unit, taken=taken):
            if unit >> 8 in taken:
                return variants[taken[unit >> 8]][1].weights[unit & 0xFF]
            return weight_at(pages, unit)
        require(all(takes_one_mark(groups.get(start), weights) for start in below),
                "a tailored page takes the marks of a contraction")
    return end
