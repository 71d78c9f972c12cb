/*
 * Turns the text of a character mapping into a MappingSource, line by line. Comment lines are
 * tried as header fields, and every other non-blank line must be one mapping. Two sets, one per
 * direction, catch duplicates while the lines are read, whereas the kind and the name are checked
 * after the loop, because a header line may stand anywhere in the text. The file variant only adds
 * reading and a path in front of parse errors. On failure `source` can hold what was parsed so
 * far.
 */
#include "mapping_source.h"

#include <set>
#include <sstream>

#include "source_text.h"
#include "table_files.h"

namespace tvu::uct_writer {
namespace {

using writer_common::trim;

// Header comment "# key: value"; returns false for other comments.
bool header_field(const std::string& line, std::string& key, std::string& value) {
  const std::string body = trim(line.substr(1));
  const auto colon = body.find(':');
  // A space before the colon marks prose: "# kind: multibyte" gives the key "kind", while "# see
  // also: x" is skipped. Without a space, find returns npos, which is never below the colon.
  if (colon == std::string::npos || body.find(' ') < colon) return false;
  key = body.substr(0, colon);
  value = trim(body.substr(colon + 1));
  return true;
}

}  // namespace

bool parse_mapping_source(const std::string& text, const std::string& default_name,
                          MappingSource& source, std::string& error) {
  source = MappingSource{};
  source.name = default_name;
  std::set<uint32_t> to_unicode_codes;
  std::set<uint32_t> from_unicode_units;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string where = "line " + std::to_string(number) + ": ";
    line = trim(line);
    if (line.empty()) continue;
    if (line[0] == '#') {
      std::string key, value;
      if (!header_field(line, key, value)) continue;
      // Any other key is passed over like an ordinary comment, and a repeated key overwrites the
      // earlier value.
      if (key == "table") {
        source.name = value;
      } else if (key == "kind") {
        if (value == "single-byte") source.kind = TableKind::single_byte;
        else if (value == "double-byte") source.kind = TableKind::double_byte;
        else if (value == "multibyte") source.kind = TableKind::multibyte;
        else return error = where + "unknown kind '" + value + "'", false;
      } else if (key == "family") {
        if (value == "ascii") source.family = Family::ascii;
        else if (value == "ebcdic") source.family = Family::ebcdic;
        else return error = where + "unknown family '" + value + "'", false;
      }
      continue;
    }
    std::istringstream fields(line);
    std::string code_text, unit_text, marker, extra;
    // Missing fields stay empty strings. A fourth field is read only to be refused, so a comment
    // after a mapping is an error.
    fields >> code_text >> unit_text >> marker >> extra;
    Mapping mapping{};
    uint32_t unit = 0;
    if (!writer_common::parse_prefixed_hex(code_text, "0x", 1, 4, mapping.code) ||
        !writer_common::parse_prefixed_hex(unit_text, "0x", 1, 4, unit) ||
        !extra.empty())
      return error = where + "expected '0xCODE 0xUNIT [|1|3]'", false;
    mapping.unit = static_cast<uint16_t>(unit);
    if (marker.empty()) mapping.direction = Direction::both;
    else if (marker == "|3") mapping.direction = Direction::to_unicode;
    else if (marker == "|1") mapping.direction = Direction::from_unicode;
    else return error = where + "unknown marker '" + marker + "'", false;
    // Duplicates count per direction, so "0x5C 0x00A5 |3" and "0x5C 0x005C |1" can stand together:
    // the first records only code 0x5C, the second only unit 0x005C.
    if (mapping.direction != Direction::from_unicode &&
        !to_unicode_codes.insert(mapping.code).second)
      return error = where + "code " + code_text + " mapped to Unicode twice", false;
    if (mapping.direction != Direction::to_unicode &&
        !from_unicode_units.insert(mapping.unit).second)
      return error = where + "unit " + unit_text + " mapped from Unicode twice", false;
    source.mappings.push_back(mapping);
  }
  if (source.kind == TableKind::single_byte) {
    for (const Mapping& mapping : source.mappings)
      if (mapping.code > 0xFF) return error = "single-byte table with a code above 0xFF", false;
  }
  if (source.name.empty() || source.name.size() > 63)
    return error = "table name empty or longer than 63 characters", false;
  return true;
}

bool read_mapping_source(const std::string& path, MappingSource& source, std::string& error) {
  std::string text;
  if (!writer_common::read_file(path, text, error)) return false;
  if (!parse_mapping_source(text, writer_common::base_name(path), source, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace tvu::uct_writer
