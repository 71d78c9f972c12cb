// The sort tables the build writes from data/collate: each comes back byte for byte through
// the dumper and the writer, the binary-order tables order their characters as the
// encodings' bytes, and the dictionary tables give their alphabets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "collate/collation_data.h"
#include "collate/generated/collation_tables.h"
#include "mapping_source.h"
#include "support/source_files.h"
#include "table_files.h"
#include "talvekuni.h"
#include "ust_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tvu::ust_writer;
using tvu::collate::generated::default_pages;

// The first test requires nine names among these, so an empty list fails there; the round-trip
// test alone would loop over nothing and pass.
std::vector<fs::path> sort_sources() { return source_files("data/collate", ".src"); }

std::string table_in_tree(const std::string& name) {
  return (fs::path(TVU_ROOT_DIR) / "collate/unicode" / (name + ".ust")).string();
}

std::vector<uint8_t> built_table(const std::string& name) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(tvu::writer_common::read_file(table_in_tree(name), bytes, error)) << error;
  return bytes;
}

SortSource read_built(const std::string& name) {
  SortSource source;
  std::string error;
  EXPECT_TRUE(read_sort_table(built_table(name), source, error)) << name << ": " << error;
  return source;
}

// A page is an array of words: the lowest low byte it covers, the highest, then one weight for
// each low byte in that range. With 0x41 and 0x42 in front, low 0x42 reads word 2 + 0x42 - 0x41 =
// 3, the second weight. The null test has to come first because the range is read from the page
// itself.
uint32_t weight_in(const uint32_t* page, uint32_t low) {
  if (page == nullptr || low < page[0] || low > page[1]) return 0;
  return page[2 + low - page[0]];
}

uint32_t default_weight(uint32_t c) { return weight_in(default_pages[c >> 8], c & 0xFF); }

// The weight a collation with the table's pages finds for a character: the table's page
// where it has one, else the default page.
uint32_t table_weight(const SortSource& table, uint32_t c) {
  const auto page = table.pages.find(c >> 8);
  if (page == table.pages.end()) return default_weight(c);
  const SortPage& p = page->second;
  const uint32_t low = c & 0xFF;
  // A page of the table replaces the default page whole: a low byte outside its range weighs 0 and
  // does not fall back. A table must therefore repeat the default weights of the characters it
  // leaves alone on its pages.
  return low < p.first || low > p.last ? 0 : p.weights[low - p.first];
}

TEST(BuiltSortTables, EveryTableTheCollationsNameIsBuilt) {
  std::set<std::string> names;
  for (const fs::path& path : sort_sources()) names.insert(path.stem().string());
  for (const char* name : {"rusdict", "cyrdict", "turdict", "sjisbin", "eucjisbn", "gb2312bn",
                           "cp932bin", "big5bin", "euckscbn"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_TRUE(fs::exists(table_in_tree(name))) << name;
  }
}

TEST(BuiltSortTables, EachComesBackThroughDumperAndWriterByteForByte) {
  for (const fs::path& path : sort_sources()) {
    const std::string name = path.stem().string();
    SCOPED_TRACE(name);
    const std::vector<uint8_t> built = built_table(name);
    std::string error;
    SortSource compiled;
    ASSERT_TRUE(read_sort_source(path.string(), default_pages, compiled, error)) << error;
    EXPECT_EQ(build_sort_table(compiled), built) << "the tree holds what the writer makes";
    EXPECT_EQ(compiled.name, name);

    std::string dumped;
    ASSERT_TRUE(dump_sort_table(table_in_tree(name), dumped, error)) << error;
    SortSource again;
    // With 256 null default pages the dumped text has to stand on its own, its ranges and weights
    // written out, or the second build would differ from the file.
    const uint32_t* no_defaults[256] = {};
    ASSERT_TRUE(parse_sort_source(dumped, "other", no_defaults, again, error)) << error;
    EXPECT_EQ(build_sort_table(again), built);
  }
}

// The bytes the library's converter writes for one character; empty when it cannot.
std::string encoded(const uniconv_Handle* handle, unichar unit) {
  // The converter takes zero-terminated input, so U+0000 would look like an empty string. Its code
  // is given here as one zero byte, a string of length 1 and thus distinct from the empty result
  // that means failure.
  if (unit == 0) return std::string(1, '\0');
  const unichar input[2] = {unit, 0};
  char output[8];
  int32_t count = 0;
  // The count includes the terminating zero: a two-byte character gives 3 and returns 2 bytes,
  // while a count below 2 means that no byte was written.
  if (uniconv_unistrToS(handle, output, sizeof output, input, &count) != UNIRC_OK || count < 2)
    return {};
  return std::string(output, static_cast<size_t>(count - 1));
}

// The mapping source only supplies the characters to try; their bytes come from the converter for
// charset_id. So eucjisbn can take its characters from sjis and its bytes from converter 7.
struct BinaryTable {
  const char* table;
  int32_t charset_id;
  const char* mapping_source;
};

class BinaryOrder : public testing::TestWithParam<BinaryTable> {};

// For the characters of the conversion table that the converter writes, comparing primary
// weights is comparing the bytes; every other character keeps its default weight.
TEST_P(BinaryOrder, PrimariesOrderCharactersAsTheirBytes) {
  const BinaryTable& param = GetParam();
  const SortSource table = read_built(param.table);
  tvu::uct_writer::MappingSource mappings;
  std::string error;
  ASSERT_TRUE(tvu::uct_writer::read_mapping_source(
      std::string(TVU_SOURCE_DIR) + "/data/charsets/" + param.mapping_source + ".map", mappings,
      error))
      << error;
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  uniconv_Handle* handle = nullptr;
  ASSERT_EQ(uniconv_HandleGetR(param.charset_id, &request, &handle), UNIRC_OK);
  ASSERT_EQ(uniconv_SetProperties(handle, UNICONV_OPTION_STOP_AT_UNMAPPED), UNIRC_OK);

  std::map<uint32_t, std::string> codes;  // unit -> bytes
  for (const tvu::uct_writer::Mapping& m : mappings.mappings) {
    // A unit with only such mappings stays out of codes and falls under the default-weight check
    // at the end.
    if (m.direction == tvu::uct_writer::Direction::to_unicode) continue;
    const std::string bytes = encoded(handle, m.unit);
    if (!bytes.empty()) codes[m.unit] = bytes;
  }
  uniconv_HandleFree(handle);
  // The loops over codes and order would pass on an empty map, so this bound shows that the
  // converter did write a large character set.
  ASSERT_GT(codes.size(), 7000u);

  std::vector<std::tuple<std::string, uint32_t, uint32_t>> order;  // bytes, primary, unit
  for (const auto& [unit, bytes] : codes) {
    const uint32_t weight = table_weight(table, unit);
    EXPECT_EQ(tvu::collate::type_of(weight), 0u) << "U+" << std::hex << unit;
    EXPECT_NE(tvu::collate::primary_of(weight), 0u) << "U+" << std::hex << unit;
    order.emplace_back(bytes, tvu::collate::primary_of(weight), unit);
  }
  // std::string compares its characters as unsigned bytes, so 0x81 sorts after 0x7E. Primary and
  // unit only settle the order among equal byte strings.
  std::sort(order.begin(), order.end());
  // Neighbours are enough: less-than carries along the sorted list, so a rise or an equality at
  // each step orders all pairs.
  for (size_t i = 1; i < order.size(); ++i) {
    const auto& [bytes_a, primary_a, unit_a] = order[i - 1];
    const auto& [bytes_b, primary_b, unit_b] = order[i];
    // Two units may be written as the same bytes; they then have to share one primary, as the
    // bytes cannot tell them apart.
    if (bytes_a == bytes_b) {
      ASSERT_EQ(primary_a, primary_b) << std::hex << "U+" << unit_a << " U+" << unit_b;
    } else {
      ASSERT_LT(primary_a, primary_b) << std::hex << "U+" << unit_a << " U+" << unit_b;
    }
  }

  // Only the table's own pages need the check, since table_weight returns the default itself on
  // other pages. Page 0x30 covers U+3000 to U+30FF.
  for (const auto& [high, page] : table.pages)
    for (uint32_t c = high << 8; c < (high + 1) << 8; ++c)
      if (codes.count(c) == 0) {
        ASSERT_EQ(table_weight(table, c), default_weight(c)) << std::hex << "U+" << c;
      }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BinaryOrder,
    testing::Values(BinaryTable{"sjisbin", 6, "sjis"}, BinaryTable{"cp932bin", 932, "cp932"},
                    BinaryTable{"eucjisbn", 7, "sjis"}, BinaryTable{"gb2312bn", 10, "eucgb"},
                    BinaryTable{"big5bin", 950, "cp950"}, BinaryTable{"euckscbn", 36, "eucksc"}),
    [](const testing::TestParamInfo<BinaryTable>& param_info) {
      return std::string(param_info.param.table);
    });

// Letters are taken by index, one UTF-16 unit each, so an accented letter has to be a single
// precomposed unit; a separate combining mark would shift the pairs.
struct Alphabet {
  const char* table;
  std::u16string small;     // the letters in alphabetical order
  std::u16string capital;   // their capitals, in the same order
  std::u16string accented;  // pairs: a letter, then the letter it sorts as with an accent
};

class DictionaryOrder : public testing::TestWithParam<Alphabet> {};

TEST_P(DictionaryOrder, LettersRiseAndPairTheirCases) {
  const Alphabet& alphabet = GetParam();
  const SortSource table = read_built(alphabet.table);
  // The loop indexes capital with the positions of small, so a difference in length has to stop
  // the test.
  ASSERT_EQ(alphabet.small.size(), alphabet.capital.size());
  for (size_t i = 0; i < alphabet.small.size(); ++i) {
    const uint32_t small = table_weight(table, alphabet.small[i]);
    const uint32_t capital = table_weight(table, alphabet.capital[i]);
    SCOPED_TRACE(testing::Message() << std::hex << "U+" << uint32_t{alphabet.small[i]});
    if (i > 0) {
      EXPECT_LT(tvu::collate::primary_of(table_weight(table, alphabet.small[i - 1])),
                tvu::collate::primary_of(small));
    }
    EXPECT_EQ(tvu::collate::primary_of(capital), tvu::collate::primary_of(small));
    EXPECT_EQ(tvu::collate::secondary_of(small), 0x20u);
    EXPECT_EQ(tvu::collate::secondary_of(capital), 0x20u);
    EXPECT_EQ(tvu::collate::tertiary_of(small), 2u);
    EXPECT_EQ(tvu::collate::tertiary_of(capital), 8u);
  }
  // Testing i + 1 keeps the unsigned arithmetic from wrapping on an empty string, as for turdict,
  // where the loop does not run.
  for (size_t i = 0; i + 1 < alphabet.accented.size(); i += 2) {
    const uint32_t letter = table_weight(table, alphabet.accented[i]);
    const uint32_t base = table_weight(table, alphabet.accented[i + 1]);
    EXPECT_EQ(tvu::collate::primary_of(letter), tvu::collate::primary_of(base));
    EXPECT_GT(tvu::collate::secondary_of(letter), tvu::collate::secondary_of(base));
  }
}

// A primary the table gives a letter in place of its default one is the letter's own: the
// characters the table leaves alone that hold it are none, or the group the letter joins
// with its case partner (İ takes the primary of i).
TEST_P(DictionaryOrder, TailoredPrimariesCollideWithNoOtherLetter) {
  const Alphabet& alphabet = GetParam();
  const SortSource table = read_built(alphabet.table);
  std::map<uint32_t, uint32_t> partner;
  for (size_t i = 0; i < alphabet.small.size(); ++i) {
    partner[alphabet.small[i]] = alphabet.capital[i];
    partner[alphabet.capital[i]] = alphabet.small[i];
  }
  // A weight that the table merely repeats from the default page does not count as tailored.
  const auto tailored = [&](uint32_t c) { return table_weight(table, c) != default_weight(c); };
  std::map<uint32_t, std::set<uint32_t>> untailored_holders;  // primary -> characters
  // The untailored characters are gathered in a pass of their own, because a holder may lie above
  // the character that collides with it.
  for (uint32_t c = 0; c < 0x10000; ++c)
    if (const uint32_t weight = table_weight(table, c); weight != 0 && !tailored(c))
      untailored_holders[tvu::collate::primary_of(weight)].insert(c);
  for (uint32_t c = 0; c < 0x10000; ++c) {
    if (!tailored(c)) continue;
    const std::set<uint32_t>& holders =
        untailored_holders[tvu::collate::primary_of(table_weight(table, c))];
    // For İ, partner gives i, and finding i among the holders is enough even when other characters
    // share its primary. A tailored character outside the alphabet gets partner 0, so a holder
    // such as a plain letter makes it fail.
    EXPECT_TRUE(holders.empty() || holders.count(partner[c]) == 1) << std::hex << "U+" << c;
  }
}

// ґ is a letter of its own in cyrdict, between г and д, but an accented г in rusdict, so it stands
// in different fields of the two rows.
INSTANTIATE_TEST_SUITE_P(
    Tables, DictionaryOrder,
    testing::Values(Alphabet{"turdict", u"abcçdefgğhıijklmnoöprsştuüvyz",
                             u"ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", u""},
                    Alphabet{"rusdict", u"абвгдежзийклмнопрстуфхцчшщъыьэюя",
                             u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", u"ёеЁЕґгӂжӣиӯу"},
                    Alphabet{"cyrdict", u"абвгґдеёєжӂзиӣіїйклмнопрстуӯўфхцчшщъыьэюя",
                             u"АБВГҐДЕЁЄЖӁЗИӢІЇЙКЛМНОПРСТУӮЎФХЦЧШЩЪЫЬЭЮЯ", u"ѐеѝи"}),
    [](const testing::TestParamInfo<Alphabet>& param_info) {
      return std::string(param_info.param.table);
    });

}  // namespace
