// Fallback transliteration of UTF-16 into plain 8-bit text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

// Checks the lossy conversion of UTF-16 units to 8-bit text through two entry points:
// uniflbak_DataConvert, which takes an explicit input length and adds no terminator, and
// uniflbak_Convert, which reads a terminated string and writes a terminator. The helper here folds
// both outcomes of the first into one string, the text itself or a negative result such as
// "<-650>", so one comparison covers either. The tests go from single units to whole strings and
// then to buffers that are too small. The second entry point has its own thin helper,
// convert_string, whose callers look at the count and the buffer separately.
std::string fallback(std::u16string_view text, uint32_t flags, int32_t size = 64) {
  std::vector<char> out(static_cast<size_t>(size), '#');
  const int32_t n = uniflbak_DataConvert(out.data(), size, units(text.data()),
                                         static_cast<uint32_t>(text.size()), flags);
  // A negative result must not reach the size_t cast below, where it would become a huge length.
  if (n < 0) return "<" + std::to_string(n) + ">";
  return std::string(out.data(), static_cast<size_t>(n));
}

struct FormCase {
  char16_t unit;
  const char* forms[4];  // flags 0, 1, 2, 6
};

TEST(Fallback, EachFormOfTheTable) {
  // A hex escape swallows every hex digit after it, so an expected text such as "\xD3" "e" has to
  // be written as two literals.
  const FormCase cases[] = {
      {u'\u00E9', {"e'", "\xE9", "e", "e"}},
      {u'\u00BD', {"1/2", "\xBD", "?", "?"}},
      {u'\u00C0', {"A`", "\xC0", "A", "A"}},
      {u'\u00EB', {"e\"", "\xEB", "e", "e"}},
      {u'\u00A9', {"(C)", "\xA9", "c", "?"}},
      {u'\u00A8', {"?", "\xA8", "?", "?"}},
      {u'\u0141', {"L", "L", "L", "L"}},
      {u'\u0132', {"Ij", "Ij", "Y", "Y"}},
      {u'\u0100', {"A", "A\xAF", "A", "A"}},
      {u'\u0150', {"O\"", "O\xB4\xB4", "O", "O"}},
      {u'\u01D7', {"U\"\xB4", "\xDC\xB4", "U", "U"}},
      {u'\u01DB', {"U\"`", "\xDC`", "U", "U"}},
      {u'\u01FE', {"Oe'", "\xD3" "e", "O", "O"}},
      {u'\u01C1', {"||", "||", "|", "?"}},
      {u'\u01B8', {"`", "`", "`", "?"}},
      {u'\uFB03', {"ffi", "ffi", "f", "f"}},
      {u'\uFB06', {"st", "st", "s", "s"}},
      {u'\uFB07', {"?", "?", "?", "?"}},
      {u'\uFF21', {"A", "A", "A", "A"}},
      {u'\uFF01', {"!", "!", "!", "!"}},
      {u'\uFF5E', {"~", "~", "~", "~"}},
      {u'\uFF5F', {"?", "?", "?", "?"}},
      {u'\uFF00', {"?", "?", "?", "?"}},
      {u'\u4E00', {"?", "?", "?", "?"}},
      {u'\u0085', {"?", "\x85", "?", "?"}},
  };
  // Must stay in the order of FormCase::forms, since f indexes both: U+00A9 at f = 3 is converted
  // with flags 6 and has to give "?".
  const uint32_t flag_sets[4] = {0, 1, 2, 6};
  for (const FormCase& c : cases) {
    for (int f = 0; f < 4; ++f)
      EXPECT_EQ(fallback(std::u16string(1, c.unit), flag_sets[f]), c.forms[f])
          << std::hex << static_cast<int>(c.unit) << " flags " << flag_sets[f];
  }
  // Bit 2 alone has no effect; Latin-1 with one-character output keeps Latin-1 bytes.
  EXPECT_EQ(fallback(u"\u00E9", 4), "e'");
  // Flags 3 join bits 0 and 1: U+00E9 stays the byte E9, while U+0132 shrinks from "Ij" to "Y".
  EXPECT_EQ(fallback(u"\u00E9\u0132", 3), "\xE9Y");
}

TEST(Fallback, AsciiNulsAndSurrogates) {
  // The explicit length 3 keeps the NUL inside the string, and the converter goes by the count it
  // is given.
  EXPECT_EQ(fallback(std::u16string(u"a\0b", 3), 0), std::string("a\0b", 3));
  // Units are converted one at a time, so a surrogate pair gives two question marks.
  EXPECT_EQ(fallback(u"\U0001F600", 0), "??");
  EXPECT_EQ(fallback(u"\xDC00x", 0), "?x");
  EXPECT_EQ(fallback(u"", 0), "");
}

TEST(Fallback, DataConvertStopsWhenTheOutputIsFull) {
  // U+00E4 becomes "ae", so with "b" the output is exactly 3 bytes, and no room is needed for a
  // terminator.
  EXPECT_EQ(fallback(u"\u00E4b", 0, 3), "aeb");
  EXPECT_EQ(fallback(u"\u00E4bc", 0, 3), "<-650>");
  std::vector<char> out(2, '#');
  const char16_t copyright[] = u"\u00A9";
  EXPECT_EQ(uniflbak_DataConvert(out.data(), 2, units(copyright), 1, 0),
            UNIRC_FALLBACK_FULL);
  // A form that does not fit is cut, not left out: two of the three bytes of "(C)" are in the
  // buffer although the call failed.
  EXPECT_EQ(std::string(out.data(), 2), "(C");
  EXPECT_EQ(uniflbak_DataConvert(out.data(), 0, units(copyright), 1, 0),
            UNIRC_FALLBACK_FULL);
  EXPECT_EQ(uniflbak_DataConvert(nullptr, 8, units(copyright), 1, 0),
            UNIRC_FALLBACK_FULL);
  // A null input is accepted when the length is 0.
  EXPECT_EQ(uniflbak_DataConvert(out.data(), 2, nullptr, 0, 0), 0);
}

int32_t convert_string(const char16_t* text, char* out, int32_t size, uint32_t flags = 0) {
  return uniflbak_Convert(out, size, units(text), flags);
}

TEST(Fallback, ConvertAlwaysTerminates) {
  char out[8];
  EXPECT_EQ(convert_string(u"\u00E4b", out, 4), 3);
  EXPECT_STREQ(out, "aeb");
  // One byte is kept for the terminator: "aeb" needs 4, so a size of 3 leaves "ae".
  EXPECT_EQ(convert_string(u"\u00E4b", out, 3), UNIRC_FALLBACK_FULL);
  EXPECT_STREQ(out, "ae");
  EXPECT_EQ(convert_string(u"\u00A9", out, 2), UNIRC_FALLBACK_FULL);
  EXPECT_STREQ(out, "(");
  EXPECT_EQ(convert_string(u"", out, 1), 0);
  EXPECT_STREQ(out, "");
  // Size 0 has no room even for the terminator, so this marker must survive the call.
  out[0] = '#';
  EXPECT_EQ(convert_string(u"a", out, 0), UNIRC_FALLBACK_FULL);
  EXPECT_EQ(out[0], '#');
  EXPECT_EQ(convert_string(u"\u00E9", out, 2, 1), 1);
  EXPECT_STREQ(out, "\xE9");
}

}  // namespace
