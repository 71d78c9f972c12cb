// Long conversions switch to a direct array of the table's targets after a first part; the
// result must be exactly that of converting the text piece by piece.
#include <gtest/gtest.h>

#include "conversion.h"

namespace {

// A long text over the basic plane: the units a set holds and many that it substitutes (the
// noncharacters, which end a conversion, and all surrogates but U+D800 are left out).
std::u16string long_text() {
  std::u16string text;
  for (uint32_t u = 0x20; u < 0xFFFE; ++u) {
    if (u >= 0xD801 && u < 0xE000) continue;
    text += static_cast<char16_t>(u);
  }
  while (text.size() < 150000) text += text.substr(0, 150000 - text.size());
  return text;
}

class LongTextTest : public testing::TestWithParam<int32_t> {};

TEST_P(LongTextTest, MatchesThePieceByPieceConversion) {
  Handle handle(GetParam());
  ASSERT_EQ(handle.result(), UNIRC_OK);
  const std::u16string text = long_text();

  std::string expected_bytes;
  bool expected_substitution = false;
  for (size_t i = 0; i < text.size(); i += 1000) {
    const Converted piece = to_bytes(handle.get(), text.substr(i, 1000), 4096);
    ASSERT_TRUE(piece.result == UNIRC_OK || piece.result == UNIRC_CVT_SUBSTITUTED);
    expected_substitution |= piece.result == UNIRC_CVT_SUBSTITUTED;
    expected_bytes += piece.bytes;
  }
  const auto size = static_cast<int32_t>(expected_bytes.size() + 1);
  const Converted whole = to_bytes(handle.get(), text, size);
  EXPECT_EQ(whole.result, expected_substitution ? UNIRC_CVT_SUBSTITUTED : UNIRC_OK);
  EXPECT_TRUE(whole.bytes == expected_bytes);
  EXPECT_EQ(whole.stop, text.size());

  // The same bytes back, whole and in pieces cut at character boundaries of the text.
  std::u16string expected_units;
  for (size_t i = 0; i < text.size(); i += 1000) {
    const std::string piece = to_bytes(handle.get(), text.substr(i, 1000), 4096).bytes;
    expected_units += to_units(handle.get(), piece, 2048).units;
  }
  const Converted units =
      to_units(handle.get(), expected_bytes, static_cast<int32_t>(expected_units.size() + 1));
  EXPECT_TRUE(units.units == expected_units);
  EXPECT_EQ(units.stop, expected_bytes.size());

  // A full output in the direct part stops at a character boundary.
  const Converted short_output = to_bytes(handle.get(), text, size - 1);
  EXPECT_EQ(short_output.result, expected_substitution ? UNIRC_CVT_SUBSTITUTED_AND_SHORT
                                                       : UNIRC_CVT_OUTPUT_TOO_SMALL);
  EXPECT_TRUE(expected_bytes.compare(0, short_output.bytes.size(), short_output.bytes) == 0);
  EXPECT_EQ(short_output.stop, text.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Families, LongTextTest, testing::Values(6, 936, 950, 932, 11, 7),
                         [](const testing::TestParamInfo<int32_t>& param_info) {
                           return "id" + std::to_string(param_info.param);
                         });

}  // namespace
