// Long conversions switch to a direct array of the table's targets after a first part; the
// result must be exactly that of converting the text piece by piece.
#include <gtest/gtest.h>

#include <random>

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

// Random bytes (unmapped codes, one-byte codes, pairs cut by a one-byte code) convert to the
// same units, stop and result whole as in pieces through an output too small for the long
// steps of the converters; with option bit 0 both stop at the same place.
class RandomBytesTest : public testing::TestWithParam<int32_t> {};

TEST_P(RandomBytesTest, WholeMatchesSmallPieces) {
  std::mt19937 random(static_cast<uint32_t>(GetParam()));
  std::string bytes;
  while (bytes.size() < 20000) {
    const auto b = static_cast<char>(random() % 4 == 0 ? 0x20 + random() % 0x5F
                                                       : 0x80 + random() % 0x80);
    bytes += b;
  }
  for (const bool stop_at_unmapped : {false, true}) {
    SCOPED_TRACE(stop_at_unmapped);
    Handle handle(GetParam());
    ASSERT_EQ(handle.result(), UNIRC_OK);
    if (stop_at_unmapped) handle.stop_at_unmapped();
    std::u16string pieces;
    size_t at = 0;
    int32_t last = UNIRC_OK;
    bool substituted = false;
    for (;;) {
      const Converted c = to_units(handle.get(), bytes.substr(at), 16);
      pieces += c.units;
      at += c.stop;
      last = c.result;
      if (c.result == UNIRC_CVT_SUBSTITUTED_AND_SHORT) substituted = true;
      if (c.result != UNIRC_CVT_OUTPUT_TOO_SMALL && c.result != UNIRC_CVT_SUBSTITUTED_AND_SHORT)
        break;
    }
    if (last == UNIRC_OK && substituted) last = UNIRC_CVT_SUBSTITUTED;
    const Converted whole =
        to_units(handle.get(), bytes, static_cast<int32_t>(bytes.size() + 1));
    EXPECT_EQ(whole.result, last);
    EXPECT_EQ(whole.stop, at);
    EXPECT_TRUE(whole.units == pieces) << whole.units.size() << " / " << pieces.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Families, RandomBytesTest,
                         testing::Values(6, 11, 936, 949, 950, 932, 7, 9, 48, 300, 1047),
                         [](const testing::TestParamInfo<int32_t>& param_info) {
                           return "id" + std::to_string(param_info.param);
                         });

}  // namespace
