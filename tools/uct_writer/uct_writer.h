#pragma once
// Writer of conversion table files (.uct) from mapping sources.
//
// File layout (every number most significant byte first; the library's loader reads the
// fields marked *, the others carry the values below):
//
//   offset size field
//     0     4  * magic "UTBL"
//     4     2    format version: 1
//     6     2  * byte-order mark, the bytes FE FF
//     8     4    number of codes mapped to Unicode
//    12     4    number of units mapped from Unicode
//    16    64    table name, ASCII, NUL-padded (at most 63 characters)
//    80     4  * offset of the to-Unicode block: 2176
//    84     4  * offset of the from-Unicode block (end of the to-Unicode block)
//    88     4  * end of the from-Unicode block (the file's size)
//    92     2  * unit width of the to-Unicode block: 2
//    94     2  * unit width of the from-Unicode block: 1 for single-byte sets, else 2
//    96     4  * encoding type: 1 single-byte, 2 double-byte, 3 multibyte
//   100     4    family: 0 ASCII-based, 1 EBCDIC
//   104     4  * expansion factor (bytes per UTF-16 unit): 1 single-byte, 2 double-byte,
//                4 multibyte
//   108     2  * substitution bytes: 0x3F 0x3F for EBCDIC code pages, 0x1A 0x1A otherwise
//   110     2    reserved: 0
//   112    16    reserved: 0
//   128  1024  * to-Unicode page index, 256 entries by high byte of the code
//  1152  1024  * from-Unicode page index, 256 entries by high byte of the unit
//  2176        * to-Unicode block, then the from-Unicode block
//
// An index entry is the byte offset of its page within its block, or 0xFFFFFFFF when no
// source with that high byte is mapped. A page is: first low byte, last low byte, one
// target per low byte from first to last (0 = unmapped), each element of the block's
// width. Pages are trimmed to the first and last low byte that the direction maps and are
// laid out by ascending high byte. One-way mappings appear in their direction only.
#include <cstdint>
#include <string>
#include <vector>

#include "mapping_source.h"

namespace tvu::uct_writer {

constexpr uint32_t header_size = 128;
constexpr uint32_t to_unicode_block_offset = 2176;
constexpr uint16_t format_version = 1;

// Builds the bytes of a conversion table file. Returns false (with a reason) when a
// direction has no mapping at all, which the loader cannot accept.
bool build_conversion_table(const MappingSource& source, std::vector<uint8_t>& file,
                            std::string& error);

// read_mapping_source + build_conversion_table + writing the file atomically.
bool compile_mapping_source(const std::string& map_path, const std::string& uct_path,
                            std::string& error);

}  // namespace tvu::uct_writer
