// Collation elements: the stated elements and weights of the default and built-in collations,
// raw weights with their types, the combining-sequence lookup, implicit weights, and the
// counting reader and fast path against the full reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "collate/element_reader.h"
#include "collate/test_collations.h"
#include "support/utf16_strings.h"

namespace {

using namespace tvu::collate;

// Each expected element pairs the number of units it takes with its weights, so the unit counts of
// a case add up to the length of its text.
struct ElementCase {
  const char* what;
  int32_t id;
  uint32_t extra_options;
  Units text;
  std::vector<Element> elements;
};

// An ignorable element has no weights but still takes its units; a reader has to move past them.
const Element ignorable(uint32_t units) { return {units, {}}; }

TEST(ReadElement, GivesTheStatedElements) {
  // A mark absorbed by a letter replaces the secondary and leaves the primary and the letter's
  // tertiary: U+0410 with tertiary 8 and a diaeresis of 0x08E2 give 0x0B0108E8. A sequence adds
  // its increment in steps of 0x20, so circumflex 0x0782 plus 1 is 0x07A2. Upper case first
  // exchanges the tertiaries 2 and 8. Collation 260 gives a supplementary code point 0xFFE0 plus
  // its plane, then its low 16 bits, each in the upper half of a weight.
  const ElementCase cases[] = {
      {"a and acute are one element, as U+00E1", 0, 0, utf16({'a', 0x0301}), {{2, {0x08610642}}}},
      {"U+00E1", 0, 0, utf16(0xE1), {{1, {0x08610642}}}},
      {"two marks with a sequence: circumflex + 1", 0, 0, utf16({'a', 0x0302, 0x0301}),
       {{3, {0x086107A2}}}},
      {"two marks, first mark known, no sequence", 0, 0, utf16({'a', 0x0302, 0x0308}),
       {{3, {0x086107A2}}}},
      {"a mark at the start is an element of its own", 0, 0, utf16({0x0301, 'a'}),
       {{1, {0x00000642}}, {1, {0x08610402}}}},
      {"a default contraction", 0, 0, utf16({0x0418, 0x0306}), {{2, {0x0B750408}}}},
      {"diaeresis + 1 from the sequence table", 0, 0, utf16({'x', 0x0308, 0x0301}),
       {{3, {0x0A4F0902}}}},
      {"Hangul LV syllable", 0, 0, utf16(0xAC00), {{1, {0x16840402, 0x16E00402}}}},
      {"Hangul LVT syllable", 0, 0, utf16(0xAC01), {{1, {0x16840402, 0x16E00402, 0x17220402}}}},
      {"sharp s expands", 0, 0, utf16(0xDF), {{1, {0x09F30A84, 0x09F30404}}}},
      {"Spanish ch, upper case first", 55, 0, utf16({'c', 'h'}), {{2, {0x088A0408}}}},
      {"Spanish cH", 55, 0, utf16({'c', 'H'}), {{2, {0x088A0408}}}},
      {"Spanish Ch", 55, 0, utf16({'C', 'h'}), {{2, {0x088A0402}}}},
      {"Spanish c at the end: plain c", 55, 0, utf16('c'), {{1, {0x08890408}}}},
      {"Spanish c before another letter", 55, 0, utf16({'c', 'a'}),
       {{1, {0x08890408}}, {1, {0x08610408}}}},
      {"Spanish ll", 55, 0, utf16({'l', 'l'}), {{2, {0x09500408}}}},
      {"the default contractions after the collation's own", 55, 0, utf16({0x0418, 0x0306}),
       {{2, {0x0B750402}}}},
      {"Hungarian dzs", 69, 0, utf16({'d', 'z', 's'}), {{3, {0x08960402}}}},
      {"Hungarian CS", 69, 0, utf16({'C', 'S'}), {{2, {0x088A0408}}}},
      {"Hungarian cS: a small first letter takes the small suffix only", 69, 0,
       utf16({'c', 'S'}), {{1, {0x08890402}}, {1, {0x09F30408}}}},
      {"Hungarian d without zs", 69, 0, utf16({'d', 'z'}), {{1, {0x08950402}}, {1, {0x0A5F0402}}}},
      {"Thai prevowel takes its consonant", 0, 0, utf16({0x0E40, 0x0E01}),
       {{2, {0x11A30402, 0x11DD0402}}}},
      {"Thai prevowel before a non-follower", 0, 0, utf16({0x0E40, 0x0E24}),
       {{1, {0x11DD0402}}, {1, {0x11C60402}}}},
      {"Thai prevowel without a reorder list", 65, 0, utf16({0x0E40, 0x0E01}),
       {{1, {0x11DD0402}}, {1, {0x11A30402}}}},
      {"Thai prevowel at the end", 0, 0, utf16(0x0E40), {{1, {0x11DD0402}}}},
      {"unified ideograph", 0, 0, utf16(0x4E00), {{1, {0xFB400402, 0xCE000402}}}},
      {"supplementary ideograph", 0, 0, utf16(0x20000), {{2, {0xFB840402, 0x80000402}}}},
      {"Extension A", 0, 0, utf16(0x3400), {{1, {0xFB800402, 0xB4000402}}}},
      {"private use", 0, 0, utf16(0xE000), {{1, {0xFBC10402, 0xE0000402}}}},
      {"supplementary, no ideograph", 0, 0, utf16(0x10000), {{2, {0xFBC20402, 0x80000402}}}},
      {"U+FFFF sorts last", 0, 0, utf16(0xFFFF), {{1, {0xFFFF1FFF}}}},
      {"compatibility ideograph keeps its table weight", 0, 0, utf16(0xF900), {{1, {0x8C480402}}}},
      {"lone high surrogate", 0, 0, utf16({0xD800, 'a'}), {ignorable(1), {1, {0x08610402}}}},
      {"lone low surrogate", 0, 0, utf16(0xDC00), {ignorable(1)}},
      {"high surrogate at the end", 0, 0, utf16(0xDBFF), {ignorable(1)}},
      {"space is ignorable", 0, 0, utf16(' '), {ignorable(1)}},
      {"space with option 0x20", 0, option_space_not_ignorable, utf16(' '), {{1, {0x02090402}}}},
      {"hyphen stays ignorable with option 0x20", 0, option_space_not_ignorable, utf16('-'),
       {ignorable(1)}},
      {"controls are ignorable", 0, 0, utf16({0x09, 0x1F}), {ignorable(1), ignorable(1)}},
      {"a contraction start without its group keeps the mark", 0, 0, utf16({0x0410, 0x0308}),
       {{2, {0x0B0108E8}}}},
      {"a contraction start at the end", 0, 0, utf16(0x0430), {{1, {0x0B010402}}}},
      {"ka and voiced mark give ga", 0, 0, utf16({0x304B, 0x3099}), {{2, {0x177927CE}}}},
      {"ga", 0, 0, utf16(0x304C), {{1, {0x177927CE}}}},
      {"halfwidth ka and voiced mark", 0, 0, utf16({0xFF76, 0xFF9E}), {{2, {0x177927D2}}}},
      {"space and voiced mark: type 7, ignorable", 0, 0, utf16({' ', 0x3099}), {ignorable(2)}},
      {"Tibetan subjoined expansion mark", 0, 0, utf16({0x0F40, 0x0F93}), {ignorable(2)}},
      {"type 5 keeps its marker", 0, 0, utf16(0x0660), {{1, {0x08572B62}}}},
      {"upper case first: a", 51, 0, utf16('a'), {{1, {0x08610408}}}},
      {"upper case first: A", 51, 0, utf16('A'), {{1, {0x08610402}}}},
      {"case-insensitive mask", 46, 0, utf16('A'), {{1, {0x08610400}}}},
      {"primary-only mask", 39, 0, utf16('A'), {{1, {0x08610000}}}},
      {"primary only: the mark is absorbed, the secondary stays", 39, 0, utf16({'a', 0x0301}),
       {{2, {0x08610000}}}},
      {"ae list, upper case first", 51, 0, utf16(0xE6), {{1, {0x08610408, 0x08B10408}}}},
      {"ae list, upper case first, capital", 51, 0, utf16(0xC6), {{1, {0x08610402, 0x08B10402}}}},
      {"an expansion the collation's list lacks comes from the default list", 45, 0, utf16(0xDF),
       {{1, {0x09F30A84, 0x09F30404}}}},
      {"the default weight of ae without the list", 0, 0, utf16(0xE6), {{1, {0x08650402}}}},
      {"variant B puts o slash after z", 45, 0, utf16(0xF8), {{1, {0x0A880402}}}},
      {"Nordic a ring after z", 47, 0, utf16(0xE5), {{1, {0x0A8A0868}}}},
      {"code-unit order", 50, 0, utf16({'a', 0x10000}),
       {{1, {0x00610000}}, {1, {0xD8000000}}, {1, {0xDC000000}}}},
      {"code point order: basic plane below the surrogates", 260, 0, utf16('a'),
       {{1, {0x00610000}}}},
      {"code point order: a pair", 260, 0, utf16(0x10000), {{2, {0xFFE10000, 0x00000000}}}},
      {"code point order: U+E000", 260, 0, utf16(0xE000), {{1, {0xFFE00000, 0xE0000000}}}},
      {"code point order: a lone surrogate", 260, 0, utf16(0xD800),
       {{1, {0xFFE00000, 0xD8000000}}}},
  };
  for (const ElementCase& c : cases) {
    const unisort_Handle handle = collation(c.id, c.extra_options);
    // Comparing the whole vectors checks the number of elements, the units each takes and the
    // order of its weights. The order matters for the Thai prevowel, whose consonant weight comes
    // first.
    EXPECT_EQ(read_elements(handle, c.text), c.elements) << c.what << ": " << hex(c.text);
  }
}

TEST(ReadElement, TakesEighteenWeightsAtMostAndReadsNothingAtTheEnd) {
  const unisort_Handle handle = collation(0);
  // U+FDFA has the longest default expansion, so it fills a buffer of element_weights_most weights
  // completely.
  const Units text = utf16(0xFDFA);
  const std::vector<Element> elements = read_elements(handle, text);
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].weights.size(), element_weights_most);
  Weight weights[element_weights_most];
  // The count starts at 7 so that the check below proves that the call sets it to 0 at the end of
  // the text.
  uint32_t count = 7;
  // Start and end are the same pointer: no units are left, and the return value 0 is what tells a
  // caller to stop.
  EXPECT_EQ(read_element(handle, text.data() + 1, text.data() + 1, weights, &count), 0u);
  EXPECT_EQ(count, 0u);
}

TEST(ReadElement, ReadsNothingPastTheEndOfTheString) {
  // The units after each end would join the element if they were read.
  const unisort_Handle spanish = collation(55);
  const Units ch = utf16({'c', 'h'});
  EXPECT_EQ(read_elements(spanish, Units(ch.begin(), ch.begin() + 1)),
            (std::vector<Element>{{1, {0x08890408}}}));
  const unisort_Handle thai = collation(0);
  const Units reordered = utf16({0x0E40, 0x0E01});
  EXPECT_EQ(read_elements(thai, Units(reordered.begin(), reordered.begin() + 1)),
            (std::vector<Element>{{1, {0x11DD0402}}}));
  const Units pair = utf16(0x10000);
  EXPECT_EQ(read_elements(thai, Units(pair.begin(), pair.begin() + 1)),
            (std::vector<Element>{ignorable(1)}));
  const Units marked = utf16({'a', 0x0301});
  EXPECT_EQ(read_elements(thai, Units(marked.begin(), marked.begin() + 1)),
            (std::vector<Element>{{1, {0x08610402}}}));
}

// Variant A gives U+00F8 the weight 0x09970A82. The expected 0x00F80000 is the unit itself in the
// upper half, so a lookup in the attached page would show at once. The id alone selects the binary
// order.
TEST(ReadElement, BinaryOrdersIgnoreTheFilePages) {
  // A file-based handle with the id of a binary order: its pages are never consulted.
  for (const int32_t id : {50, 260}) {
    unisort_Handle handle = collation(0);
    handle.collation_id = id;
    handle.page_table = &variant_a_page_table;
    EXPECT_EQ(read_elements(handle, utf16(0xF8)), (std::vector<Element>{{1, {0x00F80000}}}))
        << id;
  }
}

TEST(ImplicitWeights, TakeTheBaseOfTheirRange) {
  // Page 0xFA without slots sends its unified ideographs to the implicit weights too.
  static constexpr uint32_t empty_page[] = {1, 0};
  // Indexes run from 0 to 0xFA, and the entries not set stay null because the array is static.
  // U+4E00 therefore has no page, while U+FA0E reaches a page whose first bound 1 lies above its
  // last bound 0, so that no low byte is in range.
  static Page pages[0xFB] = {};
  pages[0xFA] = empty_page;
  static const PageTable table{0xFA, pages};
  unisort_Handle handle = collation(0);
  handle.page_table = &table;
  // The first weight is a base plus code_point >> 15, the second is the low 15 bits with 0x8000
  // set, and both carry 0x0402. For U+2A6D6 that is 0xFB80 + 5 = 0xFB85 and 0x26D6 | 0x8000 =
  // 0xA6D6. One code point further the base changes to 0xFBC0 and the first weight to 0xFBC5. The
  // cases stand on both sides of such range ends.
  const struct {
    uint32_t code_point;
    Weight first, second;
  } cases[] = {
      {0x4E00, 0xFB400402, 0xCE000402},  {0x9FA5, 0xFB410402, 0x9FA50402},
      {0x9FA6, 0xFBC10402, 0x9FA60402},  {0xFA0E, 0xFB410402, 0xFA0E0402},
      {0xFA2D, 0xFB410402, 0xFA2D0402},  {0xFA0D, 0xFBC10402, 0xFA0D0402},
      {0xFA2E, 0xFBC10402, 0xFA2E0402},  {0x3400, 0xFB800402, 0xB4000402},
      {0x4DB5, 0xFB800402, 0xCDB50402},  {0x4DB6, 0xFBC00402, 0xCDB60402},
      {0x20000, 0xFB840402, 0x80000402}, {0x2A6D6, 0xFB850402, 0xA6D60402},
      {0x2A6D7, 0xFBC50402, 0xA6D70402}, {0x10FFFD, 0xFBE10402, 0xFFFD0402},
  };
  for (const auto& c : cases) {
    const std::vector<Element> elements = read_elements(handle, utf16(c.code_point));
    // The size must be 1 before the first element is read; a supplementary code point is one
    // element although it has two units.
    ASSERT_EQ(elements.size(), 1u) << std::hex << c.code_point;
    EXPECT_EQ(elements[0].weights, (std::vector<Weight>{c.first, c.second}))
        << std::hex << c.code_point;
  }
}

// The raw weight comes before the steps that read_element adds. Spanish ch is 0x088A0402 here but
// 0x088A0408 as an element, since the exchange of case is applied later. A reordering prevowel
// likewise reports one unit, without the consonant it will take.
TEST(RawWeight, KeepsTheTypeAndCountsAbsorbedUnits) {
  const struct {
    const char* what;
    int32_t id;
    Units text;
    // The type bits stay in the value and show how a mark changed them: kana with U+3099 becomes
    // type 5 (0xA7CE >> 13), and sharp s goes from type 2 to type 7 (0xE7C0 >> 13).
    Weight weight;
    // Absorbed marks count even when they add nothing to the weight. The case with three marks
    // takes four units, though its secondary comes from the first two.
    uint32_t units;
  } cases[] = {
      {"expansion", 0, utf16(0xDF), 0x00004000, 1},
      {"reorder", 0, utf16({0x0E40, 0x0E01}), 0x11DD8402, 1},
      {"space class", 0, utf16(' '), 0x02096402, 1},
      {"a contraction start without a match loses its type", 0, utf16({0x0430, 'b'}),
       0x0B010402, 1},
      {"a contraction's weight as the list gives it", 55, utf16({'c', 'h'}), 0x088A0402, 2},
      {"a variant mark makes the base type 5", 0, utf16({0x304B, 0x3099}), 0x1779A7CE, 2},
      {"an expansion with a variant mark is type 7", 0, utf16({0xDF, 0x3099}), 0x0000E7C0, 2},
      {"a mark alone", 0, utf16(0x0301), 0x00000642, 1},
      {"a mark with a primary is not absorbed", 0, utf16({'a', 0x0941}), 0x08610402, 1},
      {"a Thai tone mark is absorbed, type 5", 0, utf16({'a', 0x0E48}), 0x0861A3A2, 2},
      {"no weight, marks absorbed", 0, utf16({0x4E00, 0x0301}), 0x00000640, 2},
      {"no weight and no secondary level: marks absorbed, weight stays 0", 39,
       utf16({0x4E00, 0x0301}), 0, 2},
      {"three marks: the first two decide", 0, utf16({'a', 0x0302, 0x0301, 0x0323}),
       0x086107A2, 4},
  };
  for (const auto& c : cases) {
    const unisort_Handle handle = collation(c.id);
    const Lookup raw = raw_weight(handle, c.text.data(), c.text.data() + c.text.size());
    EXPECT_EQ(raw.weight, c.weight) << c.what << std::hex << " got " << raw.weight;
    EXPECT_EQ(raw.units, c.units) << c.what;
  }
}

TEST(CombiningSequences, GiveTheStatedIncrementAndReference) {
  const struct {
    Units marks;
    // The number of marks after the first, not of all marks. Only 1 and 2 can match a sequence;
    // with 0 or 3 a known first mark gives the fallback, increment 1 and the mark itself.
    int32_t count;
    uint16_t increment;
    // The mark whose secondary the increment is added to. It need not be the first one: 0x0301
    // 0x0327 refers to 0x0327. An unknown first mark gives 0xFFFF with increment 0.
    unichar reference;
  } cases[] = {
      {utf16({0x0302, 0x0301}), 1, 1, 0x0302},
      {utf16({0x0301, 0x0327}), 1, 1, 0x0327},
      {utf16({0x0313, 0x0301, 0x0345}), 2, 2, 0x0313},
      {utf16({0x0345, 0x0314, 0x0342}), 2, 6, 0x0314},
      {utf16({0x0313, 0x0345}), 1, 7, 0x0313},
      {utf16({0xF8F1, 0x0307}), 1, 1, 0xF8F1},
      {utf16({0x0302, 0x0308}), 1, 1, 0x0302},        // first mark known, no sequence
      {utf16({0x0313, 0x0301, 0x0300}), 2, 1, 0x0313},  // likewise with two
      {utf16({0x0313, 0x0301, 0x0345}), 1, 1, 0x0313},  // the count decides
      {utf16({0x0302, 0x0301, 0x0301, 0x0301}), 3, 1, 0x0302},
      {utf16({0x0302, 0x0301}), 0, 1, 0x0302},
      {utf16({0x0041, 0x0301}), 1, 0, 0xFFFF},
      {utf16({0x0305, 0x0301}), 1, 0, 0xFFFF},  // between first marks of the table
      {utf16({0xFFFF, 0x0301}), 1, 0, 0xFFFF},  // the end marker is no entry
  };
  for (const auto& c : cases) {
    // Reset for each case, so that a value left by the case before cannot pass for a result.
    unichar reference = 0;
    EXPECT_EQ(unicanon_GetWeight(c.marks.data(), c.count, &reference), c.increment)
        << hex(c.marks);
    EXPECT_EQ(reference, c.reference) << hex(c.marks);
  }
  unichar untouched = 0x1234;
  const unichar marks[] = {0x0302, 0x0301};
  // A null argument gives 0, and with null marks the reference is left as it was, unlike an
  // unknown first mark, which writes 0xFFFF.
  EXPECT_EQ(unicanon_GetWeight(nullptr, 1, &untouched), 0);
  EXPECT_EQ(untouched, 0x1234);
  EXPECT_EQ(unicanon_GetWeight(marks, 1, nullptr), 0);
}

// The scan in order the combining-sequence lookup stands for: entries while their first mark
// is not above the first of the marks.
uint16_t scanned_increment(const unichar* marks, int32_t count, unichar* reference) {
  // Tells the two kinds of failure apart: a known first mark without a matching sequence gives
  // increment 1, an unknown one gives 0.
  bool first_known = false;
  for (const CombiningSequence* s = generated::combining_sequences;
       s->first_mark != list_end && s->first_mark <= marks[0]; ++s) {
    // Smaller first marks are passed over, and the loop ends at the first larger one, which is
    // right only because the table is sorted. The test for the marker is needed as well: a first
    // mark of 0xFFFF is not below any entry, and the scan would go on past the table.
    if (s->first_mark != marks[0]) continue;
    first_known = true;
    // The third mark is read only when count is 2, so a caller with two marks needs no third.
    // Among entries with the same first mark the earliest match wins.
    if ((count == 1 || count == 2) && s->following_count == count &&
        s->following[0] == marks[1] && (count == 1 || s->following[1] == marks[2])) {
      *reference = s->reference_mark;
      return s->increment;
    }
  }
  *reference = first_known ? marks[0] : list_end;
  return first_known ? 1 : 0;
}

TEST(CombiningSequences, TheIndexFindsWhatTheScanInOrderFinds) {
  // The range takes in marks that are in the table, marks between them and units on both sides, so
  // misses are tried as well as hits. The table's own first marks are added for those that lie
  // outside the range; repeats only cost time.
  std::vector<unichar> firsts;
  for (unichar mark = 0x02F0; mark < 0x0380; ++mark) firsts.push_back(mark);
  for (const CombiningSequence* s = generated::combining_sequences; s->first_mark != list_end;
       ++s)
    firsts.push_back(s->first_mark);
  std::vector<unichar> followers = {0x0300, 0x0301, 0x0308, 0x0345, 0x05C1, 0x0651, 0x0041};
  // Both following marks of each entry become candidates for the second place, including the 0
  // that fills an unused one. A wrong pairing of marks from different entries is thus tried as
  // often as a right one.
  for (const CombiningSequence* s = generated::combining_sequences; s->first_mark != list_end;
       ++s)
    followers.insert(followers.end(), {s->following[0], s->following[1]});
  for (const unichar first : firsts) {
    for (const unichar second : followers) {
      for (const unichar third : {unichar{0x0345}, unichar{0x0301}, unichar{0x0342}}) {
        const unichar marks[] = {first, second, third};
        // The same three marks are looked up with both counts, so a sequence of two must not be
        // found when three marks are given to the lookup, nor the reverse.
        for (const int32_t count : {1, 2}) {
          unichar expected_reference = 0;
          unichar reference = 0;
          const uint16_t expected = scanned_increment(marks, count, &expected_reference);
          const Units text(marks, marks + 3);
          // ASSERT stops at the first difference, since one fault in the index would otherwise
          // fail for a great many of the combinations.
          ASSERT_EQ(unicanon_GetWeight(marks, count, &reference), expected) << hex(text);
          ASSERT_EQ(reference, expected_reference) << hex(text);
        }
      }
    }
  }
}

// A few runs of the cases above under every built-in collation: the counting reader and the
// cursor with its fast path agree with the full reader.
TEST(Readers, CountAndFastPathAgreeWithTheFullReader) {
  // Plain letters stand before, between and after units with special handling, so a reader that
  // takes a short path for letters has to leave it and return to it within one text. Some texts
  // end in such a unit, where there is nothing left to look ahead to.
  const Units texts[] = {
      utf16({'a', 'b', 'c'}), utf16({'a', 0x0301, 'b'}), utf16({'c', 'h', 'l', 'l'}),
      utf16({0x0E40, 0x0E01, 'a'}), utf16({0xDF, 'a', 0x3099}), utf16({'a', 0xFF9E, 'b'}),
      utf16({'a', 0xD800}), utf16({'a', 0x10000, 'b'}), utf16({'x', ' ', 0x0301}),
      utf16({0x0430, 0x0306, 0x0430}), utf16({'A', 'E', 0xC6, 0xE6}),
      utf16({0xAC00, 0x0301, 0xAC01, 'a'}), utf16({0x4E00, 'a', 0x4E00, 0x3099}),
      utf16({' ', 'a', '-', 0x0660, 'b', ' '}), utf16({0x0E40, 0x0E01, 0x0E40, 0x0301}),
      utf16({0xDF, 'b', 0xDF}), utf16({0xDC00, 'a', 0xD800, 0xDC00})};
  // One text can take different paths under different collations: c h l l is two contractions in
  // Spanish and four letters in the default collation. That is why each text is read under each
  // built-in id.
  for (const int32_t id : builtin_ids())
    for (const Units& text : texts) expect_readers_agree(collation(id), text);
}

}  // namespace
