/*
 * Checks that the mapping sources, the table writer, the installed tables and the loader agree.
 * Each source is parsed into expected maps and compared with every lookup the loader can answer,
 * and the writer's output must equal the installed file byte for byte. Further tests reach a table
 * through the environment's search path and give the parser texts it has to refuse or accept. The
 * tables must already be present under TVU_ROOT_DIR, since these tests load them but do not create
 * them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "convert_tables/loaded_table.h"
#include "support/source_files.h"
#include "tablefiles/table_file_path.h"
#include "uct_writer.h"

namespace {

namespace fs = std::filesystem;
using tvu::convert::TableDirection;
using namespace tvu::uct_writer;

std::vector<fs::path> mapping_sources() { return source_files("data/charsets", ".map"); }

// A file that cannot be opened gives an empty vector, so a missing table shows up as a failed
// comparison and not as an exception.
std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(TableRoundTrip, EveryMappingSourceSurvivesWriterAndLoader) {
  const std::vector<fs::path> sources = mapping_sources();
  // Without a lower bound, an empty or misplaced source directory would let the loop pass with
  // nothing checked.
  ASSERT_GE(sources.size(), 90u);
  for (const fs::path& path : sources) {
    SCOPED_TRACE(path.filename().string());
    MappingSource source;
    std::string error;
    ASSERT_TRUE(read_mapping_source(path.string(), source, error)) << error;
    // Two maps are needed because one-way entries count in one direction only. With 0xDD to 0x00B7
    // two-way and 0x0387 |1, code 0xDD reads as 0x00B7, while both units write 0xDD.
    std::map<uint32_t, uint32_t> to_unicode, from_unicode;
    for (const Mapping& m : source.mappings) {
      if (m.direction != Direction::from_unicode) to_unicode[m.code] = m.unit;
      if (m.direction != Direction::to_unicode) from_unicode[m.unit] = m.code;
    }

    LoadedTable loaded(table_in_tree(source.name));
    ASSERT_EQ(loaded.result(), UNIRC_OK);
    const auto& header = loaded.table().header;
    const bool single = source.kind == TableKind::single_byte;
    EXPECT_EQ(header.encoding_type, static_cast<int32_t>(source.kind));
    EXPECT_EQ(header.expansion_factor, single ? 1u : source.kind == TableKind::double_byte ? 2u : 4u);
    EXPECT_EQ(header.from_unicode_width, single ? 1 : 2);
    // These are the SUB control characters: 0x3F in EBCDIC, 0x1A in ASCII.
    EXPECT_EQ(header.substitution[0], source.family == Family::ebcdic ? 0x3F : 0x1A);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.bytes_16)), source.name);

    // The whole range is walked, not just the mapped codes, so a stray target in an unmapped slot
    // is caught too. Unmapped is expected as 0, which a lookup cannot tell from a mapping to 0.
    const uint32_t code_limit = single ? 0x100 : 0x10000;
    for (uint32_t code = 0; code < code_limit; ++code) {
      const auto found = to_unicode.find(code);
      ASSERT_EQ(loaded.look_up(TableDirection::to_unicode, code),
                found == to_unicode.end() ? 0 : found->second) << "code " << code;
    }
    for (uint32_t unit = 0; unit < 0x10000; ++unit) {
      const auto found = from_unicode.find(unit);
      ASSERT_EQ(loaded.look_up(TableDirection::from_unicode, unit),
                found == from_unicode.end() ? 0 : found->second) << "unit " << unit;
    }
  }
}

TEST(TableRoundTrip, WriterIsDeterministicAndMatchesTheTree) {
  for (const fs::path& path : mapping_sources()) {
    SCOPED_TRACE(path.filename().string());
    MappingSource first, second;
    std::string error;
    ASSERT_TRUE(read_mapping_source(path.string(), first, error)) << error;
    // The source is parsed a second time so that the two builds share no parsed state.
    ASSERT_TRUE(read_mapping_source(path.string(), second, error)) << error;
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(build_conversion_table(first, a, error));
    ASSERT_TRUE(build_conversion_table(second, b, error));
    EXPECT_EQ(a, b);
    // Fails when the installed table was built from another state of its source or writer.
    EXPECT_EQ(a, read_bytes(table_in_tree(first.name)));
  }
}

TEST(TableRoundTrip, TheInstallationTreeIsFoundThroughTheEnvironment) {
  // ctest points TALVEK at the build's tree; the search path then reaches the loader.
  if (std::getenv("TALVEKTEST") != nullptr || std::getenv("TALVEK") == nullptr)
    GTEST_SKIP() << "TALVEK does not name the build tree";
  const std::u16string name = u"cp1252";
  uint16_t path[tvu::tablefiles::path_units];
  ASSERT_EQ(tvu::tablefiles::table_file_search(path, tvu::tablefiles::path_units, 0, 1,
                                          reinterpret_cast<const uint16_t*>(name.c_str()), nullptr,
                                          nullptr),
            UNIRC_OK);
  std::string narrow_path;
  // Keeps only the low byte of each 16-bit unit, which is lossless for paths whose characters are
  // all below 0x100.
  for (const uint16_t* p = path; *p != 0; ++p) narrow_path += static_cast<char>(*p);
  EXPECT_NE(narrow_path.find("\\charsets\\unicode\\cp1252.uct"), std::string::npos);
  // The path goes to the loader with the backslashes the search produced, so this also checks that
  // the loader can open that form.
  LoadedTable loaded(narrow_path);
  ASSERT_EQ(loaded.result(), UNIRC_OK);
  EXPECT_EQ(loaded.look_up(TableDirection::to_unicode, 0x80), 0x20ACu);
}

TEST(MappingSourceParser, RefusesWhatCannotBeATable) {
  struct Case {
    const char* text;
    const char* why;
  };
  // Each text breaks one rule. 0x10000, for example, is one past the largest 16-bit unit, and
  // 0x8140 needs two bytes in a table declared single-byte.
  const Case cases[] = {
      {"0x41 0x0041\n0x41 0x0042\n", "code mapped twice"},
      {"0x41 0x0041\n0x42 0x0041\n", "unit mapped twice"},
      {"0x41\n", "missing unit"},
      {"0x41 0x0041 |2\n", "unknown marker"},
      {"0x41 0x10000\n", "unit out of range"},
      {"# kind: single-byte\n0x8140 0x3000\n", "double-byte code in a single-byte table"},
      {"# kind: triple\n", "unknown kind"},
      {"41 0x0041\n", "no 0x"},
  };
  for (const Case& c : cases) {
    MappingSource source;
    std::string error;
    EXPECT_FALSE(parse_mapping_source(c.text, "t", source, error)) << c.why;
  }
  // One-way entries may share a code or unit with a two-way one.
  MappingSource source;
  std::string error;
  // Here 0xA1 reads as 0x203E through |3 and is written for 0x00AF through |1, so neither
  // direction has two answers.
  EXPECT_TRUE(parse_mapping_source("0xDD 0x00B7\n0xDD 0x0387 |1\n0xA1 0x203E |3\n0xA1 0x00AF |1\n",
                                   "t", source, error)) << error;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(build_conversion_table(source, bytes, error));
  // Either step may refuse the empty text; the builder runs only if the parser has accepted it.
  EXPECT_FALSE(parse_mapping_source("", "t", source, error) &&
               build_conversion_table(source, bytes, error));  // no mappings at all
}

}  // namespace
