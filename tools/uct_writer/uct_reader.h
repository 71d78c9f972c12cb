#pragma once
// Reader of conversion table files (.uct), for printing a table back as its mapping source.
#include <cstdint>
#include <string>
#include <vector>

#include "mapping_source.h"

namespace tvu::uct_writer {

// The name, kind, family and mappings of a conversion table file. Refuses, with a reason,
// what the library's loader refuses: a wrong magic or byte-order mark, blocks out of order
// or beyond the file, an index entry or a page that leaves its block, a width other than the
// kind's. A target of 0 is no mapping, except at a page's first or last low byte, which the
// writer trims every page to (code 0 mapped to U+0000).
bool read_conversion_table(const std::vector<uint8_t>& file, MappingSource& source,
                           std::string& error);

// The mapping source text of `source`: its header lines and one mapping a line, by code; a
// code mapped both ways has no marker, one mapped only one way |3 or |1.
std::string format_mapping_source(const MappingSource& source);

// read_conversion_table on a file + format_mapping_source.
bool dump_conversion_table(const std::string& table_path, std::string& text, std::string& error);

}  // namespace tvu::uct_writer
