/*
 * Decodes a conversion table file back into a list of mappings and prints that list as source
 * text. read_conversion_table checks the header, then read_block expands each direction's pages
 * into a map, and the two maps are joined to find out which pairs hold both ways. The order
 * matters: the header checks establish the block limits and widths that read_block relies on
 * without testing them again. dump_conversion_table chains file reading, decoding and formatting,
 * and sets `text` only when reading and decoding succeeded.
 */
#include "uct_reader.h"

#include <algorithm>
#include <map>

#include "big_endian.h"
#include "source_text.h"
#include "table_files.h"
#include "uct_writer.h"

namespace tvu::uct_writer {
namespace {

using writer_common::get16;
using writer_common::get32;

constexpr uint32_t no_page = 0xFFFFFFFF;

// One direction's pages: source (code or unit) -> target.
bool read_block(const std::vector<uint8_t>& file, uint32_t index_at, uint32_t begin, uint32_t end,
                uint32_t width, std::map<uint32_t, uint32_t>& mappings, std::string& error) {
  const auto element = [&](uint32_t at) { return width == 2 ? get16(file, at) : file[at]; };
  for (uint32_t high = 0; high < 256; ++high) {
    const uint32_t offset = get32(file, index_at + 4 * high);
    if (offset == no_page) continue;
    // Comparing the offset with the block size first keeps the second subtraction from wrapping.
    // The page needs room for its first and last low byte before either is read.
    if (offset > end - begin || end - begin - offset < 2 * width)
      return error =
                 "the page of high byte " + writer_common::to_hex(high, 2) + " leaves its block",
             false;
    const uint32_t at = begin + offset;
    const uint32_t first = element(at);
    const uint32_t last = element(at + width);
    // Two bounds plus last - first + 1 targets make last - first + 3 elements: 0x20 to 0x7E at
    // width 2 takes 97 elements, or 194 bytes.
    if (first > last || last > 0xFF || (last - first + 3) * width > end - at)
      return error =
                 "the page of high byte " + writer_common::to_hex(high, 2) + " leaves its block",
             false;
    for (uint32_t low = first; low <= last; ++low) {
      const uint32_t target = element(at + (low - first + 2) * width);
      if (target != 0 || low == first || low == last) mappings[high << 8 | low] = target;
    }
  }
  return true;
}

}  // namespace

bool read_conversion_table(const std::vector<uint8_t>& file, MappingSource& source,
                           std::string& error) {
  if (file.size() < to_unicode_block_offset) return error = "shorter than its header", false;
  if (file[0] != 'U' || file[1] != 'T' || file[2] != 'B' || file[3] != 'L')
    return error = "no conversion table (magic)", false;
  if (get16(file, 6) != 0xFEFF) return error = "wrong byte-order mark", false;
  const uint32_t to_begin = get32(file, 80);
  const uint32_t from_begin = get32(file, 84);
  const uint32_t end = get32(file, 88);
  // Together these give 2176 <= to_begin <= from_begin <= end <= file size, so the block sizes
  // computed in read_block cannot wrap. Bytes after `end` are ignored.
  if (to_begin < to_unicode_block_offset || to_begin > from_begin || from_begin > end ||
      end > file.size())
    return error = "blocks out of order or beyond the file", false;
  const uint32_t kind = get32(file, 96);
  // format_mapping_source indexes a four-entry array with the kind, so the range is checked before
  // the cast below.
  if (kind < 1 || kind > 3) return error = "unknown encoding type", false;
  const uint32_t to_width = get16(file, 92);
  const uint32_t from_width = get16(file, 94);
  if (to_width != 2 || from_width != (kind == 1 ? 1u : 2u))
    return error = "unit widths that do not fit the encoding type", false;

  source = MappingSource{};
  for (uint32_t i = 16; i < 80 && file[i] != 0; ++i) source.name += static_cast<char>(file[i]);
  source.kind = static_cast<TableKind>(kind);
  source.family = get32(file, 100) == 1 ? Family::ebcdic : Family::ascii;
  std::map<uint32_t, uint32_t> to_unicode, from_unicode;
  if (!read_block(file, header_size, to_begin, from_begin, to_width, to_unicode, error) ||
      !read_block(file, header_size + 1024, from_begin, end, from_width, from_unicode, error))
    return false;

  // A pair is two-way only if each map leads back to the other. With 0x5C -> 0x00A5, 0x00A5 ->
  // 0x5C and 0x005C -> 0x5C, the first two become one mapping without a marker, and the third is
  // added by the next loop as from-Unicode only.
  for (const auto& [code, unit] : to_unicode) {
    const auto back = from_unicode.find(unit);
    const bool both = back != from_unicode.end() && back->second == code;
    source.mappings.push_back(
        {code, static_cast<uint16_t>(unit), both ? Direction::both : Direction::to_unicode});
  }
  for (const auto& [unit, code] : from_unicode) {
    const auto forth = to_unicode.find(code);
    if (forth == to_unicode.end() || forth->second != unit)
      source.mappings.push_back({code, static_cast<uint16_t>(unit), Direction::from_unicode});
  }
  // Stability keeps a code's to-Unicode mapping ahead of its |1 mappings, which stay in ascending
  // unit order.
  std::stable_sort(source.mappings.begin(), source.mappings.end(),
                   [](const Mapping& a, const Mapping& b) { return a.code < b.code; });
  return true;
}

std::string format_mapping_source(const MappingSource& source) {
  static const char* const kinds[] = {"", "single-byte", "double-byte", "multibyte"};
  // The comment lines do not disturb a later parse: parse_mapping_source ignores the key "format",
  // and the last comment line has no colon.
  std::string text = "# table: " + source.name +
                     "\n# kind: " + kinds[static_cast<uint32_t>(source.kind)] +
                     "\n# family: " + (source.family == Family::ebcdic ? "ebcdic" : "ascii") +
                     "\n# format: 0xCODE 0xUNIT [marker], one mapping a line, sorted by code;\n"
                     "#   no marker = both directions, |3 = to Unicode only, |1 = from Unicode "
                     "only.\n";
  for (const Mapping& mapping : source.mappings) {
    text += "0x" + writer_common::to_hex(mapping.code, mapping.code > 0xFF ? 4 : 2) + " 0x" +
            writer_common::to_hex(mapping.unit, 4);
    if (mapping.direction == Direction::to_unicode) text += " |3";
    if (mapping.direction == Direction::from_unicode) text += " |1";
    text += '\n';
  }
  return text;
}

bool dump_conversion_table(const std::string& table_path, std::string& text, std::string& error) {
  std::vector<uint8_t> file;
  MappingSource source;
  if (!writer_common::read_file(table_path, file, error)) return false;
  if (!read_conversion_table(file, source, error)) return error = table_path + ": " + error, false;
  text = format_mapping_source(source);
  return true;
}

}  // namespace tvu::uct_writer
