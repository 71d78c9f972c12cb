// String comparison: the stated pairs, the levels, the accent rule, the tie-break with and
// without its reverse, the prefix result and the null arguments.
#include <gtest/gtest.h>

#include <cstdint>

#include "collate/test_collations.h"
#include "support/utf16_strings.h"

namespace {

using namespace tvu::collate;

// Passes the unit counts, so the strings need no terminator here.
int32_t compare(const unisort_Handle& handle, const Units& a, const Units& b) {
  return unisort_DataCompare(&handle, a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()));
}

// One pair with its collation and expected result. The strings are held without a terminator; the
// test makes terminated copies where it needs them.
struct PairCase {
  const char* what;
  int32_t id;
  uint32_t extra_options;
  Units first, second;
  // -1, 0 or 1, or 2 when the second string is used up without any difference and the first goes
  // on.
  int32_t order;
};

TEST(DataCompare, OrdersTheStatedPairs) {
  const Units empty;
  // This pair tells the accent rule apart. From the front, the circumflex on the second letter
  // meets a plain o first and makes this string the greater; from the back, the acute on the last
  // letter of the other string decides, and this one is the smaller.
  const Units cote_circumflex = utf16({'c', 0xF4, 't', 'e'});
  const Units cote_acute = utf16({'c', 'o', 't', 0xE9});
  // A primary difference anywhere outranks an accent, and an accent outranks case, wherever they
  // stand: 0xE1 'b' sorts before "ac" because b precedes c. The result 2 needs equality on all
  // compared levels up to the end of the second string, so "Ab" against "a" gives 1, from the
  // case, and not 2. What is left over may be part of an expansion, as with 0xE6 against 'a' under
  // 45, or just an ignorable, as with "ab-" against "ab".
  const PairCase cases[] = {
      {"two empty strings", 0, 0, empty, empty, 0},
      {"empty against non-empty", 0, 0, empty, utf16('a'), -1},
      {"non-empty against empty", 0, 0, utf16('a'), empty, 2},
      {"empty against an ignorable, no tie-break", 0, option_no_tie_break, empty, utf16('-'), 0},
      {"empty against an ignorable, tie-break", 0, 0, empty, utf16('-'), -1},
      {"the second a prefix of the first", 45, 0, utf16({'a', 'b'}), utf16('a'), 2},
      {"the first a prefix of the second", 45, 0, utf16('a'), utf16({'a', 'b'}), -1},
      {"a prefix after a lower-level difference", 45, 0, utf16({'A', 'b'}), utf16('a'), 1},
      {"A after a at the tertiary level", 45, 0, utf16('A'), utf16('a'), 1},
      {"A and a without the tertiary level", 46, 0, utf16('A'), utf16('a'), 0},
      {"upper case first", 51, 0, utf16('A'), utf16('a'), -1},
      {"primary only: accents and case equal", 39, 0, utf16({'A', 0xE9}), utf16({'a', 'e'}), 0},
      {"the primary decides before an earlier accent", 0, 0, utf16({0xE1, 'b'}),
       utf16({'a', 'c'}), -1},
      {"the first accent difference decides", 0, 0, utf16({0xE1, 'a'}), utf16({'a', 0xE1}), 1},
      {"the accent before the case", 0, 0, utf16({'A', 'a'}), utf16({'a', 0xE1}), -1},
      {"French rule: the last accent decides", 258, 0, cote_circumflex, cote_acute, -1},
      {"French rule, the other way", 258, 0, cote_acute, cote_circumflex, 1},
      {"first accent difference without the rule", 51, 0, cote_circumflex, cote_acute, 1},
      {"French rule: a non-member accent is final", 258, 0, utf16({'a', 0x0105}),
       utf16({0xE1, 'a'}), 1},
      {"ignorable hyphen: the tie-break decides", 0, 0, utf16({'a', '-', 'b'}),
       utf16({'a', 'b'}), 1},
      {"the tie-break, the other way", 0, 0, utf16({'a', 'b'}), utf16({'a', '-', 'b'}), -1},
      {"an earlier ignorable sorts after", 0, 0, utf16({'-', 'a', 'b'}),
       utf16({'a', '-', 'b'}), 1},
      {"an earlier ignorable sorts before under 0x80", 0, option_reverse_tie_break,
       utf16({'-', 'a', 'b'}), utf16({'a', '-', 'b'}), -1},
      {"the French collation has 0x80", 258, 0, utf16({'-', 'a', 'b'}), utf16({'a', '-', 'b'}),
       -1},
      {"no tie-break", 0, option_no_tie_break, utf16({'-', 'a', 'b'}), utf16({'a', '-', 'b'}),
       0},
      {"ignorables at the same place: their units decide", 0, 0, utf16({'a', '-', 'b'}),
       utf16({'a', ' ', 'b'}), 1},
      {"an ignorable after the second string's end", 0, 0, utf16({'a', 'b', '-'}),
       utf16({'a', 'b'}), 2},
      {"equal with their ignorables", 0, 0, utf16({'a', '-', 'b'}), utf16({'a', '-', 'b'}), 0},
      {"code-unit order: U+FF21 after a surrogate pair", 50, 0, utf16(0xFF21), utf16(0x10000),
       1},
      {"code point order: U+FF21 before a surrogate pair", 260, 0, utf16(0xFF21),
       utf16(0x10000), -1},
      {"code point order: a lone surrogate after U+D7FF", 260, 0, utf16(0xD800), utf16(0xD7FF),
       1},
      {"code point order: a lone surrogate before U+E000", 260, 0, utf16(0xD800),
       utf16(0xE000), -1},
      {"a lone surrogate is ignorable under tables", 0, option_no_tie_break,
       utf16({'a', 0xDC00}), utf16('a'), 0},
      {"the string ends inside an expansion", 45, 0, utf16(0xE6), utf16('a'), 2},
      {"an expansion against its letters", 45, 0, utf16(0xE6), utf16({'a', 'e'}), 0},
      {"Spanish ch after cz", 55, 0, utf16({'c', 'h'}), utf16({'c', 'z'}), 1},
      {"Spanish ch before d", 55, 0, utf16({'c', 'h'}), utf16('d'), -1},
      {"Spanish c at the end is plain", 55, 0, utf16({'b', 'c'}), utf16({'b', 'c', 'a'}), -1},
      // Equal starts that end inside an element: the walk must begin before them.
      {"Hungarian dzs against dz", 69, 0, utf16({'d', 'z', 's'}), utf16({'d', 'z', 't'}), 1},
      {"Spanish ch against ci", 55, 0, utf16({'c', 'h'}), utf16({'c', 'i'}), 1},
      {"Spanish ch with an equal start", 55, 0, utf16({'c', 'h', 'a'}), utf16({'c', 'h', 'b'}),
       -1},
      {"a prevowel takes the unit after the equal start", 0, 0, utf16({0x0E40, 0x0E2E}),
       utf16({0x0E40, 0x0E24}), -1},
      {"a contraction two units before the difference", 0, 0, utf16({0x0CC6, 0x0CC2, 0x0CD5}),
       utf16({0x0CC6, 0x0CC2, 0x0CD6}), 1},
      {"a mark after the equal start", 0, 0, utf16({'a', 'b', 0x0301}), utf16({'a', 'b', 'c'}),
       -1},
      {"surrogate pairs with the same high half", 0, 0, utf16(0x20000), utf16(0x20001), -1},
      {"a contraction start that no suffix joins", 0, 0, utf16({0x0430, 'b', 'c'}),
       utf16({0x0430, 'b', 'd'}), -1},
      {"a contraction start and the first unit of a suffix", 0, 0, utf16({0x0418, 0x0306}),
       utf16({0x0418, 0x0308}), 1},
      {"identical strings", 0, 0, utf16({'a', '-', 0x0301}), utf16({'a', '-', 0x0301}), 0},
      {"Thai prevowel sorts after its consonant", 0, 0, utf16({0x0E40, 0x0E01}),
       utf16({0x0E01, 0x0E40}), 0},
      {"ga and ka with voiced mark", 0, 0, utf16(0x304C), utf16({0x304B, 0x3099}), 0},
      {"the type-5 marker counts at the secondary level", 0, 0, utf16(0x0660), utf16('0'), 1},
      {"Hangul syllable and its jamo", 0, 0, utf16(0xAC01), utf16({0x1100, 0x1161, 0x11A8}), 0},
      {"ideographs in code point order", 0, 0, utf16(0x4E00), utf16(0x4E01), -1},
      {"Extension A after the unified ideographs", 0, 0, utf16(0x3400), utf16(0x9FA5), 1},
  };
  for (const PairCase& c : cases) {
    const unisort_Handle handle = collation(c.id, c.extra_options);
    // The same expected value serves the three entry points, so a new row checks the length-based
    // and the terminated comparison as well as the prefix test.
    EXPECT_EQ(compare(handle, c.first, c.second), c.order) << c.what;
    const Units first = terminated(c.first);
    const Units second = terminated(c.second);
    EXPECT_EQ(unisort_StringCompare(&handle, first.data(), second.data()), c.order) << c.what;
    // The first string begins with the second when they are equal (0) or when it goes on after the
    // second's end (2). Equality is that of the collation: an empty string against "-" without the
    // tie-break gives 0 and so counts as having that prefix, while with the tie-break it gives -1
    // and does not.
    const int32_t prefix = c.order == 0 || c.order == 2 ? 1 : 0;
    EXPECT_EQ(unisort_DataPrefix(&handle, c.first.data(), static_cast<int32_t>(c.first.size()),
                                 c.second.data(), static_cast<int32_t>(c.second.size())),
              prefix)
        << c.what;
  }
}

TEST(DataCompare, ReadsOnlyTheGivenLengths) {
  const unisort_Handle handle = collation(45);
  const Units ab = utf16({'a', 'b'});
  // Both arguments point at the same two units, and only the lengths differ. Reading past a length
  // of 1 would find the 'b' and make the strings equal, giving 0 instead of -1 or 2.
  EXPECT_EQ(unisort_DataCompare(&handle, ab.data(), 1, ab.data(), 2), -1);
  EXPECT_EQ(unisort_DataCompare(&handle, ab.data(), 2, ab.data(), 1), 2);
  EXPECT_EQ(unisort_DataPrefix(&handle, ab.data(), 2, ab.data(), 1), 1);
  // The prefix test is not symmetric: "a" does not begin with "ab", though the line above holds
  // the other way round.
  EXPECT_EQ(unisort_DataPrefix(&handle, ab.data(), 1, ab.data(), 2), 0);
}

TEST(DataCompare, TakesNullStringsAsEmptyAndANullHandleAsNoOrder) {
  const unisort_Handle handle = collation(0);
  const Units a = terminated(utf16('a'));
  // The null pointer outweighs its length of 5, so an empty string is compared with "a". In the
  // next call the negative length empties a real string, and two empty strings are equal.
  EXPECT_EQ(unisort_DataCompare(&handle, nullptr, 5, a.data(), 1), -1);
  EXPECT_EQ(unisort_DataCompare(&handle, a.data(), -3, nullptr, 0), 0);
  EXPECT_EQ(unisort_StringCompare(&handle, a.data(), nullptr), 2);
  EXPECT_EQ(unisort_StringCompare(&handle, nullptr, nullptr), 0);
  // A null handle gives 0 even for "a" against an empty string, so a 0 means equal only with a
  // valid handle.
  EXPECT_EQ(unisort_DataCompare(nullptr, a.data(), 1, nullptr, 0), 0);
  EXPECT_EQ(unisort_StringCompare(nullptr, a.data(), a.data()), 0);
  // Here 0 means "no prefix" although both strings are the same. It does not follow from the
  // comparison's 0, which with a valid handle goes with a prefix result of 1.
  EXPECT_EQ(unisort_DataPrefix(nullptr, a.data(), 1, a.data(), 1), 0);
}

}  // namespace
