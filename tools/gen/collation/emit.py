"""The C++ form of the collation data: the pages as arrays of words (first low byte, last
low byte, weights), the lists in the forms of collate/collation_data.h ended by list_end,
and collation_tables.h, which declares them."""

from generator_frame import cpp_source, format_numbers, require

NAMESPACE = "tvu::collate::generated"
HEADER = "collation_tables.h"
PAGE_TABLE_SIZE = 256
FULL_PAGE_WORDS = 2 + 256


def word(value):
    return "0x%08X" % value


def unit(value):
    return "0x%04X" % value


def page_array(name, high, page):
    return ("// U+%02X%02X..U+%02X%02X\nconstexpr uint32_t %s[%d] = {\n    0x%02X, 0x%02X,\n%s};\n"
            % (high, page.first, high, page.last, name, 2 + len(page.weights), page.first,
               page.last, format_numbers(page.weights, word, 8)))


def default_pages_body(pages):
    names = ["page_%02X" % high if high in pages else "nullptr"
             for high in range(PAGE_TABLE_SIZE)]
    arrays = "\n".join(page_array("page_%02X" % high, high, pages[high])
                       for high in sorted(pages))
    return ("namespace {\n\n%s\n}  // namespace\n\nconstexpr Page default_pages[%d] = {\n%s};\n"
            % (arrays, PAGE_TABLE_SIZE, format_numbers(names, str, 8)))


def default_expansions_body(expansions):
    lines = []
    entries = []
    offset = 0
    for entry in expansions:
        first_line, rest = format_numbers(entry.weights, word, 6).split("\n", 1)
        lines.append("%s  // U+%04X\n%s" % (first_line, entry.character, rest))
        entries.append("    {0x%04X, %d, expansion_weights + %d},\n"
                       % (entry.character, len(entry.weights), offset))
        offset += len(entry.weights)
    return ("namespace {\n\nconstexpr Weight expansion_weights[%d] = {\n%s};\n\n}  // namespace\n\n"
            "constexpr ExpansionEntry default_expansions[%d] = {\n%s    {list_end, 0, nullptr},\n"
            "};\n" % (offset, "".join(lines), len(expansions) + 1, "".join(entries)))


def default_contractions_body(groups):
    suffixes = []
    alternatives = []
    entries = []
    for group in groups:
        entries.append("    {0x%04X, %d, contraction_alternatives + %d},\n"
                       % (group.first, len(group.alternatives), len(alternatives)))
        for alternative in group.alternatives:
            alternatives.append("    {0x%08X, contraction_suffixes + %d},  // U+%04X %s\n"
                                % (alternative.weight, sum(map(len, suffixes)), group.first,
                                   " ".join("U+%04X" % u for u in alternative.suffix)))
            suffixes.append([len(alternative.suffix)] + list(alternative.suffix))
    suffix_lines = "".join("    %d, %s,\n" % (suffix[0], ", ".join(map(unit, suffix[1:])))
                           for suffix in suffixes)
    return ("namespace {\n\n// Each suffix: its length, then its units.\n"
            "constexpr uint16_t contraction_suffixes[%d] = {\n%s};\n\n"
            "constexpr ContractionAlternative contraction_alternatives[%d] = {\n%s};\n\n"
            "}  // namespace\n\nconstexpr ContractionEntry default_contractions[%d] = {\n"
            "%s    {list_end, 0, nullptr},\n};\n"
            % (sum(map(len, suffixes)), suffix_lines, len(alternatives), "".join(alternatives),
               len(groups) + 1, "".join(entries)))


# The block of combining marks whose first entries the sequence table indexes.
MARK_BLOCK = (0x0300, 0x0370)
NO_ENTRY = 0xFF


def sequence_starts(entries):
    """For each mark of MARK_BLOCK, the index of the first entry with that first mark, or
    NO_ENTRY."""
    require(len(entries) < NO_ENTRY, "the sequence indexes do not fit a byte")
    starts = [NO_ENTRY] * (MARK_BLOCK[1] - MARK_BLOCK[0])
    for index, entry in reversed(list(enumerate(entries))):
        if MARK_BLOCK[0] <= entry.marks[0] < MARK_BLOCK[1]:
            starts[entry.marks[0] - MARK_BLOCK[0]] = index
    return starts


def combining_sequences_body(entries):
    rows = ["    {0x%04X, %d, {0x%04X, 0x%04X}, 0x%04X, %d},\n"
            % (entry.marks[0], len(entry.marks) - 1, entry.marks[1],
               entry.marks[2] if len(entry.marks) == 3 else 0, entry.reference, entry.increment)
            for entry in entries]
    return ("constexpr CombiningSequence combining_sequences[%d] = {\n%s"
            "    {list_end, 0, {0, 0}, 0, 0},\n};\n\n"
            "constexpr uint8_t combining_sequence_starts[%d] = {\n%s};\n"
            % (len(entries) + 1, "".join(rows), MARK_BLOCK[1] - MARK_BLOCK[0],
               format_numbers(sequence_starts(entries), lambda v: "0x%02X" % v, 12)))


def flat_pages_body(flat, tables):
    names = {high: "flat_%02X" % high for high in flat}
    arrays = "\n".join("// U+%02X00..U+%02XFF\nconstexpr uint32_t %s[%d] = {\n%s};\n"
                       % (high, high, names[high], PAGE_TABLE_SIZE,
                          format_numbers(flat[high], word, 8))
                       for high in sorted(flat))
    definitions = []
    for name, taken in sorted(tables.items()):
        pointers = [taken[high] + " + 2" if high in taken else names.get(high, "no_weights")
                    for high in range(PAGE_TABLE_SIZE)]
        definitions.append("constexpr FlatPages %s = {{\n%s}};\n"
                           % (name, format_numbers(pointers, str, 6)))
    return ("namespace {\n\nconstexpr uint32_t no_weights[%d] = {};\n\n%s\n}  // namespace\n\n%s"
            % (PAGE_TABLE_SIZE, arrays, "\n".join(definitions)))


def variant_pages_body(variants):
    return "\n".join(page_array(name, high, page)
                     for name, (high, page) in sorted(variants.items()))


def header_body(pages, expansions, groups, sequences, variants, tables, mark_end):
    longest = max(len(entry.weights) for entry in expansions)
    variant_declarations = "".join("extern const uint32_t %s[full_page_words];\n" % name
                                   for name in sorted(variants))
    flat_declarations = "".join("extern const FlatPages %s;\n" % name for name in sorted(tables))
    return """\
// The default weights every collation falls back on: the UCA 3.0.1 default table packed into
// weight words with its own primaries, secondaries and tertiaries.

// The default page of each high byte of a basic-plane code point, null where the table has
// none (no weight: ideographs, Hangul syllables, surrogates, private use, ...). A slot holds
// the character's weight word; its type says how to use it: type 2 sends the character to
// default_expansions, type 1 to default_contractions.
inline constexpr uint32_t default_page_count = %d;  // pages that are not null
extern const Page default_pages[%d];

// The weights of every character whose default slot is type 2, sorted by character, each a
// plain weight word; ended by an entry whose character is list_end.
inline constexpr uint32_t default_expansion_count = %d;
inline constexpr uint32_t longest_default_expansion = %d;  // weights
extern const ExpansionEntry default_expansions[default_expansion_count + 1];

// The contractions every collation tries after its own, sorted by first character; within a
// group the alternatives in the order they are tried, a longer suffix before its prefix.
// Ended by an entry whose first character is list_end. U+0406 and U+0410 are contraction
// starts in the default pages without a group here: they fall back to their plain weight.
inline constexpr uint32_t default_contraction_count = %d;  // groups
extern const ContractionEntry default_contractions[default_contraction_count + 1];

// The secondary of a character with two or three combining marks: the reference mark's
// secondary plus the increment, sorted by first mark; ended by first_mark list_end.
inline constexpr uint32_t combining_sequence_count = %d;
extern const CombiningSequence combining_sequences[combining_sequence_count + 1];
// For each first mark of the block U+%04X..U+%04X, the index of its first entry in
// combining_sequences, or 0x%02X when it has none.
inline constexpr uint32_t sequence_start_block_first = 0x%04X;
inline constexpr uint32_t sequence_start_block_size = %d;
inline constexpr uint8_t no_sequence_start = 0x%02X;
extern const uint8_t combining_sequence_starts[sequence_start_block_size];

// Tailored pages: whole pages (low bytes 0x00..0xFF) that a built-in collation uses instead
// of default page 0 (hungarian_page_1: page 1). Every character not tailored keeps its
// default weight.
// - variant_a_page_0: æ as an expansion (type 2: the collation's expansion list gives its
//   weights), ð after z, ø as o with an accent.
// - variant_b_page_0: æ as an expansion, ø after z.
// - nordic_page_0: æ, ø, å, ä and ö after z, in that order.
// - spanish_page_0: variant A, with C, c, L, l contraction starts (ch, ll).
// - hungarian_page_0 and hungarian_page_1: C, D, G, L, N, S, T, Z and their small letters
//   contraction starts (cs, dzs, gy, ly, ny, sz, ty, zs), ö and ő after o, ü and ű after u.
inline constexpr uint32_t full_page_words = %d;
%s
// The page weight of every basic-plane unit, in one table for each page table of the built-in
// collations: default_flat_pages for the default weights, the others with the tailored pages
// above.
%s
// Every default contraction start below this unit (the Cyrillic and Arabic ones) takes
// exactly one following unit, a combining mark that may be absorbed, under the default pages
// and every tailored page table: before a unit that cannot be absorbed no default
// contraction takes it. (The tailorings' contraction starts below it have their collations'
// own lists.)
inline constexpr uint32_t mark_contractions_end = 0x%04X;
""" % (len(pages), PAGE_TABLE_SIZE, len(expansions), longest, len(groups), len(sequences),
         MARK_BLOCK[0], MARK_BLOCK[1] - 1, NO_ENTRY, MARK_BLOCK[0], MARK_BLOCK[1] - MARK_BLOCK[0],
         NO_ENTRY, FULL_PAGE_WORDS, variant_declarations, flat_declarations, mark_end)


def generated_files(generator, inputs, origins, pages, expansions, groups, sequences, variants,
                    flat, tables, mark_end):
    """{file name: text}: each source with its origin (origins: {name: [origin]}) and the
    header, which names every input. flat: {high byte: [weights]} of the flat default pages;
    tables: {C++ name: {high byte: variant page name}} of the flat page tables; mark_end:
    the bound of the contraction starts that take one mark."""
    bodies = {
        "flat_pages.cpp": flat_pages_body(flat, tables),
        "default_pages.cpp": default_pages_body(pages),
        "default_expansions.cpp": default_expansions_body(expansions),
        "default_contractions.cpp": default_contractions_body(groups),
        "combining_sequences.cpp": combining_sequences_body(sequences),
        "page_variants.cpp": variant_pages_body(variants),
    }
    files = {name: cpp_source(generator, origins[name], NAMESPACE,
                              ["collate/generated/" + HEADER], body)
             for name, body in bodies.items()}
    files[HEADER] = cpp_source(generator, inputs, NAMESPACE, ["collate/collation_data.h"],
                               header_body(pages, expansions, groups, sequences, variants, tables,
                                           mark_end),
                               is_header=True)
    return files
