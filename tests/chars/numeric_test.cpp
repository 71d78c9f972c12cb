// Numeric values, hexadecimal digits and radix conversions.
#include <gtest/gtest.h>

#include <string>

#include "support/utf16_strings.h"

namespace {

TEST(NumericValues, IntegerAndFloatValuesOfUnits) {
  const struct {
    unichar unit;
    // The integer lookups answer -1 for a unit without a value and -2 for one whose value they
    // can't return as an int32_t: a fraction such as 0x00BC (0.25), or 0x5146, whose value is
    // beyond the int32_t range.
    int32_t value;
    // Compared exactly, so a row must hold the single-precision result widened to double: one
    // third is written as a float quotient, and 999999995904.0 is the float nearest to 1e12. No
    // value is -1.0 here, and fractions come back as themselves.
    double real;
  } rows[] = {
      {0x0030, 0, 0.0},           {0x0665, 5, 5.0},           {0x0041, -1, -1.0},
      {0x00BC, -2, 0.25},         {0x00BD, -2, 0.5},          {0x00BE, -2, 0.75},
      {0x0F2A, -2, 0.5},          {0x0F32, -2, 8.5},          {0x0F33, -2, 9.5},
      {0x2153, -2, static_cast<double>(1.0f / 3.0f)},         {0x215E, -2, 0.875},
      {0x2160, 1, 1.0},           {0x216C, 50, 50.0},         {0x216D, 100, 100.0},
      {0x216E, 500, 500.0},       {0x216F, 1000, 1000.0},     {0x2180, 1000, 1000.0},
      {0x2181, 5000, 5000.0},     {0x2182, 10000, 10000.0},   {0x0BF1, 100, 100.0},
      {0x0BF2, 1000, 1000.0},     {0x137B, 100, 100.0},       {0x137C, 10000, 10000.0},
      {0x4E07, 10000, 10000.0},   {0x4EBF, 100000000, 1e8},   {0x4EDF, 1000, 1000.0},
      {0x4F70, 100, 100.0},       {0x5104, 100000000, 1e8},   {0x5343, 1000, 1000.0},
      {0x767E, 100, 100.0},       {0x842C, 10000, 10000.0},   {0x964C, 100, 100.0},
      {0x96F6, 0, 0.0},           {0x4E00, 1, 1.0},           {0x5146, -2, 999999995904.0},
      {0xD800, -1, -1.0},         {0xFF15, 5, 5.0},           {0x00B2, 2, 2.0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(unictfrm_ToIntValue(row.unit), row.value) << std::hex << row.unit;
    EXPECT_EQ(unictfrm_ToFloatValue(row.unit), row.real) << std::hex << row.unit;
    // The string lookups must agree with the unit lookups on a one-unit string. For 0xD800 the
    // terminator follows, so no pair forms and the answer stays -1.
    const unichar text[] = {row.unit, 0};
    EXPECT_EQ(unictfrm_UTF16ToIntValue(text), row.value) << std::hex << row.unit;
    EXPECT_EQ(unictfrm_UTF16ToFloatValue(text), row.real) << std::hex << row.unit;
  }
}

TEST(NumericValues, SupplementaryCharacters) {
  const struct {
    uint32_t code_point;
    // The digits from 0x1D7CE repeat in runs of ten: 0x1D7D7 is 9, 0x1D7D8 starts again at 0, and
    // 0x1D7FF is 49 places in, so 9.
    int32_t value;
  } rows[] = {{0x10320, 1}, {0x10321, 5}, {0x10322, 10}, {0x10323, 50}, {0x1034A, 900},
              {0x1D7CE, 0}, {0x1D7D7, 9}, {0x1D7D8, 0}, {0x1D7FF, 9}, {0x10300, -1},
              {0x20000, -1}, {0x10FFFD, -1}};
  for (const auto& row : rows) {
    const Units text = terminated(utf16(row.code_point));
    EXPECT_EQ(unictfrm_UTF16ToIntValue(text.data()), row.value) << std::hex << row.code_point;
    // The floating lookup reads the first unit alone: a high surrogate has no value.
    EXPECT_EQ(unictfrm_UTF16ToFloatValue(text.data()), -1.0);
  }
  // A high surrogate before an ordinary digit has no value itself, and the lookup must not move on
  // to the 5.
  const unichar unpaired[] = {0xD800, 0x0035, 0};
  EXPECT_EQ(unictfrm_UTF16ToIntValue(unpaired), -1);
  EXPECT_EQ(unictfrm_UTF16ToFloatValue(unpaired), -1.0);
}

TEST(HexValues, AsciiFullWidthAndCase) {
  const struct {
    unichar unit;
    // Only ASCII and full-width digits and letters count: 0x0660 is a decimal digit in another
    // script, yet gives -1.
    int32_t value;
  } rows[] = {{'0', 0},     {'9', 9},     {'A', 10},    {'a', 10},    {'F', 15},
              {'f', 15},    {'G', -1},    {'g', -1},    {0xFF10, 0},  {0xFF41, 10},
              {0xFF26, 15}, {0xFF47, -1}, {0x0660, -1}, {0x0020, -1}, {0xD800, -1}};
  for (const auto& row : rows) {
    EXPECT_EQ(unictfrm_ToHexValue(row.unit), row.value) << std::hex << row.unit;
    const unichar text[] = {row.unit, 0};
    EXPECT_EQ(unictfrm_UTF16ToHexValue(text), row.value) << std::hex << row.unit;
  }
}

TEST(StrToInt, DigitsErrorsAndPartialValues) {
  const struct {
    std::u16string text;
    int32_t radix;
    int32_t result;
    uint32_t value;
  } rows[] = {
      {u"7fFF", 16, UNIRC_OK, 32767},
      {u"\uFF11\uFF12", 10, UNIRC_OK, 12},
      {u"19", 8, UNIRC_DIGIT_TOO_LARGE, 1},
      {u"", 10, UNIRC_OK, 0},
      {u"12 3", 10, UNIRC_NOT_A_DIGIT, 12},
      {u"-5", 10, UNIRC_NOT_A_DIGIT, 0},
      {u"4\u30005", 10, UNIRC_NOT_A_DIGIT, 4},
      {u"101", 2, UNIRC_OK, 5},
      {u"FFFFFFFF", 16, UNIRC_OK, 0xFFFFFFFFu},
      {u"100000000", 16, UNIRC_OK, 0},  // wraps without notice
      {u"z", 16, UNIRC_NOT_A_DIGIT, 0},
  };
  for (const auto& row : rows) {
    // Starts at a value no row expects, so the rows expecting 0 show that the call stored it.
    uint32_t value = 99;
    const Units text = terminated(row.text);
    EXPECT_EQ(unictfrm_StrToInt(&value, text.data(), row.radix), row.result);
    EXPECT_EQ(value, row.value);
  }
  // The text is a valid digit in radix 2 and up, so only the radix can fail, and a refused radix
  // must leave the value unwritten.
  for (int32_t radix : {0, 1, 17, -16}) {
    uint32_t value = 99;
    const Units text = terminated(u"1");
    EXPECT_EQ(unictfrm_StrToInt(&value, text.data(), radix), UNIRC_BAD_RADIX);
    EXPECT_EQ(value, 99u);
  }
}

TEST(IntToStr, DigitsWidthsAndErrors) {
  const struct {
    uint32_t value;
    // Width 0 writes as many digits as the value needs. A larger width pads with zeros, and a
    // smaller one keeps the low digits: 255 in radix 16 at width 1 is F. The size includes the
    // terminator, so 32 digits need 33 units. With radix and width both out of range, the radix is
    // reported.
    int32_t radix, width, out_size;
    int32_t result;
    std::u16string text;
  } rows[] = {
      {255, 16, 0, 10, UNIRC_OK, u"FF"},
      {255, 16, 4, 10, UNIRC_OK, u"00FF"},
      {255, 16, 1, 10, UNIRC_OK, u"F"},
      {0, 10, 0, 10, UNIRC_OK, u"0"},
      {0xFFFFFFFFu, 2, 0, 33, UNIRC_OK, u"11111111111111111111111111111111"},
      {5, 2, 32, 33, UNIRC_OK, u"00000000000000000000000000000101"},
      {5, 2, 32, 32, UNIRC_OUTPUT_TOO_SMALL, u""},
      {255, 10, 0, 2, UNIRC_OUTPUT_TOO_SMALL, u""},
      {255, 10, 0, 4, UNIRC_OK, u"255"},
      {255, 16, 33, 40, UNIRC_BAD_WIDTH, u""},
      {255, 16, -1, 40, UNIRC_BAD_WIDTH, u""},
      {255, 17, 0, 40, UNIRC_BAD_RADIX, u""},
      {255, 1, 40, 40, UNIRC_BAD_RADIX, u""},
  };
  for (const auto& row : rows) {
    // One unit more than the largest size passed, filled with a marker that shows what the call
    // wrote.
    std::vector<unichar> out(41, 0x7777);
    EXPECT_EQ(unictfrm_IntToStr(out.data(), row.out_size, row.value, row.radix, row.width),
              row.result)
        << row.value << " " << row.radix << " " << row.width;
    if (row.result == UNIRC_OK) {
      EXPECT_EQ(std::u16string(out.begin(), out.begin() + static_cast<long>(row.text.size())),
                row.text);
      // The terminator comes directly after the last digit.
      EXPECT_EQ(out[row.text.size()], 0);
    } else {
      EXPECT_EQ(out[0], 0x7777);  // untouched
    }
  }
}

}  // namespace
