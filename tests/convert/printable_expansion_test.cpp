// The printable rendering of UTF-16 text and the expansion factor between character sets.
#include <gtest/gtest.h>

#include <string>

#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

// Checks uniconv_ToPrintable, which renders UTF-16 as visible text, and uniconv_GetExpansion,
// which gives a factor for converting between two character sets. A rendering that runs out of
// room still leaves a terminated beginning, so result and text travel together in this struct. The
// expansion test needs no handles: it runs a table of id pairs through one call.
struct Rendered {
  int32_t result;
  std::string text;
};

Rendered printable(const char16_t* input, int32_t escapes, int32_t size = 64) {
  std::string out(static_cast<size_t>(size), '#');
  const int32_t result = uniconv_ToPrintable(out.data(), size, units(input), escapes);
  // Reading up to the terminator drops the '#' filling behind it.
  return {result, std::string(out.c_str())};
}

TEST(Printable, EveryEscapeWithAndWithoutEscaping) {
  EXPECT_EQ(printable(u"A\t\u00E9", 1).text, "A\\tU+00E9");
  EXPECT_EQ(printable(u"A\t\u00E9", 0).text, "A\tU+00E9");
  EXPECT_EQ(printable(u"\b\t\n\v\f\r", 1).text, "\\b\\t\\n\\v\\f\\r");
  EXPECT_EQ(printable(u"\b\t\n\v\f\r", 0).text, "\b\t\n\v\f\r");
  EXPECT_EQ(printable(u"\u2028\u2029", 1).text, "\\n\\n");
  EXPECT_EQ(printable(u"\u2028\u2029", 0).text, "\n\n");
  // Even with escapes on, the backslash comes out single and 0x07 has no short form, so it becomes
  // U+0007. A surrogate pair is shown as two units.
  EXPECT_EQ(printable(u" ~\\\x7F\x1F\x07\uABCD\U0001F600", 1).text,
            " ~\\U+007FU+001FU+0007U+ABCDU+D83DU+DE00");
  EXPECT_EQ(printable(u"", 1).text, "");
  EXPECT_EQ(printable(u"", 1).result, UNIRC_OK);
}

TEST(Printable, FormsThatDoNotFitAreLeftOut) {
  // The size includes the terminator, and a form is written whole or not at all: "ab" and the two
  // bytes of "\\t" need 5 with the terminator, so a size of 4 leaves "ab".
  const struct {
    const char16_t* input;
    int32_t size;
    int32_t result;
    const char* text;
  } cases[] = {
      // Four bytes hold three before the terminator: the six-byte form of U+00E9 does not fit.
      {u"\u00E9", 4, UNIRC_CVT_OUTPUT_TOO_SMALL, ""},
      {u"ab\t", 4, UNIRC_CVT_OUTPUT_TOO_SMALL, "ab"},
      {u"\u00E9", 7, UNIRC_OK, "U+00E9"},
      // Filled exactly with input left over: the caller is told.
      {u"abcd", 4, UNIRC_CVT_OUTPUT_TOO_SMALL, "abc"},
      {u"abc", 4, UNIRC_OK, "abc"},
      {u"abc", 1, UNIRC_CVT_OUTPUT_TOO_SMALL, ""},
  };
  for (const auto& c : cases) {
    const Rendered r = printable(c.input, 1, c.size);
    EXPECT_EQ(r.result, c.result) << "case " << (&c - cases);
    EXPECT_EQ(r.text, c.text) << "case " << (&c - cases);
  }
}

TEST(Printable, BadBuffers) {
  char out[4];
  EXPECT_EQ(uniconv_ToPrintable(nullptr, 4, units(u"a"), 0),
            UNIRC_CVT_BAD_BUFFER);
  EXPECT_EQ(uniconv_ToPrintable(out, 0, units(u"a"), 0),
            UNIRC_CVT_BAD_BUFFER);
}

struct ExpansionCase {
  int32_t from, to, result, factor;
};

TEST(Expansion, FactorsByTypeAndSpecialCase) {
  // Direction matters: 1252 to 932 gives 2, while 932 to itself gives 1. Two mixed sets can differ
  // as well: 930 to 939 gives 1, but 930 to 933 gives 4.
  const ExpansionCase cases[] = {
      {932, 932, UNIRC_OK, 1},    {1047, -4, UNIRC_OK, 2},   {932, -4, UNIRC_OK, 3},
      {-3, 1, UNIRC_CVT_BAD_CHARSET, -9},                    {1, -3, UNIRC_CVT_BAD_CHARSET, -9},
      {-2, 1, UNIRC_CVT_BAD_CHARSET, -9},                    {2000, 1, UNIRC_CVT_BAD_CHARSET, -9},
      {1252, 932, UNIRC_OK, 2},   {0, 932, UNIRC_OK, 1},     {0, 300, UNIRC_OK, 2},
      {0, -4, UNIRC_OK, 1},       {1252, -4, UNIRC_OK, 3},   {819, -4, UNIRC_OK, 3},
      {1, 930, UNIRC_OK, 4},      {930, 939, UNIRC_OK, 1},   {930, 933, UNIRC_OK, 4},
      {-4, 9, UNIRC_OK, 2},       {-4, 7, UNIRC_OK, 1},      {9, 7, UNIRC_OK, 1},
      {7, 49, UNIRC_OK, 2},       {-5, 1, UNIRC_OK, 1},      {1, -5, UNIRC_OK, 3},
      {0, -5, UNIRC_OK, 1},       {-1, -5, UNIRC_OK, 3},     {932, -5, UNIRC_OK, 3},
      {950, 9, UNIRC_OK, 2},      {950, 7, UNIRC_OK, 1},     {-5, -1, UNIRC_OK, 1},
  };
  for (const ExpansionCase& c : cases) {
    // No pair yields -9, so finding it afterwards shows that a refused pair, such as -3 to 1, left
    // the caller's variable untouched.
    int32_t factor = -9;
    EXPECT_EQ(uniconv_GetExpansion(c.from, c.to, &factor), c.result) << c.from << "->" << c.to;
    EXPECT_EQ(factor, c.factor) << c.from << "->" << c.to;
  }
  // The factor pointer is optional: null still gives UNIRC_OK for a valid pair.
  EXPECT_EQ(uniconv_GetExpansion(1, 2, nullptr), UNIRC_OK);
}

}  // namespace
