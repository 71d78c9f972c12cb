#pragma once
// A conversion table's mapping source (data/charsets/NAME.map) in memory.
#include <cstdint>
#include <string>
#include <vector>

namespace tvu::uct_writer {

enum class TableKind : uint32_t { single_byte = 1, double_byte = 2, multibyte = 3 };
enum class Family { ascii, ebcdic };

// Which directions a mapping serves: both, to Unicode only (marker |3) or from Unicode only
// (marker |1).
enum class Direction { both, to_unicode, from_unicode };

struct Mapping {
  uint32_t code;  // a byte, or lead * 256 + trail
  uint16_t unit;  // one UTF-16 code unit
  Direction direction;
};

struct MappingSource {
  std::string name;  // "# table:" line, or the file's base name
  TableKind kind = TableKind::single_byte;
  Family family = Family::ascii;
  std::vector<Mapping> mappings;
};

// Parses the text of a mapping source. On failure returns false and says why in `error`
// (with the line number). Checks that no code maps to Unicode twice, no unit maps from
// Unicode twice and single-byte tables hold only codes up to 0xFF.
bool parse_mapping_source(const std::string& text, const std::string& default_name,
                          MappingSource& source, std::string& error);

// Reads and parses a mapping source file; the default name is the file's base name.
bool read_mapping_source(const std::string& path, MappingSource& source, std::string& error);

}  // namespace tvu::uct_writer
