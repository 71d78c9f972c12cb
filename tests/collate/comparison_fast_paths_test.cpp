// The fast paths of comparison and of the cursor against the full reader, on strings made to
// meet every rule they shortcut: marks after every kind of unit, contraction starts with and
// without their suffixes, surrogates, ignorables, expansions, reordering prevowels, characters
// without table weights and equal starts of every length; under every built-in collation, the
// options that change the walk, and both lookups of single units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "collate/test_collations.h"
#include "support/utf16_strings.h"

namespace {

using namespace tvu::collate;

// Units of every kind the fast paths tell apart.
const unichar alphabet[] = {
    // letters, the Spanish and Hungarian contraction starts and suffixes among them
    'a', 'c', 'h', 'l', 's', 'z', 'y', 'd', 'g', 'n', 't', 'A', 'C', 'H', 'L', 'S', 'Z', 'Y',
    '0', 0x00E1, 0x00C1, 0x00F6, 0x0151, 0x00E6, 0x00F0, 0x00F8, 0x00C6,
    // expansions
    0x00DF, 0x0153, 0x00BC,
    // marks: alone, in combining sequences, of tertiary above 2, halfwidth sound marks
    0x0301, 0x0302, 0x0300, 0x0308, 0x0306, 0x030B, 0x030F, 0x0313, 0x0314, 0x0342, 0x0345,
    0x0327, 0x0323, 0x031B, 0x0334, 0x0360, 0x0653, 0x0654, 0xFF9E, 0xFF9F, 0x3099, 0x309A,
    // kana
    0x304B, 0x30AB, 0xFF76,
    // Cyrillic and Arabic contraction starts, with and without a group
    0x0418, 0x0438, 0x0430, 0x0435, 0x0443, 0x0406, 0x0410, 0x0456, 0x04D9, 0x0627, 0x0431,
    // Indic and Tibetan contraction starts and their suffixes, two-unit ones among them
    0x09C7, 0x09BE, 0x0CC6, 0x0CC2, 0x0CD5, 0x0DD9, 0x0DCF, 0x0DCA, 0x0FB2, 0x0F71, 0x0F80,
    // Thai and Lao prevowels, consonants they take and do not take, a tone mark
    0x0E40, 0x0E01, 0x0E24, 0x0E48, 0x0EC0, 0x0E81,
    // ignorables: space, hyphen, a control, ones that absorb a mark
    ' ', '-', 0x0001, 0x0026, 0x2016,
    // variant weights
    0x0660, 0x0966,
    // surrogates, alone and paired
    0xD800, 0xDC00, 0xD840, 0xDC01,
    // no table weight: ideographs, Hangul, an unassigned unit in a page, the last ones
    0x4E00, 0x9FA5, 0x3400, 0xF900, 0xFA0E, 0xAC00, 0xAC01, 0x1100, 0x1161, 0x11A8, 0x0378,
    0xFFFF, 0xFFFE};

Units random_text(std::mt19937& engine, size_t longest) {
  Units text(engine() % (longest + 1));
  for (unichar& unit : text) unit = alphabet[engine() % std::size(alphabet)];
  return text;
}

// Units that differ from another only below the primary level: case and accents.
const std::pair<unichar, unichar> lower_level_variants[] = {
    {'a', 'A'}, {'a', 0x00E1}, {'c', 'C'}, {'s', 'S'}, {0x0430, 0x0410}, {0x0438, 0x0418},
    {0x304B, 0x30AB}, {'0', 0x0660}, {0x00E6, 0x00C6}, {0x0301, 0x0300}};

// Pairs of random texts; pairs of which the second starts as the first does; and pairs that
// differ below the primary level in one unit, the second then cut or lengthened at its end.
std::vector<std::pair<Units, Units>> text_pairs() {
  std::mt19937 engine(31);
  std::vector<std::pair<Units, Units>> pairs;
  for (int i = 0; i < 1800; ++i) {
    Units a = random_text(engine, 8);
    Units b = random_text(engine, 8);
    if (i % 3 == 1) {
      b.insert(b.begin(), a.begin(), a.begin() + static_cast<long>(engine() % (a.size() + 1)));
    } else if (i % 3 == 2) {
      const auto [plain, variant] =
          lower_level_variants[engine() % std::size(lower_level_variants)];
      a.insert(a.begin() + static_cast<long>(engine() % (a.size() + 1)), plain);
      b = a;
      for (unichar& unit : b)
        if (unit == plain) unit = variant;
      b.resize(b.size() - std::min<size_t>(engine() % 3, b.size()));
      if (engine() % 2 == 0) b.push_back(alphabet[engine() % std::size(alphabet)]);
    }
    pairs.emplace_back(std::move(a), std::move(b));
  }
  return pairs;
}

struct Variant {
  int32_t id;
  uint32_t extra_options;
};

std::vector<Variant> variants() {
  std::vector<Variant> all;
  for (const int32_t id : builtin_ids())
    for (const uint32_t options : {0u, option_upper_case_first, option_reverse_tie_break,
                                   option_no_tie_break, option_accent_rule})
      all.push_back({id, options});
  return all;
}

std::string name_of(const ::testing::TestParamInfo<Variant>& info) {
  return "id" + std::to_string(info.param.id) + "_options" +
         std::to_string(info.param.extra_options);
}

class FastPaths : public ::testing::TestWithParam<Variant> {};

TEST_P(FastPaths, CompareAsTheFullReaderDoes) {
  const unisort_Handle handle = collation(GetParam().id, GetParam().extra_options);
  // The same collation without its flat pages: units are looked up through the page cache.
  unisort_Handle paged = handle;
  PageTable pages_only{};
  if (handle.page_table != nullptr) {
    pages_only = *handle.page_table;
    pages_only.flat = nullptr;
    paged.page_table = &pages_only;
  }
  uint32_t faults = 0;
  for (const auto& [a, b] : text_pairs()) {
    for (const auto& [x, y] : {std::pair(&a, &b), std::pair(&b, &a)}) {
      const int32_t expected = compare_by_full_reader(handle, *x, *y);
      const Units tx = terminated(*x);
      const Units ty = terminated(*y);
      const int32_t counted =
          unisort_DataCompare(&handle, x->data(), static_cast<int32_t>(x->size()), y->data(),
                              static_cast<int32_t>(y->size()));
      const int32_t by_terminator = unisort_StringCompare(&handle, tx.data(), ty.data());
      const int32_t through_pages = unisort_StringCompare(&paged, tx.data(), ty.data());
      if (counted != expected || by_terminator != expected || through_pages != expected) {
        ADD_FAILURE() << "expected " << expected << ", counted " << counted << ", terminated "
                      << by_terminator << ", through the pages " << through_pages << " for "
                      << hex(*x) << "| " << hex(*y);
        if (++faults == 10) return;
      }
    }
  }
}

TEST_P(FastPaths, ReadElementsAsTheFullReaderDoes) {
  const unisort_Handle handle = collation(GetParam().id, GetParam().extra_options);
  for (const auto& [a, b] : text_pairs()) {
    expect_readers_agree(handle, a);
    expect_readers_agree(handle, b);
    if (HasFailure()) return;
  }
}

// A letter of a variant weight (a Thai consonant, an Arabic-Indic digit) takes the marks
// after it on the fast path as a plain letter does: one mark, a combining sequence, a mark of
// tertiary above 2 that it leaves alone, a halfwidth sound mark, the end right after the
// marks; beside the same strings with a plain letter, and a prevowel before them.
TEST_P(FastPaths, VariantLettersWithMarksCompareAsTheFullReaderDoes) {
  const unisort_Handle handle = collation(GetParam().id, GetParam().extra_options);
  const std::pair<Units, Units> pairs[] = {
      {utf16({0x0E01, 0x0E48}), utf16({0x0E01, 0x0E49})},
      {utf16({0x0E01, 0x0E48, 0x0E01}), utf16({0x0E01, 0x0E01, 0x0E48})},
      {utf16({0x0E01, 0x0E48}), utf16({0x0E01})},
      {utf16({0x0E01, 0x0E48, 0x0E49}), utf16({0x0E01, 0x0E49, 0x0E48})},
      {utf16({0x0E40, 0x0E01, 0x0E48}), utf16({0x0E01, 0x0E48, 0x0E40})},
      {utf16({0x0660, 0x0301}), utf16({0x0660, 0x0300})},
      {utf16({0x0660, 0x0301, 0x0308}), utf16({0x0660, 0x0308, 0x0301})},
      {utf16({0x0660, 0x0334}), utf16({0x0660})},
      {utf16({0x0660, 0xFF9E}), utf16({0x0660, 0x0301})},
      {utf16({0x0660, 0x0301}), utf16({'0', 0x0301})},
      {utf16({0x0966, 0x0301, 'a'}), utf16({0x0660, 0x0301, 'a'})},
  };
  for (const auto& [a, b] : pairs) {
    expect_readers_agree(handle, a);
    expect_readers_agree(handle, b);
    for (const auto& [x, y] : {std::pair(&a, &b), std::pair(&b, &a)}) {
      const int32_t expected = compare_by_full_reader(handle, *x, *y);
      EXPECT_EQ(unisort_DataCompare(&handle, x->data(), static_cast<int32_t>(x->size()),
                                    y->data(), static_cast<int32_t>(y->size())),
                expected)
          << hex(*x) << "| " << hex(*y);
      EXPECT_EQ(unisort_StringCompare(&handle, terminated(*x).data(), terminated(*y).data()),
                expected)
          << hex(*x) << "| " << hex(*y);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltInCollations, FastPaths, ::testing::ValuesIn(variants()), name_of);

}  // namespace
