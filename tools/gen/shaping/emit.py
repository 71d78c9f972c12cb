"""The C++ form of the shaping tables: shaping_tables.h, which defines them all as constant
expressions, so that the shaping layer can derive its own tables from them while compiling."""

from generator_frame import cpp_source
from shaping import contexts, forms, joining

NAMESPACE = "tvu::shaping::generated"
HEADER = "shaping_tables.h"
EXPANSION_NAMES = ["forms_a_expansions", "forms_b_expansions"]


def unit(value):
    return "0x%04X" % value


def joining_classes(classes):
    lines = "".join("    %s,  // U+%04X\n" % (", ".join(map(str, classes[start:start + 16])),
                                             joining.FIRST + start)
                    for start in range(0, len(classes), 16))
    return """\
// The joining class of each unit U+%04X..U+%04X seen as a neighbour: 0 non-joining,
// 1 right-joining, 2 left-joining (none), 3 dual-joining, 4 join-causing, 5 transparent.
inline constexpr uint32_t joining_first = 0x%04X;
inline constexpr uint32_t joining_last = 0x%04X;
inline constexpr int8_t joining_classes[%d] = {
%s};
""" % (joining.FIRST, joining.LAST, joining.FIRST, joining.LAST, len(classes), lines)


def presentation_forms(rows):
    lines = "".join("    {%s},  // U+%04X\n" % (", ".join(unit(u) for u in rows[letter]), letter)
                    for letter in sorted(rows))
    return """\
// The presentation forms of each base letter U+%04X..U+%04X: isolated, final, initial and
// medial, 0 where the letter has no such form. A row with any form has its isolated form; the
// units between U+064A and U+0671 have empty rows.
inline constexpr uint32_t forms_first = 0x%04X;
inline constexpr uint32_t forms_last = 0x%04X;
inline constexpr uint16_t presentation_forms[%d][4] = {
%s};
""" % (forms.ROWS_FIRST, forms.ROWS_LAST, forms.ROWS_FIRST, forms.ROWS_LAST, len(rows), lines)


def expansion_array(name, first, last, table):
    lines = []
    for offset, entry in enumerate(table):
        units = entry.units + [0] * (2 - len(entry.units))
        lines.append("    {{%s, %s}, %d, %d},  // U+%04X\n"
                     % (unit(units[0]), unit(units[1]), len(entry.units), entry.form_class,
                        first + offset))
    return ("inline constexpr uint32_t %s_first = 0x%04X;\n"
            "inline constexpr uint32_t %s_last = 0x%04X;\n"
            "inline constexpr Expansion %s[%d] = {\n%s};\n"
            % (name, first, name, last, name, len(table), "".join(lines)))


def expansions(tables):
    arrays = "\n".join(expansion_array(name, first, last, table) for name, (first, last), table
                       in zip(EXPANSION_NAMES, forms.EXPANSION_RANGES, tables))
    return """\
// The units of each code point of Arabic Presentation Forms-A up to U+%04X and of Forms-B up
// to U+%04X (none for a code point without a decomposition), with its form class: 0 isolated,
// 1 final, 2 initial, 3 medial, 4 none.
%s""" % (forms.EXPANSION_RANGES[0][1], forms.EXPANSION_RANGES[1][1], arrays)


def table_rows(table):
    return "".join("    {%s},\n" % ", ".join(map(str, row)) for row in table)


def context_tables():
    return """\
// The form index of a letter (0 isolated, 1 final, 2 initial, 3 medial) by the class of its
// previous neighbour (rows) and of its next (columns): +1 when the previous joins forward, +2
// when the next joins backward.
inline constexpr uint8_t form_table[5][5] = {
%s};

// The joiners written after a presentation form, by the next unit's form class (rows) and the
// current one's (columns): 0 none, 1 ZWJ, 2 ZWNJ, 3 ZWJ then ZWNJ, 4 ZWNJ then ZWJ.
inline constexpr uint8_t joiner_actions[5][5] = {
%s};
""" % (table_rows(contexts.form_table()), table_rows(contexts.joiner_table()))


def generated_files(generator, inputs, classes, rows, tables):
    """{file name: text} of the one header."""
    body = "\n".join([joining_classes(classes), presentation_forms(rows), expansions(tables),
                      context_tables()])
    return {HEADER: cpp_source(generator, inputs, NAMESPACE, ["shaping/shaping_data.h"], body,
                               is_header=True)}
