// Soundex codes of Latin and Thai words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

struct Row {
  std::u16string word;
  int32_t variant;
  std::string code;
};

// The buffer is longer than the size of 5 passed on, which is four code characters and a
// terminator. The filler at index 5 must survive, which shows that nothing was written past that
// size.
std::string soundex(const std::u16string& word, int32_t variant, int32_t* result) {
  char out[8];
  std::memset(out, '#', sizeof out);
  *result = unictfrm_Soundex(out, 5, terminated(word).data(), variant);
  EXPECT_EQ(out[4], '\0');
  EXPECT_EQ(out[5], '#');
  return std::string(out, 4);
}

TEST(Soundex, LatinVariants) {
  const Row rows[] = {
      {u"Robert", 1, "R163"},   {u"Rupert", 1, "R163"},   {u"Tymczak", 1, "T522"},
      {u"Ashcraft", 1, "A226"}, {u"Pfister", 1, "P236"},  {u"\u00C7", 0, "Z000"},
      {u"\u00C7", 1, "C000"},   {u"Ab-cd", 2, "A100"},    {u"Ab-cd", 1, "A123"},
      {u"", 1, "Z000"},         {u"123 !", 1, "Z000"},    {u"Robert", 0, "R163"},
      {u"Lee", 1, "L000"},      {u"Gutierrez", 1, "G362"}, {u"Jackson", 1, "J250"},
      {u"Bb-b", 1, "B000"},     {u"\u00E9mile", 1, "E540"}, {u"\u00E9mile", 0, "M400"},
      {u"\u00DFa", 1, "S000"},  {u"\u4E00ab", 1, "A100"},
  };
  for (const Row& row : rows) {
    int32_t result = 0;
    EXPECT_EQ(soundex(row.word, row.variant, &result), row.code)
        << std::string(row.word.begin(), row.word.end()) << " " << row.variant;
    EXPECT_EQ(result, UNIRC_OK);
  }
}

// The first byte is the low byte of the first letter plus 0xA0, so U+0E01 gives 0xA1. Variant 42
// skips a leading vowel and variant 43 keeps it. The literals are split because a hex escape would
// swallow the digits behind it.
TEST(Soundex, ThaiVariants) {
  const struct {
    std::u16string word;
    int32_t variant;
    std::string code;
  } rows[] = {
      {u"\u0E40\u0E01", 42, "\xA1"
                            "000"},
      {u"\u0E40\u0E01", 43, "\xE0"
                            "200"},
      {u"\u0E01\u0E02\u0E1A\u0E21", 42, "\xA1"
                                        "15"
                                        "0"},
      {u"\u0E40", 42, "Z000"},
      {u"Robert", 42, "R163"},
      {u"\u0E01a\u0E07", 43, "\xA1"
                             "6"
                             "00"},
      // After a skipped leading vowel the next unit is the first letter even when it is not
      // a Thai letter; it has no Thai digit, so its digit is 0 (nothing is read beyond the
      // Thai table).
      {u"\u0E40Ab", 42, "\xE1"
                         "100"},
  };
  for (const auto& row : rows) {
    int32_t result = 0;
    EXPECT_EQ(soundex(row.word, row.variant, &result), row.code) << row.variant;
    EXPECT_EQ(result, UNIRC_OK);
  }
}

// A buffer that is too small is left untouched, but a bad variant still writes the empty code Z000
// with its terminator.
TEST(Soundex, SizeAndVariantErrors) {
  char out[6] = {'#', '#', '#', '#', '#', '#'};
  const unichar word[] = {'R', 'o', 'b', 0};
  EXPECT_EQ(unictfrm_Soundex(out, 4, word, 1), UNIRC_OUTPUT_TOO_SMALL);
  EXPECT_EQ(std::string(out, 6), "######");
  for (int32_t variant : {3, 41, 44, -1, 1000}) {
    EXPECT_EQ(unictfrm_Soundex(out, 5, word, variant), UNIRC_BAD_OPTION) << variant;
    // The explicit length keeps the terminator in the comparison; without it the string would end
    // at four characters.
    EXPECT_EQ(std::string(out, 5), std::string("Z000\0", 5));
  }
}

}  // namespace
