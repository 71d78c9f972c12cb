// The built-in collation table against the stated rows, and the lists its rows point at
// against their stated contents.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "collate/builtin_collations.h"
#include "collate/generated/collation_tables.h"

namespace {

using namespace tvu::collate;
namespace generated = tvu::collate::generated;

constexpr uint32_t all = mask_all_levels;
constexpr uint32_t no_tertiary = mask_no_tertiary;
constexpr uint32_t primary = mask_primary_only;

// Which page table a row names, spelt as the stated table does.
enum class Pages { none, defaults, a, b, nordic, spanish, hungarian, file };

// Rows without tables and rows with pages from a file both give null here; the row test tells them
// apart by the built_in field.
const PageTable* page_table_of(Pages pages) {
  switch (pages) {
    case Pages::defaults: return &default_page_table;
    case Pages::a: return &variant_a_page_table;
    case Pages::b: return &variant_b_page_table;
    case Pages::nordic: return &nordic_page_table;
    case Pages::spanish: return &spanish_page_table;
    case Pages::hungarian: return &hungarian_page_table;
    default: return nullptr;  // no tables, or pages of a file
  }
}

// One expected row in compact form. The flags ae, thai_lao and french each stand for a pointer to
// one fixed list, or null when false. The file is null for rows that do not take their pages from
// a file.
struct StatedRow {
  int32_t id;
  // Usually the same as the id, but the two can differ: looking up 53 gives a handle that calls
  // itself 52.
  int32_t handle_id;
  Pages pages;
  bool ae;
  const ContractionEntry* contractions;
  bool thai_lao;
  bool french;
  int32_t group;
  uint32_t options;
  uint32_t mask;
  const char* file;
};

constexpr const ContractionEntry* es = spanish_contractions;
constexpr const ContractionEntry* hu = hungarian_contractions;

// The two lowest option bits go along with the mask: 0 with all levels, 1 with no tertiary and 3
// with primary only, so 0x43 pairs with primary and 0x88 with all. Ids 50 and 260 are the
// exception, with no tables and a mask of 0. A new row should keep options and mask in step.
const StatedRow stated_rows[] = {
    {0, 0, Pages::defaults, false, nullptr, true, false, 0, 0x00, all, nullptr},
    {39, 39, Pages::b, true, nullptr, false, false, 0, 0x03, primary, nullptr},
    {45, 45, Pages::b, true, nullptr, false, false, 0, 0x00, all, nullptr},
    {46, 46, Pages::b, true, nullptr, false, false, 0, 0x01, no_tertiary, nullptr},
    {47, 47, Pages::nordic, false, nullptr, false, false, 0, 0x40, all, nullptr},
    {48, 48, Pages::nordic, false, nullptr, false, false, 0, 0x41, no_tertiary, nullptr},
    {50, 50, Pages::none, false, nullptr, false, false, 0, 0x00, 0, nullptr},
    {51, 51, Pages::a, true, nullptr, false, false, 0, 0x40, all, nullptr},
    {52, 52, Pages::a, true, nullptr, false, false, 0, 0x41, no_tertiary, nullptr},
    {53, 52, Pages::a, true, nullptr, false, false, 0, 0x41, no_tertiary, nullptr},
    {54, 54, Pages::a, true, nullptr, false, false, 0, 0x43, primary, nullptr},
    {55, 55, Pages::spanish, true, es, false, false, 4, 0x40, all, nullptr},
    {56, 56, Pages::spanish, true, es, false, false, 4, 0x41, no_tertiary, nullptr},
    {57, 57, Pages::spanish, true, es, false, false, 4, 0x43, primary, nullptr},
    {58, 58, Pages::file, false, nullptr, false, false, 17, 0x00, all, "rusdict"},
    {59, 59, Pages::file, false, nullptr, false, false, 17, 0x01, no_tertiary, "rusdict"},
    {63, 63, Pages::file, false, nullptr, false, false, 0, 0x00, all, "cyrdict"},
    {64, 64, Pages::file, false, nullptr, false, false, 0, 0x01, no_tertiary, "cyrdict"},
    {65, 65, Pages::defaults, false, nullptr, false, false, 16, 0x00, all, nullptr},
    {69, 69, Pages::hungarian, false, hu, false, false, 18, 0x00, all, nullptr},
    {70, 70, Pages::hungarian, false, hu, false, false, 18, 0x03, primary, nullptr},
    {71, 71, Pages::hungarian, false, hu, false, false, 18, 0x01, no_tertiary, nullptr},
    {72, 72, Pages::file, false, nullptr, false, false, 19, 0x40, all, "turdict"},
    {73, 73, Pages::file, false, nullptr, false, false, 19, 0x43, primary, "turdict"},
    {74, 74, Pages::file, false, nullptr, false, false, 19, 0x41, no_tertiary, "turdict"},
    {257, 257, Pages::defaults, true, nullptr, true, false, 0, 0x00, all, nullptr},
    {258, 258, Pages::a, true, nullptr, false, true, 0, 0x88, all, nullptr},
    {259, 259, Pages::file, false, nullptr, false, false, 5, 0x03, primary, "sjisbin"},
    {260, 260, Pages::none, false, nullptr, false, false, 0, 0x00, 0, nullptr},
    {261, 261, Pages::file, false, nullptr, false, false, 5, 0x03, primary, "eucjisbn"},
    {262, 262, Pages::file, false, nullptr, false, false, 12, 0x03, primary, "gb2312bn"},
    {263, 263, Pages::file, false, nullptr, false, false, 5, 0x03, primary, "cp932bin"},
    {264, 264, Pages::file, false, nullptr, false, false, 13, 0x03, primary, "big5bin"},
    {265, 265, Pages::file, false, nullptr, false, false, 15, 0x03, primary, "euckscbn"},
    {-2, -2, Pages::file, false, nullptr, false, false, 0, 0x00, all, nullptr},
};

// Builds a handle from each row and compares it field by field. Tables and lists are compared by
// address, so a copy with equal contents would fail; what the lists contain is checked by the
// tests further down.
TEST(BuiltinCollations, RowsAreTheStatedOnes) {
  for (const StatedRow& stated : stated_rows) {
    // Adds the id to failure messages, since the checks below do not name the row they belong to.
    SCOPED_TRACE(stated.id);
    const CollationRow* row = find_collation_row(stated.id);
    // This has to be an ASSERT, because the row is dereferenced on the next line.
    ASSERT_NE(row, nullptr);
    const unisort_Handle handle = handle_of(*row);
    EXPECT_EQ(handle.collation_id, stated.handle_id);
    // Only rows whose pages come from a file are not built in. Ids 50 and 260 have a null page
    // table as well, yet count as built in.
    EXPECT_EQ(handle.built_in, stated.pages == Pages::file ? 0 : 1);
    EXPECT_EQ(handle.page_table, page_table_of(stated.pages));
    EXPECT_EQ(handle.expansions, stated.ae ? ae_expansions : nullptr);
    EXPECT_EQ(handle.contractions, stated.contractions);
    EXPECT_EQ(handle.reorders, stated.thai_lao ? thai_lao_reorders : nullptr);
    EXPECT_EQ(handle.accents, stated.french ? &french_accents : nullptr);
    EXPECT_EQ(handle.group, stated.group);
    EXPECT_EQ(handle.options, stated.options);
    EXPECT_EQ(handle.level_mask, stated.mask);
    // A handle taken straight from a row has no table entry and holds no reference, even when the
    // row names a file.
    EXPECT_EQ(handle.table_entry, nullptr);
    EXPECT_EQ(handle.holds_reference, 0);
    // The combined value is 0 only if both fields are 0.
    EXPECT_EQ(handle.reserved_1 | handle.reserved_2, 0);
    // A std::string cannot be built from a null pointer, so null becomes an empty string on both
    // sides.
    EXPECT_EQ(std::string(row->file_name ? row->file_name : ""),
              std::string(stated.file ? stated.file : ""));
  }
}

// The range runs past the lowest stated id, -2, and the highest, 265, so a surplus row nearby is
// found as well as a missing one. The two extreme values check that the search copes with the ends
// of the integer range.
TEST(BuiltinCollations, NoOtherIdHasARow) {
  std::set<int32_t> stated;
  for (const StatedRow& row : stated_rows) stated.insert(row.id);
  for (int32_t id = -10; id <= 400; ++id)
    EXPECT_EQ(find_collation_row(id) != nullptr, stated.count(id) == 1) << id;
  EXPECT_EQ(find_collation_row(INT32_MIN), nullptr);
  EXPECT_EQ(find_collation_row(INT32_MAX), nullptr);
}

TEST(BuiltinCollations, PageTablesReplaceTheirVariantPages) {
  // The highest page is an index, so -1 means that the default table replaces no page.
  EXPECT_EQ(default_page_table.highest_page, -1);
  const struct {
    const PageTable& table;
    std::vector<Page> pages;
  } cases[] = {
      {variant_a_page_table, {generated::variant_a_page_0}},
      {variant_b_page_table, {generated::variant_b_page_0}},
      {nordic_page_table, {generated::nordic_page_0}},
      {spanish_page_table, {generated::spanish_page_0}},
      {hungarian_page_table, {generated::hungarian_page_0, generated::hungarian_page_1}},
  };
  for (const auto& c : cases) {
    // The Hungarian table replaces pages 0 and 1, so its highest page is 1 and the count 2. ASSERT
    // is needed because the loop below indexes the table by this count.
    ASSERT_EQ(c.table.highest_page + 1, static_cast<int32_t>(c.pages.size()));
    for (size_t i = 0; i < c.pages.size(); ++i) EXPECT_EQ(c.table.pages[i], c.pages[i]) << i;
  }
}

TEST(BuiltinLists, AeExpandsToTheWeightsOfAE) {
  // The end mark at index 2 proves that the list has exactly two entries, which the fixed loop
  // below relies on.
  ASSERT_EQ(ae_expansions[2].character, list_end);
  // The upper half of a weight is the primary weight. Both characters expand to the primaries
  // 0x0861 and 0x08B1 and differ only in the low half, 0x0408 for the capital and 0x0402 for the
  // small one.
  const struct {
    uint16_t character;
    std::vector<Weight> weights;
  } cases[] = {{0x00C6, {0x08610408, 0x08B10408}}, {0x00E6, {0x08610402, 0x08B10402}}};
  for (size_t i = 0; i < 2; ++i) {
    const ExpansionEntry& entry = ae_expansions[i];
    EXPECT_EQ(entry.character, cases[i].character);
    EXPECT_EQ(std::vector<Weight>(entry.weights, entry.weights + entry.count), cases[i].weights);
  }
}

// A contraction list as first character, suffix, weight, in list order.
struct Contraction {
  uint16_t first;
  std::u16string suffix;
  Weight weight;
  // Equality over all fields lets the tests compare whole vectors, so order and length are checked
  // along with the contents.
  bool operator==(const Contraction&) const = default;
};

// Flattens a list that ends with the list_end mark into one item for each alternative, keeping the
// stored order.
std::vector<Contraction> contents(const ContractionEntry* list) {
  std::vector<Contraction> found;
  uint16_t previous = 0;
  for (; list->first != list_end; ++list) {
    // Starting from 0 and demanding a strict rise also rules out a first character of 0 and two
    // groups for the same character.
    EXPECT_LT(previous, list->first) << "sorted by first character, one group each";
    previous = list->first;
    for (uint16_t i = 0; i < list->count; ++i) {
      // A suffix is stored with its length in front: zs is 2, z, s. The text therefore starts at
      // index 1 and has no terminator to look for.
      const uint16_t* suffix = list->alternatives[i].suffix;
      found.push_back({list->first, std::u16string(suffix + 1, suffix + 1 + suffix[0]),
                       list->alternatives[i].weight});
    }
  }
  return found;
}

// Only the case of the first letter decides the weight: Ch and CH share 0x088A0408, ch and cH
// share 0x088A0402. Unlike the Hungarian list, a small first letter accepts a capital suffix here.
TEST(BuiltinLists, SpanishContractionsMakeChAndLlLetters) {
  const std::vector<Contraction> expected = {
      {'C', u"h", 0x088A0408}, {'C', u"H", 0x088A0408}, {'L', u"l", 0x09500408},
      {'L', u"L", 0x09500408}, {'c', u"h", 0x088A0402}, {'c', u"H", 0x088A0402},
      {'l', u"l", 0x09500402}, {'l', u"L", 0x09500402},
  };
  EXPECT_EQ(contents(spanish_contractions), expected);
}

// A capital first letter takes its suffix all small or all capital, a small one only small, so D
// has zs and ZS but not Zs, and cS is no contraction. That makes 16 entries for capitals and 8 for
// small letters.
TEST(BuiltinLists, HungarianContractionsTakeUpperCaseSuffixesAfterUpperCaseLettersOnly) {
  const struct {
    char16_t letter;
    std::u16string suffix;
    uint32_t primary;
  } letters[] = {{'c', u"s", 0x088A},  {'d', u"zs", 0x0896}, {'g', u"y", 0x08E6},
                 {'l', u"y", 0x0950},  {'n', u"y", 0x0980},  {'s', u"z", 0x09F4},
                 {'t', u"y", 0x0A0C},  {'z', u"s", 0x0A60}};
  std::vector<Contraction> expected;
  const auto upper = [](std::u16string text) {
    // Subtracting 0x20 gives the capital only for the letters a to z, which is all the suffixes
    // here contain.
    for (char16_t& unit : text) unit = static_cast<char16_t>(unit - 0x20);
    return text;
  };
  for (const auto& l : letters) {
    const auto first = static_cast<uint16_t>(l.letter - 0x20);
    // The shift binds tighter than the bitwise or, so 0x088A becomes 0x088A0000 and then
    // 0x088A0408.
    expected.push_back({first, l.suffix, l.primary << 16 | 0x0408});
    expected.push_back({first, upper(l.suffix), l.primary << 16 | 0x0408});
  }
  // This needs a loop of its own, because the list is sorted by first character and all capitals
  // come before the small letters.
  for (const auto& l : letters) expected.push_back({l.letter, l.suffix, l.primary << 16 | 0x0402});
  EXPECT_EQ(contents(hungarian_contractions), expected);
}

// Both ends of a range are included, so a pair with the same value twice stands for a single unit.
std::vector<uint16_t> units_in(std::initializer_list<std::pair<uint16_t, uint16_t>> ranges) {
  std::vector<uint16_t> units;
  for (const auto& [first, last] : ranges)
    for (uint32_t unit = first; unit <= last; ++unit) units.push_back(static_cast<uint16_t>(unit));
  return units;
}

TEST(BuiltinLists, ThaiAndLaoPrevowelsReorderWithTheirConsonants) {
  const std::vector<uint16_t> thai = units_in({{0x0E01, 0x0E23}, {0x0E25, 0x0E25}, {0x0E27, 0x0E2E}});
  const std::vector<uint16_t> lao = units_in(
      {{0x0E81, 0x0E82}, {0x0E84, 0x0E84}, {0x0E87, 0x0E88}, {0x0E8A, 0x0E8A}, {0x0E8D, 0x0E8D},
       {0x0E94, 0x0E97}, {0x0E99, 0x0E9F}, {0x0EA1, 0x0EA3}, {0x0EA5, 0x0EA5}, {0x0EA7, 0x0EA7},
       {0x0EAA, 0x0EAB}, {0x0EAD, 0x0EAE}});
  // Guards the ranges typed above: 35 + 1 + 8 units for Thai. U+0E24 and U+0E26 are left out on
  // purpose of the count.
  ASSERT_EQ(thai.size(), 44u);
  ASSERT_EQ(lao.size(), 27u);
  const std::vector<uint16_t> prevowels = units_in({{0x0E40, 0x0E44}, {0x0EC0, 0x0EC4}});
  size_t i = 0;
  for (; thai_lao_reorders[i].character != list_end; ++i) {
    // Keeps a list that is longer than expected from indexing past the ten prevowels.
    ASSERT_LT(i, prevowels.size());
    const ReorderEntry& entry = thai_lao_reorders[i];
    EXPECT_EQ(entry.character, prevowels[i]);
    EXPECT_EQ(entry.zero, 0);
    std::vector<uint16_t> followers;
    // The followers end with a 0, unlike the outer list, which ends with list_end.
    for (const uint16_t* f = entry.followers; *f != 0; ++f) followers.push_back(*f);
    // U+0E80 divides the two scripts, so the prevowels U+0E40 to U+0E44 need the Thai consonants
    // and U+0EC0 to U+0EC4 the Lao ones.
    EXPECT_EQ(followers, prevowels[i] < 0x0E80 ? thai : lao) << std::hex << prevowels[i];
  }
  // Catches a list that ends too early, which the loop alone would accept.
  EXPECT_EQ(i, prevowels.size());
}

TEST(BuiltinLists, FrenchAccentSetHoldsTheFiveAccentsOnly) {
  const std::set<uint32_t> accents = {50, 53, 60, 71, 85};
  // The range goes past 255, so a membership test that looked only at the low byte would wrongly
  // accept 306, or any such value in reach, as a member.
  for (uint32_t value = 0; value < 300; ++value)
    EXPECT_EQ(is_member(french_accents, value), accents.count(value) == 1) << value;
}

}  // namespace
