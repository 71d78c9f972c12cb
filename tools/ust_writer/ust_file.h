#pragma once
// Writer and reader of sort table files (.ust).
//
// File layout (every number most significant byte first; the library's loader reads the
// fields marked *, the others carry the values below):
//
//   offset size field
//     0     4  * magic "STBL"
//     4     2    format version: 1
//     6     2  * byte-order mark, the bytes FE FF
//     8     4    number of pages in the file
//    12     4    number of weight slots in all pages
//    16    64    table name, ASCII, NUL-padded (at most 63 characters)
//    80     4  * data offset: 1152
//    84     4  * end offset: the file's size
//    88     1  * highest page number: the highest high byte with a page
//    89     7    reserved: 0
//    96     4    number of slots that hold a weight (not 0)
//   100     4    reserved: 0
//   104    24    reserved: 0
//   128  1024  * index: 256 entries by high byte, the page's offset in 32-bit words from
//                the data offset, or 0xFFFFFFFF when the file has no page for that byte
//  1152        * data block: the pages by ascending high byte, each its first low byte,
//                its last low byte and one weight word per low byte from first to last
#include <cstdint>
#include <string>
#include <vector>

#include "sort_source.h"

namespace tvu::ust_writer {

constexpr uint32_t header_size = 128;
constexpr uint32_t data_offset = 1152;
constexpr uint16_t format_version = 1;
constexpr uint32_t no_page = 0xFFFFFFFF;

// The bytes of the sort table file of `source` (which holds at least one page).
std::vector<uint8_t> build_sort_table(const SortSource& source);

// The pages and name of a sort table file, for printing it back as a source. Refuses, with
// a reason, what the library's loader refuses and any index entry or page that leaves the
// data block or names low bytes outside 0..255.
bool read_sort_table(const std::vector<uint8_t>& file, SortSource& source, std::string& error);

// read_sort_source + build_sort_table + writing the file atomically.
bool compile_sort_source(const std::string& source_path, const std::string& table_path,
                         DefaultPages defaults, std::string& error);

// Reads a sort table file and prints it as a source (format_sort_source).
bool dump_sort_table(const std::string& table_path, std::string& text, std::string& error);

}  // namespace tvu::ust_writer
