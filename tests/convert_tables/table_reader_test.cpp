// The conversion table reader (talvek-uni table dump) gives back every shipped table's
// mappings exactly, so that writing them again gives the same file, and refuses a file whose
// header or pages do not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "support/source_files.h"
#include "uct_reader.h"
#include "uct_writer.h"

namespace {

using namespace tvu::uct_writer;

// Orders and compares mappings by code, then unit, then direction. Two entries that share a code,
// such as a two-way and a one-way one, still sort the same way each time.
auto key(const Mapping& m) {
  return std::make_tuple(m.code, m.unit, static_cast<int>(m.direction));
}

std::vector<Mapping> sorted(std::vector<Mapping> mappings) {
  std::sort(mappings.begin(), mappings.end(),
            [](const Mapping& a, const Mapping& b) { return key(a) < key(b); });
  return mappings;
}

// Takes each source through writer, reader, printer, parser and writer again. The mappings are
// sorted before comparison because the order in which the reader gives them need not be that of
// the source.
TEST(TableReader, EveryShippedTableReadsBackAndWritesTheSameFile) {
  for (const auto& path : source_files("data/charsets", ".map")) {
    SCOPED_TRACE(path.filename().string());
    MappingSource source, read_back, parsed;
    std::string error;
    std::vector<uint8_t> file, again;
    ASSERT_TRUE(read_mapping_source(path.string(), source, error)) << error;
    ASSERT_TRUE(build_conversion_table(source, file, error)) << error;
    ASSERT_TRUE(read_conversion_table(file, read_back, error)) << error;
    EXPECT_EQ(read_back.name, source.name);
    EXPECT_EQ(read_back.kind, source.kind);
    EXPECT_EQ(read_back.family, source.family);
    const std::vector<Mapping> expected = sorted(source.mappings), got = sorted(read_back.mappings);
    // Equal sizes must be established first, as the loop indexes both lists by the length of one.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(key(got[i]), key(expected[i])) << i;
    // The printed source parses to the same table.
    ASSERT_TRUE(parse_mapping_source(format_mapping_source(read_back), "x", parsed, error))
        << error;
    // Comparing whole files also covers header fields and page layout, which the mapping
    // comparison above does not see.
    ASSERT_TRUE(build_conversion_table(parsed, again, error)) << error;
    EXPECT_TRUE(again == file);
  }
}

TEST(TableReader, RefusesWhatDoesNotFit) {
  MappingSource source;
  std::string error;
  ASSERT_TRUE(parse_mapping_source("0x00 0x0000\n0x41 0x0041\n0x42 0x00E9\n", "t", source, error));
  std::vector<uint8_t> good;
  ASSERT_TRUE(build_conversion_table(source, good, error));
  const struct {
    size_t at;
    uint8_t value;
    const char* why;
  } faults[] = {
      {0, 'X', "magic"},
      {6, 0xFF, "byte-order mark"},
      {91, 0xFF, "end offset beyond the file"},
      {99, 7, "encoding type"},
      {95, 2, "unit width of a single-byte table"},
      {128 + 3, 0xF0, "to-Unicode page outside its block"},
      {1152 + 3, 0xF0, "from-Unicode page outside its block"},
      {2177, 0xFF, "last low byte before the first"},
  };
  // Each fault changes one byte in a fresh copy of a good file, so a refusal comes from that byte
  // alone. Offsets are stored low byte first: 0xFF at 91 lifts the end offset to at least
  // 0xFF000000, and 128 + 3 and 1152 + 3 are the top bytes of the first entry in either index.
  for (const auto& fault : faults) {
    std::vector<uint8_t> bad = good;
    bad[fault.at] = fault.value;
    MappingSource read_back;
    EXPECT_FALSE(read_conversion_table(bad, read_back, error)) << fault.why;
  }
  // 100 bytes end before the first index at 128, so even the header is incomplete.
  std::vector<uint8_t> short_file(good.begin(), good.begin() + 100);
  MappingSource read_back;
  EXPECT_FALSE(read_conversion_table(short_file, read_back, error));
}

}  // namespace
