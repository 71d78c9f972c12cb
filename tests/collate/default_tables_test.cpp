// The generated default collation data against its stated weights, figures and list rows,
// and the tailored pages against the default page they start from.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "collate/generated/collation_tables.h"

namespace {

using namespace tvu::collate;
namespace generated = tvu::collate::generated;

// The slot of low byte `low` in a page, 0 outside [first, last].
Weight slot(Page page, uint32_t low) {
  // A page begins with its first and last low byte, and the slots follow from index 2. A null page
  // and a byte outside the bounds both give 0, which is also the value of a slot without a weight,
  // so a test that must tell these apart looks at the page itself.
  if (page == nullptr || low < page[0] || low > page[1]) return 0;
  // With bounds 0x31 and 0xF4, low byte 0x31 reads index 2 and low byte 0xF4 reads index 2 + 0xC3
  // = 197, the last slot.
  return page[2 + low - page[0]];
}

// The high byte picks the page and the low byte the slot, so the argument has to be a single
// UTF-16 unit, at most 0xFFFF; a supplementary code point would index beyond the pages.
Weight default_weight(uint32_t code_point) {
  return slot(generated::default_pages[code_point >> 8], code_point & 0xFF);
}

// The entries of a list before its end marker, which must be its last element.
template <typename Entry, size_t size, typename Key>
size_t entries_before_end(const Entry (&list)[size], Key Entry::*key) {
  // The bound is tested before the entry is read, so a list without a marker ends the loop at
  // count == size instead of running on.
  size_t count = 0;
  while (count < size && list[count].*key != list_end) ++count;
  // Both a missing marker (count == size) and one that comes too early (count + 1 < size) fail
  // here. An ASSERT cannot be used because the function returns a value.
  EXPECT_EQ(count + 1, size) << "the end marker is not the last entry";
  return count;
}

TEST(DefaultPages, HoldTheStatedWeights) {
  // A weight holds the primary in its upper 16 bits, the type in bits 13 to 15, the secondary in
  // bits 5 to 12 and the tertiary in bits 0 to 4. The weight 0x0857AB62 of U+0660 thus has primary
  // 0x0857 and type 5, since 0xAB62 >> 13 is 5.
  const struct {
    uint32_t first, last;
    Weight weight;
  } rows[] = {
      {0x0000, 0x001F, 0x00006000}, {0x0020, 0x0020, 0x02096402}, {0x0030, 0x0030, 0x08570402},
      {0x0041, 0x0041, 0x08610408}, {0x0061, 0x0061, 0x08610402}, {0x0045, 0x0045, 0x08B10408},
      {0x0065, 0x0065, 0x08B10402}, {0x0062, 0x0062, 0x08750402}, {0x00E1, 0x00E1, 0x08610642},
      {0x00E0, 0x00E0, 0x086106A2}, {0x00E2, 0x00E2, 0x08610782}, {0x00E4, 0x00E4, 0x086108E2},
      {0x00E3, 0x00E3, 0x086109C2}, {0x00E5, 0x00E5, 0x08610862}, {0x00E7, 0x00E7, 0x08890AA2},
      {0x00DF, 0x00DF, 0x00004000}, {0x0301, 0x0301, 0x00000642}, {0x0308, 0x0308, 0x000008E2},
      {0x0410, 0x0410, 0x0B012408}, {0x0430, 0x0430, 0x0B012402}, {0x0660, 0x0660, 0x0857AB62},
      {0x0E40, 0x0E40, 0x11DD8402}, {0x1100, 0x1100, 0x16840402}, {0x1161, 0x1161, 0x16E00402},
      {0x11A8, 0x11A8, 0x17220402}, {0x02DF, 0x02DF, 0},  // the table omits U+02DF
  };
  for (const auto& row : rows) {
    // Both ends of a row are included, so the first row checks 32 control characters against one
    // weight.
    for (uint32_t code_point = row.first; code_point <= row.last; ++code_point) {
      EXPECT_EQ(default_weight(code_point), row.weight) << std::hex << code_point;
    }
  }
  EXPECT_EQ(primary_of(default_weight(0xF900)), 0x8C48u);
  EXPECT_EQ(type_of(default_weight(0x309B)), uint32_t{type_space_class});
  EXPECT_EQ(type_of(default_weight(0x3099)), uint32_t{type_variant});
  EXPECT_EQ(type_of(default_weight(0x0F93)), uint32_t{type_expansion});
}

TEST(DefaultPages, CoverTheStatedRangesAndNothingElse) {
  const struct {
    uint8_t high, first, last;
  } ranges[] = {
      {0x00, 0x00, 0xFF}, {0x01, 0x00, 0xFF}, {0x02, 0x00, 0xEE}, {0x03, 0x00, 0xF3},
      {0x04, 0x00, 0xF9}, {0x05, 0x31, 0xF4}, {0x06, 0x0C, 0xFE}, {0x07, 0x00, 0xB0},
      {0x09, 0x01, 0xFA}, {0x0A, 0x02, 0xEF}, {0x0B, 0x01, 0xF2}, {0x0C, 0x01, 0xEF},
      {0x0D, 0x02, 0xF4}, {0x0E, 0x01, 0xDD}, {0x0F, 0x00, 0xCF}, {0x10, 0x00, 0xFB},
      {0x11, 0x00, 0xF9}, {0x12, 0x00, 0xFF}, {0x13, 0x00, 0xF4}, {0x14, 0x01, 0xFF},
      {0x15, 0x00, 0xFF}, {0x16, 0x00, 0xF0}, {0x17, 0x80, 0xE9}, {0x18, 0x00, 0xA9},
      {0x1E, 0x00, 0xF9}, {0x1F, 0x00, 0xFE}, {0x20, 0x00, 0xE3}, {0x21, 0x00, 0xF3},
      {0x22, 0x00, 0xF1}, {0x23, 0x00, 0x9A}, {0x24, 0x00, 0xEA}, {0x25, 0x00, 0xF7},
      {0x26, 0x00, 0x71}, {0x27, 0x01, 0xBE}, {0x28, 0x00, 0xFF}, {0x2E, 0x80, 0xF3},
      {0x2F, 0x00, 0xFB}, {0x30, 0x00, 0xFE}, {0x31, 0x05, 0xB7}, {0x32, 0x00, 0xFE},
      {0x33, 0x00, 0xFE}, {0xF9, 0x00, 0xFF}, {0xFA, 0x00, 0x2D}, {0xFB, 0x00, 0xFF},
      {0xFC, 0x00, 0xFF}, {0xFD, 0x00, 0xFB}, {0xFE, 0x20, 0xFF}, {0xFF, 0x01, 0xFD},
  };
  // Keyed by high byte, with the bounds as the value, so that one comparison of whole maps reports
  // a missing page, an extra page and a wrong bound alike.
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> expected;
  for (const auto& range : ranges) expected[range.high] = {range.first, range.last};
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> found;
  for (uint32_t high = 0; high < 256; ++high) {
    if (Page page = generated::default_pages[high]) found[high] = {page[0], page[1]};
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(found.size(), 48u);
  EXPECT_EQ(generated::default_page_count, 48u);
  // Ideographs, Hangul syllables, surrogates and private use have no page.
  for (uint32_t code_point : {0x4E00u, 0x3400u, 0xA000u, 0xAC00u, 0xD800u, 0xE000u}) {
    // The pointer is checked and not the weight, because default_weight gives 0 for an absent page
    // and for an empty slot.
    EXPECT_EQ(generated::default_pages[code_point >> 8], nullptr) << std::hex << code_point;
  }
}

TEST(DefaultPages, HoldTheStatedSlotFigures) {
  // The figures check each other: the six type counts add up to 9387, and with the 1418 zero slots
  // they give the 10805 slots.
  size_t slots = 0;
  size_t zero = 0;
  std::map<uint32_t, size_t> types;
  for (Page page : generated::default_pages) {
    if (page == nullptr) continue;
    // The counter is wider than a byte, so a page whose last low byte is 0xFF still ends the loop.
    for (uint32_t low = page[0]; low <= page[1]; ++low) {
      const Weight weight = slot(page, low);
      ++slots;
      // Zero slots are counted apart because their type bits read as type 0; mixed in, they would
      // raise that count from 5891 to 7309.
      if (weight == 0) {
        ++zero;
      } else {
        ++types[type_of(weight)];
      }
    }
  }
  EXPECT_EQ(slots, 10805u);
  EXPECT_EQ(zero, 1418u);
  // Two of these counts tie in with the lists: the 1007 slots of type 2 match the 1007 default
  // expansions, and the 52 of type 1 are the 50 contraction entries plus the two starts that have
  // no entry.
  const std::map<uint32_t, size_t> stated{{0, 5891}, {1, 52}, {2, 1007},
                                          {3, 1935}, {4, 10}, {5, 492}};
  EXPECT_EQ(types, stated);
}

TEST(DefaultExpansions, AreSortedAndMatchTheExpansionSlots) {
  const ExpansionEntry* list = generated::default_expansions;
  const size_t count =
      entries_before_end(generated::default_expansions, &ExpansionEntry::character);
  // The count must hold before the last entry is read through list[count - 1], so a mismatch ends
  // the test here.
  ASSERT_EQ(count, 1007u);
  EXPECT_EQ(generated::default_expansion_count, 1007u);
  EXPECT_EQ(list[0].character, 0x00BC);
  EXPECT_EQ(list[count - 1].character, 0xFEFC);
  std::vector<uint32_t> longest;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) {
      // Strictly ascending, so a character listed twice fails as well as one out of order.
      EXPECT_LT(list[i - 1].character, list[i].character);
    }
    EXPECT_GE(list[i].count, 2);
    EXPECT_LE(list[i].count, generated::longest_default_expansion);
    if (list[i].count == 18) longest.push_back(list[i].character);
    // The slot holds nothing but type 2 (2 << 13 is 0x4000): its primary, secondary and tertiary
    // are 0, and the weights come from the list. As each listed character has such a slot and both
    // counts are 1007, no expansion slot is left without an entry.
    EXPECT_EQ(default_weight(list[i].character), 0x00004000u) << std::hex << list[i].character;
    for (uint16_t k = 0; k < list[i].count; ++k) {
      // The weights of an expansion are final. A type in one of them would ask for another lookup,
      // so bits 13 to 15 must be 0, as in 0x09F30A84.
      EXPECT_EQ(type_of(list[i].weights[k]), uint32_t{type_plain});
    }
  }
  // U+FDFA alone reaches 18 weights, which makes it the text that fills the weight buffer in the
  // element reader's tests.
  EXPECT_EQ(longest, std::vector<uint32_t>{0xFDFA});
}

TEST(DefaultExpansions, HoldTheStatedRows) {
  const std::map<uint16_t, std::vector<Weight>> rows{
      {0x00BC, {0x0858041E, 0x0291041E, 0x085B041E}},
      {0x00DF, {0x09F30A84, 0x09F30404}},
      {0x0153, {0x09970A84, 0x08B10404}},
      {0x2026, {0x02410404, 0x02410404, 0x02410404}},
  };
  std::map<uint16_t, std::vector<Weight>> found;
  // Only characters named in the rows are collected. One that the list lacks stays out of the
  // found map, and the comparison of the maps then fails.
  for (const ExpansionEntry* entry = generated::default_expansions; entry->character != list_end;
       ++entry) {
    if (rows.count(entry->character) != 0) {
      found[entry->character].assign(entry->weights, entry->weights + entry->count);
    }
  }
  EXPECT_EQ(found, rows);
}

std::vector<uint16_t> suffix_units(const ContractionAlternative& alternative) {
  // The first unit of a suffix is its length and the units come after it: {2, 0x0CC2, 0x0CD5}
  // gives 0x0CC2 and 0x0CD5.
  return std::vector<uint16_t>(alternative.suffix + 1,
                               alternative.suffix + 1 + alternative.suffix[0]);
}

TEST(DefaultContractions, HoldTheGivenGroups) {
  const ContractionEntry* list = generated::default_contractions;
  const size_t count =
      entries_before_end(generated::default_contractions, &ContractionEntry::first);
  ASSERT_EQ(count, 50u);
  EXPECT_EQ(generated::default_contraction_count, 50u);
  size_t alternatives = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) {
      EXPECT_LT(list[i - 1].first, list[i].first);
    }
    // Without this type in its page slot, a first unit would not be recognised as a contraction
    // start and its group would go unused.
    EXPECT_EQ(type_of(default_weight(list[i].first)), uint32_t{type_contraction_start});
    alternatives += list[i].count;
  }
  EXPECT_EQ(alternatives, 74u);

  const ContractionEntry& first = list[0];
  EXPECT_EQ(first.first, 0x0413);
  // The number of alternatives is asserted before the first one is read.
  ASSERT_EQ(first.count, 1);
  EXPECT_EQ(first.alternatives[0].weight, 0x0B350408u);
  EXPECT_EQ(suffix_units(first.alternatives[0]), std::vector<uint16_t>{0x0301});

  const ContractionEntry& last = list[count - 1];
  EXPECT_EQ(last.first, 0x1025);
  ASSERT_EQ(last.count, 1);
  EXPECT_EQ(last.alternatives[0].weight, 0x12960402u);
  EXPECT_EQ(suffix_units(last.alternatives[0]), std::vector<uint16_t>{0x102E});

  // A longer suffix is tried before its own prefix.
  const ContractionEntry* kannada = &list[0];
  while (kannada->first != list_end && kannada->first != 0x0CC6) ++kannada;
  // The walk also stops at the end marker, so this must hold before the entry's alternatives are
  // read.
  ASSERT_EQ(kannada->first, 0x0CC6);
  ASSERT_EQ(kannada->count, 4);
  // Were the single suffix 0x0CC2 tried first, the text 0x0CC6 0x0CC2 0x0CD5 would match it, take
  // primary 0x110E instead of 0x110F and leave 0x0CD5 over.
  EXPECT_EQ(suffix_units(kannada->alternatives[0]), (std::vector<uint16_t>{0x0CC2, 0x0CD5}));
  EXPECT_EQ(kannada->alternatives[0].weight, 0x110F0402u);
  EXPECT_EQ(suffix_units(kannada->alternatives[3]), std::vector<uint16_t>{0x0CC2});
  EXPECT_EQ(kannada->alternatives[3].weight, 0x110E0402u);
}

// Both units have the contraction type in their page but no group in the list, so a reader must be
// ready to find nothing and fall back to the unit's own weight.
TEST(DefaultContractions, LeaveOutTwoContractionStartsOfThePages) {
  for (uint16_t first : {uint16_t{0x0406}, uint16_t{0x0410}}) {
    EXPECT_EQ(type_of(default_weight(first)), uint32_t{type_contraction_start});
    for (const ContractionEntry* entry = generated::default_contractions; entry->first != list_end;
         ++entry) {
      EXPECT_NE(entry->first, first);
    }
  }
}

TEST(CombiningSequences, HoldTheGivenEntries) {
  const CombiningSequence* table = generated::combining_sequences;
  const size_t count =
      entries_before_end(generated::combining_sequences, &CombiningSequence::first_mark);
  ASSERT_EQ(count, 91u);
  EXPECT_EQ(generated::combining_sequence_count, 91u);
  // Equal neighbours are allowed, since one first mark can open several sequences: 0x0313 stands
  // at index 33 and again at index 38.
  for (size_t i = 1; i < count; ++i) EXPECT_LE(table[i - 1].first_mark, table[i].first_mark);
  const struct {
    size_t index;
    CombiningSequence entry;
  } rows[] = {
      {0, {0x0300, 1, {0x0345, 0}, 0x0300, 1}},
      {33, {0x0313, 2, {0x0301, 0x0345}, 0x0313, 2}},
      {38, {0x0313, 1, {0x0345, 0}, 0x0313, 7}},
      {90, {0xF8F1, 1, {0x0307, 0}, 0xF8F1, 1}},
  };
  // The fields are compared one by one so that a failure shows which one differs. Where
  // following_count is 1, the second following mark is 0.
  for (const auto& row : rows) {
    const CombiningSequence& found = table[row.index];
    EXPECT_EQ(found.first_mark, row.entry.first_mark) << row.index;
    EXPECT_EQ(found.following_count, row.entry.following_count) << row.index;
    EXPECT_EQ(found.following[0], row.entry.following[0]) << row.index;
    EXPECT_EQ(found.following[1], row.entry.following[1]) << row.index;
    EXPECT_EQ(found.reference_mark, row.entry.reference_mark) << row.index;
    EXPECT_EQ(found.increment, row.entry.increment) << row.index;
  }
}

// One changed slot: the weight the default page must have there and the weight of the tailored
// page.
struct Tailoring {
  uint32_t character;
  Weight default_weight;
  Weight weight;
};

// U+00C6 and U+00E6 keep their primary and gain type 2 (0x0408 + 0x4000 is 0x4408), which sends
// them to an expansion list. U+00D8 and U+00F8 move to primary 0x0997, that of U+00D6, and differ
// from it in the secondary.
std::vector<Tailoring> variant_a() {
  return {{0x00C6, 0x08650408, 0x08654408}, {0x00E6, 0x08650402, 0x08654402},
          {0x00D0, 0x08A90408, 0x0A860408}, {0x00F0, 0x08A90402, 0x0A860402},
          {0x00D8, 0x099F0408, 0x09970A88}, {0x00F8, 0x099F0402, 0x09970A82}};
}

std::vector<Tailoring> spanish() {
  // The Spanish page is variant A with c and l, in both cases, made contraction starts: 0x08890402
  // + 0x2000 is 0x08892402, with all levels unchanged.
  std::vector<Tailoring> rows = variant_a();
  rows.insert(rows.end(), {{0x0043, 0x08890408, 0x08892408},
                           {0x0063, 0x08890402, 0x08892402},
                           {0x004C, 0x094F0408, 0x094F2408},
                           {0x006C, 0x094F0402, 0x094F2402}});
  return rows;
}

std::vector<Tailoring> hungarian_page_0() {
  // Each of these letters moves up by one primary, such as 0x0997 to 0x0998, and keeps its lower
  // half. It then sorts after the base letter at the primary level and not as an accented form of
  // it.
  std::vector<Tailoring> rows{{0x00D6, 0x099708E8, 0x099808E8},
                              {0x00F6, 0x099708E2, 0x099808E2},
                              {0x00DC, 0x0A2308E8, 0x0A2408E8},
                              {0x00FC, 0x0A2308E2, 0x0A2408E2}};
  // The first letters of the Hungarian contractions keep their weight as contraction starts.
  for (char letter : {'C', 'D', 'G', 'L', 'N', 'S', 'T', 'Z'}) {
    // Adding 0x20 turns an ASCII capital into its small letter, so eight letters give sixteen
    // rows.
    for (uint32_t character : {uint32_t(letter), uint32_t(letter) + 0x20}) {
      const Weight plain = default_weight(character);
      // The type is added with OR below, which gives the wanted type only where the type bits were
      // 0 before. For c, 0x08890402 becomes 0x08892402.
      EXPECT_EQ(type_of(plain), uint32_t{type_plain}) << letter;
      rows.push_back({character, plain, plain | type_contraction_start << 13});
    }
  }
  return rows;
}

TEST(PageVariants, ChangeOnlyTheirCharactersOfTheDefaultPage) {
  const struct {
    const char* name;
    const uint32_t* page;
    uint32_t high;
    std::vector<Tailoring> rows;
  } variants[] = {
      {"A", generated::variant_a_page_0, 0, variant_a()},
      {"B",
       generated::variant_b_page_0,
       0,
       {{0x00C6, 0x08650408, 0x08654408},
        {0x00E6, 0x08650402, 0x08654402},
        {0x00D8, 0x099F0408, 0x0A880408},
        {0x00F8, 0x099F0402, 0x0A880402}}},
      {"Nordic",
       generated::nordic_page_0,
       0,
       {{0x00C6, 0x08650408, 0x0A880408},
        {0x00E6, 0x08650402, 0x0A880402},
        {0x00D8, 0x099F0408, 0x0A890408},
        {0x00F8, 0x099F0402, 0x0A890402},
        {0x00C5, 0x08610868, 0x0A8A0868},
        {0x00E5, 0x08610862, 0x0A8A0862},
        {0x00C4, 0x086108E8, 0x0A8C08E8},
        {0x00E4, 0x086108E2, 0x0A8C08E2},
        {0x00D6, 0x099708E8, 0x0A8D08E8},
        {0x00F6, 0x099708E2, 0x0A8D08E2}}},
      {"Spanish", generated::spanish_page_0, 0, spanish()},
      {"Hungarian 0", generated::hungarian_page_0, 0, hungarian_page_0()},
      {"Hungarian 1",
       generated::hungarian_page_1,
       1,
       {{0x0150, 0x099709A8, 0x099809A8},
        {0x0151, 0x099709A2, 0x099809A2},
        {0x0170, 0x0A2309A8, 0x0A2409A8},
        {0x0171, 0x0A2309A2, 0x0A2409A2}}},
  };
  for (const auto& variant : variants) {
    SCOPED_TRACE(variant.name);
    // With bounds 0x00 and 0xFF each of the 256 reads below falls on a real slot, and no 0 can
    // come from the range check in slot.
    ASSERT_EQ(variant.page[0], 0x00u);
    ASSERT_EQ(variant.page[1], 0xFFu);
    std::map<uint32_t, Weight> tailored;
    for (const Tailoring& row : variant.rows) {
      // The stated starting weight is checked too, so a change of the default page shows up here
      // and is not taken for a tailoring.
      EXPECT_EQ(default_weight(row.character), row.default_weight) << std::hex << row.character;
      tailored[row.character] = row.weight;
    }
    for (uint32_t low = 0; low < 256; ++low) {
      const uint32_t character = variant.high << 8 | low;
      const auto found = tailored.find(character);
      // A character without a row must have the default weight, so a stray change in any of the
      // page's 256 slots fails.
      const Weight expected = found != tailored.end() ? found->second : default_weight(character);
      EXPECT_EQ(slot(variant.page, low), expected) << std::hex << character;
    }
  }
}

}  // namespace
