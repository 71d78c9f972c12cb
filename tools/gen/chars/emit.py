"""The C++ form of the character tables: the two-stage tables every family packs its values
into and the generated sources with the header that declares them."""

import collections

from generator_frame import cpp_source, format_numbers


class TwoStage:
    """A value per code point 0..limit-1 (default beyond) split in blocks of 2^shift."""

    def __init__(self, name, ctype, values, default, value_bytes):
        self.name = name
        self.ctype = ctype
        self.default = default
        top = len(values)
        while top > 0 and values[top - 1] == default:
            top -= 1
        best = None
        for shift in range(4, 11):
            size = 1 << shift
            limit = (top + size - 1) // size * size
            blocks = {}
            order = []
            index = []
            for start in range(0, limit, size):
                block = tuple(values[start:start + size])
                if block not in blocks:
                    blocks[block] = len(order)
                    order.append(block)
                index.append(blocks[block])
            index_bytes = 1 if len(order) <= 256 else 2
            cost = len(index) * index_bytes + len(order) * size * value_bytes
            if best is None or cost < best[0]:
                best = (cost, shift, limit, index, order, index_bytes)
        _, self.shift, self.limit, self.index, self.blocks, index_bytes = best
        if not self.index:
            self.index = [0]
            self.blocks = [tuple([default] * (1 << self.shift))]
        self.index_type = "uint8_t" if index_bytes == 1 else "uint16_t"
        self.size_bytes = best[0]

    def declaration(self):
        n = self.name
        return ("// %s: %d bytes, blocks of %d.\n"
                "inline constexpr uint32_t %s_shift = %d;\n"
                "inline constexpr uint32_t %s_limit = 0x%X;\n"
                "inline constexpr %s %s_default = %s;\n"
                "extern const %s %s_index[%d];\n"
                "extern const %s %s_blocks[%d];\n"
                % (n, self.size_bytes, 1 << self.shift, n, self.shift, n, self.limit,
                   self.ctype, n, c_value(self.default, self.ctype),
                   self.index_type, n, len(self.index),
                   self.ctype, n, len(self.blocks) << self.shift))

    def definition(self):
        n = self.name
        out = ["const %s %s_index[%d] = {\n" % (self.index_type, n, len(self.index))]
        out.append(format_numbers(self.index, lambda v: "%d" % v, 16))
        out.append("};\n\n")
        out.append("const %s %s_blocks[%d] = {\n" % (self.ctype, n, len(self.blocks) << self.shift))
        for number, block in enumerate(self.blocks):
            out.append("    // block %d\n" % number)
            out.append(format_numbers(block, lambda v: c_value(v, self.ctype),
                                      8 if self.ctype in ("uint32_t", "int32_t") else 12))
        out.append("};\n")
        return "".join(out)


def c_value(value, ctype):
    if ctype == "uint32_t":
        return "0x%08X" % value
    if ctype in ("int32_t", "int16_t"):
        return "%d" % value
    if ctype == "uint16_t":
        return "0x%04X" % value
    return "%d" % value


# One generated source of a family: its file name, what it is made from (the inputs below the
# data folder, or a few words) and the definitions it holds.
Source = collections.namedtuple("Source", "name origin body")


class Family:
    """What one table family adds: its sources, the two-stage tables char_tables.h declares
    and its further declarations there."""

    def __init__(self, sources, tables=(), declarations=""):
        self.sources = sources
        self.tables = list(tables)
        self.declarations = declarations


NAMESPACE = "tvu::chars::generated"


def source_text(generator, origin, body, is_header=False):
    includes = [] if is_header else ["chars/generated/char_tables.h"]
    return cpp_source(generator, origin, NAMESPACE, includes, body, is_header)


def generated_files(generator, families, header, header_origin):
    """{file name: text} of every family's sources and of the header, which declares first
    the two-stage tables and then the further declarations, both in the order of the
    families."""
    files = {}
    for family in families:
        for source in family.sources:
            files[source.name] = source_text(generator, source.origin, source.body)
    declarations = "".join(table.declaration() + "\n"
                           for family in families for table in family.tables)
    declarations += "".join(family.declarations for family in families)
    files[header] = source_text(generator, header_origin, declarations, is_header=True)
    return files
