/*
 * Serialises a MappingSource into the bytes of a conversion table. The mappings are split into one
 * ordered map per direction, build_block packs each map into pages and fills its index, and only
 * then is the header written, because its offsets depend on the block sizes. The header and both
 * indexes have a fixed size, so the blocks are simply appended behind them. compile_mapping_source
 * runs reading, building and writing in turn and stops at the first failure.
 */
#include "uct_writer.h"

#include <array>
#include <map>

#include "big_endian.h"
#include "table_files.h"

namespace tvu::uct_writer {
namespace {

using writer_common::put16;
using writer_common::put32;

// A width of 1 keeps only the low byte, so targets in such a block must not exceed 0xFF;
// parse_mapping_source ensures this for single-byte tables.
void append(std::vector<uint8_t>& block, uint32_t value, uint32_t width) {
  if (width == 2) block.push_back(static_cast<uint8_t>(value >> 8));
  block.push_back(static_cast<uint8_t>(value));
}

// One direction: source (code or unit) -> target, split into pages by high byte.
using PageMap = std::map<uint32_t, uint32_t>;

// Lays out the pages of one direction; fills the 256 index entries.
std::vector<uint8_t> build_block(const PageMap& mappings, uint32_t width,
                                 std::array<uint32_t, 256>& index) {
  index.fill(0xFFFFFFFF);
  std::vector<uint8_t> block;
  auto it = mappings.begin();
  while (it != mappings.end()) {
    // Keys must not exceed 0xFFFF, since `high` selects one of 256 entries. The map is sorted, so
    // the keys of one page are adjacent and its first and last entry give the bounds.
    const uint32_t high = it->first >> 8;
    auto end = it;
    while (end != mappings.end() && end->first >> 8 == high) ++end;
    const uint32_t first = it->first & 0xFF;
    const uint32_t last = std::prev(end)->first & 0xFF;
    // With width 2 and keys 0x0041, 0x0043 and 0x2019, page 00 takes two bounds and three targets
    // (0 for 0x42), 10 bytes in all, so the entry of page 20 is 10.
    index[high] = static_cast<uint32_t>(block.size());
    append(block, first, width);
    append(block, last, width);
    for (uint32_t low = first; low <= last; ++low) {
      const auto found = mappings.find(high << 8 | low);
      append(block, found == mappings.end() ? 0 : found->second, width);
    }
    it = end;
  }
  return block;
}

}  // namespace

bool build_conversion_table(const MappingSource& source, std::vector<uint8_t>& file,
                            std::string& error) {
  PageMap to_unicode, from_unicode;
  // A two-way mapping enters both maps. A repeated key would replace the earlier one without
  // notice; parse_mapping_source refuses such input.
  for (const Mapping& mapping : source.mappings) {
    if (mapping.direction != Direction::from_unicode)
      to_unicode[mapping.code] = mapping.unit;
    if (mapping.direction != Direction::to_unicode)
      from_unicode[mapping.unit] = mapping.code;
  }
  if (to_unicode.empty() || from_unicode.empty())
    return error = source.name + ": a direction without mappings", false;

  const bool single_byte = source.kind == TableKind::single_byte;
  const uint32_t to_width = 2;
  const uint32_t from_width = single_byte ? 1 : 2;
  std::array<uint32_t, 256> to_index{}, from_index{};
  const std::vector<uint8_t> to_block = build_block(to_unicode, to_width, to_index);
  const std::vector<uint8_t> from_block = build_block(from_unicode, from_width, from_index);

  const uint32_t from_offset = to_unicode_block_offset + static_cast<uint32_t>(to_block.size());
  const uint32_t end_offset = from_offset + static_cast<uint32_t>(from_block.size());
  uint32_t expansion = 1;
  if (source.kind == TableKind::double_byte) expansion = 2;
  if (source.kind == TableKind::multibyte) expansion = 4;
  const uint8_t substitution = source.family == Family::ebcdic ? 0x3F : 0x1A;

  // Zero-filling supplies the reserved fields and the NUL padding of the name, so neither is
  // written again below.
  file.assign(to_unicode_block_offset, 0);
  file[0] = 'U', file[1] = 'T', file[2] = 'B', file[3] = 'L';
  put16(file, 4, format_version);
  put16(file, 6, 0xFEFF);
  put32(file, 8, static_cast<uint32_t>(to_unicode.size()));
  put32(file, 12, static_cast<uint32_t>(from_unicode.size()));
  for (size_t i = 0; i < source.name.size() && i < 63; ++i)
    file[16 + i] = static_cast<uint8_t>(source.name[i]);
  put32(file, 80, to_unicode_block_offset);
  put32(file, 84, from_offset);
  put32(file, 88, end_offset);
  put16(file, 92, to_width);
  put16(file, 94, from_width);
  put32(file, 96, static_cast<uint32_t>(source.kind));
  put32(file, 100, source.family == Family::ebcdic ? 1 : 0);
  put32(file, 104, expansion);
  file[108] = substitution;
  file[109] = substitution;
  for (uint32_t i = 0; i < 256; ++i) {
    put32(file, header_size + 4 * i, to_index[i]);
    put32(file, header_size + 1024 + 4 * i, from_index[i]);
  }
  file.insert(file.end(), to_block.begin(), to_block.end());
  file.insert(file.end(), from_block.begin(), from_block.end());
  return true;
}

bool compile_mapping_source(const std::string& map_path, const std::string& uct_path,
                            std::string& error) {
  MappingSource source;
  std::vector<uint8_t> bytes;
  // Writing comes last, so a source that fails to parse or build leaves the output path untouched.
  return read_mapping_source(map_path, source, error) &&
         build_conversion_table(source, bytes, error) &&
         writer_common::write_file_atomically(uct_path, bytes, error);
}

}  // namespace tvu::uct_writer
