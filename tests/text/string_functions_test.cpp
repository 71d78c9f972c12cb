// The UTF-16 string functions, through the public interface.
#include <gtest/gtest.h>

#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

// Buffers are filled with this value before a call and compared whole afterwards, so a unit the
// call should have left alone shows up. The expected text in the cases must therefore not contain
// it.
constexpr unichar canary = 0xEEEE;

Units filled(size_t n) { return Units(n, canary); }

// A destination of 8 units holding `prefix` (with its terminator), the rest canaries.
Units destination(std::u16string_view prefix) {
  // The prefix may have at most 7 units, since its terminator goes to d[prefix.size()] and nothing
  // checks the bound.
  Units d = filled(8);
  for (size_t i = 0; i < prefix.size(); ++i) d[i] = prefix[i];
  d[prefix.size()] = 0;
  return d;
}

TEST(StringCopy, CopiesWithTheTerminatorAndReturnsDest) {
  Units d = filled(4);
  const Units empty = terminated(u"");
  EXPECT_EQ(unistrcpy(d.data(), empty.data()), d.data());
  EXPECT_EQ(d, (Units{0, canary, canary, canary}));
  const Units ab = terminated(u"ab");
  // The same buffer is used again: index 0 held the terminator of the empty copy, and index 3 must
  // still be a canary after three units are written.
  unistrcpy(d.data(), ab.data());
  EXPECT_EQ(d, (Units{'a', 'b', 0, canary}));
}

// The expected buffers have six units, like the destination, so n must not exceed 6: unistrncpy is
// expected to write n units even when the source is shorter.
struct BoundedCopyCase {
  const char16_t* src;
  uint32_t n;
  Units zip;    // after unistrncpy
  Units nozip;  // after unistrncpynozip
};

TEST(StringCopy, BoundedCopiesWriteExactlyWhatTheyPromise) {
  const unichar c = canary;
  // With "ab" and n = 5, unistrncpy pads with zeros up to index 4, while unistrncpynozip writes
  // one terminator and stops. With "abc" and n = 3 the limit is used up by the text, so neither
  // writes a terminator.
  const BoundedCopyCase cases[] = {
      {u"ab", 5, {'a', 'b', 0, 0, 0, c}, {'a', 'b', 0, c, c, c}},
      {u"abcdef", 3, {'a', 'b', 'c', c, c, c}, {'a', 'b', 'c', c, c, c}},
      {u"abc", 3, {'a', 'b', 'c', c, c, c}, {'a', 'b', 'c', c, c, c}},
      {u"ab", 0, {c, c, c, c, c, c}, {c, c, c, c, c, c}},
      {u"", 2, {0, 0, c, c, c, c}, {0, c, c, c, c, c}},
  };
  for (const auto& k : cases) {
    const Units src = terminated(k.src);
    Units d = filled(6);
    EXPECT_EQ(unistrncpy(d.data(), src.data(), k.n), d.data());
    EXPECT_EQ(d, k.zip) << "unistrncpy n=" << k.n;
    // Fresh canaries are needed here, or the zeros padded by unistrncpy would still be in the
    // buffer and be taken for the work of unistrncpynozip.
    d = filled(6);
    EXPECT_EQ(unistrncpynozip(d.data(), src.data(), k.n), d.data());
    EXPECT_EQ(d, k.nozip) << "unistrncpynozip n=" << k.n;
  }
}

TEST(StringAppend, AppendsAtTheTerminator) {
  Units d = destination(u"xy");
  const Units src = terminated(u"ab");
  EXPECT_EQ(unistrcat(d.data(), src.data()), d.data());
  EXPECT_EQ(d, (Units{'x', 'y', 'a', 'b', 0, canary, canary, canary}));
  d = destination(u"");
  unistrcat(d.data(), terminated(u"").data());
  EXPECT_EQ(d, destination(u""));
}

TEST(StringAppend, BoundedAppendTerminatesOnlyWhenTheSourceEndedFirst) {
  const unichar c = canary;
  // The limit counts the source's terminator too. For "abc", n = 3 fills indexes 2 to 4 and leaves
  // a canary behind them, while n = 4 also puts the 0 at index 5. With n = 0 the old terminator at
  // index 2 stays.
  const struct {
    uint32_t n;
    Units expected;
  } cases[] = {
      {3, {'x', 'y', 'a', 'b', 'c', c, c, c}},
      {4, {'x', 'y', 'a', 'b', 'c', 0, c, c}},
      {2, {'x', 'y', 'a', 'b', c, c, c, c}},
      {0, {'x', 'y', 0, c, c, c, c, c}},
  };
  const Units src = terminated(u"abc");
  for (const auto& k : cases) {
    Units d = destination(u"xy");
    EXPECT_EQ(unistrncat(d.data(), src.data(), k.n), d.data());
    EXPECT_EQ(d, k.expected) << "n=" << k.n;
  }
}

// The strings are given without terminators, which the loop adds. Expected results are exactly -1,
// 0 or 1, not just a sign.
struct CompareCase {
  std::u16string s1, s2;
  uint32_t n;
  int32_t by_unit, scalar;  // full comparisons
  int32_t by_unit_n, scalar_n;  // comparisons of the first n units
};

TEST(StringCompare, GivesMinusOneZeroOrOneInUnitAndCodePointOrder) {
  // In code point order surrogates sort above U+E000 to U+FFFF, which move down by 0x800: 0xFF21
  // becomes 0xF721, below the 0xF800 of D800. By plain unit value 0xFF21 is the larger, so the two
  // orders give opposite signs.
  const CompareCase cases[] = {
      {u"ab", u"abc", 5, -1, -1, -1, -1},
      {u"abc", u"ab", 5, 1, 1, 1, 1},
      {u"abc", u"abc", 9, 0, 0, 0, 0},
      {u"", u"", 3, 0, 0, 0, 0},
      {u"a", u"z", 1, -1, -1, -1, -1},
      {u"\x0001", u"\xFFFF", 1, -1, -1, -1, -1},  // a difference of units is never returned
      // U+FF21 against the pair D800 DC00: above it by unit, below it by code point.
      {u"x\xFF21", u"x\xD800\xDC00", 2, 1, -1, 1, -1},
      // An unpaired D800 maps to 0xF800, above U+E000 (0xD800).
      {u"\xE000", u"\xD800", 1, 1, -1, 1, -1},
      {u"\xD7FF", u"\xD800", 1, -1, -1, -1, -1},
      {u"\xDFFF", u"\xE000", 1, -1, 1, -1, 1},
      // Differences after n units are not looked at; n = 0 looks at nothing.
      {u"abX", u"abY", 2, -1, -1, 0, 0},
      {u"a", u"b", 0, -1, -1, 0, 0},
      {u"ab", u"ab", 100, 0, 0, 0, 0},
  };
  for (const auto& k : cases) {
    const Units a = terminated(k.s1);
    const Units b = terminated(k.s2);
    // k has to be a reference into the array, because the case number is the distance between its
    // address and the first element.
    SCOPED_TRACE(testing::Message() << "case " << (&k - cases));
    EXPECT_EQ(unistrcmp(a.data(), b.data()), k.by_unit);
    EXPECT_EQ(unistrcmpscalar(a.data(), b.data()), k.scalar);
    EXPECT_EQ(unistrncmp(a.data(), b.data(), k.n), k.by_unit_n);
    EXPECT_EQ(unistrncmpscalar(a.data(), b.data(), k.n), k.scalar_n);
    // Swapping the arguments must flip the sign, which the negated expectation can state exactly
    // because the results are limited to -1, 0 and 1.
    EXPECT_EQ(unistrcmp(b.data(), a.data()), -k.by_unit);
    EXPECT_EQ(unistrcmpscalar(b.data(), a.data()), -k.scalar);
  }
}

TEST(StringSearch, FindsUnitsFromEitherEnd) {
  const Units s = terminated(u"abcabc");
  EXPECT_EQ(unistrchr(s.data(), 'b'), s.data() + 1);
  EXPECT_EQ(unistrrchr(s.data(), 'b'), s.data() + 4);
  EXPECT_EQ(unistrchr(s.data(), 'z'), nullptr);
  EXPECT_EQ(unistrrchr(s.data(), 'z'), nullptr);
  // The terminator is never found.
  EXPECT_EQ(unistrchr(s.data(), 0), nullptr);
  EXPECT_EQ(unistrrchr(s.data(), 0), nullptr);
  EXPECT_EQ(unistrrchr(terminated(u"").data(), 'a'), nullptr);
  // Only the low 16 bits of the unit are used.
  EXPECT_EQ(unistrchr(s.data(), 0x10000 + 'c'), s.data() + 2);
  EXPECT_EQ(unistrchr(s.data(), 0x10000), nullptr);
  // A unit with its top bit set must be found too; sign extension during the comparison would make
  // it miss.
  const Units high = terminated(u"a\xFFFE");
  EXPECT_EQ(unistrchr(high.data(), 0xFFFE), high.data() + 1);
}

// The three results are tied together: when some unit of s is in set, pbrk equals cspn, and
// otherwise cspn is the length of s and pbrk is -1. Matching goes by single units, so the last
// case finds DC00 inside a surrogate pair.
struct SpanCase {
  std::u16string s, set;
  uint32_t spn, cspn;
  int pbrk;  // offset of the first unit in set, -1 for none
};

TEST(StringSearch, SpansAndSetSearches) {
  const SpanCase cases[] = {
      {u"aab", u"a", 2, 0, 0},
      {u"aab", u"b", 0, 2, 2},
      {u"abc", u"", 0, 3, -1},
      {u"", u"abc", 0, 0, -1},
      {u"abc", u"cba", 3, 0, 0},
      {u"xyz", u"abc", 0, 3, -1},
      {u"\xD800\xDC00z", u"\xDC00", 0, 1, 1},
  };
  for (const auto& k : cases) {
    const Units s = terminated(k.s);
    const Units set = terminated(k.set);
    SCOPED_TRACE(testing::Message() << "case " << (&k - cases));
    EXPECT_EQ(unistrspn(s.data(), set.data()), k.spn);
    EXPECT_EQ(unistrcspn(s.data(), set.data()), k.cspn);
    EXPECT_EQ(unistrpbrk(s.data(), set.data()), k.pbrk < 0 ? nullptr : s.data() + k.pbrk);
  }
}

TEST(StringSearch, SubstringSearch) {
  // Several cases start with a partial match. In "aaab" the try at offset 0 fails on its third
  // unit, and the match at 1 is found only if the search resumes one unit further on, not after
  // the mismatch. For "cd" in "abc" the partial match runs into the terminator.
  const struct {
    std::u16string s, sub;
    int found;  // offset, -1 for none
  } cases[] = {
      {u"abcabc", u"ca", 2}, {u"ab", u"abc", -1},   {u"abcabc", u"abc", 0},
      {u"abcabc", u"bc", 1}, {u"aaab", u"aab", 1},  {u"abcabd", u"abd", 3},
      {u"abc", u"c", 2},     {u"abc", u"cd", -1},   {u"", u"a", -1},
      {u"abc", u"", 0},      {u"", u"", 0},  // an empty sub is found at the start
  };
  for (const auto& k : cases) {
    const Units s = terminated(k.s);
    const Units sub = terminated(k.sub);
    EXPECT_EQ(unistrstr(s.data(), sub.data()), k.found < 0 ? nullptr : s.data() + k.found)
        << "case " << (&k - cases);
  }
}

TEST(StringLength, CountsUnitsBeforeTheTerminator) {
  EXPECT_EQ(unistrlen(terminated(u"").data()), 0u);
  // A surrogate pair counts as two units, so the length is 1 + 2 + 1 = 4, and 0xFFFF is an
  // ordinary unit that does not end the string.
  EXPECT_EQ(unistrlen(terminated(u"a\xD800\xDC00\xFFFF").data()), 4u);
}

}  // namespace
