// Sort table files: the writer's bytes for a small source, and the reader's refusal of
// files the library's loader refuses or could not read inside their data block.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "collate_tables/fixture_defaults.h"
#include "ust_file.h"

namespace {

using namespace tvu::ust_writer;
using collate_tables_test::FixtureDefaults;

// Page 01 is given before page 00 to show that the file lays pages out by high byte.
constexpr const char* tiny_source =
    "table tiny\n"
    "page 01 first 10 last 12\n"
    "U+0110 0x11110402\n"
    "U+0112 0x22220408\n"
    "page 00 from default\n"
    "U+0043 0x08890408\n";

// Each token becomes one byte, and reading ends at the first token that is not hex or at the end
// of the text. Adjacent string literals join with nothing between them, so a literal continued on
// the next line needs its trailing space: "06" followed directly by "74" would be read as 0x674
// and cut to 0x74.
std::vector<uint8_t> from_hex(const std::string& text) {
  std::istringstream in(text);
  std::vector<uint8_t> bytes;
  for (unsigned value; in >> std::hex >> value;) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

// Parses and builds anew on each call, so a test may damage its copy freely. EXPECT_TRUE is used
// because gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<uint8_t> tiny_file() {
  SortSource source;
  std::string error;
  EXPECT_TRUE(parse_sort_source(tiny_source, "x", FixtureDefaults{}, source, error)) << error;
  return build_sort_table(source);
}

TEST(SortTableFile, WriterLaysOutHeaderIndexAndPages) {
  std::vector<uint8_t> expected = from_hex(
      "53 54 42 4C 00 01 FE FF 00 00 00 02 00 00 00 06 "  // magic, version, mark, pages, slots
      "74 69 6E 79");                                     // the name, NUL-padded to 64 bytes
  // The name field starts at 16, so its 64 bytes end at 80, where the data offset stands.
  expected.resize(80, 0);
  const std::vector<uint8_t> middle = from_hex(
      "00 00 04 80 00 00 04 A8 01 00 00 00 00 00 00 00 "  // data and end offset, highest page
      "00 00 00 05");                                     // slots with a weight
  expected.insert(expected.end(), middle.begin(), middle.end());
  // Zeros fill the rest of the 128-byte header; the index follows directly.
  expected.resize(128, 0);
  // One big-endian word for each high byte, counted in words from the start of the data block.
  // Page 00 takes five words (first, last, three weights), so page 01 starts at word 5.
  const std::vector<uint8_t> index = from_hex("00 00 00 00 00 00 00 05");
  expected.insert(expected.end(), index.begin(), index.end());
  // 256 entries of 4 bytes end at 128 + 1024 = 1152. An absent page keeps 0xFFFFFFFF, since 0 is a
  // valid position.
  expected.resize(1152, 0xFF);
  // The zero weight is U+0111, which the source leaves out: it counts among the 6 slots but not
  // among the 5 with a weight. Ten words end the file at 1152 + 40 = 1192, the 04 A8 of the
  // header.
  const std::vector<uint8_t> data = from_hex(
      "00 00 00 41 00 00 00 43 08 61 04 08 08 75 04 08 08 89 04 08 "   // page 00: A B C
      "00 00 00 10 00 00 00 12 11 11 04 02 00 00 00 00 22 22 04 08");  // page 01
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(tiny_file(), expected);
}

TEST(SortTableFile, DumpPrintsEveryPageExplicitly) {
  SortSource source;
  std::string error;
  ASSERT_TRUE(read_sort_table(tiny_file(), source, error)) << error;
  const std::string text = format_sort_source(source);
  // The first line of the dump is skipped, so its wording is not checked. Page 00 comes back with
  // its own range and weights instead of "from default", and U+0111 gets no line.
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "table tiny\n"
            "page 00 first 41 last 43\n"
            "U+0041 0x08610408\nU+0042 0x08750408\nU+0043 0x08890408\n"
            "page 01 first 10 last 12\n"
            "U+0110 0x11110402\nU+0112 0x22220408\n");
}

// Overwrites four existing bytes, high byte first: 1153 at offset 80 becomes 00 00 04 81. The file
// must already reach at + 4.
void put32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

struct Damage {
  const char* what;
  // A plain function pointer, so the lambdas given here cannot capture anything.
  void (*apply)(std::vector<uint8_t>&);
  const char* error;
};

class DamagedFile : public testing::TestWithParam<Damage> {};

// Each case changes an otherwise valid file, and the whole message must match. With last set to
// 0x13, for instance, page 01 would need four weights from word 7 and end at word 11 of a ten-word
// block.
TEST_P(DamagedFile, IsRefusedWithTheReason) {
  std::vector<uint8_t> file = tiny_file();
  GetParam().apply(file);
  SortSource source;
  std::string error;
  EXPECT_FALSE(read_sort_table(file, source, error));
  EXPECT_EQ(error, GetParam().error);
}

// Offsets: the data block starts at 1152 (page 00 at word 0, page 01 at word 5) and the
// file ends at 1192.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    testing::Values(
        Damage{"short", [](std::vector<uint8_t>& f) { f.resize(1151); },
               "shorter than its header and index"},
        Damage{"magic", [](std::vector<uint8_t>& f) { f[3] = 'X'; }, "no magic \"STBL\""},
        Damage{"swapped mark", [](std::vector<uint8_t>& f) { f[6] = 0xFF, f[7] = 0xFE; },
               "no byte-order mark FE FF at offset 6"},
        Damage{"data offset", [](std::vector<uint8_t>& f) { put32(f, 80, 1153); },
               "data offset is not 1152"},
        Damage{"end offset", [](std::vector<uint8_t>& f) { put32(f, 84, 1152); },
               "end offset not above the data offset"},
        Damage{"cut", [](std::vector<uint8_t>& f) { f.resize(1188); },
               "the file ends inside its data block"},
        Damage{"part word", [](std::vector<uint8_t>& f) { put32(f, 84, 1190); },
               "the data block is not a whole number of words"},
        Damage{"index", [](std::vector<uint8_t>& f) { put32(f, 132, 9); },
               "page 01: outside the data block"},
        Damage{"index end", [](std::vector<uint8_t>& f) { put32(f, 132, 0x3FFFFFFF); },
               "page 01: outside the data block"},
        Damage{"range", [](std::vector<uint8_t>& f) { put32(f, 1152 + 4 * 6, 0x13); },
               "page 01: its weights leave the data block"},
        Damage{"order", [](std::vector<uint8_t>& f) { put32(f, 1152 + 4 * 5, 0x13); },
               "page 01: first and last are not low bytes in order"},
        Damage{"low byte", [](std::vector<uint8_t>& f) { put32(f, 1152 + 4 * 6, 0x100); },
               "page 01: first and last are not low bytes in order"},
        Damage{
            "no page",
            [](std::vector<uint8_t>& f) { put32(f, 128, 0xFFFFFFFF), put32(f, 132, 0xFFFFFFFF); },
            "no page"},
        Damage{"name", [](std::vector<uint8_t>& f) { f[16] = 0; },
               "no valid table name at offset 16"}),
    [](const testing::TestParamInfo<Damage>& param_info) {
      // gtest accepts only letters, digits and underscores in these names, and they must be unique
      // within the suite, so each row needs its own text.
      std::string name = param_info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// Page 01 keeps its index entry and its data, and the page count in the header still says 2;
// lowering the highest page alone hides it without the file being refused.
TEST(SortTableFile, PagesAboveTheHighestPageNumberAreNotRead) {
  std::vector<uint8_t> file = tiny_file();
  file[88] = 0;  // the reader uses index entries 0..0 only
  SortSource source;
  std::string error;
  ASSERT_TRUE(read_sort_table(file, source, error)) << error;
  EXPECT_EQ(source.pages.size(), 1u);
  EXPECT_EQ(source.pages.count(0), 1u);
}

}  // namespace
